// Reduced flashing, measured: the frames of the flashing attacks painted and
// their brightness followed tile by tile; with the option on nothing changes
// brightness more than three times in any second. The heart's hit blink and
// the blackout cover likewise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render.h"
#include "game/frontend/pref_keys.h"
#include "tests/frontend/comfort_luma.h"
#include "tests/practice/practice_fixture.h"

namespace {

namespace practice = game::practice;
using practice::Mode;

class ReducedFlashing : public practicetest::PracticeWorld {
protected:
    lumatest::Measure measure(Mode m, int row, bool calm, double from, double seconds) {
        game::prefs().SetInt(game::keys::kCalm, calm ? 1 : 0);
        start();
        practice::start({m, row});
        settle();
        EXPECT_EQ(w.sceneName(), "Practice");
        w.ticks(int(from * 60));
        return lumatest::measureScreen(w, int(seconds * 60));
    }
};

// The attacks that flash: blackouts (wave 0 and 13), a blaster that flickers
// black and white (wave 16), blasters firing one after another (wave 17, 19),
// the beams of the timed arena and of the first boss's turn 8.
TEST_F(ReducedFlashing, NothingChangesBrightnessMoreThanThreeTimesASecond) {
    struct Case {
        Mode m;
        int row;
        double seconds;
        bool flashesOtherwise;  // the measure sees more than three without the option
    };
    const Case cases[] = {{Mode::Wave, 0, 12, false},  {Mode::Wave, 13, 12, false}, {Mode::Wave, 16, 10, true},
                          {Mode::Wave, 17, 10, false}, {Mode::Wave, 19, 10, true},  {Mode::Timed, 5, 10, false},
                          {Mode::Boss1, 8, 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(practice::modeName(c.m)) + " " + std::to_string(c.row));
        EXPECT_LE(measure(c.m, c.row, true, 0, c.seconds).changesPerSecond, 3);
        if (c.flashesOtherwise) {
            EXPECT_GT(measure(c.m, c.row, false, 0, c.seconds).changesPerSecond, 3);
        }
    }
}

// A blackout still darkens the screen, but over a moment: the cover draws
// nothing itself and its shade moves a little each frame.
TEST_F(ReducedFlashing, ABlackoutDarkensAndClearsGently) {
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm);
        game::prefs().SetInt(game::keys::kCalm, calm ? 1 : 0);
        start();
        practice::start({Mode::Wave, 0});
        settle();
        eng::GameObject* cover = any("BlackFon");
        ASSERT_NE(cover, nullptr);
        eng::GameObject* shade = any("BlackFonCalm");
        EXPECT_EQ(shade != nullptr, calm);
        EXPECT_EQ(cover->get<eng::SpriteRenderer>()->enabled, !calm);
        float darkest = 0, step = 0, last = 0;
        bool covered = false;
        for (int i = 0; i < 8 * 60; ++i) {
            w.tick();
            covered = covered || cover->activeSelf();
            if (!shade) continue;
            float a = shade->get<eng::SpriteRenderer>()->color.a;
            darkest = std::max(darkest, a);
            step = std::max(step, std::fabs(a - last));
            last = a;
        }
        EXPECT_TRUE(covered) << "the attack blacks out";
        if (calm) {
            EXPECT_GE(darkest, 0.5f);
            EXPECT_LE(step, 0.05f);
        }
    }
}

// The heart's hit blink: twelve changes a second, or one slow dip.
TEST_F(ReducedFlashing, TheHitBlinkBecomesASlowFade) {
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm);
        game::prefs().SetInt(game::keys::kCalm, calm ? 1 : 0);
        start();
        practice::start({Mode::Boss1, 0});
        settle();
        eng::GameObject* heart = w.find("heart");
        ASSERT_NE(heart, nullptr);
        auto* an = heart->get<eng::Animator>();
        an->setBool("IsHit", true);
        std::vector<float> trace;
        for (int i = 0; i < 60; ++i) {
            w.tick();
            an->setBool("IsHit", true);
            float alpha = 1;
            eng::Vec2 shake;
            an->look(alpha, shake);
            trace.push_back(alpha);
        }
        const int changes = lumatest::mostChangesPerSecond(trace);
        if (calm) {
            EXPECT_LE(changes, 3);
            EXPECT_LT(*std::min_element(trace.begin(), trace.end()), 0.6f) << "still seen";
        } else {
            EXPECT_GT(changes, 3);
        }
    }
}

}  // namespace
