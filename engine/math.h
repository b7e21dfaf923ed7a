#pragma once
// Small 2D/3D maths for the engine: vectors, colours and the 2D orientation.
#include <cmath>
#include <cstdint>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Sine, cosine and arctangent alike on every platform. The C libraries' float
// versions differ in the last bit between the desktop and the browser, which a
// dump or a replay must not; their double versions agree to within rounding,
// so a float is computed in double and rounded once.
inline float sin(float x) { return float(std::sin(double(x))); }
inline float cos(float x) { return float(std::cos(double(x))); }
inline float atan2(float y, float x) { return float(std::atan2(double(y), double(x))); }
inline double sin(double x) { return std::sin(x); }
inline double cos(double x) { return std::cos(x); }
inline double atan2(double y, double x) { return std::atan2(y, x); }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        float l = length();
        return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color rgb(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

// A 2x2 orthonormal matrix: a turn about z, possibly combined with the mirror
// that a half turn about the y axis makes (x -> -x seen from the camera).
// Columns are the images of the local x and y axes.
struct Orient {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;

    static Orient identity() { return {}; }
    static Orient fromDegrees(float deg) {
        float c = eng::cos(deg * kDeg2Rad), s = eng::sin(deg * kDeg2Rad);
        return {c, -s, s, c};
    }
    // Half turn about the y axis: local x points left, local y stays up.
    static Orient halfTurnY() { return {-1, 0, 0, 1}; }
    // Quaternion (x, y, z, w) reduced to the 2D frame; only turns about z and
    // half turns about x or y survive, which is all the game uses.
    static Orient fromQuaternion(float qx, float qy, float qz, float qw);
    // Up axis u in the plane, forward = world z (the look rotation the game uses).
    static Orient lookUp(Vec2 up) {
        Vec2 u = up.normalized();
        // x axis = up turned 90 degrees clockwise
        return {u.y, u.x, -u.x, u.y};
    }

    Orient operator*(const Orient& o) const {
        return {m00 * o.m00 + m01 * o.m10, m00 * o.m01 + m01 * o.m11,
                m10 * o.m00 + m11 * o.m10, m10 * o.m01 + m11 * o.m11};
    }
    Vec2 apply(Vec2 v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y}; }
    Orient transposed() const { return {m00, m10, m01, m11}; }
    Vec2 axisX() const { return {m00, m10}; }
    Vec2 axisY() const { return {m01, m11}; }
    bool mirrored() const { return m00 * m11 - m01 * m10 < 0; }
    // Angle of the local x axis, degrees, counter-clockwise.
    float degrees() const { return eng::atan2(m10, m00) * kRad2Deg; }
    bool operator==(const Orient&) const = default;
};

inline Orient Orient::fromQuaternion(float qx, float qy, float qz, float qw) {
    float n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n < 1e-12f) return identity();
    qx /= n; qy /= n; qz /= n; qw /= n;
    // Full rotation matrix, then keep the in-plane 2x2 block.
    float r00 = 1 - 2 * (qy * qy + qz * qz);
    float r01 = 2 * (qx * qy - qz * qw);
    float r10 = 2 * (qx * qy + qz * qw);
    float r11 = 1 - 2 * (qx * qx + qz * qz);
    Orient o{r00, r01, r10, r11};
    // Snap tiny rounding so exact half turns stay exact.
    auto snap = [](float& v) {
        if (std::fabs(v) < 1e-6f) v = 0;
        else if (std::fabs(v - 1) < 1e-6f) v = 1;
        else if (std::fabs(v + 1) < 1e-6f) v = -1;
    };
    snap(o.m00); snap(o.m01); snap(o.m10); snap(o.m11);
    return o;
}

// Affine 2D matrix: linear part plus translation.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // [a b; c d]
    float tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 applyLinear(Vec2 p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-20f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
    }
};

}  // namespace eng
