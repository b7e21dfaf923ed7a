/*
 * Checks how positions, rotations and scales combine along parent chains, and how Orient builds
 * and multiplies its 2D frames. Most tests place objects through their local values in a fresh
 * World and compare the world values with results worked out by hand. Others go the opposite way,
 * setting world values or changing parents and reading back the local ones. The parametrised
 * suites hold their inputs and expected results in tables, and the expectNear overloads compare
 * the frames and points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/world.h"

namespace {

using eng::Orient;
using eng::Vec2;
using eng::Vec3;

// Loose enough for float trigonometry, where the cosine of 90 degrees comes out as a tiny number
// and not as zero.
constexpr float kTol = 1e-4f;

void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, kTol);
    EXPECT_NEAR(got.y, want.y, kTol);
}
void expectNear(const Orient& got, const Orient& want) {
    EXPECT_NEAR(got.m00, want.m00, kTol);
    EXPECT_NEAR(got.m01, want.m01, kTol);
    EXPECT_NEAR(got.m10, want.m10, kTol);
    EXPECT_NEAR(got.m11, want.m11, kTol);
}

// One row of the table: the local values of parent and child, then the world position, rotation
// and scale expected of the child. Empty braces stand for the origin as a position and for no turn
// as a rotation.
struct ChainCase {
    const char* name;
    Vec3 parentPos;
    Orient parentRot;
    Vec3 parentScale;
    Vec3 childPos;
    Orient childRot;
    Vec3 childScale;
    Vec2 worldPos;
    Orient worldRot;
    Vec2 lossy;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChainCase; failures then show the row's name and not its raw bytes.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ParentChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ParentChain, WorldValuesIncludeTheParent) {
    const ChainCase& c = GetParam();
    eng::World w;
    auto& p = w.create("p");
    p.transform.localPosition = c.parentPos;
    p.transform.localRotation = c.parentRot;
    p.transform.localScale = c.parentScale;
    auto& ch = w.create("c", &p);
    ch.transform.localPosition = c.childPos;
    ch.transform.localRotation = c.childRot;
    ch.transform.localScale = c.childScale;
    expectNear(ch.transform.position().xy(), c.worldPos);
    expectNear(ch.transform.rotation(), c.worldRot);
    expectNear(ch.transform.lossyScale().xy(), c.lossy);
    // The world matrix agrees with the separate accessors.
    expectNear(ch.transform.transformPoint({0, 0}), c.worldPos);
    // The child's own origin must map back to zero, which ties the inverse to the same placement.
    expectNear(ch.transform.inverseTransformPoint(c.worldPos), {0, 0});
}

const Vec3 kOne{1, 1, 1};

// A child point is scaled, then turned, then moved by its parent. In RotatedAndScaled, (1, 0)
// doubles to (2, 0), turns 90 degrees to (0, 2) and moves to (10, 2), while the angles add up to
// 120. MirroredParent flips x, so (3, 1) lands on (-3, 1). The names become part of the test
// names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Engine, ParentChain,
    ::testing::Values(
        ChainCase{"Translated", {10, 20}, {}, kOne, {3, 4}, {}, kOne, {13, 24}, {}, {1, 1}},
        ChainCase{"Rotated", {10, 20}, Orient::fromDegrees(90), kOne, {3, 0}, Orient::fromDegrees(10), kOne,
                  {10, 23}, Orient::fromDegrees(100), {1, 1}},
        ChainCase{"Scaled", {}, {}, {2, 3, 1}, {1, 1}, {}, {2, 1, 1}, {2, 3}, {}, {4, 3}},
        ChainCase{"RotatedAndScaled", {10, 0}, Orient::fromDegrees(90), {2, 2, 1}, {1, 0},
                  Orient::fromDegrees(30), kOne, {10, 2}, Orient::fromDegrees(120), {2, 2}},
        ChainCase{"MirroredParent", {}, Orient::halfTurnY(), kOne, {3, 1}, Orient::fromDegrees(30), kOne, {-3, 1},
                  Orient::halfTurnY() * Orient::fromDegrees(30), {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transform, GrandparentChain) {
    eng::World w;
    auto& g = w.create("g");
    g.transform.localPosition = {100, 0};
    g.transform.localRotation = Orient::fromDegrees(90);
    g.transform.localScale = {2, 2, 1};
    auto& p = w.create("p", &g);
    p.transform.localPosition = {10, 0};
    p.transform.localRotation = Orient::fromDegrees(-90);
    auto& c = w.create("c", &p);
    c.transform.localPosition = {1, 1};
    // The parent's (10, 0) doubles to (20, 0), turns to (0, 20) and moves to (100, 20).
    expectNear(p.transform.position().xy(), {100, 20});
    // The child's (1, 1) turns by -90 to (1, -1), doubles to (2, -2), turns by 90 to (2, 2) and is
    // added to (100, 20). The two turns cancel, so the world rotation is the identity but the
    // scale of 2 remains.
    expectNear(c.transform.position().xy(), {102, 22});
    expectNear(c.transform.rotation(), Orient{});
    expectNear(c.transform.lossyScale().xy(), {2, 2});
    expectNear(c.transform.inverseTransformPoint({102, 22}), {0, 0});
    expectNear(c.transform.inverseTransformPoint({104, 22}), {1, 0});
}

TEST(Transform, SetPositionAndRotationOnAChildAreWorldValues) {
    eng::World w;
    auto& p = w.create("p");
    p.transform.localPosition = {10, 0};
    p.transform.localRotation = Orient::fromDegrees(90);
    p.transform.localScale = {2, 2, 1};
    auto& c = w.create("c", &p);
    c.transform.setPosition({12, 4, 5});
    expectNear(c.transform.position().xy(), {12, 4});
    EXPECT_FLOAT_EQ(c.transform.position().z, 5);
    // The world offset from the parent is (2, 4); turned back by 90 degrees it is (4, -2), and
    // halved for the scale (2, -1).
    expectNear(c.transform.localPosition.xy(), {2, -1});
    c.transform.setRotation(Orient::fromDegrees(135));
    expectNear(c.transform.rotation(), Orient::fromDegrees(135));
    // The parent already contributes 90 of the 135 degrees, which leaves 45 for the child.
    expectNear(c.transform.localRotation, Orient::fromDegrees(45));
    // Without a parent, world and local agree.
    auto& root = w.create("root");
    root.transform.setPosition({7, 8, 9});
    EXPECT_EQ(root.transform.localPosition, (Vec3{7, 8, 9}));
}

TEST(Transform, SetParentKeepsOrDropsTheWorldPlacement) {
    eng::World w;
    auto& p = w.create("p");
    p.transform.localPosition = {10, 10};
    p.transform.localRotation = Orient::fromDegrees(90);
    auto& a = w.create("a");
    a.transform.localPosition = {10, 12};
    // Without the second argument the world placement is kept and the local values are recomputed:
    // the offset (0, 2) turned back by 90 degrees becomes (2, 0).
    a.transform.setParent(&p);
    expectNear(a.transform.position().xy(), {10, 12});
    expectNear(a.transform.localPosition.xy(), {2, 0});
    expectNear(a.transform.rotation(), Orient{});
    EXPECT_EQ(p.child("a"), &a);

    auto& b = w.create("b");
    b.transform.localPosition = {1, 0};
    // With false the local values stay as they are, so the object jumps: (1, 0) turns to (0, 1)
    // under the parent and lands on (10, 11).
    b.transform.setParent(&p, false);
    expectNear(b.transform.position().xy(), {10, 11});
    // Leaving the parent keeps the world placement by default too, and the parent no longer finds
    // the child by name.
    b.transform.setParent(nullptr);
    expectNear(b.transform.position().xy(), {10, 11});
    EXPECT_EQ(p.child("b"), nullptr);
}

struct QuatCase {
    const char* name;
    float x, y, z, w;
    Orient want;
};

void PrintTo(const QuatCase& c, std::ostream* os) { *os << c.name; }

class FromQuaternion : public ::testing::TestWithParam<QuatCase> {};

TEST_P(FromQuaternion, ReducesToThe2DFrame) {
    const QuatCase& c = GetParam();
    Orient o = Orient::fromQuaternion(c.x, c.y, c.z, c.w);
    expectNear(o, c.want);
}

// The Raw rows are not unit quaternions: with w at 0, any of these z values, from 0.25 to 90 and
// also negative, means a half turn. Four zeros have no direction at all and give the identity.
// QuarterTurnAboutZ uses 45 degrees because a quaternion holds the sine and cosine of half the
// angle.
INSTANTIATE_TEST_SUITE_P(
    Engine, FromQuaternion,
    ::testing::Values(QuatCase{"RawZIsHalfTurn", 0, 0, 1, 0, Orient::fromDegrees(180)},
                      QuatCase{"RawNegativeZIsHalfTurn", 0, 0, -1, 0, Orient::fromDegrees(180)},
                      QuatCase{"RawSmallZIsHalfTurn", 0, 0, 0.25f, 0, Orient::fromDegrees(180)},
                      QuatCase{"RawLargeZIsHalfTurn", 0, 0, 90, 0, Orient::fromDegrees(180)},
                      QuatCase{"AllZeroIsIdentity", 0, 0, 0, 0, Orient{}},
                      QuatCase{"IdentityQuaternion", 0, 0, 0, 1, Orient{}},
                      QuatCase{"QuarterTurnAboutZ", 0, 0, std::sin(45 * eng::kDeg2Rad), std::cos(45 * eng::kDeg2Rad),
                               Orient::fromDegrees(90)},
                      QuatCase{"HalfTurnAboutY", 0, 1, 0, 0, Orient::halfTurnY()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Orient, RawHalfTurnIsExact) {
    Orient o = Orient::fromQuaternion(0, 0, 1, 0);
    // Compared without a tolerance: a half turn computed from a float sine would leave small
    // non-zero terms off the diagonal.
    EXPECT_EQ(o, (Orient{-1, 0, 0, -1}));
    EXPECT_FALSE(o.mirrored());
    // A half turn about y negates x and keeps y, which in 2D is a reflection, while the half turn
    // about z above flips both axes and is a plain rotation.
    EXPECT_TRUE(Orient::halfTurnY().mirrored());
}

class HalfTurnThenRotate : public ::testing::TestWithParam<float> {};

// The half turn about y is applied to the already rotated axis, so only its x changes sign: 30
// degrees gives (-0.866, 0.5), and 200 gives about (0.94, -0.34).
TEST_P(HalfTurnThenRotate, LocalXAxisPointsAtMinusCosSin) {
    float d = GetParam();
    eng::World w;
    auto& o = w.create("o");
    o.transform.localRotation = Orient::halfTurnY();
    o.transform.rotateZ(d);
    float r = d * eng::kDeg2Rad;
    expectNear(o.transform.rotation().axisX(), {-std::cos(r), std::sin(r)});
    // The axis the object moves along when translated along its own x.
    o.transform.translateLocal({1, 0});
    // The object starts at the origin, so its position after a step of length 1 is the axis
    // itself.
    expectNear(o.transform.position().xy(), {-std::cos(r), std::sin(r)});
}

INSTANTIATE_TEST_SUITE_P(Engine, HalfTurnThenRotate, ::testing::Values(0.f, 30.f, 90.f, 135.f, -60.f, 200.f));

TEST(Transform, RotateZMultipliesOnTheRight) {
    eng::World w;
    auto& o = w.create("o");
    o.transform.localRotation = Orient::halfTurnY();
    o.transform.rotateZ(30);
    expectNear(o.transform.localRotation, Orient::halfTurnY() * Orient::fromDegrees(30));
    // On the left it would point elsewhere: (-cos 30, -sin 30).
    EXPECT_GT(o.transform.localRotation.axisX().y, 0.4f);
    o.transform.localRotation = Orient::fromDegrees(10);
    o.transform.rotateZ(20);
    o.transform.rotateZ(-50);
    // Without a mirror the turns simply add up: 10 + 20 - 50 = -20.
    EXPECT_NEAR(o.transform.localRotation.degrees(), -20, kTol);
}

TEST(Transform, TranslateLocalUsesRotationNotScale) {
    eng::World w;
    auto& o = w.create("o");
    o.transform.localPosition = {5, 5};
    o.transform.localRotation = Orient::fromDegrees(90);
    o.transform.localScale = {3, 3, 1};
    o.transform.translateLocal({2, 0});
    // The step keeps its length of 2 in spite of the scale of 3: turned by 90 degrees it takes (5,
    // 5) to (5, 7), where a scaled step would reach (5, 11).
    expectNear(o.transform.position().xy(), {5, 7});

    auto& p = w.create("p");
    p.transform.localScale = {4, 4, 1};
    p.transform.localRotation = Orient::fromDegrees(90);
    auto& c = w.create("c", &p);
    c.transform.translateLocal({1, 0});
    expectNear(c.transform.position().xy(), {0, 1});
    // The parent's scale does not stretch the step either: the child moves one world unit, which
    // is 1/4 = 0.25 in the parent's local units.
    expectNear(c.transform.localPosition.xy(), {0.25f, 0});
}

TEST(Transform, InverseTransformPointUndoesScaleRotationAndPosition) {
    eng::World w;
    auto& o = w.create("o");
    o.transform.localPosition = {10, 0};
    o.transform.localRotation = Orient::fromDegrees(90);
    o.transform.localScale = {2, 2, 1};
    // Position, rotation and scale are undone in that order: (10, 4) less (10, 0) is (0, 4),
    // turned back (4, 0), halved (2, 0).
    expectNear(o.transform.inverseTransformPoint({10, 4}), {2, 0});
    expectNear(o.transform.inverseTransformPoint({8, 0}), {0, 1});
    expectNear(o.transform.transformPoint({2, 0}), {10, 4});
    auto& c = w.create("c", &o);
    c.transform.localPosition = {1, 1};
    // The mirrored child makes the round trip cover a reflection as well as scale and rotation.
    c.transform.localRotation = Orient::halfTurnY();
    for (Vec2 p : {Vec2{0, 0}, Vec2{3, -2}, Vec2{-7, 11}})
        expectNear(c.transform.inverseTransformPoint(c.transform.transformPoint(p)), p);
}

TEST(Orient, LookUpPointsTheLocalYAxis) {
    // The length of 2 must not matter: axisY comes out as a unit vector, and axisX follows from it
    // so that the frame is not mirrored.
    Orient o = Orient::lookUp({0, -2});
    expectNear(o.axisY(), {0, -1});
    expectNear(o.axisX(), {-1, 0});
    EXPECT_FALSE(o.mirrored());
    expectNear(Orient::lookUp({1, 0}), Orient::fromDegrees(-90));
}

}  // namespace
