#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets.h"
#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"
#include "game/attacks/wave/wave_5_9.h"
#include "game/heart/heart_controller.h"
#include "tests/arena_wave/attack_table.h"
#include "tests/arena_wave/wave_fixture.h"

using wave_support::WaveScene;

namespace {

int live(WaveScene& s, const std::string& tmpl) { return int(s.copies(tmpl).size()); }

// The turn of an object in degrees, in [0, 360).
float heading(const eng::GameObject& o) {
    eng::Orient r = o.transform.rotation();
    float d = std::atan2(r.m10, r.m00) * 57.29578f;
    return d < 0 ? d + 360 : d;
}

}  // namespace

TEST(WaveAttacks5to9, BoxPlacementAndEnd) {
    for (const wave_support::AttackRow& r : wave_support::rowsFrom(5, 9)) wave_support::checkRow(r);
}

TEST(WaveMegaFork, SpinInstancesMultiplyAndTheSecondRunIsFaster) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::MegaFork*>(s.startWave(5));
    ASSERT_TRUE(a->Fog);
    EXPECT_EQ(a->ZRot, 5);
    s.run(0.51);
    EXPECT_FLOAT_EQ(a->ZRot, 8);  // one Spin instance, one step of 3
    s.run(0.5);
    EXPECT_FLOAT_EQ(a->ZRot, 11);  // the first instance again; the schedule's first is just born
    s.run(0.5);
    EXPECT_FLOAT_EQ(a->ZRot, 17);  // two instances step now, a third is born
    // The fork turns by ZRot x frame time each frame.
    float before = heading(*a->Fog.get());
    s.w.tick();
    EXPECT_NEAR(heading(*a->Fog.get()) - before, a->ZRot / 60, 0.05);
    eng::ObjRef fog = a->Fog;
    s.runToEnd(a, 30);
    EXPECT_FALSE(fog);
    EXPECT_EQ(a->Iter, 1);
    EXPECT_FLOAT_EQ(a->RepeatTime, 0.01f);  // left by PreEnd for the next run

    // Second run: the schedule fires every frame, each step is 3.3.
    s.ctl->TimreBeforeAttack = 7;
    s.run(0.1);
    s.startWave(game::waveFixedCount() + game::waveRow(5).endlessSlot);  // its first endless visit
    EXPECT_FLOAT_EQ(a->RepeatTime, 0.5f);
    // Its first Spin began while the period was still 0.01: it steps at once.
    s.run(0.05);
    EXPECT_NEAR(std::fabs(a->ZRot - 5), 3.3f, 1e-4);
    s.run(2.0);  // one more instance every frame since 1 s, each stepping every 0.5 s
    EXPECT_GT(std::fabs(a->ZRot), 3.3f * 30);  // the first run had made 7 steps by then
}

TEST(WaveMegaFork, TheReversalHalvesAndTurnsBack) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::MegaFork*>(s.startWave(5));
    // Only the reversal at work: no steps.
    a->cancelInvoke("Spin");
    a->stopSpins();
    a->ZRot = 40;
    bool was = a->Obratno;
    double t0 = s.w.time();
    for (int i = 0; i < 60 * 9 && a->Obratno == was; ++i) s.w.tick();
    ASSERT_NE(a->Obratno, was);
    double waited = s.w.time() - t0;
    EXPECT_TRUE(std::fabs(waited - 6) < 0.05 || std::fabs(waited - 7) < 0.05 || std::fabs(waited - 8) < 0.05) << waited;
    EXPECT_EQ(a->ZRot, 0);
    s.run(0.49);
    EXPECT_EQ(a->ZRot, 0);
    s.run(0.02);
    EXPECT_EQ(a->ZRot, -20);
}

TEST(WaveMegaFork, LastSecondsInADamageColour) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::MegaFork*>(s.startWave(5));
    s.run(27.05);
    eng::GameObject* fog = a->Fog.get();
    ASSERT_TRUE(fog);
    eng::GameObject* part = s.w.find("New Sprite (2)");
    ASSERT_TRUE(part);
    EXPECT_TRUE(fog->tag == "BlueAttack" || fog->tag == "OrangeAttack");
    EXPECT_EQ(part->tag, fog->tag);
    EXPECT_EQ(part->get<eng::SpriteRenderer>()->color, fog->get<eng::SpriteRenderer>()->color);
    EXPECT_FLOAT_EQ(a->RepeatTime, 0.01f);
}

TEST(WavePlaneAndVurdals, FirstRunMakesEverythingTwice) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::PlaneAndVurdals*>(s.startWave(6));
    s.run(2.1);
    EXPECT_EQ(live(s, "Samolt"), 2);  // two planes about a frame apart
    for (eng::GameObject* p : s.copies("Samolt")) {
        eng::Vec3 d = p->transform.position() - eng::Vec3{283, 107, 0};
        EXPECT_LE(std::fabs(std::hypot(d.x, d.y) - 110), 30);  // from the ring, already closing in
    }
    // One end only: the first one's cancel-all drops the second.
    int menus = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        bool was = a->enabled;
        s.w.tick();
        menus += was && !a->enabled;
    }
    EXPECT_EQ(menus, 1);
    // One countdown, two seconds into it.
    EXPECT_EQ(s.ctl->TimreBeforeAttack, 4);
}

TEST(WavePlaneAndVurdals, ColourAndTagArePaired) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::PlaneAndVurdals*>(s.ac->Attacks[6].get());
    a->setEnabled(true);
    s.w.tick();  // its own start
    a->cancelInvoke();
    bool seen[2] = {false, false};
    for (int k = 0; k < 40 && !(seen[0] && seen[1]); ++k) {
        a->SpawnsAttackP1();
        int colour = a->i;
        seen[colour] = true;
        EXPECT_EQ(a->Vur0->get<eng::SpriteRenderer>()->color, colour == 0 ? a->Cyan : a->Orange);
        EXPECT_EQ(a->Vur0->get<eng::SpriteRenderer>()->flipX, a->i2 == 1);
        a->SpawnsAttackP2();
        eng::GameObject* strike = a->Vur0.get();
        ASSERT_TRUE(strike);
        EXPECT_EQ(strike->tag, colour == 0 ? "OrangeAttack" : "BlueAttack");
        EXPECT_EQ(strike->get<eng::SpriteRenderer>()->color, colour == 0 ? a->Cyan : a->Orange);
        a->cancelInvoke();
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(WavePlaneAndVurdals, TheBlowCoversTheBox) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::PlaneAndVurdals*>(s.startWave(6));
    a->SpawnsAttackP2();
    eng::GameObject* strike = a->Vur0.get();
    ASSERT_TRUE(strike);
    s.w.tick();
    const float* walls = s.heart()->get<game::HeartController>()->Walls;
    auto* c = strike->get<eng::BoxCollider>();
    eng::Vec3 o = strike->transform.position();
    eng::Vec3 sc = strike->transform.localScale;
    float cx = o.x + c->offset().x * sc.x, hw = c->size().x * sc.x / 2, hh = c->size().y * sc.y / 2;
    EXPECT_LE(cx - hw, walls[1]);
    EXPECT_GE(cx + hw, walls[3]);
    EXPECT_LE(o.y - hh, walls[2]);
    EXPECT_GE(o.y + hh, walls[0]);
}

TEST(WaveToiletAndFly, ToiletsLumpsAndAimedFlies) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::ToiletAndFly*>(s.startWave(7));
    EXPECT_EQ(live(s, "Tolkan"), 3);
    s.run(0.72);
    auto lumps = s.copies("Govno");
    ASSERT_EQ(lumps.size(), 1u);  // the middle toilet's first throw, at 0.7
    auto* t = lumps[0]->get<game::Tea_caplya>();
    EXPECT_GE(t->X_speed, -104);
    EXPECT_LE(t->X_speed, 104);
    EXPECT_GE(t->Y_speed, 104);
    EXPECT_LE(t->Y_speed, 136);
    EXPECT_FLOAT_EQ(lumps[0]->transform.position().x, 173 + t->X_speed / 60 * 1);
    // A fly right above the heart flies straight down.
    const eng::Vec3 c = s.box()->transform.position();
    s.heart()->transform.setPosition({c.x + 10, c.y, 0});
    a->CaplyiSpawn();
    eng::GameObject* fly = a->Cp.get();
    ASSERT_TRUE(fly);
    fly->transform.setPosition({c.x + 10, c.y + 130, 0});
    game::LookAt2D(s.heart()->transform.position(), *fly);
    eng::Vec3 p0 = fly->transform.position();
    s.w.tick();
    s.w.tick();
    eng::Vec3 p1 = fly->transform.position();
    EXPECT_NEAR(p1.x, p0.x, 1e-3);
    EXPECT_LT(p1.y, p0.y);
    EXPECT_EQ(fly->get<game::Moving>()->dir, 2);
}

TEST(WaveSratPlane, BurstsOfThirteenFanningOverFourHundredEightyDegrees) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::SratPlane*>(s.startWave(8));
    s.w.tick();
    s.w.tick();
    ASSERT_TRUE(a->SratInRoom);
    a->burst();
    auto lumps = s.copies("govno");
    ASSERT_EQ(lumps.size(), 13u);
    float first = heading(*lumps[0]), tenth = heading(*lumps[9]);  // o = 0 and o = 360
    float d = std::fabs(first - tenth);
    EXPECT_LE(std::min(d, 360 - d), 25.0f);
    for (eng::GameObject* l : lumps) EXPECT_EQ(l->get<game::Moving>()->speed, 155);
    // Both circle at radius 120 (the dropper around a point 10 right, 15 up).
    s.run(1.5);
    eng::Vec3 p = a->SratInRoom->transform.position();
    EXPECT_NEAR(std::hypot(p.x - 293, p.y - 122), 120, 0.5);
    eng::Vec3 q = a->PlaneInRoom->transform.position();
    EXPECT_NEAR(std::hypot(q.x - 283, q.y - 107), 120, 0.5);
}

TEST(WaveTryaska, TheRingBreathesAndTheBackdropSwaysThenGoesHome) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::Tryaska*>(s.startWave(9));
    eng::GameObject* bg = s.w.find("Bg");
    s.w.tick();
    s.w.tick();
    EXPECT_NEAR(bg->transform.position().x, 353, 0.5);
    auto radius = [&] { return a->sam->get<game::plane3_obj>()->radius; };
    s.run(0.9);
    EXPECT_FLOAT_EQ(radius(), 70);
    s.run(1.0);
    EXPECT_GT(radius(), 100);  // one unit a frame
    float peak = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        s.w.tick();
        peak = std::max(peak, radius());
    }
    EXPECT_FLOAT_EQ(peak, 160);
    EXPECT_LT(radius(), 160);
    s.runToEnd(a, 30);
    eng::Vec3 home = bg->transform.position();
    EXPECT_FLOAT_EQ(home.x, 283.29f);
    EXPECT_FLOAT_EQ(home.y, 107.11f);
    s.run(2);
    EXPECT_FLOAT_EQ(bg->transform.position().x, 283.29f);
}

TEST(WaveTryaska, AWideRingOnlyNarrows) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::Tryaska*>(s.ac->Attacks[9].get());
    a->radius = 200;
    s.startWave(9);
    s.run(1.9);
    EXPECT_FLOAT_EQ(a->sam->get<game::plane3_obj>()->radius, 200);
    s.run(0.3);
    EXPECT_LT(a->sam->get<game::plane3_obj>()->radius, 200);
}

// The whole 640 x 360 screen stays behind the backdrop at rest and at every
// frame of the sway, with no black strip at any edge.
TEST(WaveTryaska, TheBackdropCoversTheScreenAtRestAndThroughoutTheSway) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    eng::GameObject* bg = s.w.find("Bg");
    const auto* r = bg->get<eng::SpriteRenderer>();
    const eng::SpriteAsset* pic = eng::assets().sprite(r->sprite);
    ASSERT_TRUE(pic);
    // How far short of each edge (left, right, bottom, top) it falls; all 0 when it covers.
    auto gap = [&] {
        const eng::Vec3 p = bg->transform.position();
        const eng::Vec3 sc = bg->transform.localScale;
        const float w = float(pic->w) / pic->ppu * sc.x, h = float(pic->h) / pic->ppu * sc.y;
        const float left = p.x - pic->pivot.x * w, bottom = p.y - pic->pivot.y * h;
        return std::max({left, 640 - (left + w), bottom, 360 - (bottom + h), 0.0f});
    };
    EXPECT_EQ(gap(), 0) << "at rest";
    auto* a = static_cast<game::Tryaska*>(s.startWave(9));
    const eng::Vec3 home = bg->transform.position();
    float worst = 0, swayed = 0;
    for (int i = 0; i < 60 * 40 && a->enabled; ++i) {
        s.w.tick();
        worst = std::max(worst, gap());
        const eng::Vec3 p = bg->transform.position();
        swayed = std::max(swayed, std::hypot(p.x - home.x, p.y - home.y));
    }
    EXPECT_FALSE(a->enabled);
    EXPECT_GT(swayed, 60);  // it did sway
    EXPECT_EQ(worst, 0);
}
