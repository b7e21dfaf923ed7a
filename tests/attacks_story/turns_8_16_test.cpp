// The first boss's attacks of turns 8 to 16 in the scene's geometry.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"  // the fixture's music source
#include "engine/physics.h"
#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/story/boss1_templates_8_16.h"
#include "game/attacks/story/boss1_turns_8_16.h"
#include "game/frontend/services.h"
#include "game/heart/heart_controller.h"
#include "game/story/global_controller.h"
#include "game/text.h"
#include "tests/attacks_story/boss1_fixture.h"

namespace {

using testing_support::Boss1Scene;

// Left reference point, 175 units left of the box centre and level with it. Spawn places in the
// tests are written from it, so kHx + 750 and kHx - 400 are 575 units to either side of the
// centre.
constexpr float kHx = Boss1Scene::kCentre.x - 175, kHy = Boss1Scene::kCentre.y;
constexpr float kCx = Boss1Scene::kCentre.x, kCy = Boss1Scene::kCentre.y;

// Keeps exact name matches that are active in the hierarchy, in the order the world lists them.
// The pointers are raw, so a test that ticks on and still needs an object takes its ref() instead.
std::vector<eng::GameObject*> named(Boss1Scene& s, const std::string& name) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* o : s.w.objects())
        if (o->name() == name && o->activeInHierarchy()) out.push_back(o);
    return out;
}

// Copies made since `seen` was last updated, in creation order.
std::vector<eng::GameObject*> fresh(Boss1Scene& s, const std::string& name, std::set<uint64_t>& seen) {
    // Serials mark what has been counted, so a copy is returned once however often this is called
    // with the same set. An empty set returns every active copy, and a call whose result is
    // dropped just marks the present ones as old. A copy that comes and goes between two calls is
    // not seen.
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* o : named(s, name))
        if (seen.insert(o->serial()).second) out.push_back(o);
    return out;
}

eng::Vec3 pos(const eng::GameObject* o) { return o->transform.position(); }

// An object without the component fails the test but still yields a usable reference, so the
// remaining checks run instead of dereferencing null. That fallback is one static object shared by
// all calls.
game::Moving& moving(eng::GameObject* o) {
    auto* m = o->get<game::Moving>();
    EXPECT_NE(m, nullptr) << o->name();
    static game::Moving none;
    return m ? *m : none;
}

// Dereferences without a check, so the object must carry a sprite renderer.
const eng::SpriteRenderer& look(eng::GameObject* o) { return *o->get<eng::SpriteRenderer>(); }

float angleOf(const eng::GameObject* o) { return o->transform.rotation().degrees(); }

// The smallest turn from angle a to angle b, degrees.
float turnBetween(float a, float b) {
    // fmod keeps the sign of its first argument, so d lies strictly between -360 and 360 and one
    // correction is enough. From 350 to 10 gives -340, then 20; from 10 to 350 gives 340, then
    // -20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// ---- box, heart, first copies and end, as data ------------------------------------------------

struct FirstCopy {
    const char* name;  // copy name
    int tick;          // ticks after the start at which the first one exists (0: made by the start)
};

// Its box (the scale of the background) and heart position relative to the
// box centre are its turn table row's.
struct TimingCase {
    const char* cls;
    // Key into the turn table, from which the test reads the expected box and heart place, so
    // neither is repeated here.
    int turn;
    std::vector<FirstCopy> firsts;
    int endTick;  // tick after the start at which the menu returns; -1 never
};

// Sixty ticks make a second, so 1200 is a twenty second turn. Attack14 returns the menu at tick
// 183, and Attack17 lists no copies and never returns it.
const TimingCase kTimings[] = {
    {"Attack10", 8, {{"Blaster(Clone)", 30}, {"Luch(Clone)", 120}}, 1200},
    {"Attack8", 9, {{"Bullet(Clone)", 121}}, 1200},
    {"Attack11", 10, {{"Caply(Clone)", 180}}, 1200},
    {"Attack7", 11, {{"Bullet(Clone)", 121}, {"Bullet2(Clone)", 121}}, 1200},
    {"Attack16", 12, {{"Bullet(Clone)", 121}, {"Bullet2(Clone)", 121}}, 1200},
    {"Attack4", 13, {{"Tarelochka(Clone)", 0}, {"Hleb(Clone)", 60}}, 1200},
    {"Attack13", 14, {{"Sru(Clone)", 0}, {"Hleb(Clone)", 60}}, 1200},
    {"Attack14", 15, {{"Blaster(Clone)", 0}, {"Vur(Clone)", 120}}, 183},
    {"Attack17", 16, {}, -1},
};

class Boss1Turns8to16Timing : public ::testing::TestWithParam<TimingCase> {};

TEST_P(Boss1Turns8to16Timing, BoxHeartFirstCopiesAndEnd) {
    const TimingCase& c = GetParam();
    Boss1Scene s;
    game::services().openMemory();
    game::Attack* a = s.attack(c.cls);
    ASSERT_NE(a, nullptr);
    ASSERT_STREQ(a->typeName(), c.cls);
    EXPECT_FALSE(a->enabled);
    // Puts the heart somewhere else first, so the position checks below can pass only if the start
    // itself moves it.
    s.heart->transform.setPosition({40, 300, 0});
    s.start(c.cls);
    EXPECT_TRUE(a->Atk);
    const game::AttackEnvelope& row = game::boss1Row(c.turn).env;
    EXPECT_EQ(s.boxSize(), row.box);
    eng::Vec3 h = pos(s.heart);
    EXPECT_EQ(h.x, kCx + row.heart.x);
    EXPECT_EQ(h.y, kCy + row.heart.y);
    EXPECT_EQ(s.w.find("MenuPanel"), nullptr);

    std::map<std::string, int> first;
    int ended = -1;
    // Five ticks past the end would reveal a second call for the menu. A turn with no end is
    // watched for 1500 ticks, which is 300 more than the longest ending turn lasts.
    int last = c.endTick < 0 ? 1500 : c.endTick + 5;
    // Round 0 looks before the first tick, which is how copies made by the start itself get the
    // time 0.
    for (int t = 0; t <= last; ++t) {
        if (t > 0) s.w.tick();
        for (const FirstCopy& f : c.firsts)
            if (!first.count(f.name) && s.countNamed(f.name) > 0) first[f.name] = t;
        // Taken once, on the very tick the menu count rises, so the attack must already be
        // switched off by then and not some ticks later.
        if (ended < 0 && s.story->menus > 0) {
            ended = t;
            EXPECT_FALSE(a->enabled);
            EXPECT_FALSE(a->Atk);
        }
    }
    // A copy that never appeared is reported as -1, which no row expects, so it fails with its
    // name instead of being inserted as 0 by the map.
    for (const FirstCopy& f : c.firsts) EXPECT_EQ(first.count(f.name) ? first[f.name] : -1, f.tick) << f.name;
    EXPECT_EQ(ended, c.endTick);
    EXPECT_EQ(s.story->menus, c.endTick < 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Boss1Turns8to16, Boss1Turns8to16Timing, ::testing::ValuesIn(kTimings),
                         [](const auto& info) { return std::string(info.param.cls); });

// ---- the state dump --------------------------------------------------------------------------

struct DumpCase {
    const char* cls;
    std::vector<const char*> keys;  // the class's own fields besides Atk
};

class Boss1Turns8to16Dump : public ::testing::TestWithParam<DumpCase> {};

// The attack is only fetched, not started, so the fields must be reported in its idle state too.
// Presence is checked, not values, and extra fields do not fail the test.
TEST_P(Boss1Turns8to16Dump, ReportsEveryOwnField) {
    const DumpCase& c = GetParam();
    Boss1Scene s;
    game::Attack* a = s.attack(c.cls);
    ASSERT_NE(a, nullptr);
    eng::Json f;
    a->fields(f);
    EXPECT_TRUE(f.contains("Atk"));
    for (const char* k : c.keys) EXPECT_TRUE(f.contains(k)) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Boss1Turns8to16, Boss1Turns8to16Dump,
    ::testing::Values(DumpCase{"Attack10", {"Blaster", "Luch", "LuchGO", "Cp", "Sd"}},
                      DumpCase{"Attack8", {"Bullet", "Bullet2", "Cp", "Cyan", "Orange"}},
                      DumpCase{"Attack11", {"Caply", "Cp"}}, DumpCase{"Attack7", {"Bullet", "Bullet2", "Cp", "Cp2"}},
                      DumpCase{"Attack16", {"StrAtck", "Bullet", "Bullet2"}},
                      DumpCase{"Attack4", {"Hleb", "Tarelochka"}},
                      DumpCase{"Attack13", {"LuchGO", "Cp", "Hleb", "Sru", "Zpos"}},
                      DumpCase{"Attack14", {"Blaster", "Vur", "LuchGO", "Cp"}},
                      DumpCase{"Attack17", {"Can", "achievement_secret_end"}}),
    [](const auto& info) { return std::string(info.param.cls); });

// ---- turn 8 ----------------------------------------------------------------------------------

struct LaneCase {
    const char* label;
    float heartDy;              // heart relative to the box centre
    std::vector<float> lanes;  // heights the blaster may come at, the heart's own last
};

class Attack10Lanes : public ::testing::TestWithParam<LaneCase> {};

// Calls the spawn directly and does not tick between calls, so the heights are those drawn at the
// spawn. A heart 20 above the centre gives lanes at -90, -30, 30 and its own 20; one 20 below
// gives -30, 30, 90 and -20. A heart exactly at the centre is treated like one below it.
TEST_P(Attack10Lanes, HeartHeightOrShiftedAwayFromTheHeartsHalf) {
    const LaneCase& c = GetParam();
    Boss1Scene s;
    auto* a = dynamic_cast<game::Attack10*>(s.start("Attack10"));
    ASSERT_NE(a, nullptr);
    s.heart->transform.setPosition({kCx, kCy + c.heartDy, 0});
    std::set<float> seen;
    std::set<int> sides;
    // The lane and the side are drawn anew on each call, so many calls are needed to see them all.
    // The set comparison after the loop fails for a lane that never came as well as for one that
    // is not listed.
    for (int k = 0; k < 60; ++k) {
        a->BlasterSpawn();
        eng::GameObject* bl = a->Cp.get();
        ASSERT_NE(bl, nullptr);
        eng::Vec3 p = pos(bl);
        seen.insert(p.y);
        bool fromRight = moving(bl).dir == -1;
        // Holds 0 for the left and 1 for the right, so a size of two means both sides were used.
        sides.insert(fromRight);
        EXPECT_EQ(p.x, fromRight ? kHx + 750 : kHx - 400);
        EXPECT_EQ(look(bl).flipX, fromRight);
        EXPECT_EQ(moving(bl).speed, 300);
    }
    EXPECT_EQ(seen, std::set<float>(c.lanes.begin(), c.lanes.end()));
    EXPECT_EQ(sides.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Boss1Turns8to16, Attack10Lanes,
                         ::testing::Values(LaneCase{"HeartAbove", 20, {kHy - 90, kHy - 30, kHy + 30, kCy + 20}},
                                           LaneCase{"HeartBelow", -20, {kHy - 30, kHy + 30, kHy + 90, kCy - 20}},
                                           LaneCase{"HeartAtCentre", 0, {kHy - 30, kHy + 30, kHy + 90, kCy}}),
                         [](const auto& info) { return std::string(info.param.label); });

// The drawn lanes can be wider than the box. With the heart 20 above the centre they span 120
// units, from -90 to 30, while a box 105 high leaves only 77 once 14 is kept from each wall. The
// outer lane therefore has to move in on the copy's first tick, without landing on another lane.
TEST(Attack10, EveryLaneCrossesTheBox) {
    for (float dy : {20.0f, -20.0f, 0.0f}) {
        SCOPED_TRACE(dy);
        Boss1Scene s;
        auto* a = dynamic_cast<game::Attack10*>(s.start("Attack10"));
        ASSERT_NE(a, nullptr);
        // The walls are read after one tick, and the height check below confirms that they have
        // taken this turn's size before the limits are built on them.
        s.w.tick();
        const float top = pos(s.w.find("1st")).y, bottom = pos(s.w.find("3st")).y;
        ASSERT_NEAR(top - bottom, 105, 1e-3) << "the box of turn 8";
        s.heart->transform.setPosition({kCx, kCy + dy, 0});
        std::set<float> seen;
        for (int k = 0; k < 60; ++k) {
            a->BlasterSpawn();
            // Read before the tick, because the tick may shift the copy. Comparing both heights
            // tells a lane that had to move from one that had to stay exactly where it was drawn.
            float drawn = pos(a->Cp.get()).y;
            s.w.tick();  // the copy starts and takes its lane in
            eng::GameObject* bl = a->Cp.get();
            ASSERT_NE(bl, nullptr);
            float y = pos(bl).y;
            EXPECT_GE(y, bottom + 14);
            EXPECT_LE(y, top - 14);
            if (drawn >= bottom + 14 && drawn <= top - 14) {
                EXPECT_EQ(y, drawn) << "a lane inside keeps its height";
            }
            seen.insert(y);
        }
        EXPECT_EQ(seen.size(), 4u) << "still four lanes";
    }
}

TEST(Attack10, OneBlasterStopsFiresAndGoesEveryTwoAndAHalfSeconds) {
    Boss1Scene s;
    s.start("Attack10");
    // Drops whatever the start played, so the list below holds only sounds from the ticks that
    // follow.
    game::takePlayedSounds();
    std::vector<int> sounds;
    eng::ObjRef bl;
    int cycles = 0;
    for (int t = 1; t < 1200; ++t) {
        s.w.tick();
        for (int n : game::takePlayedSounds())
            if (n >= 9 && n <= 11) sounds.push_back(n);  // not the heart's own
        auto blasters = named(s, "Blaster(Clone)");
        auto beams = named(s, "Luch(Clone)");
        ASSERT_LE(blasters.size(), 1u) << t;
        // Phases run from 0 to 149: arrival at 0, stopped by 60, beam from 90 to 119, and nothing
        // on screen from 120 until the next arrival. Before tick 30 the remainder is negative, so
        // the loop skips those ticks before using it.
        int phase = (t - 30) % 150;  // a blaster arrives at 0.5 s, then every 2.5 s
        if (t < 30) {
            EXPECT_TRUE(blasters.empty());
            continue;
        }
        // Has to be an ASSERT, since the code below indexes blasters[0] in the phases where one
        // must exist.
        ASSERT_EQ(blasters.size(), phase < 120 ? 1u : 0u) << t;
        if (phase == 0) ++cycles;
        if (phase == 60 || phase == 90) {
            // Stopped 300 units in: beside the box on either side.
            eng::Vec3 p = pos(blasters[0]);
            bool fromRight = moving(blasters[0]).dir == -1;
            // At speed 300 the blaster covers 300 units in the 60 ticks before it stops: from kHx
            // + 750 to kHx + 450, or from kHx - 400 to kHx - 100.
            EXPECT_NEAR(p.x, fromRight ? kHx + 450 : kHx - 100, 1e-3) << t;
            EXPECT_EQ(moving(blasters[0]).speed, 0);
        }
        if (phase >= 90 && phase < 120) {
            ASSERT_EQ(beams.size(), 1u) << t;
            bool fromRight = moving(blasters[0]).dir == -1;
            // The beam's position is 300 units ahead of the blaster in its flight direction, at
            // the same height.
            EXPECT_EQ(pos(beams[0]).x, pos(blasters[0]).x + (fromRight ? -300 : 300));
            EXPECT_EQ(pos(beams[0]).y, pos(blasters[0]).y);
            EXPECT_EQ(look(beams[0]).flipX, fromRight);
        } else {
            EXPECT_TRUE(beams.empty()) << t;
        }
    }
    // Arrivals fall on ticks 30, 180 and so on up to 1080, which makes eight. The eighth would
    // reach phase 120 at tick 1200, just past the loop.
    EXPECT_EQ(cycles, 8);
    std::vector<int> cycle = {10, 11, 9};
    // Three sounds for each of seven full cycles is the least accepted. The order check that
    // follows covers every sound heard, including those of the eighth cycle.
    ASSERT_GE(sounds.size(), 3u * 7);
    for (size_t i = 0; i < sounds.size(); ++i) EXPECT_EQ(sounds[i], cycle[i % 3]) << i;
}

TEST(Attack10, TheEndCancelsTheLastClearingYetNoBeamStaysLitInTheMenu) {
    // The eighth blaster's clearing step falls due with the end itself.
    Boss1Scene s;
    s.start("Attack10");
    s.w.ticks(1200);
    ASSERT_EQ(s.story->menus, 1);
    // The eighth blaster arrives at tick 1080, so its clearing is due at 1200. The beam is allowed
    // 35 further ticks to vanish, the blaster 155 in all.
    s.w.ticks(35);
    EXPECT_EQ(s.countNamed("Luch(Clone)"), 0);
    s.w.ticks(120);
    EXPECT_EQ(s.countNamed("Blaster(Clone)"), 0);
}

// ---- turn 9 ----------------------------------------------------------------------------------

TEST(Attack8, SlabsOfTheControllersColoursFallOverTheNarrowBox) {
    Boss1Scene s;
    // Colours set before the start and unlike plain defaults, so a match later shows that the
    // slabs took them from the controller.
    s.story->Cyan = eng::Color::rgb(0, 10, 250);
    s.story->Orange = eng::Color::rgb(250, 100, 0);
    auto* hc = s.heart->get<game::HeartController>();
    // A non-zero speed beforehand makes the following check prove that the start itself stops the
    // heart.
    hc->speed = 140;
    s.start("Attack8");
    EXPECT_EQ(hc->speed, 0);
    std::set<uint64_t> seen;
    std::set<std::string> tags;
    for (int t = 1; t <= 1200; ++t) {
        s.w.tick();
        for (eng::GameObject* b : fresh(s, "Bullet(Clone)", seen)) {
            // Positions are read on the tick a copy is first seen, so they are its starting place
            // and not a point on its fall.
            eng::Vec3 p = pos(b);
            EXPECT_EQ(p.x, kHx + 45);
            EXPECT_EQ(p.y, kHy + 100);
            EXPECT_EQ(b->transform.localScale, (eng::Vec3{120, 120, 1}));
            game::Moving& m = moving(b);
            EXPECT_TRUE(m.enabled);
            EXPECT_TRUE(m.VerhNiz);
            EXPECT_FALSE(m.IsLine);
            EXPECT_EQ(m.dir, 2);
            EXPECT_EQ(m.speed, 68);
            tags.insert(b->tag);
            ASSERT_TRUE(b->tag == "BlueAttack" || b->tag == "OrangeAttack") << b->tag;
            EXPECT_EQ(look(b).color, b->tag == "BlueAttack" ? s.story->Cyan : s.story->Orange);
            // What hurts is over the box, not where the copy was put.
            auto* box = b->get<eng::BoxCollider>();
            // The copy stands at kHx + 45, which is 130 units left of the centre. The collider
            // offset is in local units and grows with the scale of 120, and it must bring the
            // hurting area back to the centre.
            eng::Vec2 hit = b->transform.transformPoint(box->offset());
            EXPECT_NEAR(hit.x, kCx, 0.01);
            EXPECT_GT(box->size().x * 120, 5.0f * 10);  // wider than the box: no stepping aside
        }
    }
    // The first comes at tick 121 and the next every 105 ticks, so the eleventh comes at 1171 and
    // a twelfth would fall at 1276, after the end.
    EXPECT_EQ(seen.size(), 11u);  // from 2 s every 1.75 s
    EXPECT_EQ(tags.size(), 2u);
}

TEST(Attack8, ASlabFallsAt136UnitsASecondPastTheWalls) {
    Boss1Scene s;
    s.start("Attack8");
    s.w.ticks(121);
    auto slabs = named(s, "Bullet(Clone)");
    ASSERT_EQ(slabs.size(), 1u);
    eng::ObjRef slab = slabs[0]->ref();
    s.w.ticks(60);
    ASSERT_TRUE(slab);
    // Direction 2 times speed 68 gives 136 units a second, so after 60 ticks the slab is 36 units
    // below kHy.
    EXPECT_NEAR(pos(slab.get()).y, kHy + 100 - 136, 0.01);
    s.w.ticks(60);
    EXPECT_TRUE(slab) << "falls past the bottom wall";
}

// ---- turn 10 ---------------------------------------------------------------------------------

TEST(Attack11, HeronPairsCrossInThreeLanesAndMayShareOne) {
    Boss1Scene s;
    auto* a = dynamic_cast<game::Attack11*>(s.attack("Attack11"));
    ASSERT_NE(a, nullptr);
    // Empties the context first, so the check after the start shows that the start hands it over
    // and does not rely on an earlier attach.
    a->attach({}, {}, {});
    s.start("Attack11");
    EXPECT_EQ(a->context().host.get(), static_cast<eng::Component*>(s.story)) << "comes with the start";
    // The preparation already works from the controller's context.
    EXPECT_EQ(s.w.find("MenuPanel"), nullptr);
    EXPECT_NE(s.w.find("J1"), nullptr);
    const std::set<float> lanes = {kHy - 90, kHy - 15, kHy + 60};
    std::set<uint64_t> seen;
    // The result is dropped on purpose: copies that already exist are marked as seen, so the first
    // pair counted is the first one made by the loop.
    fresh(s, "Caply(Clone)", seen);
    int shared = 0, apart = 0;
    std::set<float> used;
    for (int k = 0; k < 40; ++k) {
        a->CaplyiSpawn();
        auto pair = fresh(s, "Caply(Clone)", seen);
        ASSERT_EQ(pair.size(), 2u);
        // Relies on creation order: the heron from the left is made first, the one from the right
        // second, which is why Cp ends up holding the latter. They start 225 units to either side
        // of the centre.
        eng::GameObject *there = pair[0], *back = pair[1];
        EXPECT_EQ(a->Cp.get(), back);
        EXPECT_EQ(pos(there).x, kHx - 50);
        EXPECT_EQ(pos(back).x, kHx + 400);
        EXPECT_TRUE(lanes.count(pos(there).y));
        EXPECT_TRUE(lanes.count(pos(back).y));
        used.insert(pos(there).y);
        used.insert(pos(back).y);
        (pos(there).y == pos(back).y ? shared : apart) += 1;
        EXPECT_EQ(moving(there).dir, 1);
        EXPECT_FALSE(look(there).flipX || look(there).flipY);
        EXPECT_EQ(moving(back).dir, -1);
        EXPECT_TRUE(look(back).flipX && look(back).flipY);
    }
    EXPECT_EQ(used, lanes);
    // Each pair may use one lane or two. Both outcomes must turn up within the forty pairs, so a
    // rule that forces the lanes together or apart fails here.
    EXPECT_GT(shared, 0);
    EXPECT_GT(apart, 0);
}

TEST(Attack11, EveryLaneCrossesTheWholeBox) {
    // The lanes lie on the bottom wall, the middle and the top wall; a heron
    // flying along a wall is still in play until it reaches the far side.
    Boss1Scene s;
    auto* a = dynamic_cast<game::Attack11*>(s.start("Attack11"));
    ASSERT_NE(a, nullptr);
    // Stops the attack's own schedule, so the herons followed below are just the thirty pairs made
    // by hand.
    a->cancelInvoke("CaplyiSpawn");
    std::set<uint64_t> seen;
    std::map<uint64_t, eng::ObjRef> herons;
    for (int k = 0; k < 30; ++k) {
        a->CaplyiSpawn();
        for (eng::GameObject* o : fresh(s, "Caply(Clone)", seen)) {
            herons[o->serial()] = o->ref();
            auto* box = o->get<eng::BoxCollider>();
            eng::Vec2 hit = o->transform.transformPoint(box->offset());
            EXPECT_NEAR(hit.y - pos(o).y, 15, 0.01) << "what hurts sits above the lane, as drawn";
        }
    }
    // Walls are indexed 0 top, 1 left, 2 bottom and 3 right.
    float left = s.box.walls[1]->transform.position().x, right = s.box.walls[3]->transform.position().x;
    std::map<uint64_t, float> reach;
    for (int t = 0; t < 300; ++t) {
        s.w.tick();
        for (auto& [id, r] : herons)
            if (eng::GameObject* o = r.get()) reach[id] = pos(o).x;
    }
    // Guards the loop below: a heron removed before it was seen after a tick would have no entry,
    // and its check would silently be skipped.
    ASSERT_EQ(reach.size(), herons.size());
    for (auto& [id, x] : reach) EXPECT_TRUE(x >= right - 2 || x <= left + 2) << x;
    for (auto& [id, r] : herons) EXPECT_FALSE(r) << "gone past the far wall";
}

// ---- turn 11 ---------------------------------------------------------------------------------

TEST(Attack7, EachWaveClosesTwoLanesFromBothSidesAndLeavesOneFree) {
    Boss1Scene s;
    auto* a = dynamic_cast<game::Attack7*>(s.start("Attack7"));
    ASSERT_NE(a, nullptr);
    // Marks the template with a turn that can be recognised. A copy in lane 0 must still have 7,
    // while copies in the other two lanes must have 0.
    a->Bullet.get()->get<game::Moving>()->ZRot = 7;  // only the bottom lane keeps the template's turn
    const float lanes[3] = {kHy - 65, kHy, kHy + 65};
    std::set<uint64_t> seenL, seenR;
    std::set<int> freeLanes;
    for (int k = 0; k < 30; ++k) {
        a->CaplyiSpawn();
        auto lefts = fresh(s, "Bullet(Clone)", seenL);
        auto rights = fresh(s, "Bullet2(Clone)", seenR);
        ASSERT_EQ(lefts.size(), 2u);
        ASSERT_EQ(rights.size(), 2u);
        // Each reference is left on the second copy of its side, the last one made in the wave.
        EXPECT_EQ(a->Cp.get(), lefts[1]);
        EXPECT_EQ(a->Cp2.get(), rights[1]);
        std::set<int> closed;
        for (size_t i = 0; i < 2; ++i) {
            float y = pos(lefts[i]).y;
            int lane = -1;
            // Exact comparison is intended: a height that is even slightly off matches no lane,
            // leaves -1 and fails the ASSERT.
            for (int j = 0; j < 3; ++j)
                if (y == lanes[j]) lane = j;
            ASSERT_GE(lane, 0) << y;
            closed.insert(lane);
            EXPECT_EQ(pos(lefts[i]).x, kHx);
            EXPECT_EQ(pos(rights[i]).x, kHx + 35 + 370);
            EXPECT_EQ(pos(rights[i]).y, y);
            EXPECT_EQ(moving(lefts[i]).speed, 120);
            EXPECT_EQ(moving(lefts[i]).dir, 1);
            EXPECT_EQ(moving(lefts[i]).ZRot, lane == 0 ? 7 : 0);
            EXPECT_EQ(moving(rights[i]).speed, 120);
            EXPECT_EQ(moving(rights[i]).dir, -1);
            EXPECT_TRUE(look(rights[i]).flipX);
            EXPECT_EQ(lefts[i]->transform.rotation(), eng::Orient::identity());
        }
        // Two copies in one lane would shrink the set to one, so this proves that a wave closes
        // two different lanes and leaves exactly one open.
        ASSERT_EQ(closed.size(), 2u);
        for (int j = 0; j < 3; ++j)
            if (!closed.count(j)) freeLanes.insert(j);
    }
    EXPECT_EQ(freeLanes.size(), 3u);
}

struct GapCase {
    const char* label;
    // Index into the lanes counted from below: 0 bottom, 1 middle, 2 top.
    int freeLane;    // the wave leaves this lane open
    float heartDy;   // heart height from the host's
    bool hit;
};

class Attack7Gaps : public ::testing::TestWithParam<GapCase> {};

// Holds the heart still at one height while a wave passes and looks only at whether Hp drops. It
// covers both halves of the rule: the space between two closed lanes must hurt, and the open lane
// must not.
TEST_P(Attack7Gaps, NoGapBetweenClosedLanesTheFreeLaneIsSafe) {
    const GapCase& c = GetParam();
    Boss1Scene s;
    auto* a = dynamic_cast<game::Attack7*>(s.start("Attack7"));
    ASSERT_NE(a, nullptr);
    a->cancelInvoke("CaplyiSpawn");
    const float lanes[3] = {kHy - 65, kHy, kHy + 65};
    // Waves until one leaves the wanted lane open; the others are taken away at once.
    for (int k = 0;; ++k) {
        // The open lane is random, so the number of tries is capped and an unlucky or broken draw
        // fails instead of looping for ever.
        ASSERT_LT(k, 50);
        // Starts empty for each wave, so the previous wave must be destroyed and ticked away first
        // or its copies would be counted with the new one. Only the left copies are inspected,
        // because the right ones share their heights.
        std::set<uint64_t> seen;
        a->CaplyiSpawn();
        auto wave = fresh(s, "Bullet(Clone)", seen);
        bool wanted = true;
        for (eng::GameObject* o : wave) wanted = wanted && pos(o).y != lanes[c.freeLane];
        if (wanted) break;
        for (eng::GameObject* o : s.w.objects())
            if (o->name() == "Bullet(Clone)" || o->name() == "Bullet2(Clone)") s.w.destroy(*o);
        s.w.tick();
    }
    s.heart->transform.setPosition({kCx, kHy + c.heartDy, 0});
    int hp = s.story->Hp;
    // At 120 units a second 200 ticks cover 400 units. The left shots start 175 from the heart and
    // reach it after about 88 ticks, the right ones start 230 away and need about 115, so both
    // have passed.
    s.w.ticks(200);
    EXPECT_EQ(s.story->Hp < hp, c.hit);
}

// Lanes are 65 apart, so 32.5 is halfway between two of them, the place where a gap would be
// widest.
INSTANTIATE_TEST_SUITE_P(
    Boss1Turns8to16, Attack7Gaps,
    ::testing::Values(GapCase{"BetweenMiddleAndTop", 0, 32.5f, true},
                      GapCase{"BetweenBottomAndMiddle", 2, -32.5f, true},
                      GapCase{"InTheFreeBottomLane", 0, -65, false},
                      GapCase{"InTheFreeMiddleLane", 1, 0, false},
                      GapCase{"InTheFreeTopLane", 2, 65, false}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- turn 12 ---------------------------------------------------------------------------------

TEST(Attack16, SlowPairedShotsAboveAndBelowTheCentre) {
    Boss1Scene s;
    auto* a = dynamic_cast<game::Attack16*>(s.start("Attack16"));
    ASSERT_NE(a, nullptr);
    std::set<uint64_t> seenL, seenR;
    int pairs = 0;
    for (int t = 1; t <= 1200; ++t) {
        s.w.tick();
        auto up = fresh(s, "Bullet(Clone)", seenL);
        auto down = fresh(s, "Bullet2(Clone)", seenR);
        // Both sides must fire on the same tick. This also makes it enough to test one list for
        // emptiness before indexing both.
        ASSERT_EQ(up.size(), down.size());
        if (up.empty()) continue;
        ++pairs;
        EXPECT_EQ(pos(up[0]), (eng::Vec3{kHx, kHy + 45, 0}));
        EXPECT_EQ(pos(down[0]), (eng::Vec3{kHx + 30 + 325, kHy - 45, 0}));
        EXPECT_EQ(moving(up[0]).speed, 80);
        EXPECT_EQ(moving(up[0]).dir, 1);
        // The lower shot from the right flies at half the speed of the upper one from the left.
        EXPECT_EQ(moving(down[0]).speed, 40);
        EXPECT_EQ(moving(down[0]).dir, -1);
    }
    // Shots come at tick 121 and then every 102 ticks, so the eleventh pair comes at 1141 and a
    // twelfth would be due at 1243, after the end.
    EXPECT_EQ(pairs, 11);  // from 2 s every 1.7 s
}

// ---- turn 13 ---------------------------------------------------------------------------------

TEST(Attack4, OneLowBreadBouncesAmongSixPlatesAndIsTakenAwayAtTheEnd) {
    Boss1Scene s;
    s.start("Attack4");
    auto plates = named(s, "Tarelochka(Clone)");
    // Listed in the order the plates are made, since the loop compares them index by index: four
    // corners, then above and below the centre.
    const eng::Vec2 where[6] = {{120, -75}, {120, 75}, {-120, 75}, {-120, -75}, {0, 100}, {0, -100}};
    ASSERT_EQ(plates.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(pos(plates[i]), (eng::Vec3{kCx + where[i].x, kCy + where[i].y, 0})) << i;
        EXPECT_EQ(plates[i]->transform.rotation(), eng::Orient::identity());
    }
    s.w.ticks(60);
    auto bread = named(s, "Hleb(Clone)");
    ASSERT_EQ(bread.size(), 1u);
    EXPECT_EQ(pos(bread[0]), (eng::Vec3{kCx, kCy - 50, 0}));
    EXPECT_EQ(bread[0]->tag, "Low");
    eng::ObjRef b = bread[0]->ref();
    float top = s.box.walls[0]->transform.position().y, left = s.box.walls[1]->transform.position().x;
    float bottom = s.box.walls[2]->transform.position().y, right = s.box.walls[3]->transform.position().x;
    // Collects 0 right, 1 left, 2 top and 3 bottom whenever the bread comes within 8 units of a
    // wall. All four are needed, so bread that only bounces between two walls fails.
    std::set<int> sidesHit;
    for (int t = 61; t < 1200; ++t) {
        s.w.tick();
        ASSERT_TRUE(b) << "the bread lasts the whole turn " << t;
        ASSERT_EQ(s.countNamed("Hleb(Clone)"), 1);
        eng::Vec3 p = pos(b.get());
        ASSERT_TRUE(p.x >= left && p.x <= right && p.y >= bottom && p.y <= top) << t;
        if (p.x >= right - 8) sidesHit.insert(0);
        if (p.x <= left + 8) sidesHit.insert(1);
        if (p.y >= top - 8) sidesHit.insert(2);
        if (p.y <= bottom + 8) sidesHit.insert(3);
    }
    EXPECT_EQ(sidesHit.size(), 4u);
    EXPECT_EQ(s.countNamed("Tarelochka(Clone)"), 6);
    // This is tick 1200, the end itself. The bread must be gone on this very tick, while the
    // plates are given two more.
    s.w.tick();
    EXPECT_EQ(s.story->menus, 1);
    EXPECT_FALSE(b);
    s.w.ticks(2);
    EXPECT_EQ(s.countNamed("Tarelochka(Clone)"), 0) << "the plates leave with their turn";
}

// ---- turn 14 ---------------------------------------------------------------------------------

TEST(Attack13, ThreeArmsTurnTwentyDegreesEveryFifthOfASecondFromTheToaster) {
    Boss1Scene s;
    auto* a = dynamic_cast<game::Attack13*>(s.start("Attack13"));
    ASSERT_NE(a, nullptr);
    eng::GameObject* toaster = a->Cp.get();
    ASSERT_NE(toaster, nullptr);
    EXPECT_EQ(toaster->name(), "Sru(Clone)");
    EXPECT_EQ(pos(toaster), Boss1Scene::kCentre);
    std::set<uint64_t> seen;
    int waves = 0;
    for (int t = 1; t <= 1260; ++t) {
        s.w.tick();
        auto arms = fresh(s, "Hleb(Clone)", seen);
        // Runs 60 ticks past the end to catch a wave that is still scheduled after the attack has
        // stopped.
        if (t > 1200) {
            EXPECT_TRUE(arms.empty()) << "no bread after the end, " << t;
            continue;
        }
        if (arms.empty()) continue;
        ++waves;
        ASSERT_EQ(arms.size(), 3u);
        // Zpos is not wrapped at 360 and is already 20 for the first wave. The second wave has 40,
        // so its arms point to 40, 160 and 280.
        EXPECT_EQ(a->Zpos, 20 * waves);
        EXPECT_EQ(a->Cp.get(), toaster);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(moving(arms[size_t(k)]).IsLine);
            // Compared as a turn, because the angle read back may be wrapped while the sum keeps
            // growing: in wave 18 Zpos is 360, which must count as equal to 0.
            EXPECT_NEAR(turnBetween(angleOf(arms[size_t(k)]), 120.0f * k + a->Zpos), 0, 0.01) << k;
        }
    }
    // Waves every 12 ticks from tick 60 to tick 1200 would be 96. One fewer is accepted, since the
    // last falls due together with the end.
    EXPECT_GE(waves, 95);
    EXPECT_FALSE(a->enabled);
}

TEST(Attack13, TheEndLeavesTheToasterToGoByItself) {
    Boss1Scene s;
    auto* a = dynamic_cast<game::Attack13*>(s.start("Attack13"));
    ASSERT_NE(a, nullptr);
    // Copies the reference at the start, so the checks follow this object whatever Cp holds later.
    eng::ObjRef toaster = a->Cp;
    s.w.ticks(1200);
    ASSERT_FALSE(a->enabled);
    EXPECT_TRUE(toaster) << "the end does not take it";
    s.w.ticks(2);
    EXPECT_FALSE(toaster);
}

// ---- turn 15 ---------------------------------------------------------------------------------

TEST(Attack14, TheBlasterNeverMovesNorFiresAndTheBossDropsInAtTwoSeconds) {
    Boss1Scene s;
    // The host's sound is started by the test, so that the turn's end has something to stop. It
    // must play through tick 182 and be silent after tick 183.
    auto& hostSound = *s.host->get<eng::AudioSource>();
    hostSound.clip = 0;
    hostSound.play();
    s.start("Attack14");
    auto blasters = named(s, "Blaster(Clone)");
    ASSERT_EQ(blasters.size(), 1u);
    eng::ObjRef bl = blasters[0]->ref();
    const eng::Vec3 parked{kHx - 100, kHy - 30, 0};
    // Stops one tick short of the end at 183, so both figures can still be checked while the turn
    // is running.
    for (int t = 1; t <= 182; ++t) {
        s.w.tick();
        ASSERT_TRUE(bl);
        EXPECT_EQ(pos(bl.get()), parked) << t;
        EXPECT_EQ(s.countNamed("Luch(Clone)"), 0);
        EXPECT_EQ(s.countNamed("Vur(Clone)"), t >= 120 ? 1 : 0) << t;
    }
    EXPECT_TRUE(hostSound.isPlaying());
    auto boss = named(s, "Vur(Clone)");
    ASSERT_EQ(boss.size(), 1u);
    EXPECT_EQ(pos(boss[0]), (eng::Vec3{kCx, kCy + 100, 0}));
    s.w.tick();
    EXPECT_EQ(s.story->menus, 1);
    EXPECT_FALSE(hostSound.isPlaying());
    s.w.ticks(2);
    EXPECT_FALSE(bl) << "the feint's figures leave with the turn";
    EXPECT_EQ(s.countNamed("Vur(Clone)"), 0);
}

// ---- turn 16 ---------------------------------------------------------------------------------

struct SpecialCase {
    const char* label;
    int rus, culM;
    const char* keys[3];  // variant of each line in the text table
};

class Attack17Lines : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(Attack17Lines, ThreeLinesThenTheSecretEndAndNoMenuEver) {
    const SpecialCase& c = GetParam();
    Boss1Scene s;
    // The services are opened before the preferences are written, and both before the start, so
    // the attack finds the chosen language and manner in place.
    game::services().openMemory();
    game::prefs().SetInt("Rus", c.rus);
    game::prefs().SetInt("CulM", c.culM);
    auto& music = *s.w.find("Canvas")->get<eng::AudioSource>();
    music.clip = 0;
    music.play();
    s.start("Attack17");
    EXPECT_FALSE(music.isPlaying());
    const int at[3] = {120, 300, 420};
    std::vector<int> shown;
    for (int t = 1; t <= 1800; ++t) {
        s.w.tick();
        // Notes the tick whenever the list of lines has grown, by one entry a tick. Two lines
        // added on the same tick would give the second a later time and fail the comparison below.
        if (s.story->lines.size() > shown.size()) {
            shown.push_back(t);
            // Checked on the tick of each line: the achievement must still be locked at the first
            // two and already open at the third.
            EXPECT_EQ(game::services().isUnlocked(game::GPGSIds::achievement_secret_end), shown.size() == 3);
        }
    }
    EXPECT_EQ(shown, std::vector<int>(at, at + 3));
    ASSERT_EQ(s.story->lines.size(), 3u);
    const std::vector<game::TableEntry> table = game::tableEntries("boss1_attacks_8_16");
    // Reads the expected text straight from the table, so the test repeats no wording. An absent
    // entry, or one without exactly one text, gives an empty string, which the check in the loop
    // rejects before it could match a blank line.
    auto raw = [&](const std::string& key, const std::string& variant) {
        for (const game::TableEntry& e : table)
            if (e.key == key && e.variant == variant && e.texts.size() == 1) return e.texts[0];
        return std::string();
    };
    for (int k = 0; k < 3; ++k) {
        std::string want = raw("special_" + std::to_string(k + 1), c.keys[k]);
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(s.story->lines[size_t(k)], want) << k;
    }
    EXPECT_EQ(s.story->skips, c.rus == 1 ? 3 : 1);
    EXPECT_TRUE(game::services().isUnlocked(game::GPGSIds::achievement_secret_end));
    EXPECT_EQ(s.story->menus, 0);
    game::Attack* a = s.attack("Attack17");
    // After 1800 ticks the attack is still switched on, which goes with the menu count of 0: this
    // turn has no end of its own.
    EXPECT_TRUE(a->enabled);
    EXPECT_TRUE(a->Atk);
}

// In English the manner changes only the first line, and the second and third share the variant
// en. In Russian it changes all three.
INSTANTIATE_TEST_SUITE_P(
    Boss1Turns8to16, Attack17Lines,
    ::testing::Values(SpecialCase{"RussianCultured", 1, 1, {"ru_cult", "ru_cult", "ru_cult"}},
                      SpecialCase{"RussianCrude", 1, 0, {"ru_crude", "ru_crude", "ru_crude"}},
                      SpecialCase{"EnglishCultured", 0, 1, {"en_cult", "en", "en"}},
                      SpecialCase{"EnglishCrude", 0, 0, {"en_crude", "en", "en"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Attack17, EveryVariantIsItsOwnLine) {
    std::set<std::string> firsts, russian;
    for (int rus : {0, 1})
        for (int cul : {0, 1}) firsts.insert(game::boss1SpecialLine(1, rus, cul));
    for (int part : {2, 3})
        for (int cul : {0, 1}) {
            russian.insert(game::boss1SpecialLine(part, 1, cul));
            // The expression 1 - cul swaps 0 and 1, so both English manners are compared with each
            // other.
            EXPECT_EQ(game::boss1SpecialLine(part, 0, cul), game::boss1SpecialLine(part, 0, 1 - cul));
            EXPECT_FALSE(game::boss1SpecialLine(part, 0, cul).empty());
        }
    // Sets drop duplicates, so four entries mean that all combinations differ. An empty line could
    // still be one of the four, which is why it is ruled out separately.
    EXPECT_EQ(firsts.size(), 4u);
    EXPECT_EQ(russian.size(), 4u);
    EXPECT_EQ(firsts.count(""), 0u);
    EXPECT_EQ(russian.count(""), 0u);
}

TEST(Attack17, TheBossTakesHisFirstPictureFromTheController) {
    Boss1Scene s;
    game::GlobalController& g = s.realStory();
    auto& picture = s.vurdal->add<eng::SpriteRenderer>();
    // The boss begins with the second picture, so finding the first one afterwards shows that the
    // start replaced it with entry 0 of Skins.
    picture.sprite = game::sprite("boss1_hurt");
    g.description.figures.Skins = {game::sprite("boss1"), game::sprite("boss1_hurt")};
    auto* a = dynamic_cast<game::Attack17*>(s.attack("Attack17"));
    ASSERT_NE(a, nullptr);
    s.startFor(g, "Attack17");
    EXPECT_EQ(picture.sprite, game::sprite("boss1"));
    EXPECT_EQ(a->Can.get(), static_cast<eng::Component*>(&g));
}

TEST(Attack14, TheFeintClearsTheControllersAttackedFlag) {
    Boss1Scene s;
    game::GlobalController& g = s.realStory();
    g.StopQwote = true;
    // Raised before the start, so finding it down at tick 183 shows that it was cleared during the
    // turn.
    g.WasAttacked = true;
    auto* a = dynamic_cast<game::Attack14*>(s.attack("Attack14"));
    ASSERT_NE(a, nullptr);
    s.startFor(g, "Attack14");
    s.w.ticks(183);
    EXPECT_FALSE(a->enabled);
    EXPECT_FALSE(g.WasAttacked);
    EXPECT_TRUE(g.isMenu());
}

TEST(Attt17, HandsOverToTheBossesEnd) {
    Boss1Scene s;
    game::Attt17* end = s.host->get<game::Attt17>();
    ASSERT_NE(end, nullptr);
    // Lets some ticks pass with the component present but not started, to show that the hand-over
    // comes from StartAttack and not from merely existing.
    s.w.ticks(5);
    EXPECT_EQ(s.story->ends, 0) << "nothing happens by itself";
    end->StartAttack();
    EXPECT_EQ(s.story->ends, 1);
}

}  // namespace
