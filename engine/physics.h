#pragma once
// 2D colliders: box, circle and convex polygon, rotated and scaled with their
// object. Only pairs where one side listens (a component that wants contacts)
// are tested, so thousands of plain colliders against a few listeners stay cheap.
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

bool overlap(const Shape& a, const Shape& b);
// False only when a shape within sqrt(reachSq) of `origin` cannot touch the
// bounds of `b` (a cheap test before the separating-axis one; it keeps a margin
// for rounding that grows with the distance from the world's origin).
inline bool mayTouch(Vec2 origin, float reachSq, const Shape& b) {
    float dx = b.minX - origin.x > 0 ? b.minX - origin.x : (origin.x - b.maxX > 0 ? origin.x - b.maxX : 0);
    float dy = b.minY - origin.y > 0 ? b.minY - origin.y : (origin.y - b.maxY > 0 ? origin.y - b.maxY : 0);
    float slack = 1 + 1e-9f * (origin.x * origin.x + origin.y * origin.y);
    return dx * dx + dy * dy <= reachSq * 1.002f + slack;
}

class Collider : public Component {
protected:
    bool box_ = false;  // first, so that a box's size still lies in its first cache line

public:
    bool isTrigger = true;
    Vec2 offset{};
    virtual void worldShape(const Affine& m, Shape& out) const = 0;
    // The square of how far the shape reaches from the object's origin, before the transform.
    virtual float localReachSq() const = 0;
    // The same, without a virtual call for boxes (the contact pass asks it of every collider).
    float reachSq() const;
    void Start() override {}
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    BoxCollider() { box_ = true; }
    BoxCollider(const BoxCollider&) = default;
    Vec2 size{1, 1};
    void worldShape(const Affine& m, Shape& out) const override;
    float localReachSq() const override;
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
    const auto& b = static_cast<const BoxCollider&>(*this);
    float x = (offset.x < 0 ? -offset.x : offset.x) + (b.size.x < 0 ? -b.size.x : b.size.x) * 0.5f;
    float y = (offset.y < 0 ? -offset.y : offset.y) + (b.size.y < 0 ? -b.size.y : b.size.y) * 0.5f;
    return x * x + y * y;
}

}  // namespace eng
