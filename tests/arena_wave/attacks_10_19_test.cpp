/*
 * Checks the later wave attacks in the real scene: spawn times, places, speeds, sounds and how a
 * repeat visit differs from the first. A test starts an attack by number on a shielded heart, or
 * calls one of its steps by hand, and then reads the copies of the spawned templates. Several
 * attacks keep a run count in Iter, which goes up when a run ends and feeds their timing, so tests
 * of repeats set it before the start. The helper until measures delays by ticking frames, and
 * delay checks therefore allow a few frames of slack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/wave/wave_10_13.h"
#include "game/attacks/wave/wave_15_19.h"
#include "tests/arena_wave/attack_table.h"
#include "tests/arena_wave/wave_fixture.h"

using wave_support::WaveScene;

namespace {

int live(WaveScene& s, const std::string& tmpl) { return int(s.copies(tmpl).size()); }

// Ticks until `cond` holds (at most `seconds`); the seconds it took.
template <class F>
double until(WaveScene& s, double seconds, F cond) {
    // cond is tested before each tick, so a condition already met gives 0. On a timeout the result
    // is about `seconds`, which the callers' EXPECT_NEAR then rejects.
    double t0 = s.w.time();
    for (int i = 0; i < int(seconds * 60) && !cond(); ++i) s.w.tick();
    return s.w.time() - t0;
}

}  // namespace

TEST(WaveAttacks10to19, BoxPlacementAndEnd) {
    for (const wave_support::AttackRow& r : wave_support::rowsFrom(10, 19)) wave_support::checkRow(r);
}

TEST(WaveMassForkV2, TheRingCentreStepsByUpAlongXAndRightAlongY) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::MassForkV2*>(s.startWave(10));
    s.run(1.02);
    ASSERT_EQ(live(s, "Samolt3"), 6);
    auto centre = [&] { return a->Forks[0]->get<game::plane3_obj>()->pos0; };
    struct Case { int up, right; };
    for (Case c : {Case{1, 0}, Case{0, -1}, Case{0, 0}, Case{-1, 1}}) {
        // Both scheduled calls are cancelled so that they can't replace the Up and Right set here.
        // The centre then drifts one unit a frame: Up = -1 and Right = 1 over 10 frames give -10
        // on x and +10 on y.
        a->cancelInvoke("MoveControl");
        a->cancelInvoke("MoveControl2");
        a->Up = c.up;
        a->Right = c.right;
        eng::Vec3 p0 = centre();
        s.w.ticks(10);
        eng::Vec3 p1 = centre();
        EXPECT_FLOAT_EQ(p1.x - p0.x, 10.0f * float(c.up)) << c.up << c.right;
        EXPECT_FLOAT_EQ(p1.y - p0.y, 10.0f * float(c.right)) << c.up << c.right;
        for (size_t k = 1; k < 6; ++k) EXPECT_EQ(a->Forks[k]->get<game::plane3_obj>()->pos0, p1);
    }
}

TEST(WaveKalovrat, ThreeArmsFromTheFigureAndPlatesButTheLast) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::Kalovrat*>(s.startWave(11));
    EXPECT_EQ(live(s, "Plate"), int(a->pos.size()) - 1);
    ASSERT_TRUE(a->Cp_);
    EXPECT_FLOAT_EQ(a->Cp_->transform.localScale.x, 80);
    const float z0 = a->Zpos;
    s.run(1.02);
    auto pieces = s.copies("Hleb");
    ASSERT_EQ(pieces.size(), 3u);
    float step = a->Zpos - z0;
    EXPECT_GE(step, 15);
    EXPECT_LE(step, 19);
    for (size_t k = 0; k < 3; ++k) {
        eng::Orient r = pieces[k]->transform.rotation();
        float d = std::atan2(r.m10, r.m00) * 57.29578f;
        // d lies between -180 and 180 while want is reduced to one full turn, so the difference is
        // wrapped first: d = -170 against want = 190 is 360 apart and counts as 0.
        float want = std::fmod(a->Zpos + 120.0f * float(k), 360.0f);
        float diff = std::fmod(std::fabs(d - want) + 360.0f, 360.0f);
        EXPECT_LT(std::min(diff, 360 - diff), 0.1f) << k;
        EXPECT_TRUE(pieces[k]->get<game::Moving>()->IsLine);
    }
    // Once the figure is gone a step spawns nothing.
    s.w.destroy(*a->Cp_.get());
    s.w.tick();
    int before = live(s, "Hleb");
    a->Srat();
    EXPECT_EQ(live(s, "Hleb"), before);
}

TEST(WavePoluFork, HalfAForkAndHeronsThatDropBread) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::PoluFork*>(s.startWave(12));
    EXPECT_EQ(a->ZRot, 35);
    EXPECT_FALSE(s.w.find("New Sprite (2)"));  // the second prong is off
    auto* col = a->Fog->get<eng::BoxCollider>();
    EXPECT_FLOAT_EQ(col->size().x, 9.61f);
    EXPECT_FLOAT_EQ(col->size().y, 0.39f);
    s.run(1.52);
    auto herons = s.copies("Caplya");
    ASSERT_EQ(herons.size(), 1u);
    eng::GameObject* h = herons[0];
    const eng::Vec3 c = s.box()->transform.position();
    float x = h->transform.position().x;
    // The heron may come on either side, so the checks below follow from x. The margin of 3 covers
    // the first frame of flight: 125 a second is about 2.1 a frame.
    EXPECT_TRUE(std::fabs(x - (c.x - 55)) < 3 || std::fabs(x - (c.x + 55)) < 3) << x;
    bool right = x > c.x;
    EXPECT_EQ(h->get<game::Moving>()->speed, right ? -125 : 125);
    EXPECT_EQ(h->get<eng::SpriteRenderer>()->flipX, right);
    ASSERT_TRUE(h->get<game::Bird>());
    s.run(1.1);
    EXPECT_GE(live(s, "Hleb"), 1);  // bread falls from it
}

TEST(WavePlaneAndMig, TwoOrThreePlanesAroundTheHeartAndBlackouts) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::PlaneAndMig*>(s.startWave(13));
    int twos = 0, threes = 0;
    for (int k = 0; k < 40; ++k) {
        // Old planes are destroyed and a frame passes before each Spawn, so copies holds only the
        // new group and p is where the heart stands when it is called.
        for (eng::GameObject* o : s.copies("Samolt")) s.w.destroy(*o);
        s.w.tick();
        const eng::Vec3 p = s.heart()->transform.position();
        a->Spawn();
        auto planes = s.copies("Samolt");
        ASSERT_TRUE(planes.size() == 2 || planes.size() == 3) << planes.size();
        (planes.size() == 2 ? twos : threes) += 1;
        for (eng::GameObject* o : planes) {
            eng::Vec3 q = o->transform.position();
            EXPECT_NEAR(std::hypot(q.x - p.x, q.y - p.y), 100, 1e-3);
            EXPECT_EQ(o->get<game::samoloti_obj>()->Speed, 80);
        }
    }
    EXPECT_GT(twos, 5);
    EXPECT_GT(threes, 5);
    // Black for 0.5 s after 2 s of light; the HUD canvas is raised meanwhile.
    WaveScene t(-1, 3);
    t.run(0.1);
    t.shield();
    t.startWave(13);
    double light = until(t, 3, [&] { return t.w.find("BlackFon") != nullptr; });
    EXPECT_NEAR(light, 2, 0.05);
    EXPECT_EQ(t.w.find("HpScore")->get<eng::UIRect>()->canvasOrder, 1);
    double dark = until(t, 3, [&] { return t.w.find("BlackFon") == nullptr; });
    EXPECT_NEAR(dark, 0.5, 0.05);
    EXPECT_EQ(t.w.find("HpScore")->get<eng::UIRect>()->canvasOrder, 0);
}

TEST(WavePlaneAndMig, GrowthByRunAndItsFloor) {
    // Each run takes 0.2 s off the drawn period, with a floor of 0.25: 2.4 at Iter 3 gives 1.8,
    // while 2.1 at Iter 10 would give 0.1 and is held at 0.25.
    struct Case { int iter; double drawn; double period; };
    for (Case c : {Case{0, 2.1, 2.1}, Case{3, 2.4, 1.8}, Case{10, 2.1, 0.25}, Case{11, 2.4, 0.25}, Case{30, 2.4, 0.25}})
        EXPECT_NEAR(game::PlaneAndMig::period(c.drawn, c.iter), c.period, 1e-9) << c.iter;
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::PlaneAndMig*>(s.ac->Attacks[13].get());
    // Set before the start, so the attack behaves as after three finished runs: planes get speed
    // 107 where Iter 0 has 80, and the dark lasts 0.8 s instead of 0.5. The light stays at 2 s.
    a->Iter = 3;
    s.startWave(13);
    a->Spawn();
    EXPECT_EQ(s.copies("Samolt")[0]->get<game::samoloti_obj>()->Speed, 107);
    double light = until(s, 3, [&] { return s.w.find("BlackFon") != nullptr; });
    EXPECT_NEAR(light, 2, 0.05);
    double dark = until(s, 3, [&] { return s.w.find("BlackFon") == nullptr; });
    EXPECT_NEAR(dark, 0.8, 0.05);
    s.runToEnd(a, 60);
    EXPECT_EQ(a->Iter, 4);
    EXPECT_FALSE(s.w.find("BlackFon"));
}

TEST(WaveTarelkiAgain, PairsFromOppositeSidesThatSwapAtFifteen) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::TarelkiAgain*>(s.startWave(15));
    const eng::Vec3 c = s.box()->transform.position(), h = s.w.find("Attacker")->transform.position();
    auto pair = [&] {
        auto plates = s.copies("Tarelka");
        // A higher serial is a later object, so index 0 is the last plate made and index 1 its
        // partner. This relies on the upper plate being made first and on at least two plates
        // being there.
        std::sort(plates.begin(), plates.end(), [](auto* x, auto* y) { return x->serial() > y->serial(); });
        return std::vector<eng::GameObject*>{plates[1], plates[0]};  // the last pair, upper first
    };
    auto p = pair();
    EXPECT_FLOAT_EQ(p[0]->transform.position().y, h.y + 40);
    EXPECT_FLOAT_EQ(p[0]->transform.position().x, c.x - 190);
    EXPECT_EQ(p[0]->get<game::Moving>()->speed, 80);
    EXPECT_FLOAT_EQ(p[1]->transform.position().x, c.x + 190);
    EXPECT_EQ(p[1]->get<game::Moving>()->speed, -80);
    EXPECT_FLOAT_EQ(p[1]->transform.localScale.y, 125);
    // Both plates live on: the right one starts inside the right wall.
    s.w.tick();
    EXPECT_EQ(live(s, "Tarelka"), 2);
    s.run(14.9);
    EXPECT_EQ(a->dir, 1) << "the plates keep their sides until 15 s";
    s.run(0.6);
    EXPECT_EQ(a->dir, -1);
    s.run(1.4);
    p = pair();
    EXPECT_NEAR(p[0]->transform.position().x, c.x + 190, 12);  // a few frames under way
    EXPECT_EQ(p[0]->get<game::Moving>()->speed, -80);
}

TEST(WaveCircleBlasters, FourteenClicksThenAShotAtSevenTenths) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    // Empties the list of sounds played so far, so the counts below belong to this attack alone:
    // 14 of number 32 and one of number 9 by the time the first beam is out.
    game::takePlayedSounds();
    s.startWave(16);
    EXPECT_EQ(live(s, "Blaster"), 8);
    double fired = until(s, 2, [&] { return live(s, "Beam") > 0; });
    EXPECT_NEAR(fired, 0.7, 0.05);
    auto sounds = game::takePlayedSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 32), 14);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 9), 1);
    eng::GameObject* beam = s.copies("Beam")[0];
    EXPECT_FLOAT_EQ(beam->transform.localScale.x, 105);
    // The next shot comes 1.15 s after the first one began, plus frames.
    double next = until(s, 2, [&] { return live(s, "Beam") == 0; });
    next += until(s, 2, [&] { return live(s, "Beam") > 0; });
    EXPECT_NEAR(next, 1.15, 0.08);
}

TEST(WaveBlasterV2, FirstAndSecondRunTimings) {
    struct Case { int iter; double spawn; double fire; };
    for (Case c : {Case{0, 1.1, 0.65}, Case{1, 1.02, 0.69}}) {
        WaveScene s(-1, 3);
        s.run(0.1);
        s.shield();
        auto* a = static_cast<game::BlasterV2*>(s.ac->Attacks[17].get());
        a->Iter = c.iter;
        s.startWave(c.iter == 0 ? 17 : game::waveFixedCount() + game::waveRow(17).endlessSlot);
        double first = until(s, 3, [&] { return live(s, "Blaster") > 0; });
        EXPECT_NEAR(first, c.spawn, 0.03) << c.iter;
        double beam = until(s, 3, [&] { return live(s, "Beam") > 0; });
        EXPECT_NEAR(beam, c.fire, 0.03) << c.iter;
    }
    // The wait is 1.1 - 0.08 * iter and never below 0.1: iter 9 gives 0.38, while iter 13 would
    // give 0.06 and is held at 0.1.
    struct Floor { int iter; double wait; };
    for (Floor f : {Floor{5, 0.7}, Floor{9, 0.38}, Floor{13, 0.1}, Floor{14, 0.1}, Floor{40, 0.1}})
        EXPECT_NEAR(game::BlasterV2::spawnWait(f.iter), f.wait, 1e-9) << f.iter;
}

TEST(WaveBlasterV2, ABlasterLeftAfterTheEndStillFires) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::BlasterV2*>(s.startWave(17));
    // The blaster appears at 1.1 s and needs 0.65 s to fire. The 1 s run after EndAttack outlasts
    // that, so a blaster still standing would have shown a Beam.
    s.run(1.12);
    ASSERT_EQ(live(s, "Blaster"), 1);
    a->EndAttack();
    EXPECT_EQ(a->Iter, 1);
    // The cleanup takes the blaster with the heart: nothing fires.
    s.run(1);
    EXPECT_EQ(live(s, "Beam"), 0);
}

TEST(WavePlaneKrest, RingsAroundTheHeartBackOffThenCharge) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::PlaneKrest*>(s.startWave(18));
    s.run(1.02);
    auto ring = s.copies("Samolt");
    ASSERT_EQ(ring.size(), 6u);
    for (eng::GameObject* o : ring) EXPECT_EQ(o->get<game::samoloti_obj>()->Speed, -40);
    s.run(0.5);
    for (eng::GameObject* o : ring) EXPECT_EQ(o->get<game::samoloti_obj>()->Speed, 175);
    // More than six planes means a second ring beside the first. Adding the 0.5 s already run
    // gives 1.6 s from ring to ring.
    double next = until(s, 3, [&] { return live(s, "Samolt") > 6; });
    EXPECT_NEAR(next + 0.5, 1.6, 0.05);
    // The period is 1.6 - 0.16 * iter with a floor of 0.2: iter 5 gives 0.8, iter 9 would give
    // 0.16 and iter 12 less than zero, so both stay at 0.2.
    struct Case { int iter; double period; };
    for (Case c : {Case{0, 1.6}, Case{1, 1.44}, Case{5, 0.8}, Case{9, 0.16 + 0.04}, Case{12, 0.2}})
        EXPECT_NEAR(game::PlaneKrest::period(c.iter), std::max(0.2, c.period), 1e-6) << c.iter;
    (void)a;
}

TEST(WaveFinaleBlaster, SeventyBlastersThenSeventyFive) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::FinaleBlaster*>(s.startWave(19));
    int made = 0;
    std::vector<eng::ObjRef> seen;
    // The limit of 19 s leaves room beyond the 17.5 s end in the attack table. Every frame is
    // searched, because a blaster may come and go within the run; seen makes sure it is counted
    // once.
    for (int i = 0; i < 60 * 19 && a->enabled; ++i) {
        s.w.tick();
        for (eng::GameObject* b : s.copies("Blaster"))
            if (std::find(seen.begin(), seen.end(), b->ref()) == seen.end()) {
                seen.push_back(b->ref());
                ++made;
                // Aimed at the centre: its local x axis points there.
                const eng::Vec3 c = s.box()->transform.position();
                // In the blaster's own axes the centre must lie straight along +x; one facing away
                // would give an angle of about 3.14, not 0.
                eng::Vec2 local = b->transform.inverseTransformPoint({c.x, c.y});
                EXPECT_NEAR(std::atan2(local.y, local.x), 0, 1e-3);
            }
    }
    EXPECT_EQ(made, 70);
    EXPECT_EQ(a->Iter, 1);
    EXPECT_EQ(a->blasters(), 75);
}
