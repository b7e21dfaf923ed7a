/*
 * Checks collision geometry and the contact callbacks built on it. The overlap cases turn a plain
 * description of a body into a live object with a collider, then compare two world-space shapes
 * directly, without running a tick. The contact tests do run ticks, and compare the lines that
 * recorder components append to a shared log; such a line holds the kind of event, the recorder's
 * id and the other object's name. The last two tests throw a large pseudo-random crowd at the
 * contact pass, checking it once against the shapes themselves and once against its own narrower
 * sweep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/world.h"
#include "tests/engine/recorder.h"

namespace {

using enginetest::contains;
using enginetest::Log;
using enginetest::Recorder;
using enginetest::tickLog;
using eng::Orient;
using eng::Vec2;
using eng::Vec3;

// ---- overlap of shapes --------------------------------------------------------

struct Body {
    // The kind decides which of the next three shape fields build() reads; the other two are
    // ignored. Position, scale, offset and the rotation fields apply to all three kinds.
    enum Kind { Box, Circle, Poly } kind = Box;
    Vec2 size{1, 1};      // box
    float radius = 0.5f;  // circle
    std::vector<Vec2> points;
    Vec3 pos{};
    float deg = 0;
    Vec3 scale{1, 1, 1};
    // Given in the object's own space, so rotation carries it along: an offset of {10, 0} on an
    // object turned 90 degrees puts the shape around (0, 10), as the RotatedOffset case expects.
    Vec2 offset{};
    // Takes the place of deg rather than adding to it: build() uses a half turn about Y when this
    // is set and then never looks at the angle.
    bool mirror = false;
};

Body box(Vec2 size, Vec3 pos, float deg = 0, Vec3 scale = {1, 1, 1}) {
    Body b;
    b.size = size;
    b.pos = pos;
    b.deg = deg;
    b.scale = scale;
    return b;
}
Body circle(float r, Vec3 pos, Vec3 scale = {1, 1, 1}) {
    Body b;
    b.kind = Body::Circle;
    b.radius = r;
    b.pos = pos;
    b.scale = scale;
    return b;
}
Body poly(std::vector<Vec2> pts, Vec3 pos, bool mirror = false) {
    Body b;
    b.kind = Body::Poly;
    b.points = std::move(pts);
    b.pos = pos;
    b.mirror = mirror;
    return b;
}
// Works on its own copy, so it can wrap any of the factories above inside an expression and leave
// their other fields as they were.
Body shifted(Body b, Vec2 offset) {
    b.offset = offset;
    return b;
}

// Turns the description into an object in w and returns its collider through the base type. The
// world holds the object, so the reference is only good while both the world and that object live.
// Callers reach the object again through gameObject() or transform().
eng::Collider& build(eng::World& w, const Body& b) {
    auto& o = w.create("body");
    o.transform.localPosition = b.pos;
    // A half turn about Y sends x to -x, so the triangle corner (10, 0) lands at (-10, 0). That is
    // why the mirrored triangle meets a circle at x -3 and misses one at x 3.
    o.transform.localRotation = b.mirror ? Orient::halfTurnY() : Orient::fromDegrees(b.deg);
    o.transform.localScale = b.scale;
    // Null only until the switch, which has a branch for each Kind; a new Kind needs its own
    // branch, or the setOffset call below would go through a null pointer.
    eng::Collider* c = nullptr;
    switch (b.kind) {
    case Body::Box: {
        auto& x = o.add<eng::BoxCollider>();
        x.setSize(b.size);
        c = &x;
        break;
    }
    case Body::Circle: {
        auto& x = o.add<eng::CircleCollider>();
        x.radius = b.radius;
        c = &x;
        break;
    }
    case Body::Poly: {
        auto& x = o.add<eng::PolygonCollider>();
        x.points = b.points;
        c = &x;
        break;
    }
    }
    c->setOffset(b.offset);
    return *c;
}

struct OverlapCase {
    const char* name;
    Body a, b;
    bool overlap;
};

// Found by gtest through argument-dependent lookup, so a failing case is reported by its name and
// not as a dump of the struct's bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class Overlap : public ::testing::TestWithParam<OverlapCase> {};

// Each case gets a world of its own that is never ticked. The shapes come straight from the
// current transforms, so a failure here points at the geometry and not at the contact pass.
TEST_P(Overlap, MatchesTheGeometry) {
    const OverlapCase& c = GetParam();
    eng::World w;
    eng::Collider& a = build(w, c.a);
    eng::Collider& b = build(w, c.b);
    eng::Shape sa, sb;
    a.worldShape(a.transform().localToWorld(), sa);
    b.worldShape(b.transform().localToWorld(), sb);
    EXPECT_EQ(eng::overlap(sa, sb), c.overlap);
    EXPECT_EQ(eng::overlap(sb, sa), c.overlap) << "overlap is symmetric";
}

// A right triangle whose long side lies on x + y = 10. The point (6, 6) is (12 - 10) / 1.414 =
// 1.41 away from that side, so a circle of radius 1 there misses, although it lies well inside the
// triangle's bounding square.
const std::vector<Vec2> kTriangle{{0, 0}, {10, 0}, {0, 10}};

// Touching counts as overlap: 10-wide boxes centred 10 apart share only the edge x = 5 and are
// expected to overlap. Several cases defeat a test by bounding boxes. A 10-wide box at 45 degrees
// reaches 7.07 along the axes and covers |x| + |y| <= 7.07, so a box whose near corner is (5.5,
// 5.5), with sum 11, is apart. The box corner (5, 5) is 2.12 from (6.5, 6.5), so radius 2 misses
// and 2.2 hits. The tilted bars lie 3 apart with half widths of 1 each, leaving a gap of 1.
INSTANTIATE_TEST_SUITE_P(
    Engine, Overlap,
    ::testing::Values(
        OverlapCase{"BoxesApart", box({10, 10}, {0, 0}), box({10, 10}, {10.5f, 0}), false},
        OverlapCase{"BoxesTouching", box({10, 10}, {0, 0}), box({10, 10}, {10, 0}), true},
        OverlapCase{"TurnedBoxesTouching", box({10, 10}, {0, 0}, 90), box({10, 10}, {0, 10}, 90), true},
        OverlapCase{"BoxesOverlap", box({10, 10}, {0, 0}), box({10, 10}, {9.5f, 3}), true},
        OverlapCase{"BoxInsideBox", box({10, 10}, {0, 0}), box({1, 1}, {1, 1}), true},
        OverlapCase{"RotatedBoxReachesFurther", box({10, 10}, {0, 0}, 45), box({2, 2}, {6.5f, 0}), true},
        OverlapCase{"RotatedBoxCornerGap", box({10, 10}, {0, 0}, 45), box({2, 2}, {6.5f, 6.5f}), false},
        OverlapCase{"ScaledBoxIsLong", box({1, 1}, {0, 0}, 0, {20, 2, 1}), circle(1, {9.5f, 0}), true},
        OverlapCase{"ScaledBoxIsThin", box({1, 1}, {0, 0}, 0, {20, 2, 1}), circle(1, {0, 2.5f}), false},
        OverlapCase{"ScaledThenRotated", box({1, 1}, {0, 0}, 90, {20, 2, 1}), circle(1, {0, 9.5f}), true},
        OverlapCase{"ScaledThenRotatedSide", box({1, 1}, {0, 0}, 90, {20, 2, 1}), circle(1, {9.5f, 0}), false},
        OverlapCase{"CrossedBars", box({20, 2}, {0, 0}), box({20, 2}, {0, 0}, 90), true},
        OverlapCase{"ParallelTiltedBarsApart", box({20, 2}, {0, 0}, 30), box({20, 2}, {-1.5f, 2.6f}, 30), false},
        OverlapCase{"CirclesTouchingInside", circle(5, {0, 0}), circle(5, {9.9f, 0}), true},
        OverlapCase{"CirclesTouching", circle(5, {0, 0}), circle(5, {10, 0}), true},
        OverlapCase{"CircleTouchingBoxSide", box({10, 10}, {0, 0}), circle(2, {7, 0}), true},
        OverlapCase{"CirclesApart", circle(5, {0, 0}), circle(5, {10.1f, 0}), false},
        OverlapCase{"ScaledCircle", circle(1, {0, 0}, {5, 5, 1}), circle(1, {5.5f, 0}), true},
        OverlapCase{"ScaledCircleApart", circle(1, {0, 0}, {5, 5, 1}), circle(1, {6.5f, 0}), false},
        OverlapCase{"CircleNearBoxCornerApart", box({10, 10}, {0, 0}), circle(2, {6.5f, 6.5f}), false},
        OverlapCase{"CircleOnBoxCorner", box({10, 10}, {0, 0}), circle(2.2f, {6.5f, 6.5f}), true},
        OverlapCase{"CircleOnBoxSide", box({10, 10}, {0, 0}), circle(2, {6.5f, 0}), true},
        OverlapCase{"TriangleBesideHypotenuse", poly(kTriangle, {0, 0}), circle(1, {6, 6}), false},
        OverlapCase{"TriangleInside", poly(kTriangle, {0, 0}), circle(1, {2, 2}), true},
        OverlapCase{"TriangleAndBoxApart", poly(kTriangle, {0, 0}), box({2, 2}, {6.5f, 6.5f}), false},
        OverlapCase{"TriangleAndBox", poly(kTriangle, {0, 0}), box({2, 2}, {5, 5}), true},
        OverlapCase{"MirroredTriangle", poly(kTriangle, {0, 0}, true), circle(1, {-3, 3}), true},
        OverlapCase{"MirroredTriangleOtherSide", poly(kTriangle, {0, 0}, true), circle(1, {3, 3}), false},
        OverlapCase{"BoxOffset", shifted(box({2, 2}, {0, 0}), {10, 0}), circle(1, {11.5f, 0}), true},
        OverlapCase{"BoxOffsetLeavesCentre", shifted(box({2, 2}, {0, 0}), {10, 0}), circle(1, {0, 0}), false},
        OverlapCase{"RotatedOffset", shifted(box({2, 2}, {0, 0}, 90), {10, 0}), circle(1, {0, 10.5f}), true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- contacts -------------------------------------------------------------

struct Scene {
    // Members are initialised in the order written, so the world must come before the objects made
    // in it, and the objects before the components added to them.
    Log log;
    eng::World w;
    // A listener "L" and a plain collider "P", apart at first.
    eng::GameObject& listener = w.create("L");
    eng::GameObject& plain = w.create("P");
    // The last argument makes this recorder a listener. One listener in a pair is enough for both
    // sides to hear of a contact, which is why P's recorder, made without it, still logs
    // "Enter:P:L".
    Recorder& lrec = listener.add<Recorder>("L", &log, 0, true);
    Recorder& prec = plain.add<Recorder>("P", &log);
    eng::BoxCollider& lcol = listener.add<eng::BoxCollider>();
    eng::BoxCollider& pcol = plain.add<eng::BoxCollider>();
    // The tick with the boxes apart uses up the Start lines, and clearing the log drops them, so
    // the first step() of a test returns contact lines alone.
    Scene() {
        lcol.setSize({10, 10});
        pcol.setSize({10, 10});
        apart();
        w.tick();
        log.clear();
    }
    // P then covers x 45 to 55 while L covers -5 to 5. together() moves P to 0 to 10, which
    // overlaps L by half its width.
    void apart() { plain.transform.localPosition = {50, 0}; }
    void together() { plain.transform.localPosition = {5, 0}; }
    // Contact lines of the next tick.
    Log step() {
        Log out;
        // rfind with position 0 can only match at the start of the string, so this is a prefix
        // test. The file uses it in the same way throughout.
        for (auto& l : tickLog(w, log))
            if (l.rfind("Update:", 0) != 0) out.push_back(l);
        return out;
    }
};

// Contacts are reported on change only: one Enter when the overlap begins, silence while it lasts
// even if a body moves, one Exit when it ends, and a new Enter after that.
TEST(Contacts, EnterOnceWhileOverlappingExitWhenSeparated) {
    Scene s;
    s.together();
    EXPECT_EQ(s.step(), (Log{"Enter:L:P", "Enter:P:L"}));
    EXPECT_EQ(s.step(), Log{});
    s.plain.transform.localPosition = {8, 3};  // moved but still touching
    EXPECT_EQ(s.step(), Log{});
    s.apart();
    EXPECT_EQ(s.step(), (Log{"Exit:L:P", "Exit:P:L"}));
    EXPECT_EQ(s.step(), Log{});
    s.together();
    EXPECT_EQ(s.step(), (Log{"Enter:L:P", "Enter:P:L"}));
}

// Separating gives an Exit, but switching off a collider or its object drops the pair silently.
// The pair must really be forgotten, because switching back on while still overlapping has to give
// a new Enter.
TEST(Contacts, ReenabledColliderGetsAFreshEnter) {
    Scene s;
    s.together();
    s.step();
    s.pcol.setEnabled(false);
    EXPECT_EQ(s.step(), Log{}) << "disabling ends the contact without an exit";
    EXPECT_EQ(s.step(), Log{});
    s.pcol.setEnabled(true);
    EXPECT_EQ(s.step(), (Log{"Enter:L:P", "Enter:P:L"}));
    // The same from the listener's side.
    s.lcol.setEnabled(false);
    EXPECT_EQ(s.step(), Log{});
    s.lcol.setEnabled(true);
    EXPECT_EQ(s.step(), (Log{"Enter:L:P", "Enter:P:L"}));
    // And hiding the object.
    s.plain.setActive(false);
    EXPECT_EQ(s.step(), Log{});
    s.plain.setActive(true);
    EXPECT_EQ(s.step(), (Log{"Enter:L:P", "Enter:P:L"}));
}

TEST(Contacts, DestroyingEndsContacts) {
    Scene s;
    s.together();
    s.step();
    s.w.destroy(s.plain);
    EXPECT_EQ(s.step(), Log{});
    EXPECT_EQ(s.step(), Log{}) << "no exit from a destroyed collider";
    // Something new in the same place (likely in the freed slot) is a new contact.
    auto& again = s.w.create("Q");
    again.add<eng::BoxCollider>().setSize({1, 1});
    // Only one line this time: Q has a collider but no recorder, so nothing logs its side of the
    // contact.
    EXPECT_EQ(s.step(), (Log{"Enter:L:Q"}));
    s.w.destroy(s.listener);
    EXPECT_EQ(s.step(), Log{});
    EXPECT_EQ(s.step(), Log{});
}

// A box made larger or moved on its object reaches the listener in the very
// next pass, whether it is tested alone or four at a time beside others.
TEST(Contacts, ABoxResizedOrShiftedIsSeenAtOnce) {
    struct Case {
        const char* name;
        void (*reshape)(Scene&);
    };
    // Each change alone closes the gap between L's edge at 5 and P's at 45. A P 100 wide covers 0
    // to 100, a P shifted by -45 covers 0 to 10, and an L 100 wide covers -50 to 50.
    const Case cases[] = {
        {"wider", [](Scene& s) { s.pcol.setSize({100, 10}); }},
        {"shifted", [](Scene& s) { s.pcol.setOffset({-45, 0}); }},
        {"listener wider", [](Scene& s) { s.lcol.setSize({100, 10}); }},
    };
    for (int others : {0, 6}) {
        for (const Case& c : cases) {
            Scene s;
            for (int i = 0; i < others; ++i) {
                auto& far = s.w.create("F" + std::to_string(i));
                // The cases reshape along x only, so both boxes stay 10 high and these at y 100
                // and above never add a line to the expected logs.
                far.transform.localPosition = {0, 100.f + float(i)};
                far.add<eng::BoxCollider>();
            }
            EXPECT_EQ(s.step(), Log{}) << c.name << " " << others;
            c.reshape(s);
            EXPECT_EQ(s.step(), (Log{"Enter:L:P", "Enter:P:L"})) << c.name << " " << others;
            // And back: the old shape no longer reaches.
            s.pcol.setSize({10, 10});
            s.pcol.setOffset({});
            s.lcol.setSize({10, 10});
            EXPECT_EQ(s.step(), (Log{"Exit:L:P", "Exit:P:L"})) << c.name << " " << others;
        }
    }
}

// The two bodies overlap at the origin from the first tick, so only the lack of a listener can
// keep the log free of Enter lines.
TEST(Contacts, OnlyPairsWithAListenerAreReported) {
    Log log;
    eng::World w;
    auto& a = w.create("A");
    a.add<Recorder>("A", &log);
    a.add<eng::BoxCollider>().setSize({10, 10});
    auto& b = w.create("B");
    b.add<Recorder>("B", &log);
    b.add<eng::CircleCollider>().radius = 5;
    w.ticks(3);
    for (auto& l : log) EXPECT_EQ(l.rfind("Enter", 0), std::string::npos) << l;
}

// With listeners on both sides the same pair can be reached from either one, and it must still be
// reported once to each.
TEST(Contacts, TwoListenersGetOneEnterEach) {
    // Alone, and among far boxes so that the pair is swept four at a time.
    for (int others : {0, 6}) {
        Log log;
        eng::World w;
        auto& a = w.create("A");
        a.add<Recorder>("A", &log, 0, true);
        a.add<eng::BoxCollider>().setSize({10, 10});
        auto& b = w.create("B");
        b.add<Recorder>("B", &log, 0, true);
        b.add<eng::BoxCollider>().setSize({10, 10});
        for (int i = 0; i < others; ++i) w.create("F").add<eng::BoxCollider>().setOffset({0, 100});
        w.tick();
        EXPECT_EQ(std::count(log.begin(), log.end(), "Enter:A:B"), 1) << others;
        EXPECT_EQ(std::count(log.begin(), log.end(), "Enter:B:A"), 1) << others;
    }
}

TEST(Contacts, AllEntersOfOnePassAreDeliveredEvenIfTheFirstDisablesTheCollider) {
    Log log;
    eng::World w;
    auto& heart = w.create("Heart");
    auto& hrec = heart.add<Recorder>("H", &log, 0, true);
    auto& hcol = heart.add<eng::PolygonCollider>();
    hcol.points = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    // Runs in the middle of delivery, on the first Enter. The second shot's Enter must still
    // arrive, so deliveries of a pass may not depend on whether the collider is still enabled by
    // then.
    hrec.onEnter = [&](Recorder&, eng::ObjRef) { hcol.setEnabled(false); };
    for (const char* n : {"S1", "S2"}) {
        auto& shot = w.create(n);
        shot.add<eng::CircleCollider>().radius = 2;
        // The second character of the name picks the side. Circles of radius 2 at x -3 and 3 both
        // lie within the square, so both contacts begin in the same tick.
        shot.transform.localPosition = {n[1] == '1' ? -3.f : 3.f, 0};
    }
    w.tick();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Enter:H:S1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Enter:H:S2"), 1);
    // Shows that the hook did run, so the two counts above were reached with the collider switched
    // off along the way.
    EXPECT_FALSE(hcol.enabled);
    log.clear();
    w.ticks(3);
    for (auto& l : log) EXPECT_EQ(l.rfind("Enter", 0), std::string::npos) << l;
}

// Only a pair in which neither side is a trigger gives Collide; one trigger on either side turns
// it into Enter. Nobody records for O, so a single line is expected.
TEST(Contacts, SolidPairsCollideTriggersEnter) {
    struct Case {
        bool listenerTrigger, otherTrigger;
        const char* want;
    };
    for (Case c : {Case{false, false, "Collide:L:O"}, Case{true, false, "Enter:L:O"}, Case{false, true, "Enter:L:O"},
                   Case{true, true, "Enter:L:O"}}) {
        Log log;
        eng::World w;
        auto& l = w.create("L");
        l.add<Recorder>("L", &log, 0, true);
        auto& lc = l.add<eng::BoxCollider>();
        lc.setSize({4, 4});
        lc.isTrigger = c.listenerTrigger;
        auto& o = w.create("O");
        auto& oc = o.add<eng::BoxCollider>();
        oc.setSize({4, 4});
        oc.isTrigger = c.otherTrigger;
        w.tick();
        Log contacts;
        // Keeps whatever is neither Start nor Update, so a stray Exit, or both kinds of contact at
        // once, would fail the comparison too.
        for (auto& s : log)
            if (s.rfind("Start", 0) != 0 && s.rfind("Update", 0) != 0) contacts.push_back(s);
        EXPECT_EQ(contacts, Log{c.want}) << c.listenerTrigger << c.otherTrigger;
        w.ticks(2);
        // Two more ticks of unbroken overlap must add no second line, for Collide just as for
        // Enter.
        EXPECT_EQ(std::count(log.begin(), log.end(), c.want), 1);
    }
}

TEST(Contacts, ChildColliderMovesAndScalesWithItsParent) {
    Log log;
    eng::World w;
    auto& l = w.create("L");
    l.add<Recorder>("L", &log, 0, true);
    l.add<eng::CircleCollider>().radius = 1;
    auto& p = w.create("P");
    p.transform.localPosition = {20, 0};
    p.transform.localScale = {3, 3, 1};
    auto& c = w.create("C", &p);
    c.transform.localPosition = {-6, 0};      // world x 2
    c.add<eng::BoxCollider>().setSize({2, 2});  // world half size 3: reaches x -1
    w.tick();
    EXPECT_TRUE(contains(log, "Enter:L:C"));
    log.clear();
    // Only the parent changes; the child's own transform and collider are left alone. The contact
    // can end only if the child's world shape is worked out again through its parent: x goes from
    // 20 - 3 * 6 = 2 to 20 - 6 = 14.
    p.transform.localScale = {1, 1, 1};  // now at x 14, half size 1
    w.tick();
    EXPECT_TRUE(contains(log, "Exit:L:C"));
}

TEST(Contacts, TemplatesTakeNoPartButTheirCopiesDo) {
    Log log;
    eng::World w;
    auto& tpl = w.createTemplate("T");
    tpl.add<Recorder>("T", &log, 0, true);
    tpl.add<eng::BoxCollider>().setSize({4, 4});
    auto& l = w.create("L");
    l.add<Recorder>("L", &log, 0, true);
    l.add<eng::BoxCollider>().setSize({4, 4});
    w.ticks(2);
    // The template sits at the origin right on top of L, so comparing the whole log shows that it
    // neither starts, updates nor touches anything.
    EXPECT_EQ(log, (Log{"Start:L", "Update:L", "Update:L"}));
    log.clear();
    w.instantiate(tpl);
    w.tick();
    // The two lines name the copy differently: L logs the name of the other object, which gained
    // "(Clone)", while the copy's recorder logs its own id, which stayed "T".
    EXPECT_TRUE(contains(log, "Enter:L:T(Clone)"));
    EXPECT_TRUE(contains(log, "Enter:T:L"));
}

TEST(Contacts, CallbacksMaySpawnAndDestroyFreely) {
    Log log;
    eng::World w;
    auto& l = w.create("L");
    auto& lrec = l.add<Recorder>("L", &log, 0, true);
    l.add<eng::BoxCollider>().setSize({10, 10});
    for (int i = 0; i < 3; ++i) {
        auto& shot = w.create("S" + std::to_string(i));
        shot.add<eng::BoxCollider>().setSize({2, 2});
    }
    // Destroys the other side and adds a new overlapping box while the pass is still delivering.
    // All three shots must get their Enter all the same, and the new boxes must wait for the next
    // pass.
    lrec.onEnter = [&](Recorder&, eng::ObjRef other) {
        w.destroy(*other);
        auto& spawned = w.create("N");
        spawned.add<eng::BoxCollider>().setSize({2, 2});
    };
    w.tick();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("Enter:L:S", 0) == 0; }),
              3);
    EXPECT_EQ(w.find("S0"), nullptr);
    log.clear();
    // Without this the hook would fire for each N as well, destroying it and spawning yet another.
    lrec.onEnter = nullptr;
    w.tick();  // the spawned ones join now
    EXPECT_EQ(std::count(log.begin(), log.end(), "Enter:L:N"), 3);
}

}  // namespace

namespace {

// ---- a crowd: the contact pass against the shapes themselves ------------------

// Crowd member i around `at`: mostly boxes, some circles and triangles, in a
// ring 0 to 40 units out with a few far away; some scaled (some of those
// mirrored), some shifted off their object.
template <class Unit>
Body crowdMember(int i, Unit& u, Vec2 at) {
    // Each member starts by drawing its angle and then its distance. Distances run to 40, except
    // for every seventeenth member, which may be as far out as 400.
    const float a = 6.2831853f * u(), r = i % 17 == 0 ? 400 * u() : 40 * u();
    Body b;
    const int kind = i % 9;
    // Out of nine members six are boxes, two circles and one a triangle. The language leaves open
    // in which order the draws in different arguments happen, so the exact crowd may vary between
    // compilers; the tests therefore check bounds on the counts and not fixed numbers.
    if (kind < 6) b = box({1 + 20 * u(), 1 + 20 * u()}, {at.x + r * std::cos(a), at.y + r * std::sin(a)}, 360 * u());
    else if (kind < 8) b = circle(0.5f + 10 * u(), {at.x + r * std::cos(a), at.y + r * std::sin(a)});
    else b = poly({{-5, -3}, {6, -2}, {1, 7}}, {at.x + r * std::cos(a), at.y + r * std::sin(a)}, i % 2 == 0);
    // These tweaks come on top of any kind and can combine. Member 70 is a circle (70 % 9 = 7)
    // with a negative y scale and an offset, while member 35 is a triangle with positive scales
    // and an offset.
    if (i % 5 == 0) b.scale = {0.2f + 3 * u(), (i % 10 == 0 ? -1.f : 1.f) * (0.2f + 3 * u()), 1};
    if (i % 7 == 0) b = shifted(b, {12 * u() - 6, 12 * u() - 6});
    return b;
}

// Many colliders of every kind and state around one listener, most near its
// edge: the pass sorts far ones out cheaply (boxes four at a time), and what it
// reports must be exactly the live colliders whose shapes overlap the listener's.
TEST(Contacts, ACrowdReportsExactlyTheOverlappingColliders) {
    eng::World w;
    Log log;
    auto& heart = w.create("L");
    heart.transform.localPosition = {320, 180};
    auto& hex = heart.add<eng::PolygonCollider>();
    // Six corners a sixth of a turn apart, each 8 units from the centre.
    for (int k = 0; k < 6; ++k)
        hex.points.push_back({8 * std::cos(float(k) * 1.0471976f), 8 * std::sin(float(k) * 1.0471976f)});
    heart.add<Recorder>("L", &log, 0, true);
    std::vector<eng::Collider*> crowd;
    uint32_t seed = 99;
    auto u = [&] {
        // The multiplication wraps at 32 bits, and the fixed seed makes each run draw the same
        // sequence. Dropping the low 8 bits leaves 24, which a float holds exactly, so the result
        // stays in 0 to just under 1 and never rounds up to 1.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    eng::GameObject* parent = &w.create("parent");
    parent->transform.localPosition = {300, 170};
    parent->transform.localScale = {1.5f, 0.5f, 1};
    for (int i = 0; i < 403; ++i) {
        eng::Collider& c = build(w, crowdMember(i, u, {320, 180}));
        eng::GameObject& o = c.gameObject();
        o.setName("C" + std::to_string(i));
        // Written straight to the field and not through setEnabled(), so the pass has to respect
        // the flag itself. The three remainders overlap: member 0 is disabled, inactive and
        // parented at once, and member 143 is both disabled and inactive.
        if (i % 11 == 0) c.enabled = false;
        if (i % 13 == 0) o.setActive(false);
        if (i % 19 == 0) o.transform.setParent(parent, false);
        crowd.push_back(&c);
    }
    Log entered;
    for (const auto& e : tickLog(w, log))
        if (e.rfind("Enter:", 0) == 0) entered.push_back(e);
    // What the shapes say, collider by collider.
    eng::Shape hs, cs;
    // Worked out after the tick, which is sound because nothing in this world moves during it.
    hex.worldShape(heart.transform.localToWorld(), hs);
    Log expected;
    for (eng::Collider* c : crowd) {
        if (!c->enabled || !c->gameObject().activeInHierarchy()) continue;
        c->worldShape(c->transform().localToWorld(), cs);
        if (eng::overlap(hs, cs)) expected.push_back("Enter:L:" + c->gameObject().name());
    }
    // Guards against an empty success. Of the 403 members more than 40 must touch and fewer than
    // 201 may, so both reporting and rejecting are exercised.
    ASSERT_GT(expected.size(), 40u) << "the crowd should press on the listener";
    ASSERT_LT(expected.size(), crowd.size() / 2) << "and many should miss it";
    Log missing, extra;
    for (const auto& e : expected)
        if (!contains(entered, e)) missing.push_back(e);
    for (const auto& e : entered)
        if (!contains(expected, e)) extra.push_back(e);
    EXPECT_EQ(missing, Log{});
    EXPECT_EQ(extra, Log{});
    // This alone would catch any difference; the two lists before it only make a failure readable.
    // The crowd was walked in creation order, so Enter lines have to come in that order too.
    EXPECT_EQ(entered, expected) << "in the colliders' order";
}

// Where the processor has the vectors for it, the pass sweeps eight colliders
// at a time; the four-wide sweep must find exactly the same contacts, in the
// same order, tick after tick. A crowd drifts past two listeners (the second
// made among the crowd), its members switched off and on, made inactive,
// parented, destroyed and replaced, one at a place that is not a number: every
// state falls in every lane of a block, in lists short and long and not a
// whole number of blocks.
TEST(Contacts, TheWideSweepFindsWhatTheNarrowOneDoes) {
    // The switch is static and the narrow run comes last, so later tests would inherit the narrow
    // sweep. A destructor puts it back even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { eng::World::allowWideVectors(true); }
    } restore;
    // Plays the whole scenario in a new world from the same seed, so two calls with the same count
    // differ only in the width allowed. The result is the log without Update lines.
    auto run = [](int count, bool wide) {
        eng::World::allowWideVectors(wide);
        eng::World w;
        Log log;
        auto& first = w.create("L");
        first.transform.localPosition = {320, 180};
        auto& hex = first.add<eng::PolygonCollider>();
        for (int k = 0; k < 6; ++k)
            hex.points.push_back({8 * std::cos(float(k) * 1.0471976f), 8 * std::sin(float(k) * 1.0471976f)});
        first.add<Recorder>("L", &log, 0, true);
        eng::GameObject* parent = &w.create("parent");
        parent->transform.localPosition = {300, 170};
        parent->transform.localScale = {1.5f, 0.5f, 1};
        uint32_t seed = 7;
        auto u = [&] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        struct Member {
            eng::Collider* c;
            // Distance moved per tick, from -1.5 to 1.5 on each axis, so a member can drift up to
            // 60 units in 40 ticks and pass in and out of the listeners.
            Vec2 v;
        };
        std::vector<Member> crowd;
        auto add = [&](int i) {
            eng::Collider& c = build(w, crowdMember(i, u, {320, 180}));
            c.gameObject().setName("C" + std::to_string(i));
            crowd.push_back({&c, {3 * u() - 1.5f, 3 * u() - 1.5f}});
        };
        for (int i = 0; i < count; ++i) {
            add(i);
            if (i == count / 3) {
                auto& second = w.create("M");
                second.transform.localPosition = {330, 185};
                second.transform.localRotation = Orient::fromDegrees(20);
                second.add<eng::BoxCollider>().setSize({14, 9});
                second.add<Recorder>("M", &log, 0, true);
            }
        }
        // Adding a velocity to NaN leaves NaN, so this member stays unplaced for as long as it
        // lives. Comparisons with NaN are false, so "is inside" and "is not outside" give
        // different answers for it, and both sweeps must settle on the same one.
        crowd[size_t(count / 2)].c->transform().localPosition.x = std::nanf("");
        Log seen;
        for (int t = 0; t < 40; ++t) {
            for (size_t i = 0; i < crowd.size(); ++i) {
                eng::Collider& c = *crowd[i].c;
                eng::GameObject& o = c.gameObject();
                o.transform.localPosition.x += crowd[i].v.x;
                o.transform.localPosition.y += crowd[i].v.y;
                // Spreads the switching over members and ticks: member 3 toggles enabled at tick
                // 2, since 3 * 7 + 2 = 23. Since 7 shares no factor with 23, 29 or 31, neighbours
                // change at different times.
                const size_t turn = i * 7 + size_t(t);
                if (turn % 23 == 0) c.enabled = !c.enabled;
                if (turn % 29 == 0) o.setActive(!o.activeSelf());
                if (turn % 31 == 0) o.transform.setParent(o.transform.parent() ? nullptr : parent, false);
            }
            parent->transform.localPosition.x += t % 2 ? 1.f : -0.5f;
            // A few end each tick (still in the list, ending, at the next pass) and new ones join.
            for (size_t i = size_t(t) % 37; i < crowd.size(); i += 37) {
                w.destroy(crowd[i].c->gameObject());
                // Later members slide down one place and the replacement goes to the end, so the
                // size stays the same and the loop's bound holds. With 45 members, tick 0 replaces
                // the ones at 0 and 37.
                crowd.erase(crowd.begin() + std::ptrdiff_t(i));
                add(count + t * 100 + int(i));
            }
            for (const auto& e : tickLog(w, log))
                if (e.rfind("Update:", 0) != 0) seen.push_back(std::to_string(t) + " " + e);
        }
        return seen;
    };
    // With the two listeners' own colliders the worlds begin with 47 and 405, neither of which
    // divides by 4 or 8, so a partial block is left over at either width.
    for (int count : {45, 403}) {
        const Log wide = run(count, true), narrow = run(count, false);
        const auto lines = [&](const char* kind) {
            return std::count_if(narrow.begin(), narrow.end(),
                                 [&](const std::string& e) { return e.find(kind) != std::string::npos; });
        };
        // Two empty logs would also be equal, so the scenario must first prove busy: with 45
        // members, more than 11 Enters for L and more than 5 for M, and more than 5 Exits.
        ASSERT_GT(lines(" Enter:L:"), count / 4) << count;
        ASSERT_GT(lines(" Enter:M:"), count / 8) << count;
        ASSERT_GT(lines(" Exit:"), count / 8) << count;
        EXPECT_EQ(wide, narrow) << count;
    }
}

}  // namespace
