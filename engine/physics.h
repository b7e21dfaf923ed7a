#pragma once
// 2D colliders: box, circle and convex polygon, rotated and scaled with their
// object. Only pairs where one side listens (a component that wants contacts)
// are tested, so thousands of plain colliders against a few listeners stay cheap.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core.h"

namespace eng {

struct Shape {
    // Either a convex polygon (count >= 3) or a circle (count == 0).
    Vec2 pts[8];
    int count = 0;
    Vec2 center{};
    float radius = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    void computeBounds();
};

// A shape's own edge normals and its extent along each: the same for every
// shape it is tested against, so a listener works them out once per tick.
struct ShapeAxes {
    Vec2 axis[8];
    float lo[8], hi[8];
    int count = 0;
    void prepare(const Shape& s);
};

bool overlap(const Shape& a, const Shape& b);
// The same, with a's axes prepared beforehand.
bool overlap(const Shape& a, const ShapeAxes& aAxes, const Shape& b);
// False only when a shape within sqrt(reachSq) of `origin` cannot touch the
// bounds [minX, maxX] x [minY, maxY] (a cheap test before the separating-axis one; it keeps a margin
// for rounding that grows with the distance from the world's origin).
inline bool mayTouch(Vec2 origin, float reachSq, float minX, float minY, float maxX, float maxY) {
    // max() rather than branches: the contact pass asks this of every collider.
    // (A NaN origin gives 0 here, as the test with branches did.)
    const float ex = std::max(minX - origin.x, origin.x - maxX);
    const float ey = std::max(minY - origin.y, origin.y - maxY);
    const float dx = ex > 0.f ? ex : 0.f;  // NaN gives 0
    const float dy = ey > 0.f ? ey : 0.f;
    float slack = 1 + 1e-9f * (origin.x * origin.x + origin.y * origin.y);
    return dx * dx + dy * dy <= reachSq * 1.002f + slack;
}

class Collider : public Component {
protected:
    bool box_ = false;  // first, so that a box's size still lies in its first cache line

public:
    bool isTrigger = true;
    // Where the shape sits on its object. A box's offset and size are set
    // through calls, so the contact pass can keep their reach beside its list.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o) {
        offset_ = o;
        reshaped();
    }
    virtual void worldShape(const Affine& m, Shape& out) const = 0;
    // The square of how far the shape reaches from the object's origin, before the transform.
    virtual float localReachSq() const = 0;
    // The same, without a virtual call for boxes (the contact pass asks it of every collider).
    float reachSq() const;
    bool isBox() const { return box_; }
    void Start() override {}

protected:
    Vec2 offset_{};
    // Tells the running world that the reach changed.
    void reshaped();
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    BoxCollider() { box_ = true; }
    BoxCollider(const BoxCollider&) = default;
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) {
        size_ = s;
        reshaped();
    }
    void worldShape(const Affine& m, Shape& out) const override;
    float localReachSq() const override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider : public ComponentT<CircleCollider, Collider> {
public:
    float radius = 0.5f;
    void worldShape(const Affine& m, Shape& out) const override;
    float localReachSq() const override;
};

class PolygonCollider : public ComponentT<PolygonCollider, Collider> {
public:
    std::vector<Vec2> points;  // convex, at most 8
    void worldShape(const Affine& m, Shape& out) const override;
    float localReachSq() const override;
};

inline float Collider::reachSq() const {
    if (!box_) return localReachSq();
    const Vec2 size = static_cast<const BoxCollider&>(*this).size();
    float x = std::fabs(offset_.x) + std::fabs(size.x) * 0.5f;
    float y = std::fabs(offset_.y) + std::fabs(size.y) * 0.5f;
    return x * x + y * y;
}

}  // namespace eng
