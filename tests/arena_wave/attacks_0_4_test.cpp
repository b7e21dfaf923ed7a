/*
 * Runs the wave arena's first attacks in the real scene and checks what they spawn, when they do
 * it and what they pay. A test builds a WaveScene, lets it run for 0.1 s, shields the heart unless
 * only the grid is laid, then starts an attack by number and steps the clock. Spawned objects are
 * found afterwards as copies of a named template. The order of waits and reads matters, since a
 * later check counts its time from the waits before it. Box sizes, heart placement and endings are
 * left to the shared attack table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/wave/wave_0_4.h"
#include "tests/arena_wave/attack_table.h"
#include "tests/arena_wave/wave_fixture.h"

using wave_support::WaveScene;

namespace {

int live(WaveScene& s, const std::string& tmpl) { return int(s.copies(tmpl).size()); }

}  // namespace

TEST(WaveAttacks0to4, BoxPlacementAndEnd) {
    using wave_support::AttackRow;
    for (const AttackRow& r : wave_support::rowsFrom(0, 4)) wave_support::checkRow(r);
}

TEST(WaveBlasterAttack, TwoRowsOfBlastersAndAFreeRow) {
    WaveScene s(-1, 7);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::BlasterAttack*>(s.startWave(0));
    const eng::Vec3 c = s.box()->transform.position();
    auto blasters = s.copies("Blaster");
    ASSERT_EQ(blasters.size(), 2u);
    // The free row is the one without a blaster; the slots fill top down.
    float ys[2] = {blasters[0]->transform.position().y, blasters[1]->transform.position().y};
    // slot moves on only past rows that hold a blaster. With Var = 1 the loop expects slot 0 at
    // c.y + 35 and slot 1 at c.y - 35.
    for (int slot = 0, row = 0; row < 3; ++row) {
        if (row == a->Var) continue;
        EXPECT_FLOAT_EQ(ys[slot], c.y + 35 - 35.0f * float(row));
        EXPECT_EQ(a->Blaster[size_t(slot)].get(), blasters[size_t(slot)]);
        EXPECT_FLOAT_EQ(blasters[size_t(slot)]->transform.position().x, 82);
        ++slot;
    }
    // The waits add up from the start of the attack: beams are out at 1.05 s, gone with their
    // blasters at 2.05, the cover is up at 2.3, down at 2.55, and new blasters stand at 2.65.
    s.run(1.05);
    auto beams = s.copies("Luch");
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_FLOAT_EQ(beams[0]->transform.position().x, 82 + 320);
    s.run(1.0);
    EXPECT_EQ(live(s, "Luch"), 0);
    EXPECT_EQ(live(s, "Blaster"), 0);
    s.run(0.25);
    EXPECT_TRUE(s.w.find("BlackFon"));
    s.run(0.25);
    EXPECT_FALSE(s.w.find("BlackFon"));
    s.run(0.1);
    EXPECT_EQ(live(s, "Blaster"), 2);  // the next cycle
    // The end leaves the cover off, whenever it falls.
    s.run(22.5);
    EXPECT_FALSE(a->enabled);
    EXPECT_FALSE(s.w.find("BlackFon"));
}

TEST(WaveCaplyAndFly, HeronsInThreeLanesAndABluePiece) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    s.startWave(1);
    auto pieces = s.copies("Hleb");
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->tag, "BlueAttack");
    EXPECT_FLOAT_EQ(pieces[0]->transform.position().x, 292 - 50);
    const eng::Vec3 h = s.w.find("Attacker")->transform.position();
    s.run(1.02);
    auto herons = s.copies("Caplya");
    ASSERT_EQ(herons.size(), 2u);
    for (eng::GameObject* o : herons) {
        // Lanes lie 75 apart, counted up from 90 below h. A heron at h.y - 15 gives 1, and one
        // between two lanes fails the rounding check.
        float lane = (o->transform.position().y - (h.y - 90)) / 75;
        EXPECT_NEAR(lane, std::round(lane), 1e-3);
        EXPECT_EQ(o->get<game::Moving>()->speed, 175);
    }
    EXPECT_EQ(herons[1]->get<game::Moving>()->dir, -1);
    EXPECT_TRUE(herons[1]->get<eng::SpriteRenderer>()->flipX);
    EXPECT_TRUE(herons[1]->get<eng::SpriteRenderer>()->flipY);
    s.run(2);
    EXPECT_GE(live(s, "Caplya"), 3);
}

TEST(WaveShahki, ThreeCrossingsPayThreeHundredWhateverTheHeight) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    s.sc->Point = 10;
    auto* a = static_cast<game::Shahki*>(s.startWave(2));
    EXPECT_FALSE(s.sc->IsAttack);  // no per-second points in this wave
    EXPECT_EQ(live(s, "Obmanka"), 1);
    auto go = [&](float x, float y) {
        s.heart()->transform.setPosition({x, y, 0});
        s.w.tick();
        s.w.tick();
    };
    // The heart has crossed once it is within 30 of a side's marker: 31 away pays nothing, 29 pays
    // 100. The test goes right, left, right, taking Point from 10 to 310.
    const float right = a->pos[0]->transform.position().x, left = a->pos[1]->transform.position().x;
    go(right - 31, 180);  // not yet past the line
    EXPECT_EQ(s.sc->Point, 10);
    go(right - 29, 180);  // at the very top: it counts
    EXPECT_EQ(s.sc->Point, 110);
    go(left + 31, 40);
    EXPECT_EQ(s.sc->Point, 110);
    go(left + 29, 40);
    EXPECT_EQ(s.sc->Point, 210);
    EXPECT_TRUE(a->enabled);
    s.run(100);  // no timer: only the third crossing ends it
    EXPECT_TRUE(a->enabled);
    go(right - 29, 107);
    EXPECT_EQ(s.sc->Point, 310);
    EXPECT_EQ(s.text("ScoreUi"), "310");
    s.w.tick();
    EXPECT_FALSE(a->enabled);
    EXPECT_EQ(live(s, "Obmanka"), 0);
}

TEST(WaveShahki, GridMarksOneColourOfTheBoard) {
    // Squares are 38 wide. In the first case 248 across gives columns 0 to 6 and 151 down gives
    // rows 0 to 3, so 14 of 28 squares are marked. A width of exactly 38 is one column, where only
    // the even rows 0 to 10 are marked although the height would hold 27 rows. Zero width or
    // height marks nothing.
    struct Case { float xmin, xmax, ymin, ymax; int squares; int rows; };
    // 7 columns x 4 rows: the squares whose column and row are both even or both odd.
    for (Case c : {Case{164, 412, 31, 182, 14, 4}, Case{164, 164, 31, 182, 0, 0}, Case{0, 38, -1000, 0, 6, 11},
                   Case{0, 100, 10, 10, 0, 0}}) {
        WaveScene s(-1, 3);
        s.run(0.1);
        auto* a = static_cast<game::Shahki*>(s.ac->Attacks[2].get());
        a->Xmin = c.xmin;
        a->Xmax = c.xmax;
        a->Ymin = c.ymin;
        a->Ymax = c.ymax;
        a->layGrid();
        auto marks = s.copies("Warning");
        EXPECT_EQ(int(marks.size()), c.squares) << c.xmax << " " << c.ymin;
        int rows = 0;
        for (eng::GameObject* m : marks) {
            eng::Vec3 p = m->transform.position();
            int col = int(std::lround((p.x - c.xmin) / 38)), row = int(std::lround((c.ymax - p.y) / 38));
            EXPECT_EQ(col % 2, row % 2);
            rows = std::max(rows, row + 1);
        }
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(WaveShahki, SquaresWarnBeforeTheyBite) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    s.startWave(2);
    s.run(1.22);
    auto marks = s.copies("Warning");
    ASSERT_FALSE(marks.empty());
    EXPECT_FALSE(marks[0]->get<eng::BoxCollider>()->enabled);
    // The same marks are read again after this wait, so a square must outlive its warning and
    // switch its collider on in place.
    s.run(0.62);
    EXPECT_TRUE(marks[0]->get<eng::BoxCollider>()->enabled);
    EXPECT_EQ(marks[0]->tag, "enemy");
}

TEST(WaveRunner, DivesSpeedUpAndTheLevelIsKept) {
    WaveScene s(-1, 3);
    s.run(0.1);
    s.shield();
    auto* a = static_cast<game::Runner*>(s.startWave(3));
    const eng::Vec3 c = s.box()->transform.position();
    // Each pair of dives: when it appeared, and its speed 0.3 s later.
    std::vector<double> times;
    std::vector<int> speeds;
    // References are kept instead of pointers because a plane may be gone by the time it is read.
    // seen stops a plane being taken twice; pending holds dives that wait for their speed reading.
    std::vector<eng::ObjRef> seen, pending;
    std::vector<double> pendingAt;
    const double t0 = s.w.time();
    for (int i = 0; i < 60 * 22; ++i) {
        s.w.tick();
        for (eng::GameObject* o : s.copies("Samolt")) {
            eng::ObjRef r = o->ref();
            if (std::find(seen.begin(), seen.end(), r) != seen.end()) continue;
            seen.push_back(r);
            if (o->transform.position().y < c.y + 80) continue;  // a run from the left
            EXPECT_EQ(o->get<game::samoloti_obj>()->Speed, 30);
            EXPECT_FALSE(o->get<game::samoloti_obj>()->Stop);
            // The planes of a pair appear together and share one entry in times, but both go into
            // pending. speeds thus gets two entries per pair, which is why it is read at 2 * k.
            if (times.empty() || s.w.time() - t0 - times.back() > 0.1) times.push_back(s.w.time() - t0);
            pending.push_back(r);
            pendingAt.push_back(s.w.time());
        }
        for (size_t k = 0; k < pending.size(); ++k)
            if (pending[k] && s.w.time() - pendingAt[k] > 0.3) {
                if (eng::GameObject* o = pending[k].get()) speeds.push_back(o->get<game::samoloti_obj>()->Speed);
                pending[k] = {};
            }
    }
    const double waits[8] = {2.75, 2.5, 2.25, 2, 1.75, 1.5, 1.25, 1};
    const int expect[9] = {154, 160, 166, 173, 179, 185, 191, 198, 198};
    ASSERT_GE(times.size(), 9u);
    // Each cycle is its wait plus 0.25 s: the pairs are due at 2.75, then 2.75 + 0.25 + 2.5 = 5.5,
    // then 8. The wait stops shrinking at 1 s.
    double t = 0;
    for (size_t k = 0; k < 9; ++k) {
        t += k < 8 ? waits[k] : 1;
        EXPECT_NEAR(times[k], t, 0.05 * double(k + 1)) << k;  // plus a frame per cycle
        EXPECT_EQ(speeds[2 * k], expect[k]) << k;
        t += 0.25;
    }
    EXPECT_FLOAT_EQ(a->Uscor, 2);
}
