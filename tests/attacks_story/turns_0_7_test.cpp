/*
 * Checks the first boss's turns 0 to 7 by running each attack tick by tick in a scene with a fake
 * controller. One shared test takes them through box, heart place, first copies and end, using a
 * table of expected times; the later tests look at what is peculiar to one attack. They launch it,
 * step the world and collect copies as they appear, often through NewCopies, which hands out each
 * copy once. Times become ticks, sixty to a second, and many are compared exactly, so an extra
 * tick before a check shifts its result. Taking the played sounds also clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"  // the fixture's battle music on "Canvas"
#include "engine/physics.h"
#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/story/boss1_turns_0_7.h"
#include "game/content.h"
#include "game/frontend/prefs.h"
#include "game/heart/heart_controller.h"
#include "game/text.h"
#include "tests/attacks_story/boss1_fixture.h"
#include "tests/attacks_story/copies.h"

using testing_support::Boss1Scene;

using testing_support::attackOf;
using testing_support::cloneName;
using testing_support::copies;
using testing_support::NewCopies;

namespace {

constexpr eng::Vec3 kC = Boss1Scene::kCentre;
// The spawn places below are measured from this point, 175 left of the centre. kH.x + 350 is
// therefore kC.x + 175, the mirrored place on the right.
constexpr eng::Vec3 kH{kC.x - 175, kC.y, 0};

// Rounds instead of cutting off, because a product such as 0.3 * 60 may come out just under the
// whole number 18.
int ticksOf(double seconds) { return int(std::lround(seconds * 60)); }



bool flipped(const eng::GameObject* o) { return o->get<eng::SpriteRenderer>()->flipX; }
eng::Color tintOf(const eng::GameObject* o) { return o->get<eng::SpriteRenderer>()->color; }

// Angle in [0, 360).
float wrap360(float deg) {
    // fmod keeps the sign of its input, so a negative angle needs a full turn added: -90 stays -90
    // and becomes 270, while 450 becomes 90.
    float a = std::fmod(deg, 360.0f);
    return a < 0 ? a + 360 : a;
}

// Compares x and y only; a difference in z goes unnoticed.
void expectNear(eng::Vec3 got, eng::Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

int countOf(const std::vector<int>& sounds, int n) { return int(std::count(sounds.begin(), sounds.end(), n)); }

// Expects "Canvas" to be in the scene with its audio source, and follows both pointers unchecked.
eng::AudioSource& music(Boss1Scene& s) { return *s.w.find("Canvas")->get<eng::AudioSource>(); }

// ---- the common shape of every attack ---------------------------------------------

struct FirstCopy {
    // One template and the moment its first copy must be alive.
    const char* tmpl;
    double at;          // seconds after StartAttack
    bool atFirstStart;  // its schedule is made when the component first starts, one tick later
};

// Its box (the scale of the box background) and heart offset from the box
// centre are its turn table row's.
struct AttackCase {
    const char* cls;
    int turn;
    std::vector<FirstCopy> firsts;
    double end;
};

// A spawn marked true is expected one tick after its time: Attack0's first heron at 2 s is due on
// tick 120 + 1 = 121. One marked false is due exactly on time, so Attack2's Vurdal2 at 1.75 s
// belongs to tick 105.
const AttackCase kCases[] = {
    {"Attack3", 0, {{"Srat", 0, false}, {"Hleb", 0.3, false}}, 22},
    {"Attack0", 1, {{"Caplya", 2, true}}, 20},
    {"Attack2", 2, {{"Vurdal1", 1, false}, {"Vurdal2", 1.75, false}}, 21},
    {"Attack9", 3, {{"Caplya", 1, true}}, 20},
    {"Attack5", 4, {{"Srat", 0, false}, {"Hleb", 2, false}}, 20},
    {"Attack6", 5, {{"Hleb", 2, false}}, 47},
    {"Attack12", 6, {{"Tarelka", 0, false}, {"Caplya", 2, false}}, 20},
    {"Attack1", 7, {{"Bullet", 2, true}, {"Bullet2", 2, true}}, 20},
};

TEST(Boss1Turns0to7, BoxHeartScheduleAndEnd) {
    for (const AttackCase& c : kCases) {
        SCOPED_TRACE(c.cls);
        Boss1Scene s;
        // The heart is put off the centre and the menu shown beforehand, so that the checks after
        // the start see what the start did and not what was there already.
        s.heart->transform.localPosition = {kC.x + 30, kC.y + 30, 0};
        s.w.find("MenuPanel")->setActive(true);
        game::Attack* a = s.start(c.cls);
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a->typeName(), c.cls);
        EXPECT_TRUE(a->Atk);
        const game::AttackEnvelope& row = game::boss1Row(c.turn).env;
        EXPECT_EQ(s.boxSize(), row.box);
        expectNear(s.heart->transform.position(), kC + eng::Vec3{row.heart.x, row.heart.y, 0}, "heart");
        EXPECT_TRUE(s.heart->activeSelf());
        EXPECT_TRUE(s.box.plane->activeSelf());
        // A hidden object isn't found, so looking it up by name serves as the check of whether it
        // is shown.
        EXPECT_FALSE(s.w.find("MenuPanel"));  // FDisable hidden
        EXPECT_TRUE(s.w.find("J1"));            // the stick shown
        eng::Json f;
        a->fields(f);
        EXPECT_EQ(f["Atk"], true);

        std::map<std::string, int> firstSeen;
        // Keeps the first tick on which each template has a live copy; later copies don't
        // overwrite it.
        auto look = [&](int tick) {
            for (const FirstCopy& fc : c.firsts)
                if (!firstSeen.count(fc.tmpl) && !copies(s, fc.tmpl).empty()) firstSeen[fc.tmpl] = tick;
        };
        // Copies placed by the start itself, those listed with time 0, have to be seen before any
        // tick runs.
        look(0);
        int endTick = -1;
        bool enabledBeforeEnd = false;
        // Allows one tick beyond the expected end. An attack that ends late is thus recorded with
        // a wrong tick or stays at -1, and the loop still stops.
        for (int t = 1; t <= ticksOf(c.end) + 1 && endTick < 0; ++t) {
            // Read before the tick, so after the loop it tells whether the attack was still
            // enabled just before the ending tick.
            enabledBeforeEnd = a->enabled;
            s.w.tick();
            look(t);
            if (s.story->menus > 0) endTick = t;
        }
        // A template that never appeared counts as -1, which no expected tick equals.
        for (const FirstCopy& fc : c.firsts)
            EXPECT_EQ(firstSeen.count(fc.tmpl) ? firstSeen[fc.tmpl] : -1, ticksOf(fc.at) + (fc.atFirstStart ? 1 : 0))
                << fc.tmpl;
        EXPECT_EQ(endTick, ticksOf(c.end));
        EXPECT_TRUE(enabledBeforeEnd);
        EXPECT_FALSE(a->enabled);
        EXPECT_FALSE(a->Atk);
        EXPECT_EQ(s.story->menus, 1);
    }
}

TEST(Boss1Turns0to7, SpawnsDoNothingBeforeTheAttackRuns) {
    using Op = std::function<void(Boss1Scene&)>;
    // Each entry calls a spawn method directly, past the schedule that would normally do it.
    const std::pair<const char*, Op> ops[] = {
        {"Attack3", [](Boss1Scene& s) { attackOf<game::Attack3>(s, "Attack3").HlebCount2(); }},
        {"Attack0", [](Boss1Scene& s) { attackOf<game::Attack0>(s, "Attack0").CaplyiSpawn(); }},
        {"Attack9", [](Boss1Scene& s) { attackOf<game::Attack9>(s, "Attack9").CaplyiSpawn(); }},
        {"Attack5", [](Boss1Scene& s) { attackOf<game::Attack5>(s, "Attack5").HlebCount2(); }},
        {"Attack6", [](Boss1Scene& s) { attackOf<game::Attack6>(s, "Attack6").HlebCount2(); }},
        {"Attack12", [](Boss1Scene& s) { attackOf<game::Attack12>(s, "Attack12").CaplyiSpawn(); }},
        {"Attack1", [](Boss1Scene& s) { attackOf<game::Attack1>(s, "Attack1").CaplyiSpawn(); }},
    };
    // One scene serves all the calls because no attack is started in it; each call is measured
    // against the object count right before it.
    Boss1Scene s;
    for (const auto& [cls, op] : ops) {
        size_t before = s.w.objectCount();
        op(s);
        EXPECT_EQ(s.w.objectCount(), before) << cls;
    }
    // The object count alone would miss a call that changes the attack's values without placing
    // anything. A bread of Attack3 moves MyZ on by 8, so zero means that none was counted.
    EXPECT_EQ(attackOf<game::Attack3>(s, "Attack3").MyZ, 0);
    EXPECT_EQ(attackOf<game::Attack6>(s, "Attack6").i, 255);
}

TEST(Boss1Turns0to7, OnlyHeronsBecomeCp) {
    // Plates, the sack and extra bread are copied too, but Cp is the heron.
    for (const char* cls : {"Attack0", "Attack9", "Attack12"}) {
        SCOPED_TRACE(cls);
        Boss1Scene s;
        game::Attack* a = s.start(cls);
        ASSERT_NE(a, nullptr);
        // Attack12 has already placed its plates at this point, so an empty Cp shows that they
        // didn't set it.
        EXPECT_FALSE(a->Cp.get());
        int herons = 0;
        for (int t = 1; t <= ticksOf(6); ++t) {
            eng::GameObject* cp = a->Cp.get();
            // Under the current heron, so that turn 3 drops its extra bread.
            if (cp) s.heart->transform.localPosition = {cp->transform.position().x, kC.y, 0};
            s.w.tick();
            // Read again, because the tick may have brought a newer heron or removed the one seen
            // before it.
            cp = a->Cp.get();
            if (!cp) continue;
            EXPECT_EQ(cp->name(), cloneName("Caplya")) << t;
            // Counts ticks with a heron, not separate herons. It only has to be above zero, so
            // that the name check can't pass without ever having run.
            ++herons;
        }
        EXPECT_GT(herons, 0);
    }
}

// ---- what makes each attack itself ------------------------------------------------

TEST(Attack3, BreadSpiralTurnsEightDegreesAPiece) {
    Boss1Scene s;
    auto& a = attackOf<game::Attack3>(s, "Attack3");
    s.launch(a);
    EXPECT_TRUE(music(s).isPlaying());
    ASSERT_EQ(copies(s, "Srat").size(), 1u);
    expectNear(copies(s, "Srat")[0]->transform.position(), kC, "sack");
    // That is 48 + 1 ticks. The breads start at 0.3 s, and at least six of them must be out by
    // then.
    s.w.ticks(ticksOf(0.8) + 1);  // the last bread has had its first frame
    std::vector<eng::GameObject*> bread = copies(s, "Hleb");
    ASSERT_GE(bread.size(), 6u);
    EXPECT_EQ(a.MyZ, 8 * int(bread.size()));
    // Depends on the copies being listed oldest first: bread k is the one made with MyZ at 8 * (k
    // + 1). The first must point at 188 degrees and the sixth at 228.
    for (size_t k = 0; k < bread.size(); ++k) {
        // A half turn from the raw rotation, then MyZ on the bread's first frame.
        float want = wrap360(180 + 8 * float(k + 1));
        float got = wrap360(bread[k]->transform.rotation().degrees());
        EXPECT_NEAR(got, want, 1e-2) << k;
        eng::Vec2 d = (bread[k]->transform.position() - kC).xy();
        // The direction from the centre means something only once the bread has moved away from
        // it.
        ASSERT_GT(d.length(), 1.0f) << k;
        EXPECT_NEAR(wrap360(std::atan2(d.y, d.x) * eng::kRad2Deg), want, 0.5) << "flies from the centre along its turn";
    }
}

TEST(Attack0, HeronsAtTheHeartsHeightFromBothSides) {
    Boss1Scene s;
    auto& a = attackOf<game::Attack0>(s, "Attack0");
    s.launch(a);
    NewCopies herons{"Caplya"};
    std::set<int> sides;
    int spawned = 0;
    for (int t = 0; t < ticksOf(20); ++t) {
        // The height changes on every tick, from 40 below the centre to 39 above. A heron matches
        // it exactly only if it took the heart's height on the tick it appeared.
        float y = kC.y - 40 + float(t % 80);
        s.heart->transform.localPosition = {kC.x, y, 0};
        s.w.tick();
        for (eng::GameObject* h : herons.take(s)) {
            ++spawned;
            EXPECT_EQ(a.Cp.get(), h);
            eng::Vec3 p = h->transform.position();
            EXPECT_FLOAT_EQ(p.y, y);
            // The side is told by exact comparison with the right starting place; anything else
            // must be the left one. A heron from the right flies with dir -1 and is flipped.
            bool right = p.x == kH.x + 350;
            EXPECT_TRUE(right || p.x == kH.x) << p.x;
            EXPECT_EQ(h->get<game::Moving>()->dir, right ? -1 : 1);
            EXPECT_EQ(flipped(h), right);
            sides.insert(right);
        }
    }
    // The spawns fall on ticks 121, 193, ..., 1129, which is 121 + 72 * 14. The next would be tick
    // 1201, one past this loop.
    EXPECT_EQ(spawned, 15);  // from 2 s every 1.2 s until 20 s
    EXPECT_EQ(sides.size(), 2u);
}

TEST(Attack2, WarningAndBlowShareSideAndColour) {
    Boss1Scene s;
    const eng::Color cyan = eng::Color::rgb(0, 80, 255), orange = eng::Color::rgb(255, 60, 0);
    s.story->Cyan = cyan;  // taken from the controller when the attack first starts
    s.story->Orange = orange;
    auto& a = attackOf<game::Attack2>(s, "Attack2");
    s.launch(a);
    // The attack takes the heart's own movement away, so the test may set its place and it stays
    // there until the blow.
    EXPECT_EQ(s.heart->get<game::HeartController>()->speed, 0);
    // Clears what the start played, so that the first blow's count holds only its own sounds.
    game::takePlayedSounds();

    // The heart sits still in a different corner at every blow: orange always
    // finds it, blue never.
    const eng::Vec2 corners[] = {{-44, -44}, {44, 44}, {-44, 44}, {44, -44}};
    NewCopies warnings{"Vurdal1"}, blows{"Vurdal2"};
    // -1 stands for not seen yet; the gap from blow to warning is checked only from the second
    // warning on.
    int lastWarning = -1, lastBlow = -1, orangeBlows = 0, pairs = 0;
    int wi = -1, wi2 = -1;
    std::set<std::pair<int, int>> kinds;
    // The blows fall at 1.75, 3.5, ..., 19.25 s, which is 11 * 1.75, before the end at 21 s.
    for (int t = 1; t <= ticksOf(21); ++t) {
        s.w.tick();
        for (eng::GameObject* w : warnings.take(s)) {
            if (lastBlow >= 0) {
                // One second from a blow to the next warning and 45 ticks from there to the blow
                // make the whole cycle: 60 + 45 = 105 ticks, or 1.75 s.
                EXPECT_EQ(t - lastBlow, 60);
            }
            lastWarning = t;
            // Both values are kept from the warning and compared again at the blow, which has to
            // use the same ones.
            wi = a.i;
            wi2 = a.i2;
            // Measured from the centre, the warning stands 50 to the right or 200 to the left.
            expectNear(w->transform.position(), kH + eng::Vec3{wi2 == 1 ? 225.0f : -25.0f, 0, 0}, "warning");
            EXPECT_EQ(flipped(w), wi2 == 1);
            EXPECT_EQ(tintOf(w), wi == 1 ? orange : cyan);
            EXPECT_EQ(w->tag, "Untagged");
            // `pairs` counts finished blows, so the first warning uses corner 0 and the fifth
            // starts over. The heart moves at the warning and has 45 ticks of rest before the
            // blow.
            eng::Vec2 c = corners[pairs % 4];
            s.heart->transform.localPosition = {kC.x + c.x, kC.y + c.y, 0};
        }
        for (eng::GameObject* b : blows.take(s)) {
            EXPECT_EQ(t - lastWarning, 45);
            EXPECT_TRUE(copies(s, "Vurdal1").empty());
            lastBlow = t;
            ++pairs;
            EXPECT_EQ(a.i, wi);
            EXPECT_EQ(a.i2, wi2);
            // Unlike the warning, the blow appears at one place for both sides, and only its flip
            // differs.
            expectNear(b->transform.position(), kH + eng::Vec3{100, 0, 0}, "blow");
            EXPECT_EQ(flipped(b), wi2 == 1);
            EXPECT_EQ(tintOf(b), wi == 1 ? orange : cyan);
            EXPECT_EQ(b->tag, wi == 1 ? "OrangeAttack" : "BlueAttack");
            // Taking the sounds also clears them, so each blow is held to exactly one sound 12 of
            // its own.
            EXPECT_EQ(countOf(game::takePlayedSounds(), 12), 1);
            orangeBlows += wi == 1;
            kinds.insert({wi, wi2});
        }
    }
    // A cycle of 1.75 s from 1 s; the twelfth blow falls due with the end.
    EXPECT_EQ(pairs, 11);
    // Two colours and two sides give four combinations, and all of them must have come up.
    EXPECT_EQ(kinds.size(), 4u);
    // Each orange blow takes 2 from the 36 the heart starts with and a blue one nothing: five
    // orange blows would leave 26.
    EXPECT_EQ(s.story->Hp, 36 - 2 * orangeBlows);
    EXPECT_EQ(s.story->menus, 1);
    EXPECT_TRUE(copies(s, "Vurdal1").empty());
    EXPECT_TRUE(copies(s, "Vurdal2").empty());
}

TEST(Attack9, HeronsAboveTheBoxDropBread) {
    Boss1Scene s;
    auto& a = attackOf<game::Attack9>(s, "Attack9");
    s.launch(a);
    NewCopies herons{"Caplya"}, bread{"Hleb"};
    std::set<bool> sides;
    bool checkedExtra = false;
    // Shared by the main loop and the inner one that holds the heart, so that no copy escapes the
    // checks in either.
    auto inspect = [&] {
        for (eng::GameObject* h : herons.take(s)) {
            eng::Vec3 p = h->transform.position();
            EXPECT_EQ(p.y, kH.y + 100);
            // From either side, as far out as the other: each crosses above the box from its side.
            bool right = p.x == kH.x + 350;
            EXPECT_TRUE(right || p.x == kH.x) << p.x;
            EXPECT_TRUE(right ? p.x > kC.x + 50 : p.x < kC.x - 50) << "starts beside the box, not over it";
            EXPECT_EQ(h->get<game::Moving>()->dir, right ? -1 : 1);
            EXPECT_EQ(flipped(h), right);
            auto* bird = h->get<game::Bird>();
            ASSERT_NE(bird, nullptr);
            EXPECT_EQ(bird->Hleb, a.Hleb);
            EXPECT_TRUE(h->get<eng::AudioSource>()->loop);
            sides.insert(right);
        }
        for (eng::GameObject* b : bread.take(s)) EXPECT_TRUE(b->get<game::Moving>()->VerhNiz);
    };
    const float left = kC.x - 50;  // the box is 100 wide
    for (int t = 1; t <= ticksOf(20); ++t) {
        s.w.tick();
        inspect();
        // Once a heron from the left is over the box, hold the heart right under
        // it: one extra bread a frame, and the heron stays the one watched. The
        // next heron is due some 14 frames after it crosses the wall.
        eng::GameObject* heron = a.Cp.get();
        // Waits for the first heron flying right that has passed the box's left wall, and does
        // this part of the test once.
        if (checkedExtra || !heron || heron->get<game::Moving>()->dir != 1 || heron->transform.position().x < left)
            continue;
        checkedExtra = true;
        const int held = 8;
        // The set of seen breads only grows, so the difference in its size is the number made
        // while the heart was held.
        size_t before = bread.seen.size();
        // The inner loop moves the outer tick count on as well, so the held ticks belong to the
        // same 20 s.
        for (int k = 0; k < held; ++k, ++t) {
            // The heart goes under the place the heron has before the tick, so it has to be set
            // again each time as the heron moves on.
            eng::Vec3 hp = heron->transform.position();
            s.heart->transform.localPosition = {hp.x, kC.y, 0};
            s.w.tick();
            inspect();
            EXPECT_EQ(a.Cp.get(), heron);
        }
        size_t made = bread.seen.size() - before;
        // Eight held ticks must give at least eight breads, one for each.
        EXPECT_GE(made, size_t(held));
        EXPECT_LE(made, size_t(held + 1));  // at most one of the heron's own drops on top
    }
    EXPECT_TRUE(checkedExtra);
    EXPECT_EQ(sides.size(), 2u);
}

TEST(Attack9, FirstBreadAtOnceThenTheHeronsOwnPeriod) {
    Boss1Scene s;
    auto& a = attackOf<game::Attack9>(s, "Attack9");
    s.launch(a);
    s.heart->transform.localPosition = {kC.x + 0.37f, kC.y, 0};  // never right under a heron
    NewCopies herons{"Caplya"}, bread{"Hleb"};
    int heronTick = -1;
    eng::GameObject* heron = nullptr;
    std::vector<int> drops;
    // Only the first heron flies until the second is due at 2.4 s.
    for (int t = 1; t < ticksOf(2.4); ++t) {
        s.w.tick();
        // Herons are taken before breads, so that a bread found on the same tick already has its
        // heron to be compared with.
        for (eng::GameObject* h : herons.take(s)) {
            heronTick = t;
            heron = h;
        }
        for (eng::GameObject* b : bread.take(s)) {
            ASSERT_NE(heron, nullptr);
            if (drops.empty()) expectNear(b->transform.position(), heron->transform.position(), "first bread");
            drops.push_back(t);
        }
    }
    // Tick 61: one second, plus the tick by which a schedule made at the component's first start
    // lies later.
    ASSERT_EQ(heronTick, ticksOf(1) + 1);
    // The first drop is on tick 63 and the loop ends at 143, so even the longest period of 30
    // ticks leaves room for drops at 63, 93 and 123.
    ASSERT_GE(drops.size(), 3u);
    // The dropper starts on the heron's first frame and drops with no delay,
    // the earliest tick a schedule made then can run.
    EXPECT_EQ(drops[0], heronTick + 2);
    // The bounds of 21 and 30 ticks correspond to 0.35 and 0.5 s.
    int period = drops[1] - drops[0];
    EXPECT_GE(period, 21);
    EXPECT_LE(period, 30);
    // One tick of difference is allowed because the period need not be a whole number of ticks:
    // 0.39 s is 23.4, which gives gaps of 23 and 24.
    for (size_t k = 2; k < drops.size(); ++k) EXPECT_NEAR(drops[k] - drops[k - 1], period, 1) << k;
}

TEST(Attack5, NineBreadsBurstFromTheSack) {
    Boss1Scene s;
    auto& a = attackOf<game::Attack5>(s, "Attack5");
    s.launch(a);
    ASSERT_TRUE(a.Sr);
    eng::Vec3 sack = kC + eng::Vec3{0, 70, 0};
    expectNear(a.Sr->transform.position(), sack, "sack");
    // Emptied after the launch, so the check below passes only if the first tick fills it again.
    a.Sd = {};
    s.w.tick();
    EXPECT_EQ(a.Sd.get(), s.sd);  // taken from the controller at first start
    game::takePlayedSounds();
    NewCopies bread{"Hleb"};
    // Starts at 1 because one tick has already run since the launch.
    int t = 1;
    for (int burst = 0; burst < 2; ++burst) {
        SCOPED_TRACE(burst);
        // The bursts are due at 2 and 3.6 s, which are ticks 120 and 216.
        for (; t < ticksOf(2 + 1.6 * burst); ++t) s.w.tick();
        std::vector<eng::GameObject*> ring = bread.take(s);
        ASSERT_EQ(ring.size(), 9u);
        EXPECT_EQ(countOf(game::takePlayedSounds(), 33), 1);
        for (eng::GameObject* b : ring) {
            expectNear(b->transform.position(), sack, "from the sack");
            EXPECT_EQ(b->get<game::Moving>()->speed, 155);
        }
        // The turn is applied on a bread's first frame, so the angles can be read only after one
        // more tick.
        s.w.tick();  // the breads' first frame
        ++t;
        for (size_t k = 0; k < ring.size(); ++k) {
            // 40 k + j (j from 1 to 39), then a quarter turn more.
            float turn = wrap360(ring[k]->transform.rotation().degrees() - 90);
            // Each bread has its own sector: number 2 lies between 81 and 119 degrees, number 8
            // between 321 and 359. The sectors neither overlap nor pass 360, so wrapping the angle
            // can't blur them.
            EXPECT_GE(turn, 40.0f * float(k) + 1 - 1e-3f) << k;
            EXPECT_LE(turn, 40.0f * float(k) + 39 + 1e-3f) << k;
        }
    }
}

TEST(Attack6, SongLinesInTheirLanguage) {
    const std::pair<int, const char*> langs[] = {{1, "song_ru"}, {0, "song_en"}};
    for (const auto& [rus, key] : langs) {
        SCOPED_TRACE(key);
        Boss1Scene s;
        // The language is set before the launch, because the first line is spoken by the start
        // itself.
        game::prefs().SetInt("Rus", rus);
        std::vector<std::string> song = game::lines("boss1_attacks_0_7", "song", game::Variant{rus == 1});
        ASSERT_EQ(song.size(), 4u);
        for (const std::string& line : song) EXPECT_FALSE(line.empty());
        s.launch(*s.attack("Attack6"));
        EXPECT_EQ(s.story->lines, std::vector<std::string>{song[0]});
        s.w.ticks(ticksOf(12));
        EXPECT_EQ(s.story->lines, (std::vector<std::string>{song[0], song[1]}));
        // The text state is reset once before the second line and not before the first.
        EXPECT_EQ(s.story->skips, 1);
    }
}

TEST(Attack6, SingsWhileNotesFallInTheirBand) {
    Boss1Scene s;
    // The music has to be playing first, or the check that the attack pauses it would show
    // nothing.
    music(s).play();
    auto& a = attackOf<game::Attack6>(s, "Attack6");
    game::takePlayedSounds();
    s.launch(a);
    EXPECT_TRUE(music(s).isPaused());
    EXPECT_EQ(game::takePlayedSounds(), std::vector<int>{8});
    std::vector<std::string> song = game::lines("boss1_attacks_0_7", "song", game::Variant::russian());

    // Lines at 12, 26 and 39 s, each after a reset of the text state.
    const std::pair<double, size_t> lineTimes[] = {{12, 2}, {26, 3}, {39, 4}};
    NewCopies notes{"Hleb"};
    std::vector<int> angles;
    int t = 0;
    // Runs up to an absolute time and keeps `t` between calls, so each stretch goes on where the
    // last one stopped and every note is checked on the tick it is first seen.
    auto runTo = [&](double seconds) {
        for (; t < ticksOf(seconds); ++t) {
            s.w.tick();
            for (eng::GameObject* n : notes.take(s)) {
                angles.push_back(a.i);
                expectNear(n->transform.position(), kC + eng::Vec3{0, 155, 0}, "note start");
                EXPECT_NEAR(wrap360(n->transform.rotation().degrees()), float(a.i), 1e-2);
                auto* m = n->get<game::Moving>();
                EXPECT_EQ(m->dir, 2);
                EXPECT_EQ(m->speed, 85);
                EXPECT_EQ(n->get<eng::SpriteRenderer>()->sprite, a.Nt);
                EXPECT_EQ(n->get<eng::BoxCollider>()->size(), (eng::Vec2{0.16f, 0.16f}));
                EXPECT_EQ(n->tag, "Low");
            }
        }
    };
    for (const auto& [at, lines] : lineTimes) {
        // Stops one tick short of the line's time, where it must still be missing; the next call
        // runs that single tick.
        runTo(at - 1.0 / 60);
        EXPECT_EQ(s.story->lines.size(), lines - 1) << at;
        runTo(at);
        ASSERT_EQ(s.story->lines.size(), lines) << at;
        EXPECT_EQ(s.story->lines.back(), song[lines - 1]);
        EXPECT_EQ(s.story->skips, int(lines - 1));
    }
    runTo(47);
    EXPECT_EQ(s.story->skips, 4);  // the end resets the text state too
    EXPECT_EQ(s.story->menus, 1);
    EXPECT_TRUE(music(s).isPlaying());

    // From 2 s every 0.2 s; the last one falls due with the end at 47 s.
    ASSERT_GE(angles.size(), 225u);
    // From tick 120 to tick 2820 every 12 ticks makes 2700 / 12 + 1 = 226 notes. The last one
    // shares its tick with the end, so it may or may not appear.
    ASSERT_LE(angles.size(), 226u);
    EXPECT_GE(angles[0], 255 + 15);
    EXPECT_LE(angles[0], 255 + 39);
    for (size_t k = 0; k < angles.size(); ++k) {
        // 217 is 256 - 39 and the upper bound 338 is 299 + 39: one largest step beyond the marks
        // that the last two checks use.
        EXPECT_GE(angles[k], 217) << k;
        EXPECT_LE(angles[k], 338) << k;
        if (k == 0) continue;
        // The angle either stays as it was or moves by 15 to 39 degrees, in either direction.
        int step = std::abs(angles[k] - angles[k - 1]);
        EXPECT_TRUE(step == 0 || (step >= 15 && step <= 39)) << k;
    }
    // These two make sure that the angles really swing to both ends of the band and don't linger
    // in the middle.
    EXPECT_LT(*std::min_element(angles.begin(), angles.end()), 256);
    EXPECT_GE(*std::max_element(angles.begin(), angles.end()), 300);
}

TEST(Attack12, PlatesBelowAndHeronsDivingAtTheHeart) {
    Boss1Scene s;
    auto& a = attackOf<game::Attack12>(s, "Attack12");
    // Empties the attack's links to the controller, so that the check after the launch shows the
    // launch brings them.
    a.attach({}, {}, {});  // the controller comes with every start
    s.launch(a);
    EXPECT_EQ(a.context().host.get(), s.story);
    std::vector<eng::GameObject*> plates = copies(s, "Tarelka");
    ASSERT_EQ(plates.size(), 3u);
    // In creation order: the middle plate, then the left, then the right.
    const float dxs[] = {0, -80, 80};
    for (size_t k = 0; k < 3; ++k)
        expectNear(plates[k]->transform.position(), {kC.x + dxs[k], kH.y - 100, 0}, "plate");

    NewCopies herons{"Caplya"};
    std::vector<int> times;
    for (int t = 1; t <= ticksOf(8); ++t) {
        // The heart wanders so that every heron aims somewhere new.
        s.heart->transform.localPosition = {kC.x - 40 + float(t % 80), kC.y - 30 + float(t % 50), 0};
        // Read before the tick, because a heron takes its aim within the tick in which it appears.
        eng::Vec3 target = s.heart->transform.position();
        s.w.tick();
        for (eng::GameObject* h : herons.take(s)) {
            times.push_back(t);
            EXPECT_EQ(a.Cp.get(), h);
            eng::Vec3 p = h->transform.position();
            EXPECT_EQ(p.y, kC.y + 130);
            // Offsets run over whole numbers from -75 to 74, so the range isn't quite even about
            // the centre.
            EXPECT_GE(p.x, kC.x - 75);
            EXPECT_LE(p.x, kC.x + 74);
            EXPECT_EQ(p.x, std::floor(p.x));
            EXPECT_EQ(h->get<game::Moving>()->dir, 2);
            EXPECT_TRUE(flipped(h));
            eng::Vec2 aim = (target - p).xy().normalized();
            // A heron points along the x axis of its rotation, so that axis must match the unit
            // vector from it to the heart.
            eng::Vec2 x = h->transform.rotation().axisX();
            EXPECT_NEAR(x.x, aim.x, 1e-4);
            EXPECT_NEAR(x.y, aim.y, 1e-4);
        }
    }
    // At the longest period, 0.6 s, the spawns from 2 to 8 s number eleven; ten leaves room for
    // the last one to miss the loop.
    ASSERT_GE(times.size(), 10u);
    EXPECT_EQ(times[0], ticksOf(2));
    // One period, drawn once between 0.5 and 0.6 s.
    int lo = 1000, hi = 0;
    for (size_t k = 1; k < times.size(); ++k) {
        lo = std::min(lo, times[k] - times[k - 1]);
        hi = std::max(hi, times[k] - times[k - 1]);
    }
    EXPECT_GE(lo, 30);
    EXPECT_LE(hi, 36);
    // The gaps may differ by one tick from rounding: 0.54 s is 32.4 ticks, so gaps of 32 and 33
    // occur.
    EXPECT_LE(hi - lo, 1);
}

TEST(Attack12, HeronRightAboveTheHeartDivesStraightDown) {
    Boss1Scene s;
    // A seed whose first heron comes in over the box, where the heart can be.
    float x = 0;
    // Tries seeds until the predicted start lies less than 45 from the centre. The loop leaves the
    // world at the seed it found, with nothing drawn from it yet.
    for (uint64_t seed = 1;; ++seed) {
        s.w.reseed(seed);
        // A copy of the generator, so these trial draws don't use up the world's own numbers.
        eng::Random probe = s.w.random();
        // The result isn't needed, but the draw has to be made: skipping it would give the next
        // one a different number than the attack will get.
        probe.range(0.5f, 0.6f);  // the period, drawn first
        x = kC.x + float(probe.range(-75, 74));
        if (std::fabs(x - kC.x) < 45) break;
    }
    auto& a = attackOf<game::Attack12>(s, "Attack12");
    s.launch(a);
    // Stops on tick 119, so the heart is put in place right before the heron appears on tick 120.
    s.w.ticks(ticksOf(2) - 1);
    s.heart->transform.localPosition = {x, kC.y - 30, 0};
    s.w.tick();
    std::vector<eng::GameObject*> herons = copies(s, "Caplya");
    ASSERT_EQ(herons.size(), 1u);
    // Confirms the prediction from the copied generator; if the attack drew in another order, the
    // heart would not be under the heron and the rest would mean nothing.
    ASSERT_EQ(herons[0]->transform.position().x, x);
    eng::Vec2 axis = herons[0]->transform.rotation().axisX();
    EXPECT_NEAR(axis.x, 0, 1e-5);
    EXPECT_NEAR(axis.y, -1, 1e-5);
}

TEST(Attack1, PairedShotsFromOppositeCorners) {
    Boss1Scene s;
    auto& a = attackOf<game::Attack1>(s, "Attack1");
    s.launch(a);
    // Tick 121: two seconds plus the tick by which the schedule made at the first start lies
    // later.
    s.w.ticks(ticksOf(2) + 1);
    // An empty list gives a zero point and not a crash, since a lambda that returns a value can't
    // use the stopping ASSERT checks.
    auto one = [&](const char* tmpl) {
        std::vector<eng::GameObject*> c = copies(s, tmpl);
        EXPECT_EQ(c.size(), 1u) << tmpl;
        return c.empty() ? eng::Vec3{} : c.back()->transform.position();
    };
    expectNear(one("Bullet"), kH + eng::Vec3{0, 45, 0}, "first shot");
    // Here 30 is the part that follows the box's x scale and 325 is fixed. The shot starts at kH.x
    // + 355, and after the scale is set to 40 below, at kH.x + 365.
    expectNear(one("Bullet2"), kH + eng::Vec3{30 + 325, -45, 0}, "second shot");
    // Straight across the box from opposite sides: they fly past a still heart.
    ASSERT_NE(copies(s, "Bullet")[0]->get<game::Moving>(), nullptr);
    EXPECT_EQ(copies(s, "Bullet")[0]->get<game::Moving>()->dir, 1);
    EXPECT_EQ(copies(s, "Bullet2")[0]->get<game::Moving>()->dir, -1);

    // The far shot follows the box's width as it is at the moment.
    s.box.plane->transform.localScale.x = 40;
    // Runs 104 of the 105 ticks in 1.75 s, so that the next single tick must bring the second
    // pair.
    s.w.ticks(ticksOf(1.75) - 1);
    EXPECT_EQ(copies(s, "Bullet2").size(), 1u);
    s.w.tick();
    std::vector<eng::GameObject*> second = copies(s, "Bullet2");
    ASSERT_EQ(second.size(), 2u);
    // Copies are listed oldest first, so the last one is the new shot.
    expectNear(second.back()->transform.position(), kH + eng::Vec3{40 + 325, -45, 0}, "later second shot");
    expectNear(copies(s, "Bullet").back()->transform.position(), kH + eng::Vec3{0, 45, 0}, "later first shot");
}

}  // namespace
