/*
 * Checks the small behaviours that attack objects carry: movers, planes, bullets, drops, warnings
 * and removers, plus the aiming and ring-point helpers they lean on. A fresh HeartScene supplies
 * the world and the heart, so no timer or object leaks from one test into the next. Behaviours are
 * set up on a template, copied into the world, stepped by ticks of 1/60 s and then read back
 * through the copy. Start runs on a copy's first tick, so a delay of d seconds shows at tick 1 +
 * 60 * d, which is why many tick counts are one more than a round number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render.h"
#include "game/attacks/common/attack_base.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"
#include "tests/heart/heart_fixture.h"

using testing_support::HeartScene;

namespace {

// A plain mover template with a collider-free sprite: box 220..420 x 130..230.
eng::GameObject& moverTemplate(eng::World& w, int dir, int speed, bool isLine = false) {
    // Direction and speed are set before any copy is made, because a copy starts out with its
    // template's values.
    eng::GameObject& t = w.createTemplate("mover");
    t.add<eng::SpriteRenderer>();
    auto& m = t.add<game::Moving>();
    m.dir = dir;
    m.speed = speed;
    m.IsLine = isLine;
    return t;
}

// Looks at the reference after each tick, since it turns false once the object is removed. The
// result counts from 1, so an object gone during the first tick gives 1, and one that outlives
// `limit` gives -1.
int ticksUntilGone(eng::World& w, eng::ObjRef r, int limit) {
    for (int i = 1; i <= limit; ++i) {
        w.tick();
        if (!r) return i;
    }
    return -1;
}

// The limit of 600 ticks lies well past the expected 481, so a mover that stays too long fails
// with its real count or -1, and one culled at a wall fails with a smaller number.
TEST(Moving, DoubleDirCrossesEveryWallAndLivesEightSeconds) {
    HeartScene s;
    eng::GameObject& t = moverTemplate(s.w, 2, 100);
    eng::GameObject& c = s.w.instantiate(t, {320, 180, 0}, eng::Orient::identity());
    eng::ObjRef r = c.ref();
    int gone = ticksUntilGone(s.w, r, 600);
    // First frame at tick 1 after spawning requests removal 8 s later.
    EXPECT_EQ(gone, 481);
}

// The heart is switched off before the copy exists and just one tick is run, so the removal has to
// happen within the mover's very first tick.
TEST(Moving, NoHeartMeansGoneBeforeDrawn) {
    HeartScene s;
    s.heartObj().setActive(false);
    eng::GameObject& c = s.w.instantiate(moverTemplate(s.w, 1, 50), {320, 180, 0}, eng::Orient::identity());
    eng::ObjRef r = c.ref();
    s.w.tick();
    EXPECT_FALSE(r);
}

// Forward movers (dir 1) are removed by the right and top walls, backward ones (dir -1) by the
// left and bottom. The "none" rows send a mover at a wall that does not belong to its direction,
// or, with IsLine, at the top wall that would otherwise remove it.
TEST(Moving, WallCullingByDirection) {
    struct Case {
        int dir;
        float deg;
        bool isLine;
        const char* wall;  // which wall removes it; "none": only the 8-second limit
    };
    const Case cases[] = {
        {1, 0, false, "right"}, {-1, 0, false, "left"},   {1, 30, false, "top"},
        {1, 90, true, "none"},  {-1, 90, false, "bottom"}, {1, -90, false, "none"},
        {-1, 180, false, "none"},
    };
    for (const Case& c : cases) {
        HeartScene s;
        eng::GameObject& o = s.w.instantiate(moverTemplate(s.w, c.dir, 120, c.isLine), {320, 180, 0},
                                             eng::Orient::fromDegrees(c.deg));
        eng::ObjRef r = o.ref();
        eng::Vec3 last{};
        int lived = 0;
        // The position is saved before each tick because it can no longer be read once the object
        // is gone. `last` is therefore one step short of where the mover was removed.
        for (; lived < 600 && r; ++lived) {
            last = r->transform.position();
            s.w.tick();
        }
        std::string wall = "none";
        // Removal by age comes on tick 481, so a smaller count means a wall did it. The walls of
        // the 220..420 x 130..230 box are matched 3 units early, as `last` lags by a step of about
        // 120 / 60 = 2 units. The 30 degree mover climbs 50 units to the top while x gains about
        // 87, reaching 407, so it is not mistaken for a hit on the right wall.
        if (lived < 480) {
            if (last.x >= 417) wall = "right";
            else if (last.x <= 223) wall = "left";
            else if (last.y >= 227) wall = "top";
            else if (last.y <= 133) wall = "bottom";
            else wall = "inside";
        }
        EXPECT_EQ(wall, c.wall) << "dir " << c.dir << " deg " << c.deg << " at " << last.x << "," << last.y;
    }
}

TEST(Moving, TakesTheTurnOfAnEnabledMyZSource) {
    // A source with a fixed turn. Nothing passes it to the mover, which has to find it in the
    // world by itself.
    class Spiral : public eng::ComponentT<Spiral>, public game::MyZSource {
    public:
        int z = 0;
        int currentMyZ() const override { return z; }
    };
    HeartScene s;
    eng::GameObject& host = s.w.create("Attacker");
    auto& sp = host.add<Spiral>();
    sp.z = 90;
    eng::GameObject& o = s.w.instantiate(moverTemplate(s.w, 2, 60), {320, 180, 0}, eng::Orient::identity());
    s.w.ticks(2);
    EXPECT_EQ(o.get<game::Moving>()->ZRot, 90);
    // An unchanged x with a growing y shows that the 90 degree turn was taken before the first
    // movement; a single step at the old heading would have shifted x.
    EXPECT_NEAR(o.transform.position().x, 320, 1e-3);
    EXPECT_GT(o.transform.position().y, 180);
}

TEST(RingPoint, RadiusZeroAndFive) {
    HeartScene s;
    game::IntPoint z = game::ringPoint(0);
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 2000; ++i) {
        game::IntPoint p = game::ringPoint(5);
        ASSERT_EQ(p.x * p.x + p.y * p.y, 25);
        seen.insert({p.x, p.y});
    }
    // The whole-number points at distance 5 are (±5, 0), (0, ±5), (±3, ±4) and (±4, ±3), which
    // makes 4 + 8 = 12. With 2000 draws, a point missing from the set means it is practically
    // never picked.
    EXPECT_EQ(seen.size(), 12u);
}

TEST(Helpers, LookAtAndBlasterAimPointTheLocalXAxis) {
    HeartScene s;
    eng::Vec3 targets[] = {{400, 180, 0}, {320, 300, 0}, {200, 100, 0}, {330, 170, 0}};
    for (auto t : targets) {
        eng::GameObject& o = s.w.create("o");
        o.transform.localPosition = {320, 180, 0};
        game::LookAt2D(t, o);
        // Unit vectors are compared instead of angles, so a heading near ±180 degrees cannot fail
        // merely by wrapping around.
        eng::Vec2 want = eng::Vec2{t.x - 320, t.y - 180}.normalized();
        eng::Vec2 ax = o.transform.rotation().axisX();
        EXPECT_NEAR(ax.x, want.x, 1e-4);
        EXPECT_NEAR(ax.y, want.y, 1e-4);

        eng::GameObject& b = s.w.create("b");
        b.transform.localPosition = {320, 180, 0};
        // Starts from a crooked rotation to prove that the aim replaces the old heading and does
        // not add to it.
        b.transform.localRotation = eng::Orient::fromDegrees(37);
        game::blasterAim(b, t);
        ax = b.transform.rotation().axisX();
        EXPECT_NEAR(ax.x, want.x, 1e-3);
        EXPECT_NEAR(ax.y, want.y, 1e-3);
    }
}

// One bullet starts 60 units from the heart and the other 200, so only the first is within slowing
// range. Its path over the two ticks is 380 - 1.25 - 0.83 = 377.92.
TEST(MoveBullet2, SlowsCloseToTheHeart) {
    HeartScene s;
    eng::GameObject& t = s.w.createTemplate("b");
    t.add<game::MoveBullet2>().Speed = 75;
    eng::GameObject& near = s.w.instantiate(t, {320 + 60, 180, 0}, eng::Orient::identity());
    eng::GameObject& far = s.w.instantiate(t, {320 + 200, 180, 0}, eng::Orient::identity());
    s.w.tick();
    s.w.tick();
    EXPECT_FLOAT_EQ(near.get<game::MoveBullet2>()->Speed, 50);
    EXPECT_FLOAT_EQ(far.get<game::MoveBullet2>()->Speed, 75);
    // The first frame uses the template's speed, the second the slowed one.
    EXPECT_NEAR(near.transform.position().x, 380 - 75.0f / 60 - 50.0f / 60, 1e-3);
}

TEST(Samoloti, AimsForATenthThenFliesStraight) {
    HeartScene s;
    eng::GameObject& t = s.w.createTemplate("plane");
    t.add<game::samoloti_obj>().Speed = 120;
    eng::GameObject& p = s.w.instantiate(t, {420, 180, 0}, eng::Orient::identity());
    s.w.ticks(2);
    auto* pl = p.get<game::samoloti_obj>();
    // `Stop` is true while the plane is still turning towards the heart and goes false when the
    // tenth of a second is over, about tick 7. The heart may be moved only after that, or the
    // plane would follow it.
    EXPECT_TRUE(pl->Stop);
    // Local +y faces the heart (to the left).
    eng::Vec2 up = p.transform.rotation().axisY();
    EXPECT_NEAR(up.x, -1, 1e-3);
    s.w.ticks(6);
    EXPECT_FALSE(pl->Stop);
    // Now it keeps its heading even when the heart moves.
    s.heartObj().transform.localPosition = {320, 220, 0};
    float x0 = p.transform.position().x;
    s.w.ticks(10);
    EXPECT_NEAR(p.transform.position().x, x0 - 10 * 120.0f / 60, 0.05);
    EXPECT_NEAR(p.transform.rotation().axisY().x, -1, 1e-3);
}

// The delay of 0.5 s is 30 ticks from the call: after 20 the plane must still be parked, after 35
// it must have its new speed. The heading was fixed long before, so it sets off towards the heart
// and x falls.
TEST(Samoloti, RevengeStartsAParkedPlaneLater) {
    HeartScene s;
    eng::GameObject& t = s.w.createTemplate("plane");
    t.add<game::samoloti_obj>().Speed = 0;
    eng::GameObject& p = s.w.instantiate(t, {420, 180, 0}, eng::Orient::identity());
    s.w.tick();
    p.get<game::samoloti_obj>()->Revenge(0.5f, 175);
    s.w.ticks(20);
    EXPECT_EQ(p.get<game::samoloti_obj>()->Speed, 0);
    EXPECT_NEAR(p.transform.position().x, 420, 1e-3);
    s.w.ticks(15);
    EXPECT_EQ(p.get<game::samoloti_obj>()->Speed, 175);
    s.w.ticks(5);
    EXPECT_LT(p.transform.position().x, 419);
}

TEST(Plane3, CirclesAndDrifts) {
    HeartScene s;
    eng::GameObject& t = s.w.createTemplate("plane3");
    t.add<game::plane3_obj>();
    eng::GameObject& p = s.w.instantiate(t, {0, 0, 0}, eng::Orient::identity());
    auto* pl = p.get<game::plane3_obj>();
    // The circle is set on the copy before its first tick. With `minus` at 0 the centre stays put,
    // so at angle 0 the plane sits at 300 + 40 = 340.
    pl->pos0 = {300, 200, 0};
    pl->radius = 40;
    pl->minus = 0;
    s.w.ticks(2);
    EXPECT_NEAR(p.transform.position().x, 340, 1e-3);
    // AngleBost from 1 s every 0.02 s: by 2 s about 51 steps of 0.04 rad.
    s.w.ticks(119);
    int steps = int(std::lround(pl->angle / 0.04f));
    EXPECT_NEAR(steps, 51, 2);
    eng::Vec3 q = p.transform.position();
    EXPECT_NEAR(std::hypot(q.x - 300, q.y - 200), 40, 1e-2);
    pl->minus = 1;
    float m = pl->moving;
    s.w.ticks(3);
    // The frame places the plane before that tick's AngleBost step.
    float movingBefore = pl->moving, angleBefore = pl->angle;
    s.w.tick();
    // If this tick also ran a step, both values are taken back by one step to get what the frame
    // was drawn with. One step is enough, because steps are 0.02 s apart and a tick lasts only
    // about 0.0167 s.
    if (pl->moving != movingBefore) {
        movingBefore = pl->moving - 2.65f;
        angleBefore = pl->angle - 0.04f;
    }
    EXPECT_NEAR(p.transform.position().x, 300 + movingBefore + 40 * std::cos(angleBefore), 1e-2);
    EXPECT_GT(pl->moving, m);
}

// Every half second takes 40 off the speed, so 60 becomes 20 and then -20, and the sprite is
// turned over once the drop is falling.
TEST(TeaCaplya, GravityStepsAndFlip) {
    HeartScene s;
    eng::GameObject& t = s.w.createTemplate("drop");
    t.add<eng::SpriteRenderer>();
    t.add<game::Tea_caplya>();
    eng::GameObject& d = s.w.instantiate(t, {320, 150, 0}, eng::Orient::identity());
    auto* tc = d.get<game::Tea_caplya>();
    tc->Y_speed = 60;
    s.w.ticks(31);  // Start at tick 1, first step 0.5 s later
    EXPECT_FLOAT_EQ(tc->Y_speed, 20);
    EXPECT_FALSE(d.get<eng::SpriteRenderer>()->flipY);
    s.w.ticks(30);
    EXPECT_FLOAT_EQ(tc->Y_speed, -20);
    EXPECT_TRUE(d.get<eng::SpriteRenderer>()->flipY);
}

TEST(TeaCaplya, FlipsOnlyOnceTheSpeedIsBelowZero) {
    struct Case { float y0; int steps; float y; bool flipped; };
    // Each step is 0.5 s; a speed that lands exactly on 0 is not yet falling.
    const Case cases[] = {{80, 1, 40, false}, {80, 2, 0, false}, {80, 3, -40, true}, {-10, 1, -50, true}};
    // The row starting at -10 is already falling and must be flipped by its first step, without
    // ever passing through 0.
    for (const Case& c : cases) {
        HeartScene s;
        eng::GameObject& t = s.w.createTemplate("drop");
        t.add<eng::SpriteRenderer>();
        t.add<game::Tea_caplya>().Y_speed = c.y0;
        eng::GameObject& d = s.w.instantiate(t, {320, 150, 0}, eng::Orient::identity());
        s.w.ticks(1 + 30 * c.steps);
        EXPECT_FLOAT_EQ(d.get<game::Tea_caplya>()->Y_speed, c.y) << c.y0 << " after " << c.steps;
        EXPECT_EQ(d.get<eng::SpriteRenderer>()->flipY, c.flipped) << c.y0 << " after " << c.steps;
    }
}

TEST(Samoloti, NegativeSpeedBacksAwayWhileFacingTheHeart) {
    HeartScene s;
    eng::GameObject& t = s.w.createTemplate("plane");
    t.add<game::samoloti_obj>().Speed = -40;
    eng::GameObject& p = s.w.instantiate(t, {420, 180, 0}, eng::Orient::identity());
    s.w.ticks(3);  // three aiming frames, the first with Start
    EXPECT_TRUE(p.get<game::samoloti_obj>()->Stop);
    // Three aiming frames at three quarters of the speed move it 3 * 0.75 * 40 / 60 = 1.5 units
    // away, to 421.5.
    EXPECT_NEAR(p.transform.position().x, 420 + 3 * 0.75f * 40 / 60, 1e-3);
    EXPECT_NEAR(p.transform.rotation().axisY().x, -1, 1e-3);
    EXPECT_NEAR(p.get<game::samoloti_obj>()->angle, 0, 1e-3);  // facing it since the first frame
}

TEST(Bursts, WarningAfterPointNineAndFireworkAbove192) {
    HeartScene s;
    eng::GameObject& boom = s.w.createTemplate("Boom");
    boom.add<eng::SpriteRenderer>();
    eng::GameObject& wt = s.w.createTemplate("Warning");
    wt.add<game::ship_warning>().Boom = boom.ref();
    eng::GameObject& w1 = s.w.instantiate(wt, {300, 150, 0}, eng::Orient::identity());
    eng::ObjRef wr = w1.ref();
    s.w.ticks(54);  // Start at tick 1, burst 54 ticks later
    EXPECT_TRUE(wr);
    EXPECT_EQ(s.w.find("Boom(Clone)"), nullptr);
    s.w.tick();
    EXPECT_FALSE(wr);
    eng::GameObject* b = s.w.find("Boom(Clone)");
    ASSERT_NE(b, nullptr);
    eng::ObjRef br = b->ref();
    s.w.ticks(14);
    EXPECT_TRUE(br);
    // The burst lasts about 15 ticks, a quarter of a second. Its template holds nothing but a
    // sprite, so the removal must be arranged by whatever spawned it. It has to be gone here, or
    // the last search in this test would find it instead of the firework's burst.
    s.w.ticks(2);
    EXPECT_FALSE(br);

    eng::GameObject& ft = s.w.createTemplate("Salut");
    ft.add<game::Salut>().Boom = boom.ref();
    eng::GameObject& f = s.w.instantiate(ft, {300, 190, 0}, eng::Orient::identity());
    eng::ObjRef fr = f.ref();
    s.w.ticks(3);
    EXPECT_TRUE(fr);
    // Lifted by hand from below the 192 mark to above it, so the next tick must set the firework
    // off.
    f.transform.localPosition.y = 193;
    s.w.tick();
    EXPECT_FALSE(fr);
    EXPECT_NE(s.w.find("Boom(Clone)"), nullptr);
}

TEST(Destroyers, HeartInactiveRemovesOrDisarms) {
    HeartScene s;
    eng::GameObject& dt = s.w.createTemplate("d");
    dt.add<game::Destroyer>();
    eng::GameObject& st = s.w.createTemplate("sd");
    st.add<eng::SpriteRenderer>();
    st.add<eng::BoxCollider>();
    st.add<game::SpecDestroyer>();
    eng::ObjRef d = s.w.instantiate(dt).ref();
    eng::ObjRef sd = s.w.instantiate(st).ref();
    s.w.ticks(3);
    EXPECT_TRUE(d);
    s.heartObj().setActive(false);
    s.w.tick();
    EXPECT_FALSE(d);
    // The second object must outlive the heart, only without its picture and collider. It is still
    // there 49 s later and gone soon after 50 s.
    ASSERT_TRUE(sd);
    EXPECT_FALSE(sd->get<eng::BoxCollider>()->enabled);
    EXPECT_FALSE(sd->get<eng::SpriteRenderer>()->enabled);
    s.w.ticks(60 * 49);
    EXPECT_TRUE(sd);
    s.w.ticks(62);
    EXPECT_FALSE(sd);
}

TEST(BirdBehaviour, DropsFallingBreadAtItsPeriod) {
    HeartScene s;
    eng::GameObject& bread = s.w.createTemplate("Hleb");
    // Direction 2 ignores the walls; the heron hangs at y 300, above the box top at 230, where a
    // culled mover might vanish before being counted.
    bread.add<game::Moving>().dir = 2;
    eng::GameObject& heron = s.w.create("heron");
    heron.transform.localPosition = {320, 300, 0};
    heron.add<game::Bird>().Hleb = bread.ref();
    s.w.ticks(61);
    int n = 0;
    for (eng::GameObject* o : s.w.objects())
        if (o->name() == "Hleb(Clone)") {
            ++n;
            EXPECT_TRUE(o->get<game::Moving>()->VerhNiz);
            EXPECT_EQ(o->get<game::Moving>()->speed, 150);
        }
    // One second of drops with a period between 0.35 and 0.5 s, the first at once.
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 4);
}

// The attack ends almost at once and hands control back exactly one time, while the plane's own
// aiming timer still has to run out. If ending the attack cancelled that timer too, `Stop` would
// stay true and the plane would aim for ever.
TEST(Lifecycle, CancellingAnAttackKeepsItsCopiesSchedules) {
    class Demo : public eng::ComponentT<Demo, game::WaveAttack> {
    public:
        eng::ObjRef plane;
        void StartAttack() override {
            Atk = true;
            invoke("EndAttack", 0.01, [this] { EndAttack(); });
        }
    };
    class Host : public eng::ComponentT<Host> {
    public:
        int menus = 0;
        void MainMenu() { ++menus; }
    };
    HeartScene s;
    eng::GameObject& t = s.w.createTemplate("plane");
    t.add<game::samoloti_obj>().Speed = 10;
    eng::GameObject& hostObj = s.w.create("Host");
    auto& host = hostObj.add<Host>();
    eng::GameObject& att = s.w.create("Attacker");
    auto& demo = att.add<Demo>();
    game::AttackContext c;
    c.host = host.ref<eng::Component>();
    c.handBack = game::handBackTo(host, &Host::MainMenu);
    game::launchAttack(demo, c);
    eng::GameObject& p = s.w.instantiate(t, {400, 180, 0}, eng::Orient::identity());
    s.w.ticks(10);
    EXPECT_EQ(host.menus, 1);
    EXPECT_FALSE(demo.enabled);
    EXPECT_FALSE(p.get<game::samoloti_obj>()->Stop);
}

}  // namespace
