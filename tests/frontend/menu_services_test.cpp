/*
 * Tests the achievement and leaderboard screens opened from the Records panel, and what quitting
 * does to the sign-in. Progress and scores are reported to the shared services object, whose clock
 * the tests replace to get known dates; the screens are then read back through object names built
 * from an id and a suffix such as _Name or _Date. Reports come before the screen is opened.
 */
#include <gtest/gtest.h>

#include "game/frontend/gpgs_ids.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/service_views.h"
#include "tests/frontend/menu_test_util.h"

namespace {

using menutest::MenuWorld;
namespace keys = game::keys;
namespace ids = game::GPGSIds;

class MenuServices : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        game::prefs().SetInt(keys::kWas, 1);
    }
    // The Achievements button sits in the Records panel, so that panel is opened first.
    void openAchievements() {
        click("Records");
        click("Achievements");
    }
};

TEST_F(MenuServices, AchievSignsInAndListsEveryAchievement) {
    start();
    // start() leaves the player signed in, so signing out here proves that opening the
    // achievements signs in again.
    game::services().SignOut();
    openAchievements();
    EXPECT_TRUE(game::services().signedIn());
    ASSERT_TRUE(shown(game::kAchievementsScreen));
    for (const char* id : ids::kAchievements) {
        std::string name = textOf(std::string(id) + "_Name");
        EXPECT_FALSE(name.empty()) << id;
        EXPECT_NE(name, id) << "no name written for " << id;
        EXPECT_FALSE(textOf(std::string(id) + "_Desc").empty()) << id;
        // The date object exists only for an unlocked achievement, so its absence marks a locked
        // one.
        EXPECT_EQ(any(std::string(id) + "_Date"), nullptr) << id;
    }
    EXPECT_EQ(textOf("AchievementsCount"), "0 / 19");
}

TEST_F(MenuServices, EveryAchievementHasBothLanguages) {
    for (int rus : {1, 0}) {
        game::prefs().SetInt(keys::kRus, rus);
        start();
        game::showAchievementsScreen(w);
        for (const char* id : ids::kAchievements) {
            std::string name = textOf(std::string(id) + "_Name");
            EXPECT_NE(name, id) << id << " rus " << rus;
            EXPECT_FALSE(textOf(std::string(id) + "_Desc").empty()) << id << " rus " << rus;
        }
    }
    // The loop above would also pass if both languages shared one text, so one name is compared
    // across them. The language is changed without a new start(), which shows that the screen
    // reads the preference each time it is built.
    game::prefs().SetInt(keys::kRus, 1);
    start();
    game::showAchievementsScreen(w);
    std::string ru = textOf(std::string(ids::achievement_rat) + "_Name");
    game::prefs().SetInt(keys::kRus, 0);
    game::showAchievementsScreen(w);
    w.tick();  // the replaced screen goes at the end of the tick
    EXPECT_NE(textOf(std::string(ids::achievement_rat) + "_Name"), ru);
}

TEST_F(MenuServices, UnlockedAchievementsShowTheirDate) {
    start();
    game::services().clock = [] { return std::string("2024-05-01T10:00:00Z"); };
    game::services().ReportProgress(ids::achievement_rat, 100.0);
    game::services().clock = [] { return std::string("2024-06-11T08:30:00Z"); };
    game::services().ReportProgress(ids::achievement_215, 100.0);
    game::services().ReportProgress(ids::achievement_rat, 100.0);  // a repeat keeps the first date
    openAchievements();
    // The screen shows the first ten characters of the timestamp. The repeated report was made
    // under the June clock, yet the date stays in May.
    EXPECT_EQ(textOf(std::string(ids::achievement_rat) + "_Date"), "2024-05-01");
    EXPECT_EQ(textOf(std::string(ids::achievement_215) + "_Date"), "2024-06-11");
    EXPECT_EQ(any(std::string(ids::achievement_fan) + "_Date"), nullptr);
    EXPECT_EQ(textOf("AchievementsCount"), "2 / 19");
}

TEST_F(MenuServices, LeaderboardsShowTheTenBestWithDates) {
    start();
    game::services().SignOut();
    int day = 10;
    // The clock holds day by reference, so each ++day dates the next report: 75 on the 10th, 136
    // on the 11th and 605 on the 12th.
    game::services().clock = [&day] { return "2024-06-" + std::to_string(day) + "T00:00:00Z"; };
    for (int64_t s : {75, 136, 605}) {
        game::services().ReportScore(s, ids::leaderboard_top_of_drelintime);
        ++day;
    }
    // Twelve scores from 100 to 1200: the ten best run from 1200 down to 300, while 200 and 100
    // drop out.
    for (int64_t s = 1; s <= 12; ++s) game::services().ReportScore(s * 100, ids::leaderboard_top_drelin_nsw_score);
    click("Records");
    click("Leaderboards");
    // No sign-in first.
    EXPECT_FALSE(game::services().signedIn());
    ASSERT_TRUE(shown(game::kLeaderboardsScreen));
    const std::string t = ids::leaderboard_top_of_drelintime, s = ids::leaderboard_top_drelin_nsw_score;
    // Ranked from the longest time down: the last report, 605 seconds, comes first as 10:05 with
    // the date of the 12th.
    EXPECT_EQ(textOf(t + "_1"), "10:05");
    EXPECT_EQ(textOf(t + "_1_Date"), "2024-06-12");
    EXPECT_EQ(textOf(t + "_2"), "02:16");
    EXPECT_EQ(textOf(t + "_3"), "01:15");
    EXPECT_EQ(textOf(t + "_3_Date"), "2024-06-10");
    // A rank without a score still has its row, with a dash and no date.
    EXPECT_EQ(textOf(t + "_4"), "—");
    EXPECT_EQ(any(t + "_4_Date"), nullptr);
    EXPECT_EQ(textOf(s + "_1"), "1200");
    EXPECT_EQ(textOf(s + "_10"), "300");
    EXPECT_EQ(any(s + "_11"), nullptr);
}

TEST_F(MenuServices, BoardScoreFormats) {
    struct Case { const char* board; int64_t score; const char* text; };
    // The time board turns seconds into minutes and seconds and does not carry into hours: 7500 is
    // 125 times 60, so 125:00. The points board prints the plain number and keeps a minus sign.
    const Case cases[] = {{ids::leaderboard_top_of_drelintime, 0, "00:00"},
                          {ids::leaderboard_top_of_drelintime, 75, "01:15"},
                          {ids::leaderboard_top_of_drelintime, 605, "10:05"},
                          {ids::leaderboard_top_of_drelintime, 7500, "125:00"},
                          {ids::leaderboard_top_drelin_nsw_score, -40, "-40"},
                          {ids::leaderboard_top_drelin_nsw_score, 1450, "1450"}};
    for (const Case& c : cases) EXPECT_EQ(game::boardScoreText(c.board, c.score), c.text) << c.score;
}

TEST_F(MenuServices, BackClosesTheScreenButLeavesThePanel) {
    start();
    openAchievements();
    ASSERT_TRUE(shown(game::kAchievementsScreen));
    // Back works one layer at a time: the first Escape closes the screen over the panel, and the
    // panel needs an Escape of its own.
    key(eng::Key::Escape);
    EXPECT_FALSE(shown(game::kAchievementsScreen));
    EXPECT_TRUE(shown("RecordsPanel"));
    click("Leaderboards");
    ASSERT_TRUE(shown(game::kLeaderboardsScreen));
    click("ScreenBack");
    EXPECT_FALSE(shown(game::kLeaderboardsScreen));
    EXPECT_TRUE(shown("RecordsPanel"));
    key(eng::Key::Escape);
    EXPECT_FALSE(shown("RecordsPanel"));
}

TEST_F(MenuServices, TheScreenTakesEveryPress) {
    start();
    openAchievements();
    // "Settings" lies under the screen: pressing there must not reach it.
    eng::Vec2 settings = any("Settings")->transform.position().xy();
    // Press and release go in as raw pointer events in two separate ticks, so the world itself
    // decides what lies on top at that spot.
    eng::InputFrame down, up;
    down.events.push_back({eng::InputEvent::PointerDown, settings.x, settings.y});
    up.events.push_back({eng::InputEvent::PointerUp, settings.x, settings.y});
    w.tick(down);
    w.tick(up);
    // Still the Records panel's number: the press under the screen changed nothing.
    EXPECT_EQ(menu().numed, 1);
    EXPECT_TRUE(shown(game::kAchievementsScreen));
}

TEST_F(MenuServices, QuitFromTheMenuSignsOutAndStoresGp) {
    start();
    // start() has signed in and stored 1, so the zero checked after quitting comes from the quit
    // itself.
    ASSERT_EQ(pref(keys::kGp), 1);
    ASSERT_TRUE(game::services().signedIn());
    game::onApplicationQuit();
    EXPECT_FALSE(game::services().signedIn());
    EXPECT_EQ(pref(keys::kGp), 0);
}

TEST_F(MenuServices, QuitElsewhereLeavesGpAlone) {
    w.scenes().add(3, "TimedArena", menutest::stubScene);
    start();
    // Leaves the menu first: the same quit call then keeps both the sign-in and the stored 1,
    // because the current scene decides.
    menu().LevelLoaf("TimedArena");
    settle();
    ASSERT_EQ(w.sceneName(), "TimedArena");
    game::onApplicationQuit();
    EXPECT_TRUE(game::services().signedIn());
    EXPECT_EQ(pref(keys::kGp), 1);
}

}  // namespace
