/*
 * Exercises the break shown in place of a video, first through a bare Ads object (provider,
 * readiness, counters) and then inside a World. Show takes no world argument; the tests build the
 * World first and find the overlay in it by object name. Several call Show on a temporary Ads, so
 * the overlay has to live on in the World without it. From there ticks drive everything: they
 * freeze the scene, open the skip button, run the countdown and end the break. The last test turns
 * to the shared service that the game modes initialise.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "engine/world.h"
#include "game/frontend/intermission.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "tests/arena_timed/timed_fixture.h"
#include "tests/arena_wave/wave_fixture.h"
#include "tests/story/story_fixture.h"

using game::Ads;

namespace {

// Converts real seconds to ticks whatever the world's time scale, so five seconds are 300 ticks
// even in a frozen world.
constexpr int kTicksPerSecond = 60;

// Costs two ticks, one for the pointer going down and one for its release. The skip test counts on
// this when it aims at the two-second mark.
void press(eng::World& w, eng::Vec2 at) {
    eng::InputFrame down, up;
    down.events.push_back({eng::InputEvent::PointerDown, at.x, at.y});
    up.events.push_back({eng::InputEvent::PointerUp, at.x, at.y});
    w.tick(down);
    w.tick(up);
}

eng::Vec2 centre(const eng::GameObject& o) { return o.transform.position().xy(); }

// The break reads the language from the process-wide store; start each test clean.
class AdsInWorld : public ::testing::Test {
protected:
    void SetUp() override { game::prefs().openMemory(); }
    void TearDown() override { game::prefs().openMemory(); }
};

}  // namespace

TEST(Ads, NoneIsNeverReady) {
    Ads a;
    a.setProvider("none");
    EXPECT_EQ(a.provider(), "none");
    // Initialised first, so the refusals below come from the provider and not from skipped set-up.
    a.Initialize("1234567", false);
    EXPECT_FALSE(a.IsReady("rewardedVideo"));
    EXPECT_FALSE(a.IsReady("video"));
}

TEST(Ads, IntermissionIsTheDefaultAndAlwaysReady) {
    Ads a;
    EXPECT_EQ(a.provider(), "intermission");
    EXPECT_TRUE(a.IsReady("rewardedVideo"));
    EXPECT_TRUE(a.IsReady("video"));
    a.setProvider("none");
    // An unknown name selects the default. Starting from "none" shows that the name changes the
    // provider rather than being ignored.
    a.setProvider("some-network");
    EXPECT_EQ(a.provider(), "intermission");
}

TEST(Ads, InitializeRecordsTheGameId) {
    Ads a;
    EXPECT_FALSE(a.initialized());
    a.Initialize("3456789", true);
    EXPECT_TRUE(a.initialized());
    EXPECT_EQ(a.gameId(), "3456789");
    EXPECT_TRUE(a.testMode());
}

// Requests are counted even where nothing can be shown, with no world or with the provider "none",
// and the placement kept is that of the latest one.
TEST(Ads, ShowCountsAndNeedsNoWorld) {
    Ads a;
    EXPECT_NO_THROW(a.Show("video"));
    a.setProvider("none");
    a.Show("rewardedVideo");
    EXPECT_EQ(a.shown(), 2);
    EXPECT_EQ(a.lastPlacement(), "rewardedVideo");
}

TEST_F(AdsInWorld, NoneShowsNothing) {
    eng::World w;
    Ads a;
    a.setProvider("none");
    a.Show("video");
    w.tick();
    EXPECT_EQ(w.find("Intermission"), nullptr);
    EXPECT_EQ(a.shown(), 1);
}

TEST_F(AdsInWorld, ShowCoversTheScreenAndReturnsAtOnce) {
    eng::World w;
    // Neither 0 nor 1, so the zero expected further down has to come from the break.
    w.setTimeScale(0.85f);
    Ads a;
    a.Show("video");
    EXPECT_EQ(a.shown(), 1);
    // Show has not run the world itself; the caller carries on at once and the break plays out in
    // later ticks.
    EXPECT_EQ(w.tickCount(), 0u);
    w.tick();
    eng::GameObject* o = w.find("Intermission");
    ASSERT_NE(o, nullptr);
    auto* rect = o->get<eng::UIRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->size.x, 640);
    EXPECT_EQ(rect->size.y, 360);
    EXPECT_EQ(centre(*o).x, 320);
    EXPECT_EQ(centre(*o).y, 180);
    EXPECT_GE(rect->canvasOrder, 1000);
    EXPECT_NE(o->get<eng::Image>(), nullptr);
    // The game underneath holds still while the video shows.
    EXPECT_FLOAT_EQ(w.timeScale(), 0.0f);

    // A second request while one is showing does not stack another.
    a.Show("video");
    EXPECT_EQ(a.shown(), 2);
    int overlays = 0;
    // Adds 1 for each match. A lookup by name returns a single object and could not reveal a
    // second overlay.
    for (eng::GameObject* g : w.objects()) overlays += g->name() == "Intermission";
    EXPECT_EQ(overlays, 1);
}

TEST_F(AdsInWorld, TextsFollowTheLanguage) {
    struct Case { int rus; bool write; const char* title; const char* skip; };
    // With "Rus" never written the Russian texts are expected, just as with 1; 0 gives the English
    // ones. The first case's number is therefore not used.
    for (const Case& c : {Case{1, false, "Перерыв", "Пропустить ▸"}, Case{1, true, "Перерыв", "Пропустить ▸"},
                          Case{0, true, "Intermission", "Skip ▸"}}) {
        SCOPED_TRACE(c.title);
        game::prefs().openMemory();
        if (c.write) game::prefs().SetInt("Rus", c.rus);
        eng::World w;
        Ads().Show("video");
        w.tick();
        ASSERT_NE(w.find("IntermissionTitle"), nullptr);
        EXPECT_EQ(w.find("IntermissionTitle")->get<eng::Text>()->text, c.title);
        ASSERT_NE(w.find("AdSkip"), nullptr);
        EXPECT_EQ(w.find("AdSkip")->get<eng::Text>()->text, c.skip);
        EXPECT_FALSE(w.find("IntermissionCountdown")->get<eng::Text>()->text.empty());
    }
}

TEST_F(AdsInWorld, SkipOpensAfterTwoRealSecondsAndPressesNeverReachTheScene) {
    eng::World w;
    // A scene button over the whole screen, so also under the skip button.
    int sceneClicks = 0;
    eng::GameObject& under = w.create("Under");
    under.transform.setPosition({320, 180, 0});
    under.add<eng::UIRect>().size = {640, 360};
    under.add<eng::Button>().onClick = [&] { ++sceneClicks; };
    // Lets the scene button run for a tick before the overlay goes on top of it.
    w.tick();

    Ads().Show("video");
    eng::GameObject* skip = w.find("AdSkip");
    ASSERT_NE(skip, nullptr);
    auto* button = skip->get<eng::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable);

    // Counted from Show, this is 117 ticks. The first press then takes ticks 118 and 119, still
    // too early, and the second takes 120 and 121, across the two-second mark, after which the
    // button is open.
    w.ticks(2 * kTicksPerSecond - 3);
    EXPECT_FALSE(button->interactable);
    press(w, centre(*skip));  // lands in the last tick before two seconds
    EXPECT_NE(w.find("Intermission"), nullptr);
    press(w, {100, 300});  // elsewhere on the screen
    EXPECT_EQ(sceneClicks, 0);

    EXPECT_TRUE(button->interactable);
    press(w, centre(*skip));
    EXPECT_EQ(w.find("Intermission"), nullptr);
    EXPECT_EQ(w.find("AdSkip"), nullptr);
    // The scene button lies under this very point, so zero means the press that closed the break
    // did not fall through to it.
    EXPECT_EQ(sceneClicks, 0);

    // The scene takes presses again.
    w.tick();
    // The same point was swallowed during the break, so this click shows that the overlay's hold
    // on input is gone.
    press(w, {100, 300});
    EXPECT_EQ(sceneClicks, 1);
}

TEST_F(AdsInWorld, TheBreakEndsByItselfAfterFiveRealSecondsEvenWhenFrozen) {
    // Normal, frozen and almost frozen: the break must last 300 ticks in each, being still up
    // after 299 and gone after one more.
    for (float scale : {1.0f, 0.0f, 0.00002f}) {
        SCOPED_TRACE(scale);
        eng::World w;
        w.setTimeScale(scale);
        Ads().Show("rewardedVideo");
        w.ticks(5 * kTicksPerSecond - 1);
        EXPECT_NE(w.find("Intermission"), nullptr);
        EXPECT_FLOAT_EQ(w.timeScale(), 0.0f);
        w.tick();
        EXPECT_EQ(w.find("Intermission"), nullptr);
        // The previous time scale comes back when the break ends.
        EXPECT_FLOAT_EQ(w.timeScale(), scale);
        // The overlay can no longer be found, but the object count is read a tick later. Nothing
        // else was created in this world, so zero means the title, countdown and skip button went
        // too.
        w.tick();
        EXPECT_EQ(w.objectCount(), 0u);
    }
}

TEST_F(AdsInWorld, TheCountdownRunsDown) {
    eng::World w;
    w.setTimeScale(0);
    Ads().Show("video");
    // Looks the object up afresh at each call and needs the break to be showing. The last call
    // comes at tick 241, well short of 300.
    auto text = [&] { return w.find("IntermissionCountdown")->get<eng::Text>()->text; };
    w.tick();
    std::string first = text();
    EXPECT_NE(first.find('5'), std::string::npos) << first;
    // The digits match the time left rounded up: 61 ticks leave about 3.98 seconds, read as 4, and
    // 241 leave about 0.98, read as 1.
    w.ticks(kTicksPerSecond);
    EXPECT_NE(text().find('4'), std::string::npos) << text();
    w.ticks(3 * kTicksPerSecond);
    EXPECT_NE(text().find('1'), std::string::npos) << text();
}

// Whichever mode opens first, the video service gets the one configured game id.
TEST(Ads, EveryModeInitialisesWithTheOneGameId) {
    {
        story_test::Story story;
        EXPECT_EQ(game::ads().gameId(), game::kAdsGameId);
        EXPECT_EQ(story.ctl->gameId, game::kAdsGameId);
    }
    // Spoils both the id and the test flag, so the checks below pass only if the timed mode
    // initialises the service again.
    game::ads().Initialize("someone else's", true);
    {
        timed_support::TimedScene timed;
        EXPECT_EQ(game::ads().gameId(), game::kAdsGameId);
        EXPECT_EQ(timed.ctl->gameId, game::kAdsGameId);
        EXPECT_FALSE(game::ads().testMode());
    }
    {
        // The wave arena uses the service as it was initialised, and names the same id.
        wave_support::WaveScene wave;
        EXPECT_EQ(wave.ctl->gameId, game::kAdsGameId);
    }
    game::init(game::Config{});
}
