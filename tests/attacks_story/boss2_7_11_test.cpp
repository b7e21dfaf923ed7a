// The second boss's attacks of turns 7, 9, 10, 11 and 18 in the boss's layout.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/story/boss2_turns_7_11.h"
#include "game/attacks/story/boss2_turns_7_11_objects.h"
#include "game/content.h"
#include "game/frontend/prefs.h"
#include "game/text.h"
#include "tests/attacks_story/boss2_fixture.h"

namespace {

using testing_support::Boss2Scene;

constexpr eng::Vec3 kC = Boss2Scene::kCentre;

// Live copies of the template `name`, in creation order.
std::vector<eng::GameObject*> named(Boss2Scene& s, const std::string& name) {
    std::vector<eng::GameObject*> out;
    // Copies carry the template's name plus a suffix, so asking for "Exit" matches "Exit(Clone)"
    // and not the template itself. Objects already marked for destruction are skipped too, so a
    // count taken right after a tick leaves out what that tick removed.
    const std::string copy = name + "(Clone)";
    for (eng::GameObject* o : s.w.objects())
        if (o->name() == copy && o->activeInHierarchy() && !o->isDestroying()) out.push_back(o);
    return out;
}

eng::Vec3 pos(const eng::GameObject* o) { return o->transform.position(); }

// Sixty ticks make a second, and the added half rounds to the nearest tick: 0.25 s gives
// int(15.5), which is 15 ticks. Each call rounds by itself, so a test that waits in several steps
// adds up whole ticks.
void ticksFor(Boss2Scene& s, double seconds) { s.w.ticks(int(seconds * 60 + 0.5)); }

// Holds the stick towards `to` as a player would: the heart moves at its own
// speed and the walls stop it. Stops when `done` says so, when the heart is
// there, or after `seconds`. Returns whether `done` (or arrival) happened.
bool drive(Boss2Scene& s, eng::Vec3 to, double seconds, const std::function<bool()>& done = {}) {
    bool ok = false;
    for (int i = 0; i < int(seconds * 60); ++i) {
        // The condition is tested before the step, so one that already holds costs no steering
        // tick.
        if (done && done()) { ok = true; break; }
        eng::Vec3 p = pos(s.heart);
        eng::Vec2 d{to.x - p.x, to.y - p.y};
        // Coming within 2 units counts only when no condition was given. With one, the stick stays
        // held towards the target until the condition holds or the time runs out.
        if (!done && d.length() < 2) { ok = true; break; }
        // Within half a unit the stick is centred, because a direction would have to be made from
        // a length close to zero. This happens only with a condition, since otherwise the 2-unit
        // check has already ended the loop.
        eng::Vec2 axis = d.length() < 0.5f ? eng::Vec2{} : d.normalized();
        eng::InputFrame f;
        f.events.push_back({eng::InputEvent::PadAxis, axis.x, axis.y, eng::Key::None});
        s.w.tick(f);
    }
    // The last push would otherwise remain the latest stick input, so a centred stick is sent
    // before the caller goes on. This costs one tick on top of `seconds`.
    eng::InputFrame stop;
    stop.events.push_back({eng::InputEvent::PadAxis, 0, 0, eng::Key::None});
    s.w.tick(stop);
    // The condition gets a second look because the loop's final tick, or the releasing tick above,
    // may have met it. Arrival gets none, so a heart that arrives on the very last tick of the
    // loop returns false.
    return ok || (done && done());
}

// The area the heart's centre is kept in for a box of `size`.
struct Reach {
    float left, right, bottom, top;
};
Reach reachOf(eng::Vec2 size) {
    // A box `size` is a scale on the base size, and half of the product lies on either side of the
    // centre. With an x scale of 2 the heart reaches one full base width to the left and one to
    // the right.
    float hx = game::kBoss2BoxBase.x * size.x / 2, hy = game::kBoss2BoxBase.y * size.y / 2;
    return {kC.x - hx, kC.x + hx, kC.y - hy, kC.y + hy};
}

// ---- each attack as data ------------------------------------------------------------------------

// Its box and heart right after the start are its turn table row's (rowBox,
// rowHeart).
struct Row {
    // Index into the scene's turns and number of the turn table row.
    int turn;
    const char* cls;
    std::vector<const char*> schedules;  // pending right after the start
    const char* copy;                    // what its first spawn places
    // Seconds after the start, checked 0.05 s to either side: for 0.3 the copy must be absent at
    // 0.25 s and there at 0.35 s.
    double firstAt;                      // when
    int perSpawn;                        // how many at once
    double endsAt;                       // < 0: never by time
    std::vector<eng::Vec3> exits;        // on screen right after the start
};

// Turns 9 and 18 have no time limit and end through their exit, so their schedules lack EndAttack.
// Turn 7 lists just the first of its three exits, and the seven planes of turn 18 are a column of
// two and a row of five.
const std::vector<Row>& rows() {
    static const std::vector<Row> r = {
        {7, "Proriv", {"Spawn", "EndAttack"}, "Puli", 0.3, 1, 20, {{450, 167, 0}}},
        {9, "Proriv2", {"Spawn"}, "Puli", 0.5, 1, -1, {{457, 167, 0}}},
        {10, "Tea_break", {"PreMocha", "MochaKaya", "EndAttack"}, "Tea", 5, 1, 10, {}},
        {11, "Toliet", {"PeaPea", "EndAttack"}, "Govno", 1, 1, 20, {}},
        {18, "Lyaguha", {"Spawn"}, "MiniPlane", 0.2, 7, -1, {{424, 228, 0}}},
    };
    return r;
}

TEST(Boss2Turns7to11, EachAttackHasItsRowBoxPlacementScheduleAndEnd) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.cls);
        // A new scene for each row starts the menu count at zero and keeps the copies of one
        // attack out of the next one's counts.
        Boss2Scene s;
        game::Attack* a = s.attack(row.cls);
        ASSERT_NE(a, nullptr);
        // The table slot and the search by class name must lead to the same component.
        EXPECT_EQ(s.turns[size_t(row.turn)].get(), a);
        s.start(row.cls);
        EXPECT_TRUE(a->Atk);
        const eng::Vec2 box = testing_support::rowBox(row.turn);
        const eng::Vec3 heart = testing_support::rowHeart(row.turn);
        EXPECT_FLOAT_EQ(s.boxSize().x, box.x);
        EXPECT_FLOAT_EQ(s.boxSize().y, box.y);
        EXPECT_FLOAT_EQ(pos(s.heart).x, heart.x);
        EXPECT_FLOAT_EQ(pos(s.heart).y, heart.y);
        for (const char* name : row.schedules) EXPECT_TRUE(a->isInvoking(name)) << name;
        // The rows without a time limit don't name EndAttack, so this is also where its absence is
        // checked.
        EXPECT_EQ(a->isInvoking("EndAttack"), row.endsAt >= 0);
        std::vector<eng::GameObject*> exits = named(s, "Exit");
        ASSERT_EQ(exits.size(), row.exits.size());
        for (size_t i = 0; i < exits.size(); ++i) {
            EXPECT_FLOAT_EQ(pos(exits[i]).x, row.exits[i].x);
            EXPECT_FLOAT_EQ(pos(exits[i]).y, row.exits[i].y);
        }

        // For turn 7 this is 15 ticks and the next wait 6, so the spawn due at tick 18 falls
        // between the two counts. No second spawn may fall into that window, or the exact count
        // would not hold.
        ticksFor(s, row.firstAt - 0.05);
        EXPECT_EQ(named(s, row.copy).size(), 0u);
        ticksFor(s, 0.1);
        EXPECT_EQ(named(s, row.copy).size(), size_t(row.perSpawn));

        // An attack without a time limit is watched for 60 s with the heart left where the start
        // put it, away from the exit, and must still be running.
        double until = row.endsAt >= 0 ? row.endsAt : 60;
        // The waits so far add up to firstAt + 0.05, so this one stops 0.05 s before the end is
        // due: at 19.95 s for turn 7. The 0.2 s that follow carry the scene past it.
        ticksFor(s, until - row.firstAt - 0.1);
        EXPECT_TRUE(a->enabled);
        EXPECT_EQ(s.story->menus, 0);
        ticksFor(s, 0.2);
        EXPECT_EQ(a->enabled, row.endsAt < 0);
        EXPECT_EQ(s.story->menus, row.endsAt < 0 ? 0 : 1);
    }
}

// Every exit must lie where the heart can get to in its attack's box, or
// the attack it ends would never end.
TEST(Boss2Turns7to11, EveryExitLiesInsideTheAreaItsBoxLetsTheHeartReach) {
    // Only turns with an exit are listed; 10 and 11 end by time. The exits are read from the
    // attack classes, so one that is moved there is checked here without touching the list.
    struct Placed {
        const char* cls;
        eng::Vec2 box;
        std::vector<eng::Vec3> points;  // exits and the heart's start
    };
    const std::vector<Placed> placed = {
        {"Proriv", testing_support::rowBox(7),
         {testing_support::rowHeart(7), game::Proriv::kExits[0], game::Proriv::kExits[1], game::Proriv::kExits[2]}},
        {"Proriv2", testing_support::rowBox(9), {testing_support::rowHeart(9), game::Proriv2::kExit}},
        {"Lyaguha", testing_support::rowBox(18), {testing_support::rowHeart(18), game::Lyaguha::kExit}},
    };
    for (const Placed& p : placed) {
        Reach r = reachOf(p.box);
        for (eng::Vec3 q : p.points) {
            SCOPED_TRACE(std::string(p.cls) + " at " + std::to_string(q.x) + "," + std::to_string(q.y));
            // The comparisons are strict: a point lying exactly on a limit of the reach fails.
            EXPECT_GT(q.x, r.left);
            EXPECT_LT(q.x, r.right);
            EXPECT_GT(q.y, r.bottom);
            EXPECT_LT(q.y, r.top);
        }
    }
}

// ---- turn 7 ------------------------------------------------------------------------------------

TEST(Boss2Turns7to11, TurnSevenMovesItsExitTwiceAndTheThirdExitReachedEndsIt) {
    Boss2Scene s;
    auto* p = dynamic_cast<game::Proriv*>(s.start("Proriv"));
    ASSERT_NE(p, nullptr);
    // Right, left, then 7 units further right than the first. The places are written out as
    // numbers, so a changed constant or a swapped order in the attack shows up here.
    const eng::Vec3 order[3] = {{450, 167, 0}, {150, 167, 0}, {457, 167, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Looked up anew each round, because reaching one exit places the next as another copy.
        std::vector<eng::GameObject*> exits = named(s, "Exit");
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_FLOAT_EQ(pos(exits[0]).x, order[i].x);
        EXPECT_FLOAT_EQ(pos(exits[0]).y, order[i].y);
        // All three exits of turn 7 carry this mark, while the exit of turn 9 has it false.
        EXPECT_TRUE(exits[0]->get<game::proriv_exit>()->IsFirst);
        EXPECT_EQ(s.story->menus, 0);
        // The next exit has the same name, so an empty list can't signal success. The reference
        // follows this one object and turns false when it is gone.
        eng::ObjRef reached = exits[0]->ref();
        EXPECT_TRUE(drive(s, order[i], 4, [&] { return !reached; }));
        EXPECT_EQ(p->iter, i + 1);
    }
    // The timed end is due at 20 s, so a finish before that comes from the third exit.
    EXPECT_LT(s.w.time(), 20);
    EXPECT_FALSE(p->enabled);
    EXPECT_EQ(s.story->menus, 1);
    EXPECT_EQ(named(s, "Exit").size(), 0u);
}

// Blinking after a hit, the heart has no collider for a second; running
// across an exit then still counts.
TEST(Boss2Turns7to11, AHeartCrossingAnExitWhileItsColliderIsOffStillGetsOut) {
    Boss2Scene s;
    auto* p = dynamic_cast<game::Proriv*>(s.start("Proriv"));
    ASSERT_NE(p, nullptr);
    auto* col = s.heart->get<eng::PolygonCollider>();
    ASSERT_NE(col, nullptr);
    // With the collider off no contact can report the heart, so the count below goes up only if
    // the exit notices the crossing some other way.
    col->enabled = false;
    // The target lies 33 units beyond the exit at 450, so the heart runs across it instead of
    // stopping on it.
    EXPECT_TRUE(drive(s, {483, 167, 0}, 4));
    EXPECT_EQ(p->iter, 1);
    std::vector<eng::GameObject*> exits = named(s, "Exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_FLOAT_EQ(pos(exits[0]).x, 150);
    // Near it but not on it is not out.
    EXPECT_TRUE(drive(s, {150, 185, 0}, 4));
    // The heart has stopped about 18 units above the second exit, give or take the 2 units drive
    // allows, and the count must not have moved.
    EXPECT_EQ(p->iter, 1);
    EXPECT_TRUE(drive(s, {150, 167, 0}, 1, [&] { return p->iter == 2; }));
}

TEST(Boss2Turns7to11, TurnSevenTimedOutLeavesItsExitAndTheExitStartsNothingLater) {
    Boss2Scene s;
    auto* p = dynamic_cast<game::Proriv*>(s.start("Proriv"));
    ASSERT_NE(p, nullptr);
    // Goes 0.1 s past the limit of 20 s without steering the heart, so the end seen here is the
    // timed one.
    ticksFor(s, 20.1);
    EXPECT_FALSE(p->enabled);
    EXPECT_EQ(s.story->menus, 1);
    ASSERT_EQ(named(s, "Exit").size(), 1u);
    // Reached during a later turn, the stale exit goes without placing
    // another or ending anything.
    EXPECT_TRUE(drive(s, {450, 167, 0}, 4, [&] { return named(s, "Exit").empty(); }));
    // A replacement exit would need a moment to appear, so a few more ticks pass before it is
    // ruled out.
    ticksFor(s, 0.1);
    EXPECT_EQ(named(s, "Exit").size(), 0u);
    EXPECT_EQ(s.story->menus, 1);
    // Zero also shows that an exit reached after the attack has ended isn't counted.
    EXPECT_EQ(p->iter, 0);
}

TEST(Boss2Turns7to11, TurnSevenBulletsComeInFromTheRightAtTheirDrawnHeights) {
    Boss2Scene s;
    auto* p = dynamic_cast<game::Proriv*>(s.start("Proriv"));
    ASSERT_NE(p, nullptr);
    // Serials tell the bullets apart, not addresses, since the address of a destroyed one can be
    // used again.
    std::set<uint64_t> seen;
    for (int t = 0; t < 10 * 60; ++t) {
        s.w.tick();
        for (eng::GameObject* b : named(s, "Puli"))
            if (seen.insert(b->serial()).second) {
                // Ypos keeps only the latest drawn height, so it is compared on the tick a bullet
                // is first seen, before a later spawn changes it.
                EXPECT_FLOAT_EQ(pos(b).y, float(p->Ypos));
                EXPECT_GE(p->Ypos, 137);
                EXPECT_LE(p->Ypos, 194);
                // Up to 10 units inside the right wall are allowed, as the bullet may already have
                // moved when it is first seen.
                EXPECT_GT(pos(b).x, reachOf(testing_support::rowBox(7)).right - 10);
            }
    }
    // Each is a row of three shots that hurt.
    std::vector<eng::GameObject*> live = named(s, "Puli");
    ASSERT_FALSE(live.empty());
    int shots = 0;
    // Children are listed as ids and have to be resolved through the world. The hurting tag and
    // the collider are looked for on each shot, not on the row that carries them.
    for (eng::ObjId id : live[0]->children()) {
        eng::GameObject* c = s.w.get(id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->tag, "enemy");
        EXPECT_NE(c->get<eng::BoxCollider>(), nullptr);
        ++shots;
    }
    EXPECT_EQ(shots, 3);
    // From 0.3 s at one period of 0.5 to 1 s.
    EXPECT_GE(seen.size(), 10u);
    // With a period of 1 s the spawns fall at 0.3, 1.3, ..., 9.3 s, which makes ten. With 0.5 s
    // they fall at 0.3, 0.8, ..., 9.8 s, which makes twenty.
    EXPECT_LE(seen.size(), 20u);
    // They cross the box leftwards and are gone at its left wall.
    for (eng::GameObject* b : named(s, "Puli")) EXPECT_GT(pos(b).x, reachOf(testing_support::rowBox(7)).left - 5);
}

// ---- turn 9 ------------------------------------------------------------------------------------

TEST(Boss2Turns7to11, TurnNinePlacesThreeMinesAndEndsOnlyAtItsExit) {
    Boss2Scene s;
    game::Attack* a = s.start("Proriv2");
    ASSERT_NE(a, nullptr);
    std::vector<eng::GameObject*> mines = named(s, "Bomb");
    ASSERT_EQ(mines.size(), 3u);
    // The mines stand 54 apart at fixed x, while their height may lie anywhere from 141 to 190, so
    // only its range is checked.
    const float xs[3] = {210, 264, 318};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(pos(mines[i]).x, xs[i]);
        EXPECT_GE(pos(mines[i]).y, 141);
        EXPECT_LE(pos(mines[i]).y, 190);
    }
    // More than twice the 20 s after which turn 7 ends by itself; here time alone must not end the
    // attack.
    ticksFor(s, 45);
    EXPECT_TRUE(a->enabled);
    EXPECT_EQ(s.story->menus, 0);
    // Around the mines, then to the exit.
    EXPECT_TRUE(drive(s, {99, 130, 0}, 2));
    // This leg runs at y 130, which is 11 below the lowest place a mine may have, so it passes
    // under them whatever their heights are.
    EXPECT_TRUE(drive(s, {457, 130, 0}, 5));
    EXPECT_TRUE(drive(s, {457, 167, 0}, 3, [&] { return !a->enabled; }));
    EXPECT_EQ(s.story->menus, 1);
    EXPECT_EQ(named(s, "Exit").size(), 0u);
}

TEST(Boss2Turns7to11, TouchingAMineExplodesItForOneSecond) {
    Boss2Scene s;
    ASSERT_NE(s.start("Proriv2"), nullptr);
    std::vector<eng::GameObject*> mines = named(s, "Bomb");
    ASSERT_EQ(mines.size(), 3u);
    // Copied now, because the mine is gone by the time the explosion's place is compared with it.
    eng::Vec3 at = pos(mines[0]);
    eng::ObjRef mine = mines[0]->ref();
    EXPECT_TRUE(drive(s, at, 3, [&] { return !mine; }));
    std::vector<eng::GameObject*> booms = named(s, "MineBoom");
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_FLOAT_EQ(pos(booms[0]).x, at.x);
    EXPECT_FLOAT_EQ(pos(booms[0]).y, at.y);
    EXPECT_EQ(booms[0]->tag, "enemy");
    EXPECT_EQ(named(s, "Bomb").size(), 2u);
    ticksFor(s, 1.1);
    EXPECT_EQ(named(s, "MineBoom").size(), 0u);
    // A mine by itself does not hurt.
    EXPECT_NE(mines[1]->tag, "enemy");
    // Those left go when the heart is put away with the menu.
    s.heart->setActive(false);
    // The mines get one tick to find the heart inactive and another to be gone before they are
    // counted.
    s.w.tick();
    s.w.tick();
    EXPECT_EQ(named(s, "Bomb").size(), 0u);
}

// ---- turn 10 -----------------------------------------------------------------------------------

TEST(Boss2Turns7to11, TurnTenBringsTheSecondFigureThenTheLineAndTheCupThatSplashesOnce) {
    Boss2Scene s;
    // Two different sprites, so that the check for Skins[0] can tell which of them was chosen.
    s.story->Skins = {game::sprite("food_tea"), game::sprite("boss1")};
    game::Attack* a = s.start("Tea_break");
    ASSERT_NE(a, nullptr);
    // The waits step around two moments: 2.95 and 3.05 s for the figure, then 4.95 and 5.05 s for
    // the line, the changed sprite and the cup, which come together.
    ticksFor(s, 2.95);
    EXPECT_FALSE(s.dopBoss->activeSelf());
    ticksFor(s, 0.1);
    EXPECT_TRUE(s.dopBoss->activeSelf());
    ticksFor(s, 1.9);
    EXPECT_TRUE(s.story->lines.empty());
    EXPECT_EQ(named(s, "Tea").size(), 0u);
    ticksFor(s, 0.1);
    ASSERT_EQ(s.story->lines.size(), 1u);
    EXPECT_EQ(s.story->lines[0], game::teaBreakLine());
    EXPECT_FALSE(s.story->lines[0].empty());
    EXPECT_EQ(s.dopBoss->get<eng::SpriteRenderer>()->sprite, s.story->Skins[0]);
    std::vector<eng::GameObject*> cups = named(s, "Tea");
    ASSERT_EQ(cups.size(), 1u);
    EXPECT_FLOAT_EQ(pos(cups[0]).x, kC.x);
    // The cup may already have fallen for a few ticks, hence the slack in height; its x is exact
    // because it falls straight down.
    EXPECT_NEAR(pos(cups[0]).y, 270, 5);
    eng::ObjRef cup = cups[0]->ref();

    // It falls into the box and stops low in it with six drops around it.
    float splashedAt = 0;
    // The 4 s limit keeps a cup that never splashes from looping forever; the count of drops then
    // fails instead.
    for (int t = 0; t < 4 * 60 && named(s, "Caply").empty(); ++t) s.w.tick();
    ASSERT_TRUE(cup);
    splashedAt = pos(cup.get()).y;
    EXPECT_LT(splashedAt, game::Tea_break_tea::kSplashBelow);
    EXPECT_GT(splashedAt, reachOf(game::kBoss2DefaultBox).bottom - 5);
    std::vector<eng::GameObject*> drops = named(s, "Caply");
    ASSERT_EQ(drops.size(), 6u);
    for (eng::GameObject* d : drops) {
        auto* c = d->get<game::Tea_caplya>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->X_speed, float(int(c->X_speed)));
        EXPECT_GE(c->X_speed, -80);
        EXPECT_LE(c->X_speed, 79);
    }
    EXPECT_FALSE(cup.get()->get<game::Tea_break_tea>()->Test);
    // Staying low does not splash again.
    ticksFor(s, 0.8);
    ASSERT_TRUE(cup);
    EXPECT_FLOAT_EQ(pos(cup.get()).y, splashedAt);
    EXPECT_EQ(named(s, "Caply").size(), 6u);

    // Runs to world time 10.1 s however many ticks the splash loop took, just past the timed end
    // at 10 s.
    ticksFor(s, 10 - s.w.time() + 0.1);
    EXPECT_FALSE(a->enabled);
    EXPECT_EQ(s.story->skips, 1);
    EXPECT_EQ(s.story->menus, 1);
}

TEST(Boss2Turns7to11, TheBossLinesOfTurnsTenAndElevenHaveFourVariants) {
    for (const char* key : {"tea_break", "toliet"}) {
        // The set drops equal texts, so a size of four means that no two variants share a line.
        std::set<std::string> seen;
        for (bool rus : {true, false})
            for (bool cult : {true, false}) {
                const std::string& l = game::line("boss2_attacks_7_11", key, game::Variant{rus, cult});
                EXPECT_FALSE(l.empty()) << key << rus << cult;
                seen.insert(l);
            }
        EXPECT_EQ(seen.size(), 4u) << key;
    }
    // The stored language and culture mode choose the line.
    Boss2Scene s;
    game::prefs().SetInt("Rus", 0);
    game::prefs().SetInt("CulM", 1);
    // Rus 0 and CulM 1 must give the English line with the culture flag on. The pair below flips
    // both settings, so each is seen in both states.
    EXPECT_EQ(game::tolietLine(), game::line("boss2_attacks_7_11", "toliet", game::Variant::english(true)));
    game::prefs().SetInt("Rus", 1);
    game::prefs().SetInt("CulM", 0);
    EXPECT_EQ(game::teaBreakLine(), game::line("boss2_attacks_7_11", "tea_break", game::Variant::russian(false)));
}

// ---- turn 11 -----------------------------------------------------------------------------------

TEST(Boss2Turns7to11, TurnElevenHidesTheSecondFigureAndThrowsFromThePlunger) {
    Boss2Scene s;
    s.story->Skins = {game::sprite("food_tea"), game::sprite("boss1")};
    // The fixture starts with DopBoss hidden; without showing it first, the check that the attack
    // hides it would hold by itself.
    s.dopBoss->setActive(true);
    game::Attack* a = s.start("Toliet");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(s.dopBoss->activeSelf());
    EXPECT_EQ(s.boss->get<eng::SpriteRenderer>()->sprite, s.story->Skins[0]);
    ASSERT_EQ(s.story->lines.size(), 1u);
    EXPECT_EQ(s.story->lines[0], game::tolietLine());
    s.w.tick();
    std::vector<eng::GameObject*> plunger = named(s, "Tolkan");
    ASSERT_EQ(plunger.size(), 1u);
    EXPECT_FLOAT_EQ(pos(plunger[0]).x, 310);
    EXPECT_FLOAT_EQ(pos(plunger[0]).y, 90);

    // One piece a call from 1 s every 1.25 s, thrown up out of the plunger.
    std::set<uint64_t> seen;
    // Stops at 19.9 s, short of the end at 20 s, so that the plunger can still be found after the
    // loop.
    for (int t = 0; t < int(19.9 * 60); ++t) {
        s.w.tick();
        for (eng::GameObject* g : named(s, "Govno"))
            if (seen.insert(g->serial()).second) {
                auto* c = g->get<game::Tea_caplya>();
                ASSERT_NE(c, nullptr);
                // Pieces start 10 units left of the plunger's own position. The slack covers one
                // frame of flight: at 136 units a second that is 136 / 60, about 2.3.
                EXPECT_NEAR(pos(g).x, 300, 2.5f);
                EXPECT_NEAR(pos(g).y, 90, 2.5f);
                EXPECT_GE(c->X_speed, -104);
                EXPECT_LE(c->X_speed, 104);
                EXPECT_GE(c->Y_speed, 104 - 40);  // one gravity step may have passed
                EXPECT_LE(c->Y_speed, 136);
            }
    }
    EXPECT_EQ(seen.size(), 16u);  // 1, 2.25, ..., 19.75
    EXPECT_EQ(named(s, "Tolkan").size(), 1u);
    ticksFor(s, 0.2);
    EXPECT_EQ(named(s, "Tolkan").size(), 0u);
    EXPECT_FALSE(a->enabled);
    EXPECT_EQ(s.story->skips, 1);
    EXPECT_EQ(s.story->menus, 1);
}

// ---- turn 18 -----------------------------------------------------------------------------------

TEST(Boss2Turns7to11, TurnEighteenSendsTwoStreamsAndItsExitEndsItAndTurnNineBoth) {
    Boss2Scene s;
    // Turn 9 first, as in the battle.
    game::Attack* p2 = s.start("Proriv2");
    ASSERT_NE(p2, nullptr);
    EXPECT_TRUE(drive(s, {457, 167, 0}, 6, [&] { return !p2->enabled; }));
    ASSERT_EQ(s.story->menus, 1);
    // Turn 9's mines outlast its end in this scene and would stand in the box of turn 18, so the
    // test removes them.
    for (eng::GameObject* m : named(s, "Bomb")) s.w.destroy(*m);

    auto* frog = dynamic_cast<game::Lyaguha*>(s.start("Lyaguha"));
    ASSERT_NE(frog, nullptr);
    // The first spawn is due at tick 12 and this waits 15, so the planes have already moved. Their
    // places are therefore compared loosely along the flight and exactly across it.
    ticksFor(s, 0.25);
    std::vector<eng::GameObject*> planes = named(s, "MiniPlane");
    ASSERT_EQ(planes.size(), 7u);
    // The column flies left, the row flies up, each nose first.
    for (size_t i = 0; i < planes.size(); ++i) {
        eng::Vec3 p = pos(planes[i]);
        // Relies on creation order: 0 and 1 are the column, 2 to 6 the row. Hence the i - 2 below,
        // which puts plane 6 at Xpos2 + 200.
        bool column = i < 2;
        EXPECT_TRUE(planes[i]->get<eng::SpriteRenderer>()->flipX);
        if (column) {
            EXPECT_LT(p.x, frog->Xpos);
            EXPECT_FLOAT_EQ(p.y, frog->Ypos + 50.0f * float(i));
        } else {
            EXPECT_FLOAT_EQ(p.x, frog->Xpos2 + 50.0f * float(i - 2));
            EXPECT_GT(p.y, frog->Ypos2);
        }
    }
    ticksFor(s, 30);
    // The row leaves over the top wall, the column at the left wall: nothing
    // is left flying over the boss.
    Reach r = reachOf(testing_support::rowBox(18));
    std::vector<eng::GameObject*> flying = named(s, "MiniPlane");
    // At most seven volleys of seven planes may be in the air at once.
    EXPECT_LE(flying.size(), 7u * 7u);
    for (eng::GameObject* p : flying) {
        EXPECT_LE(pos(p).y, r.top + 10);
        EXPECT_GE(pos(p).x, r.left - 2);
    }
    EXPECT_TRUE(frog->enabled);
    EXPECT_EQ(s.story->menus, 1);
    EXPECT_TRUE(drive(s, game::Lyaguha::kExit, 6, [&] { return !frog->enabled; }));
    // One call came from turn 9's own end. The exit of turn 18 then ends both attacks, and the end
    // of Proriv2 reaches the controller again although that attack was already disabled: 1 + 2 =
    // 3.
    EXPECT_EQ(s.story->menus, 3);  // both end calls hand back
    EXPECT_FALSE(p2->enabled);
    EXPECT_EQ(named(s, "Exit").size(), 0u);
}

// ---- dump names --------------------------------------------------------------------------------

TEST(Boss2Turns7to11, DumpsListTheirOwnFieldsByName) {
    Boss2Scene s;
    struct Names {
        const char* cls;
        std::vector<const char*> keys;
    };
    const std::vector<Names> all = {
        {"Proriv", {"Exit", "Puli", "Xpos", "Ypos", "Can", "iter", "FromCap", "CapMult", "Atk"}},
        {"Proriv2", {"Exit", "Puli", "Bomb", "Xpos", "Ypos", "Can", "FromCap", "CapMult"}},
        {"Tea_break", {"Tea", "Can"}},
        {"Toliet", {"Tea", "Can", "Tolkan", "Govno"}},
        {"Lyaguha", {"MiniPlane", "Exit", "Xpos", "Ypos", "Xpos2", "Ypos2", "Can", "FromCap", "CapMult"}},
    };
    for (const Names& n : all) {
        // The attacks are looked up but not started, so these fields must be in the dump from the
        // setup alone.
        game::Attack* a = s.attack(n.cls);
        ASSERT_NE(a, nullptr) << n.cls;
        eng::Json out = eng::Json::object();
        a->fields(out);
        for (const char* k : n.keys) EXPECT_TRUE(out.contains(k)) << n.cls << "." << k;
        EXPECT_EQ(out["Can"], "Canvas") << n.cls;
    }
    ASSERT_NE(s.start("Proriv2"), nullptr);
    // Gives the exit and the mine a first frame before they are dumped.
    s.w.tick();
    eng::Json exit = eng::Json::object(), mine = eng::Json::object();
    named(s, "Exit")[0]->get<game::proriv_exit>()->fields(exit);
    named(s, "Bomb")[0]->get<game::Proriv_mine>()->fields(mine);
    EXPECT_EQ(exit["att2"], "Attacker");
    EXPECT_EQ(exit["att3"], "Attacker");
    EXPECT_EQ(exit["IsFirst"], false);
    // The mine's Bomb field names the explosion it leaves behind, not the mine's own template.
    EXPECT_EQ(mine["Bomb"], "MineBoom");
}

}  // namespace
