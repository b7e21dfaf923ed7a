/*
 * Runs the second boss's attacks one at a time in a fresh Boss2Scene and checks them tick by tick,
 * at 60 ticks a second. A test starts an attack by class name, ticks the world, and collects newly
 * spawned copies of a template through NewCopies. The end of a run shows as `story->menus` leaving
 * 0, or as `exam.stage()` moving on when the exam started the attack. One table-driven test covers
 * the schedule the attacks share, and the rest cover what is particular to each attack. The
 * closing tests play the whole exam and look up its lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/story/boss2_exam.h"
#include "game/attacks/story/boss2_turns_0_6.h"
#include "game/frontend/prefs.h"
#include "game/attacks/story/boss2_quiz.h"
#include "game/text.h"
#include "tests/attacks_story/boss2_fixture.h"
#include "tests/attacks_story/copies.h"

using testing_support::Boss2Scene;

using testing_support::attackOf;
using testing_support::cloneName;
using testing_support::copies;
using testing_support::NewCopies;

namespace {

constexpr eng::Vec3 kC = Boss2Scene::kCentre;

// Rounds to the nearest tick, so 1.62 s (97.2) becomes 97. Truncating could lose a tick whenever a
// product lands just under a whole number.
int ticksOf(double seconds) { return int(std::lround(seconds * 60)); }


// Starts `cls` as the exam does (faster, handed back to the exam) or as the controller does.
game::Attack* startAs(Boss2Scene& s, const char* cls, bool exam) {
    // Both fields must be set before the start, and again for each exam run, because an attack
    // puts them back to false and 1 when it ends. A class that is missing or is not a
    // BossTwoAttack gives nullptr.
    if (exam) {
        auto* a = dynamic_cast<game::BossTwoAttack*>(s.attack(cls));
        if (!a) return nullptr;
        a->FromCap = true;
        a->CapMult = 1.25f;
    }
    return s.start(cls);
}

// ---- the common shape ------------------------------------------------------------------------

// Its box and heart right after the start are its turn table row's (rowBox,
// rowHeart), in the exam too.
struct AttackCase {
    const char* cls;
    bool exam;
    int turn;
    const char* tmpl;  // what its spawns copy
    double first, second;  // the first two spawns, seconds after the start (second < 0: not checked)
    // Seconds from the start to the hand-back. It is a separate figure for the exam, not the plain
    // one divided by the pace: Samolyoti goes from 15 to 12, but Plane3 from 23 to 12.
    double end;
};

// The exam's pace of 1.25 does not shorten the same things everywhere. Samolyoti's whole schedule
// shrinks (2 / 1.25 = 1.6, 3.3 / 1.25 = 2.64). Plane2 keeps its first spawn at 2 and shortens only
// the gap, 8 / 1.25 = 6.4, so its second ring comes at 8.4. Plane3 keeps both times.
const AttackCase kCases[] = {
    {"To_ugol", false, 0, "Warning", 0.5, 1.62, 20},
    {"Samolyoti", false, 1, "Samolt", 2, 3.3, 15},
    {"Samolyoti", true, 1, "Samolt", 1.6, 2.64, 12},
    {"Plane3", false, 2, "Samolt3", 2, 5.2, 23},
    {"Plane3", true, 2, "Samolt3", 2, 5.2, 12},
    {"Plane2", false, 3, "Samolt", 2, 10, 22},
    {"Plane2", true, 3, "Samolt", 2, 8.4, 15},
    {"KrestNaKrest", false, 4, "Samolt", 2, 3.3, 20},
    {"Ship_obstrel", false, 6, "Warning", 2, -1, 20},
    {"Ship_obstrel", true, 6, "Warning", 2, -1, 10},
    {"X_attack", false, 12, "Vert", 0, -1, 20},
    {"X_attack", true, 12, "Vert", 0, -1, 14},
};

TEST(Boss2Turns0to6, BoxHeartScheduleAndEnd) {
    for (const AttackCase& c : kCases) {
        SCOPED_TRACE(std::string(c.cls) + (c.exam ? " in the exam" : ""));
        Boss2Scene s;
        game::Attack* a = startAs(s, c.cls, c.exam);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->Atk);
        EXPECT_EQ(s.boxSize(), testing_support::rowBox(c.turn));
        EXPECT_NEAR(s.heart->transform.position().x, testing_support::rowHeart(c.turn).x, 1e-3);
        EXPECT_NEAR(s.heart->transform.position().y, testing_support::rowHeart(c.turn).y, 1e-3);
        NewCopies seen(c.tmpl);
        std::vector<int> spawnTicks;
        // Notes a tick once however many copies appear in it, so a salvo counts as one spawn.
        auto look = [&](int t) {
            if (!seen.take(s).empty()) spawnTicks.push_back(t);
        };
        // Looks once before the first tick, because X_attack's cross is expected at time 0.
        look(0);
        int endTick = -1;
        // The limit is one tick beyond the tolerance below, so an attack that never ends leaves
        // endTick at -1 and fails instead of hanging the test. For an end at 20 s that is 1202
        // ticks.
        for (int t = 1; t <= ticksOf(c.end) + 2 && endTick < 0; ++t) {
            s.w.tick();
            look(t);
            if (s.story->menus > 0) endTick = t;
        }
        ASSERT_GE(spawnTicks.size(), 1u);
        EXPECT_NEAR(spawnTicks[0], ticksOf(c.first), 1);
        if (c.second >= 0) {
            ASSERT_GE(spawnTicks.size(), 2u);
            EXPECT_NEAR(spawnTicks[1], ticksOf(c.second), 1);
        }
        EXPECT_NEAR(endTick, ticksOf(c.end), 1);
        EXPECT_EQ(s.story->menus, 1);
        EXPECT_FALSE(a->enabled);
        auto* b2 = dynamic_cast<game::BossTwoAttack*>(a);
        ASSERT_NE(b2, nullptr);
        // Back to the plain pace for a later run from the controller.
        EXPECT_FALSE(b2->FromCap);
        EXPECT_EQ(b2->CapMult, 1.0f);
    }
}

TEST(Boss2Turns0to6, TheTurnTableHoldsEachAttackInItsRow) {
    Boss2Scene s;
    // Only the listed turns are checked. Oprosi appears twice, in turns 5 and 8, so a class name
    // alone does not identify a turn.
    const std::map<int, std::string> rows = {{0, "To_ugol"},      {1, "Samolyoti"}, {2, "Plane3"},
                                             {3, "Plane2"},       {4, "KrestNaKrest"}, {5, "Oprosi"},
                                             {6, "Ship_obstrel"}, {8, "Oprosi"},    {12, "X_attack"},
                                             {15, "Examen"}};
    for (const auto& [turn, cls] : rows) {
        ASSERT_TRUE(s.turns[size_t(turn)].get()) << turn;
        EXPECT_EQ(s.turns[size_t(turn)]->typeName(), cls) << turn;
    }
}

// ---- To_ugol -----------------------------------------------------------------------------------

// Which corner of `pos` each salvo's markers leave free.
int freeCorner(const std::vector<eng::GameObject*>& markers, const std::vector<eng::Vec3>& pos) {
    std::set<int> used;
    for (eng::GameObject* m : markers) {
        eng::Vec3 p = m->transform.position();
        for (int i = 0; i < 4; ++i) {
            eng::Vec3 q = pos[size_t(i)];
            // A marker belongs to a corner when it lies in the rectangle from 35 left to 34 right
            // and from 22 below to 21 above it, edges included. A marker outside all four
            // rectangles is ignored.
            if (p.x >= q.x - 35 && p.x <= q.x + 34 && p.y >= q.y - 22 && p.y <= q.y + 21) used.insert(i);
        }
    }
    // Exactly three corners must be covered. A salvo that covers two or all four gives -1, which
    // the caller's ASSERT_GE turns into a failure.
    if (used.size() != 3) return -1;
    for (int i = 0; i < 4; ++i)
        if (!used.count(i)) return i;
    return -1;
}

TEST(To_ugol, EachSalvoLeavesOneCornerFreeNeverTheSameTwiceAndNeverCornerZeroFirst) {
    Boss2Scene s;
    auto& a = attackOf<game::To_ugol>(s, "To_ugol");
    ASSERT_EQ(a.pos.size(), 4u);
    // Lives outside the loop over runs, so the first salvo of the second run is also compared with
    // the last one of the first run.
    int last = -1;
    NewCopies seen("Warning");
    for (int run = 0; run < 2; ++run) {
        // The count stays at 1 after a run, and without this reset the loop below would stop
        // before its first tick.
        s.story->menus = 0;
        s.start("To_ugol");
        int salvos = 0;
        while (s.story->menus == 0) {
            s.w.tick();
            std::vector<eng::GameObject*> fresh = seen.take(s);
            if (fresh.empty()) continue;
            ASSERT_EQ(fresh.size(), 18u);
            int free = freeCorner(fresh, a.pos);
            ASSERT_GE(free, 0);
            // Only the very first salvo after the scene is built is barred from leaving corner 0
            // free. Later ones are held just to differing from the salvo before.
            if (run == 0 && salvos == 0) {
                EXPECT_NE(free, 0);
            }
            EXPECT_NE(free, last);
            EXPECT_EQ(a.LastUgol, free);
            last = free;
            ++salvos;
        }
        // The last salvo falls at 0.5 + 17 * 1.12 = 19.54 s. One more would come at 20.66, after
        // the end.
        EXPECT_EQ(salvos, 18);  // at 0.5 and every 1.12 up to 20
    }
}

// The middle is no hiding place; the far end of the free corner is.
TEST(To_ugol, AHeartInTheMiddleIsHitOneThatRunsToTheFreeCornerIsNot) {
    for (bool runs : {false, true}) {
        SCOPED_TRACE(runs ? "runs" : "stays");
        Boss2Scene s;
        auto& a = attackOf<game::To_ugol>(s, "To_ugol");
        s.start("To_ugol");
        // Offsets from the box centre, indexed by the attack's own corner number, so the order
        // here must match that of `pos`.
        const eng::Vec2 far[4] = {{-80, 78}, {80, 78}, {80, -78}, {-80, -78}};
        NewCopies seen("Warning");
        int moveAt = -1;
        for (int t = 0; s.story->menus == 0; ++t) {
            s.w.tick();
            // The move comes three ticks after a salvo is seen. The next salvo is about 67 ticks
            // away (1.12 s), so `a.ugol` still names the corner this one left free. Until the
            // first salvo moveAt is -1 and the heart stays put.
            if (!seen.take(s).empty()) moveAt = t + 3;  // once the last salvo's blasts are gone
            if (runs && t == moveAt) {
                eng::Vec2 d = far[a.ugol];
                s.heart->transform.setPosition({kC.x + d.x, kC.y + d.y, 0});
            }
        }
        if (runs) EXPECT_EQ(s.story->Hp, 24);
        else EXPECT_LT(s.story->Hp, 24);
    }
}

TEST(To_ugol, EveryCornerLiesInsideItsBox) {
    Boss2Scene s;
    auto& a = attackOf<game::To_ugol>(s, "To_ugol");
    s.start("To_ugol");
    // Box base times scale (20 by 75) is the full width and height, and half of each is the reach
    // from the centre to an edge.
    const float halfW = game::kBoss2BoxBase.x * 20 / 2, halfH = game::kBoss2BoxBase.y * 75 / 2;
    for (const eng::Vec3& p : a.pos) {
        EXPECT_LT(std::abs(p.x - kC.x), halfW);
        EXPECT_LT(std::abs(p.y - kC.y), halfH);
    }
}

// ---- Samolyoti ---------------------------------------------------------------------------------

TEST(Samolyoti, PairsOfPlanesOnTheRingAimedAtTheHeart) {
    // Radius 0 is the edge case: both planes start on the box centre itself, so the distance check
    // must hold there as well.
    for (int radius : {100, 0}) {
        SCOPED_TRACE(radius);
        Boss2Scene s;
        auto& a = attackOf<game::Samolyoti>(s, "Samolyoti");
        a.radius = radius;
        s.start("Samolyoti");
        NewCopies seen("Samolt");
        std::vector<eng::GameObject*> fresh;
        while (fresh.empty()) {
            s.w.tick();
            fresh = seen.take(s);
        }
        ASSERT_EQ(fresh.size(), 2u);
        for (eng::GameObject* p : fresh) {
            eng::Vec3 d = p->transform.position() - kC;
            EXPECT_NEAR(std::hypot(d.x, d.y), float(radius), 1.5f);  // one frame of aiming moved it a little
            EXPECT_EQ(p->get<game::samoloti_obj>()->Speed, 140);
        }
    }
}

// ---- Plane3 ------------------------------------------------------------------------------------

TEST(Plane3, RingsOfSixFromTheLeftThenTheRightKeptAcrossRuns) {
    Boss2Scene s;
    auto& a = attackOf<game::Plane3>(s, "Plane3");
    s.start("Plane3");
    NewCopies seen("Samolt3");
    std::vector<int> sides;
    while (s.story->menus == 0) {
        s.w.tick();
        std::vector<eng::GameObject*> fresh = seen.take(s);
        if (fresh.empty()) continue;
        ASSERT_EQ(fresh.size(), 6u);
        // The first plane stands for the ring in the values its planes share. The angle and the
        // flip are checked plane by plane.
        auto* o = fresh[0]->get<game::plane3_obj>();
        EXPECT_FLOAT_EQ(o->Dangle, 0.035f);
        EXPECT_EQ(o->radius, float(a.radius));
        bool fromLeft = o->pos0.x < kC.x;
        EXPECT_FLOAT_EQ(o->pos0.x, kC.x + (fromLeft ? -220 : 220));
        EXPECT_EQ(o->minus, fromLeft ? 1 : -1);
        for (int k = 0; k < 6; ++k) {
            // Six planes at steps of 45 degrees run from 0 to 225, so the ring is not closed: a
            // gap of 135 degrees stays open between the last plane and the first.
            EXPECT_FLOAT_EQ(fresh[size_t(k)]->get<game::plane3_obj>()->angle, float(45 * k));
            EXPECT_EQ(fresh[size_t(k)]->get<eng::SpriteRenderer>()->flipY, fromLeft);
        }
        // Each plane sits on its ring round pos0 from its first frame.
        s.w.tick();
        for (eng::GameObject* p : fresh) {
            eng::Vec3 d = p->transform.position() - o->pos0;
            EXPECT_NEAR(std::hypot(d.x, d.y), float(a.radius), 1e-2);
        }
        sides.push_back(fromLeft ? 0 : 1);
    }
    // The seventh ring comes at 2 + 6 * 3.2 = 21.2 s, and an eighth would fall at 24.4, after the
    // end.
    ASSERT_EQ(sides.size(), 7u);  // at 2 and every 3.2 up to 23
    for (size_t i = 0; i < sides.size(); ++i) EXPECT_EQ(sides[i], int(i % 2));
    EXPECT_EQ(a.Iter, 7);
    // The next run goes on from the side the last one would have taken.
    s.start("Plane3");
    s.w.ticks(ticksOf(2) + 1);
    std::vector<eng::GameObject*> fresh = seen.take(s);
    ASSERT_EQ(fresh.size(), 6u);
    // Seven rings began and ended on the left, so the carried-over Iter of 7 puts the next one on
    // the right. An Iter reset at the start would put it on the left again.
    EXPECT_GT(fresh[0]->get<game::plane3_obj>()->pos0.x, kC.x);
}

// ---- Plane2 ------------------------------------------------------------------------------------

TEST(Plane2, ParkedRingsTakeOffAtTheHeartTwoInTheExamThreeOtherwise) {
    for (bool exam : {false, true}) {
        SCOPED_TRACE(exam ? "exam" : "plain");
        Boss2Scene s;
        auto& a = attackOf<game::Plane2>(s, "Plane2");
        startAs(s, "Plane2", exam);
        NewCopies seen("Samolt");
        int rings = 0;
        std::vector<eng::GameObject*> ring;
        while (s.story->menus == 0) {
            s.w.tick();
            std::vector<eng::GameObject*> fresh = seen.take(s);
            if (fresh.empty()) continue;
            ASSERT_EQ(fresh.size(), 10u);
            ++rings;
            if (rings == 1) ring = fresh;
            for (size_t i = 0; i < fresh.size(); ++i) {
                eng::Vec3 d = fresh[i]->transform.position() - kC;
                EXPECT_NEAR(std::hypot(d.x, d.y), float(a.radius), 1e-2);
                EXPECT_EQ(fresh[i]->get<game::samoloti_obj>()->Speed, 0);
            }
            if (rings == 1) {
                // All ten off within the latest take-off time, still aiming until then.
                s.w.ticks(ticksOf(0.3 / (exam ? 1.25 : 1)) - 1);
                for (eng::GameObject* p : ring) EXPECT_EQ(p->get<game::samoloti_obj>()->Speed, 0);
                // Together with the ticks above this reaches two ticks past the latest take-off:
                // 17 + 399 = 416 in the plain run, 13 + 374 = 387 in the exam. The exam's second
                // ring is due after 6.4 s, or 384 ticks, so it spawns during this wait. The next
                // take finds it a few ticks old but still parked, which is why the distance and
                // zero-speed checks hold. A wait longer by the take-off delay would break them.
                s.w.ticks(ticksOf(2.4 / (exam ? 1.25 : 1) + 4.5) + 2 - ticksOf(0.3 / (exam ? 1.25 : 1)) + 1);
                for (eng::GameObject* p : ring) EXPECT_EQ(p->get<game::samoloti_obj>()->Speed, 175);
            }
        }
        EXPECT_EQ(rings, exam ? 2 : 3);
        // Unlike Plane3's, this Iter is back at 0 when the run ends, so nothing carries over to
        // the next one.
        EXPECT_EQ(a.Iter, 0);
    }
}

// ---- KrestNaKrest ------------------------------------------------------------------------------

TEST(KrestNaKrest, RingsRoundTheHeartBackOffChargeAndVanish) {
    Boss2Scene s;
    auto& a = attackOf<game::KrestNaKrest>(s, "KrestNaKrest");
    int iterBefore = a.Iter;
    s.start("KrestNaKrest");
    // Moved only after the start, which places the heart itself. The shift is about 36 units, far
    // more than the tolerance below, so a ring drawn round the box centre would fail.
    s.heart->transform.setPosition({kC.x + 30, kC.y - 20, 0});
    eng::Vec3 p0 = s.heart->transform.position();
    NewCopies seen("Samolt");
    std::vector<eng::GameObject*> fresh;
    while (fresh.empty()) {
        s.w.tick();
        fresh = seen.take(s);
    }
    ASSERT_EQ(fresh.size(), 6u);
    for (eng::GameObject* p : fresh) {
        eng::Vec3 d = p->transform.position() - p0;
        // A frame of backing off from the heart already.
        EXPECT_NEAR(std::hypot(d.x, d.y), float(a.radius), 1.5f);
        EXPECT_EQ(p->get<game::samoloti_obj>()->Speed, -40);
    }
    EXPECT_EQ(a.Iter, iterBefore + 1);
    // The planes back off for 0.6 s, then charge for 0.6 s and are destroyed. Each wait adds one
    // tick so the check falls just after the change.
    s.w.ticks(ticksOf(0.6) + 1);
    for (eng::GameObject* p : fresh) EXPECT_EQ(p->get<game::samoloti_obj>()->Speed, 175);
    // The planes are about to be destroyed, so they are followed through refs, which give nullptr
    // once the object is gone. The raw pointers in `fresh` must not be used after that.
    std::vector<eng::ObjRef> refs;
    for (eng::GameObject* p : fresh) refs.push_back(p->ref());
    s.w.ticks(ticksOf(0.6) + 1);
    for (auto& r : refs) EXPECT_EQ(r.get(), nullptr);
    // Iter is kept: a later run turns its rings on from there.
    while (s.story->menus == 0) s.w.tick();
    int kept = a.Iter;
    s.start("KrestNaKrest");
    EXPECT_EQ(a.Iter, kept);
}

// ---- Ship_obstrel ------------------------------------------------------------------------------

TEST(Ship_obstrel, SalvosOfThreeToFiveShellsOnTheBox) {
    Boss2Scene s;
    auto& a = attackOf<game::Ship_obstrel>(s, "Ship_obstrel");
    // Counts salvos by size over four runs, so that sizes 3, 4 and 5 each get a chance to turn up.
    // A size that never came reads as 0 in the checks at the end and fails there.
    std::map<int, int> sizes;
    NewCopies seen("Warning");
    for (int run = 0; run < 4; ++run) {
        s.story->menus = 0;
        s.start("Ship_obstrel");
        while (s.story->menus == 0) {
            s.w.tick();
            std::vector<eng::GameObject*> fresh = seen.take(s);
            if (fresh.empty()) continue;
            ASSERT_GE(fresh.size(), 3u);
            ASSERT_LE(fresh.size(), 5u);
            EXPECT_EQ(int(fresh.size()), a.lastSalvo());
            ++sizes[int(fresh.size())];
            for (eng::GameObject* m : fresh) {
                eng::Vec3 p = m->transform.position();
                EXPECT_GE(p.x, 233);
                EXPECT_LE(p.x, 359);
                EXPECT_GE(p.y, 127);
                EXPECT_LE(p.y, 208);
            }
        }
    }
    EXPECT_GT(sizes[3], 0);
    EXPECT_GT(sizes[4], 0);
    EXPECT_GT(sizes[5], 0);
}

// ---- X_attack ----------------------------------------------------------------------------------

float angleOf(const eng::GameObject* o) {
    // For a turn about z, m00 is the cosine and m10 the sine, so atan2 gives degrees from -180 to
    // 180: m00 = 0 and m10 = 1 read as 90. Larger turns wrap, so the angle is compared early,
    // while it is small.
    eng::Orient r = o->transform.localRotation;
    return std::atan2(r.m10, r.m00) * 180 / 3.14159265f;
}

TEST(X_attack, TheCrossSpeedsUpByTwiceThePacePerHalfSecondAndGoesWithTheAttack) {
    for (bool exam : {false, true}) {
        SCOPED_TRACE(exam ? "exam" : "plain");
        Boss2Scene s;
        auto& a = attackOf<game::X_attack>(s, "X_attack");
        startAs(s, "X_attack", exam);
        eng::GameObject* fog = a.Fog.get();
        ASSERT_NE(fog, nullptr);
        EXPECT_NEAR(fog->transform.position().x, kC.x, 1e-3);
        EXPECT_NEAR(fog->transform.position().y, kC.y, 1e-3);
        EXPECT_EQ(a.ZRot, 5);
        s.w.ticks(30);
        EXPECT_NEAR(angleOf(fog), 2.5f, 0.1f);  // 5 degrees a second in the first second
        s.w.ticks(ticksOf(1.5) - 30);
        // At 1.5 s the speed has gone up twice, by 2 times the pace each time: 5 + 4 = 9 in the
        // plain run, 5 + 5 = 10 in the exam.
        EXPECT_FLOAT_EQ(a.ZRot, 5 + 2 * 2 * (exam ? 1.25f : 1.0f));
        eng::ObjRef ref = a.Fog;
        while (s.story->menus == 0) s.w.tick();
        // Gives the cross one more tick to go after the attack has handed back.
        s.w.tick();
        EXPECT_EQ(ref.get(), nullptr);
    }
}

// ---- the exam ----------------------------------------------------------------------------------

TEST(Examen, AQuizThenFiveFasterAttacksEachAfterALineThenTheMenu) {
    Boss2Scene s;
    auto& exam = attackOf<game::Examen>(s, "Examen");
    // The exam runs the host's own Oprosi component as its first stage, so the quiz is watched on
    // that component and not on a copy.
    auto& quiz = *s.host->get<game::Oprosi>();
    s.start("Examen");
    EXPECT_EQ(exam.stage(), 1);
    EXPECT_TRUE(quiz.enabled);
    EXPECT_TRUE(quiz.FromCap);
    EXPECT_EQ(quiz.Qwest, game::boss2Quiz(3).questions);
    EXPECT_EQ(s.boxSize(), (eng::Vec2{40, 53}));
    // A wrong answer leaves the heart blinking until the next stage.
    s.heart->transform.setPosition(s.w.find("Otvet2")->transform.position());
    s.w.tick();
    EXPECT_TRUE(s.heart->get<eng::Animator>()->getBool("IsHit"));
    s.w.tick();  // the quiz ends and hands back to the exam
    EXPECT_FALSE(quiz.enabled);
    // The quiz handed back to the exam, not to the story, or the menu would have been counted
    // here.
    EXPECT_EQ(s.story->menus, 0);

    struct Stage {
        const char* cls;
        const char* line;
    };
    const Stage stages[] = {{"Ship_obstrel", "exam_surprise"},
                            {"Samolyoti", "exam_classic"},
                            {"Plane3", "exam_army"},
                            {"Plane2", "exam_nothing"},
                            {"X_attack", "exam_fork"}};
    // Built from the same settings and defaults as the expected lines need, so the comparison
    // follows whatever language the fixture has set.
    game::Variant v{game::prefs().GetInt("Rus", 1) == 1, game::prefs().GetInt("CulM", 0) == 1};
    for (size_t k = 0; k < std::size(stages); ++k) {
        SCOPED_TRACE(stages[k].cls);
        auto* a = dynamic_cast<game::BossTwoAttack*>(s.attack(stages[k].cls));
        ASSERT_NE(a, nullptr);
        // 0.8 seconds of break after the last stage handed back.
        s.w.ticks(ticksOf(0.8) - 1);
        EXPECT_FALSE(a->enabled);
        s.w.tick();
        // Stage 1 was the quiz, so the attack at index k is stage k + 2, from 2 for Ship_obstrel
        // to 6 for X_attack.
        EXPECT_EQ(exam.stage(), int(k) + 2);
        ASSERT_TRUE(a->enabled);
        EXPECT_TRUE(a->FromCap);
        EXPECT_EQ(a->CapMult, 1.25f);
        ASSERT_EQ(s.story->lines.size(), k + 1);
        EXPECT_EQ(s.story->lines.back(), game::line("boss2_attacks_0_6", stages[k].line, v));
        if (k == 0) {
            EXPECT_FALSE(s.heart->get<eng::Animator>()->getBool("IsHit"));
            EXPECT_EQ(s.boxSize(), (eng::Vec2{16, 47}));
        }
        while (a->enabled) s.w.tick();
        EXPECT_FALSE(a->FromCap);
        EXPECT_EQ(a->CapMult, 1.0f);
        EXPECT_EQ(s.story->menus, 0) << "a stage opened the menu";
    }
    // The last attack is followed by the same break, and only then does the exam itself hand back,
    // as stage 7.
    s.w.ticks(ticksOf(0.8));
    EXPECT_EQ(s.story->menus, 1);
    EXPECT_FALSE(exam.enabled);
    EXPECT_EQ(exam.stage(), 7);
    // Each of the seven stages reset the text state first, and the end once more.
    EXPECT_EQ(s.story->skips, 8);
}

TEST(Examen, LinesInEveryVariant) {
    const char* keys[] = {"exam_surprise", "exam_classic", "exam_army", "exam_nothing", "exam_fork"};
    for (const char* k : keys)
        for (bool rus : {true, false})
            for (bool cult : {true, false}) {
                const std::string& l = game::line("boss2_attacks_0_6", k, game::Variant{rus, cult});
                EXPECT_FALSE(l.empty()) << k << rus << cult;
                // In UTF-8 the Russian letters start with byte D0 or D1, so finding either marks a
                // Russian line. The check works both ways: Russian lines must contain one, the
                // others must not.
                EXPECT_EQ(l.find("\xD0") != std::string::npos || l.find("\xD1") != std::string::npos, rus) << k;
            }
}

}  // namespace
