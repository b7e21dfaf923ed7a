/*
 * Turns colliders into world-space shapes and decides whether two shapes overlap. Each
 * worldShape() fills a Shape through the object's transform and ends with computeBounds(), because
 * overlap() reads the stored bounds first. After that come the circle pair and then separating
 * axes: a gap on one axis settles the answer as false. Axes prepared for the first shape can be
 * reused as long as that shape does not change.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Shape::computeBounds() {
    if (count == 0) {
        minX = center.x - radius; maxX = center.x + radius;
        minY = center.y - radius; maxY = center.y + radius;
        return;
    }
    minX = maxX = pts[0].x;
    minY = maxY = pts[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, pts[i].x); maxX = std::max(maxX, pts[i].x);
        minY = std::min(minY, pts[i].y); maxY = std::max(maxY, pts[i].y);
    }
}

namespace {

void project(const Shape& s, Vec2 axis, float& lo, float& hi) {
    if (s.count == 0) {
        float c = s.center.dot(axis);
        // The axis is not of unit length, so the radius is stretched to match the dot products:
        // axis (0, 2), centre (0, 3) and radius 1 give 4 to 8, as a polygon from y 2 to 4 does.
        float r = s.radius * axis.length();
        lo = c - r; hi = c + r;
        return;
    }
    lo = hi = s.pts[0].dot(axis);
    for (int i = 1; i < s.count; ++i) {
        float p = s.pts[i].dot(axis);
        lo = std::min(lo, p); hi = std::max(hi, p);
    }
}

bool separatedOn(const Shape& a, const Shape& b, Vec2 axis) {
    // Two equal corners, or a vertex on the circle's centre, give a zero axis; it shows no gap.
    if (axis.x == 0 && axis.y == 0) return false;
    float alo, ahi, blo, bhi;
    project(a, axis, alo, ahi);
    project(b, axis, blo, bhi);
    return alo > bhi || ahi < blo;  // touching counts as overlap
}

// The normal of the polygon's edge from corner i to the next (the next corner
// found without a division: this runs for every near pair).
Vec2 edgeNormal(const Shape& p, int i) {
    const Vec2 e = p.pts[i + 1 < p.count ? i + 1 : 0] - p.pts[i];
    // Left at the edge's own length; which side it points to does not matter, as both ends of each
    // extent are compared.
    return {-e.y, e.x};
}

bool edgesSeparate(const Shape& p, const Shape& a, const Shape& b) {
    for (int i = 0; i < p.count; ++i)
        if (separatedOn(a, b, edgeNormal(p, i))) return true;
    return false;
}

}  // namespace

void ShapeAxes::prepare(const Shape& s) {
    count = s.count;
    for (int i = 0; i < s.count; ++i) {
        axis[i] = edgeNormal(s, i);
        project(s, axis[i], lo[i], hi[i]);
    }
}

bool overlap(const Shape& a, const Shape& b) {
    ShapeAxes ax;
    ax.prepare(a);
    return overlap(a, ax, b);
}

bool overlap(const Shape& a, const ShapeAxes& ax, const Shape& b) {
    if (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY) return false;
    if (a.count == 0 && b.count == 0) {
        Vec2 d = a.center - b.center;
        float r = a.radius + b.radius;
        // Comparing squares spares the root; radii 1 and 2 with centres 3 apart give 9 <= 9, a
        // touch.
        return d.dot(d) <= r * r;
    }
    // a's own edges, with a's extent along each worked out beforehand.
    for (int i = 0; i < ax.count; ++i) {
        const Vec2 axis = ax.axis[i];
        if (axis.x == 0 && axis.y == 0) continue;
        float blo, bhi;
        project(b, axis, blo, bhi);
        if (ax.lo[i] > bhi || ax.hi[i] < blo) return false;  // touching counts as overlap
    }
    if (edgesSeparate(b, a, b)) return false;
    // Circle against polygon: also the axis towards the nearest vertex.
    const Shape* c = a.count == 0 ? &a : (b.count == 0 ? &b : nullptr);
    // Two circles returned above, so the other shape here is a polygon and has a pts[0].
    if (c) {
        const Shape& p = (c == &a) ? b : a;
        Vec2 best = p.pts[0];
        float bd = (best - c->center).dot(best - c->center);
        for (int i = 1; i < p.count; ++i) {
            Vec2 d = p.pts[i] - c->center;
            if (d.dot(d) < bd) { bd = d.dot(d); best = p.pts[i]; }
        }
        if (separatedOn(a, b, best - c->center)) return false;
    }
    return true;
}

// This does not recurse: reachSq() works boxes out itself and calls back here only when box_ is
// false, and the constructor sets it.
float BoxCollider::localReachSq() const { return reachSq(); }

float CircleCollider::localReachSq() const {
    float r = offset_.length() + std::fabs(radius);
    return r * r;
}

float PolygonCollider::localReachSq() const {
    float r = 0;
    // r is already squared; only the first eight points count, the ones worldShape() uses, and no
    // points give 0.
    for (size_t i = 0; i < points.size() && i < 8; ++i) r = std::max(r, (points[i] + offset_).dot(points[i] + offset_));
    return r;
}

void BoxCollider::worldShape(const Affine& m, Shape& out) const {
    float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    out.count = 4;
    // The corners go round the rectangle in order, since edgeNormal() takes neighbours in pts as
    // an edge.
    out.pts[0] = m.apply({offset_.x - hx, offset_.y - hy});
    out.pts[1] = m.apply({offset_.x + hx, offset_.y - hy});
    out.pts[2] = m.apply({offset_.x + hx, offset_.y + hy});
    out.pts[3] = m.apply({offset_.x - hx, offset_.y + hy});
    out.computeBounds();
}

void CircleCollider::worldShape(const Affine& m, Shape& out) const {
    out.count = 0;
    out.center = m.apply(offset_);
    // Uniformly scaled circles stay circles; take the larger axis otherwise.
    float sx = std::sqrt(m.a * m.a + m.c * m.c), sy = std::sqrt(m.b * m.b + m.d * m.d);
    out.radius = radius * std::max(sx, sy);
    out.computeBounds();
}

void PolygonCollider::worldShape(const Affine& m, Shape& out) const {
    out.count = int(std::min<size_t>(points.size(), 8));
    for (int i = 0; i < out.count; ++i) out.pts[i] = m.apply(points[size_t(i)] + offset_);
    if (out.count < 3) {  // degenerate: treat as a point circle
        // The centre must be read before count is cleared; one or two points shrink to the first.
        out.center = out.count ? out.pts[0] : m.apply(offset_);
        out.count = 0;
        out.radius = 0;
    }
    out.computeBounds();
}

}  // namespace eng
