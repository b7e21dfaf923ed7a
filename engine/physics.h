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
// False only when a shape reaching `reach` from `origin` cannot touch the box
// `b` (a cheap test before the separating-axis one; it keeps a margin for rounding).
bool mayTouch(Vec2 origin, float reach, const Shape& b);

class Collider : public Component {
public:
    bool isTrigger = true;
    Vec2 offset{};
    virtual void worldShape(const Affine& m, Shape& out) const = 0;
    // How far the shape reaches from the object's origin, before the transform.
    virtual float localReach() const = 0;
    void Start() override {}
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    Vec2 size{1, 1};
    void worldShape(const Affine& m, Shape& out) const override;
    float localReach() const override;
};

class CircleCollider : public ComponentT<CircleCollider, Collider> {
public:
    float radius = 0.5f;
    void worldShape(const Affine& m, Shape& out) const override;
    float localReach() const override;
};

class PolygonCollider : public ComponentT<PolygonCollider, Collider> {
public:
    std::vector<Vec2> points;  // convex, at most 8
    void worldShape(const Affine& m, Shape& out) const override;
    float localReach() const override;
};

}  // namespace eng
