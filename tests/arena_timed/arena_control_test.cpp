/*
 * Plays the timed arena scene through its fixture and checks the opening line, the labels, defeat,
 * revive, the defeat buttons and the scene's wiring. A test builds a TimedScene, whose optional
 * callback writes the preferences that the scene is expected to follow, then taps, clicks or runs
 * frames and reads labels, components and services. Tests about the end of a run skip the playing:
 * clockAt puts a time on the clock and defeat empties Hp for one frame. Sounds, log lines and
 * scores come from global services, so several tests empty those lists just before the step they
 * measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui.h"
#include "game/attacks/common/behaviours.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/ui_kit.h"
#include "game/heart/heart_controller.h"
#include "tests/arena_timed/timed_fixture.h"

using timed_support::TimedScene;

namespace {

const std::string kRussian = "Ну всё фуфел, пришло время реальной битвы! ";
const std::string kEnglish = "Well, dummy, it's time for a real battle!";

// 1 selects Russian and 0 English. A preference that was never written counts as Russian, which is
// why tests built without a callback compare against Russian text.
void setRus(int v) { game::prefs().SetInt("Rus", v); }

// Puts the clock on m:s the way a tick does, without running the spawner.
void clockAt(TimedScene& s, int m, int sec) {
    // Timer writes the label from t and then raises t, so t ends one ahead of the label. For 2:14,
    // t is set to 134, the label reads 02:14 and t becomes 135.
    s.ar->t = m * 60 + sec;
    // A frozen clock neither counts nor rewrites its label, so the freeze has to be off before
    // Timer is called.
    s.ar->AntiATK = false;
    s.ar->Timer();
    // The tick may have started attacks, since 135 for example is a multiple of 15 and brings
    // plates. Their copies are destroyed here so that they take no part in the test.
    for (eng::GameObject* o : s.w.objects())
        if (o->name().find("(Clone)") != std::string::npos) s.w.destroy(*o);
}

// The control notices the empty Hp during a frame, hence the tick. A first defeat leaves Hp at 1
// afterwards, not at 0.
void defeat(TimedScene& s) {
    s.ctl->Hp = 0;
    s.w.tick();
}

// Templates carry the same component as their copies, and an object marked for destruction can
// still be listed, so both are left out of the count.
int movingCopies(TimedScene& s) {
    int n = 0;
    for (eng::GameObject* o : s.w.objects())
        if (!o->isTemplate() && !o->isDestroying() && o->get<game::Moving>()) ++n;
    return n;
}

// Matches a whole log line, not a part of one. Clear the log before the step under test, or an
// older line will satisfy it.
bool logged(const std::string& line) {
    const auto& lines = eng::debugLog().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Returns the scores in the order the service lists them. Each defeat reports once, so the size
// also tells how many defeats were reported.
std::vector<int64_t> board() {
    std::vector<int64_t> out;
    for (auto& e : game::services().board(game::GPGSIds::leaderboard_top_of_drelintime)) out.push_back(e.score);
    return out;
}

}  // namespace

TEST(TimedOpening, FirstTapCompletesTheLineSecondStartsTheClock) {
    TimedScene s;
    EXPECT_TRUE(s.ctl->IsText);
    EXPECT_EQ(s.text("DialogText"), "");
    // Typing takes 0.05 s a character, so about four characters are out by now and the tap still
    // has something to complete.
    s.run(0.2);
    EXPECT_NE(s.text("DialogText"), kRussian);
    s.tap();
    EXPECT_EQ(s.text("DialogText"), kRussian);
    // Ten more typing steps would fit in this time. The text must stay as it is, which shows that
    // the tap ended the typing instead of racing with it.
    s.run(0.5);
    EXPECT_EQ(s.text("DialogText"), kRussian);
    EXPECT_FALSE(s.ar->enabled);
    EXPECT_TRUE(s.w.find("Dialog"));
    s.tap();
    EXPECT_FALSE(s.w.find("Dialog"));
    EXPECT_TRUE(s.ar->enabled);
    s.run(1.5);
    // Counts are one second apart, so two of them within 1.5 s mean that the first comes at most
    // half a second after the clock is enabled.
    EXPECT_EQ(s.ar->t, 2);
}

TEST(TimedOpening, TypesOneWholeCharacterPerStep) {
    TimedScene s;  // Russian: two bytes per letter, one text unit
    for (size_t k = 1; k <= 12; ++k) {
        // Three frames at 60 a second are the 0.05 s of one typing step.
        s.w.ticks(3);
        const std::string shown = s.text("DialogText");
        size_t chars = 0;
        // In UTF-8 each byte after the first of a character has the form 10xxxxxx. Skipping those
        // counts characters: "Ну" is four bytes but two characters.
        for (unsigned char ch : shown) chars += (ch & 0xC0) != 0x80;
        EXPECT_EQ(chars, k);
        EXPECT_EQ(kRussian.compare(0, shown.size(), shown), 0);
        // The first byte not yet shown must begin a character. If it were a continuation byte, the
        // label would end in half a letter.
        EXPECT_NE(static_cast<unsigned char>(kRussian[shown.size()]) & 0xC0, 0x80) << "split at " << k;
    }
}

TEST(TimedOpening, OneTapAfterTheLineHasTypedItself) {
    TimedScene s(5, [] { setRus(0); });
    const size_t L = kEnglish.size();
    // The English line has 41 characters, so typing takes 2.05 s and the extra 0.2 s lets the last
    // step finish.
    s.run(0.05 * double(L) + 0.2);
    EXPECT_EQ(s.text("DialogText"), kEnglish);
    EXPECT_EQ(s.ctl->couter, 1);
    // One sound per character: 40 times 14, then 7 for the last one. Any extra or missing typing
    // step changes this list.
    std::vector<int> expected(L - 1, 14);
    expected.push_back(7);
    EXPECT_EQ(game::takePlayedSounds(), expected);
    EXPECT_FALSE(s.ar->enabled);
    s.tap();
    EXPECT_TRUE(s.ar->enabled);
    EXPECT_FALSE(s.w.find("Dialog"));
}

TEST(TimedOpening, LineFollowsTheLanguageFlagRussianWhenMissing) {
    struct Case { int rus; const std::string& line; };
    // -1 leaves the preference unwritten, which must give the same line as 1.
    const Case cases[] = {{-1, kRussian}, {1, kRussian}, {0, kEnglish}};
    for (const Case& c : cases) {
        TimedScene s(5, [&] { if (c.rus >= 0) setRus(c.rus); });
        EXPECT_EQ(s.ctl->ThisStr, c.line) << "Rus " << c.rus;
        s.tap();
        EXPECT_EQ(s.text("DialogText"), c.line);
    }
}

TEST(TimedOpening, LaterTapsChangeNothing) {
    TimedScene s;
    s.begin();
    s.run(2.0);
    int t = s.ar->t;
    // The comparison with t is exact, so it would catch a tap that restarted the clock as well as
    // one that moved it.
    for (int k = 0; k < 5; ++k) s.tap();
    EXPECT_TRUE(s.ar->enabled);
    EXPECT_FALSE(s.w.find("Dialog"));
    EXPECT_EQ(s.ar->t, t);  // taps take no time off the clock
    // One second is exactly one counting period, so a single count falls into it wherever the
    // period began.
    s.run(1.0);
    EXPECT_EQ(s.ar->t, t + 1);
}

TEST(TimedHud, HpLabelIsRewrittenEveryFrameInThePlayersLanguage) {
    for (int rus : {0, 1}) {
        const std::string prefix = rus == 1 ? "хп " : "HP ";
        TimedScene s(5, [&] { setRus(rus); });
        EXPECT_EQ(s.text("HpScore"), prefix + "48/48");
        s.ctl->Hp = 17;
        s.w.tick();
        EXPECT_EQ(s.text("HpScore"), prefix + "17/48");
        // Hp does not change here, so a label that was rewritten only on a change of Hp would keep
        // the scribble.
        s.w.find("HpScore")->get<eng::Text>()->text = "scribble";
        s.w.tick();
        EXPECT_EQ(s.text("HpScore"), prefix + "17/48");
    }
}

TEST(TimedHud, SoundButtonSwitchesTheVolumeAndItsLook) {
    TimedScene s;
    auto* img = s.w.find("Zvuk")->get<eng::Image>();
    EXPECT_EQ(eng::audio().masterVolume(), 1.0f);
    EXPECT_EQ(img->color, game::ui::kWhite);
    s.w.find("Zvuk")->get<eng::Button>()->click();
    EXPECT_EQ(eng::audio().masterVolume(), 0.0f);
    EXPECT_EQ(game::prefs().GetInt("Snd", -1), 0);
    EXPECT_EQ(img->color, game::ui::kGrey);
    s.w.find("Zvuk")->get<eng::Button>()->click();
    EXPECT_EQ(eng::audio().masterVolume(), 1.0f);
    EXPECT_EQ(game::prefs().GetInt("Snd", -1), 1);
    EXPECT_EQ(img->color, game::ui::kWhite);

    // A scene built with the stored 0 must start silent and grey without a click.
    TimedScene muted(5, [] { game::prefs().SetInt("Snd", 0); });
    EXPECT_EQ(eng::audio().masterVolume(), 0.0f);
    EXPECT_EQ(muted.w.find("Zvuk")->get<eng::Image>()->color, game::ui::kGrey);
    // The volume belongs to the global audio object and not to the scene, so it is put back by
    // hand.
    eng::audio().setMasterVolume(1);
}

TEST(TimedDefeat, RecordNeedsABetterTimeAndStoresTheClockText) {
    struct Case {
        int storedM, storedS;  // -1: nothing stored
        int m, s;
        const char* rec;       // nullptr: "Rec" never written
        int rus;
    };
    // Minutes are compared before seconds: 3:00 beats 2:14 although 0 is less than 14. An equal
    // time is no record, and 0:00 with nothing stored writes nothing.
    const Case cases[] = {
        {2, 14, 2, 14, "02:14", 1}, {2, 14, 2, 15, "02:15", 1}, {2, 14, 3, 0, "03:00", 0},
        {2, 14, 1, 59, "02:14", 1}, {-1, -1, 0, 0, nullptr, 1},  {-1, -1, 0, 1, "00:01", 0},
        {9, 59, 10, 0, "10:00", 1},
    };
    for (const Case& c : cases) {
        TimedScene s(5, [&] {
            setRus(c.rus);
            if (c.storedM < 0) return;
            game::prefs().SetInt("m", c.storedM);
            game::prefs().SetInt("s", c.storedS);
            game::prefs().SetString("Rec", game::clockText(c.storedM, c.storedS));
        });
        clockAt(s, c.m, c.s);
        defeat(s);
        SCOPED_TRACE(game::clockText(c.m, c.s));
        // With no record the key must be absent, not merely empty, while the label falls back to
        // 00:00.
        if (!c.rec) {
            EXPECT_EQ(game::prefs().all().count("Rec"), 0u);
            EXPECT_EQ(s.text("ArenaScore"), std::string(c.rus == 1 ? "Рекорд: " : "Record: ") + "00:00");
            continue;
        }
        EXPECT_EQ(game::prefs().GetString("Rec", "?"), c.rec);
        EXPECT_EQ(s.text("ArenaScore"), std::string(c.rus == 1 ? "Рекорд: " : "Record: ") + c.rec);
        // A missing record is -1 here, so 0:01 counts as better through its minutes, 0 against -1.
        // The 0:00 case never gets here because of the continue above.
        bool better = c.m > c.storedM || (c.m == c.storedM && c.s > c.storedS);
        EXPECT_EQ(game::prefs().GetInt("m", -1), better ? c.m : c.storedM);
        EXPECT_EQ(game::prefs().GetInt("s", -1), better ? c.s : c.storedS);
    }
}

TEST(TimedDefeat, ReportsTheClocksTimeAndTheAchievementFromTwoFifteen) {
    struct Case { int m, s; int64_t score; int counter; bool achievement; };
    // The score is the time on the label, while TTT is the counter, one ahead of it. At 2:14 the
    // counter is already 135 but the achievement stays locked, so the limit of 135 applies to the
    // score.
    const Case cases[] = {{2, 14, 134, 135, false}, {2, 15, 135, 136, true}, {0, 0, 0, 1, false}};
    for (const Case& c : cases) {
        TimedScene s;
        clockAt(s, c.m, c.s);
        defeat(s);
        EXPECT_EQ(board(), std::vector<int64_t>{c.score});
        EXPECT_EQ(s.ctl->TTT, c.counter);
        EXPECT_EQ(game::services().isUnlocked(game::GPGSIds::achievement_215), c.achievement) << c.score;
    }
}

TEST(TimedDefeat, FreezesTheRunClearsTheBoxAndTypesADefeatLine) {
    TimedScene s;
    s.shield();
    s.begin();
    // Count 4 is the first that starts a heron, and five seconds are enough to reach it.
    s.run(5.0);  // a heron is in flight
    ASSERT_GT(movingCopies(s), 0);
    const std::string clock = s.text("TimerCount");
    const int t = s.ar->t;
    // Drops the sounds of the run so far, so the list read at the end holds those of the defeat
    // line alone.
    game::takePlayedSounds();
    defeat(s);

    EXPECT_TRUE(s.ctl->TakStop);
    EXPECT_TRUE(s.ctl->IsGameOver);
    EXPECT_TRUE(s.ar->AntiATK);
    EXPECT_FALSE(s.heart()->activeSelf());
    EXPECT_TRUE(s.w.find("GameOver"));
    EXPECT_FALSE(s.w.find("Jostik"));
    EXPECT_FALSE(s.w.find("Canvas")->get<eng::AudioSource>()->isPlaying());
    EXPECT_EQ(s.ctl->SoundNumber1, 14);
    EXPECT_EQ(s.ctl->SoundNumber2, 7);
    EXPECT_EQ(s.ctl->Qwote, s.w.find("NewQwote")->ref());
    // Destroyed copies and the new Hp need a few frames to show. The label reads 1 because the
    // first defeat raises Hp from 0 to 1.
    s.w.ticks(3);
    EXPECT_EQ(movingCopies(s), 0);
    EXPECT_EQ(s.text("HpScore"), "хп 1/48");

    s.tap();  // taps do not hurry the line
    const std::string partial = s.text("NewQwote");
    s.run(5.0);
    const std::string line = s.text("NewQwote");
    EXPECT_LT(partial.size(), line.size());
    // The partial text must be a beginning of the final one, so the tap neither replaced the line
    // nor restarted it with another.
    EXPECT_EQ(line.compare(0, partial.size(), partial), 0);
    EXPECT_NE(std::find(s.ctl->DeathNote.begin(), s.ctl->DeathNote.end(), line), s.ctl->DeathNote.end());
    size_t L = 0;  // every defeat line stays inside the BMP: one unit per character
    for (unsigned char ch : line) L += (ch & 0xC0) != 0x80;
    // Unlike the opening line, which ends with a single 7, a defeat line ends with two.
    std::vector<int> expected(L - 1, 14);
    expected.push_back(7);
    expected.push_back(7);
    EXPECT_EQ(game::takePlayedSounds(), expected);

    EXPECT_EQ(s.text("TimerCount"), clock);
    EXPECT_EQ(s.ar->t, t);
    EXPECT_EQ(s.ctl->Hp, 1);
    EXPECT_FALSE(s.w.find("Jostik"));
}

TEST(TimedDefeat, DefeatLinesExistInBothLanguages) {
    for (int rus : {0, 1}) {
        TimedScene s(5, [&] { setRus(rus); });
        // Without a minimum size an empty list would pass the loop below unchecked.
        ASSERT_GE(s.ctl->DeathNote.size(), 5u);
        for (const std::string& line : s.ctl->DeathNote) {
            // Russian letters start with the byte D0 or D1 in UTF-8, and English lines contain
            // neither.
            bool cyrillic = line.find("\xD0") != std::string::npos || line.find("\xD1") != std::string::npos;
            EXPECT_EQ(cyrillic, rus == 1) << line;
        }
    }
}

TEST(TimedRevive, OncePerRunWith25HpAndTheClockGoingOn) {
    TimedScene s;
    s.shield();
    s.begin();
    s.runClockTo("00:45");
    defeat(s);
    s.run(3.0);
    // Three seconds after the defeat the clock must still show the time of the defeat.
    EXPECT_EQ(s.text("TimerCount"), "00:45");
    const int shown = game::ads().shown();

    s.w.find("Revive")->get<eng::Button>()->click();
    EXPECT_TRUE(s.ctl->IsUsed);
    EXPECT_FALSE(s.ctl->TakStop);
    EXPECT_EQ(s.ctl->Hp, 25);
    EXPECT_EQ(game::ads().shown(), shown + 1);
    EXPECT_EQ(game::ads().lastPlacement(), "rewardedVideo");
    EXPECT_TRUE(s.heart()->activeSelf());
    EXPECT_TRUE(s.w.find("Canvas")->get<eng::AudioSource>()->isPlaying());
    EXPECT_FALSE(s.w.find("GameOver"));
    EXPECT_TRUE(s.w.find("Jostik"));
    EXPECT_FALSE(s.w.find("Dialog"));  // the rest of the hidden objects stay hidden

    // The video holds the game still; the clock goes on once it is over.
    s.w.ticks(5 * 60 + 1);
    // 301 frames are one more than the five seconds of the video. Had the clock run meanwhile, it
    // would now be near 00:50.
    EXPECT_EQ(s.w.find("Intermission"), nullptr);
    EXPECT_EQ(s.text("TimerCount"), "00:45");
    EXPECT_EQ(s.ctl->Hp, 25);
    // Collects each new label in order, so a skipped, repeated or backward second would show up.
    // The 185 frames span three counting periods with five frames to spare.
    std::vector<std::string> clocks{s.text("TimerCount")};
    for (int k = 0; k < 3 * 60 + 5; ++k) {
        s.w.tick();
        if (s.text("TimerCount") != clocks.back()) clocks.push_back(s.text("TimerCount"));
    }
    EXPECT_EQ(clocks, (std::vector<std::string>{"00:45", "00:46", "00:47", "00:48"}));
    EXPECT_EQ(s.ctl->Hp, 25);

    // The second defeat reports again and offers no video button; the revive
    // itself does nothing now.
    defeat(s);
    EXPECT_EQ(board().size(), 2u);
    EXPECT_EQ(s.w.find("Revive"), nullptr);
    // Empties the log so that the line looked for must come from the Adds call that follows.
    eng::debugLog().clear();
    // Called directly because the second defeat screen has no button that would lead here.
    s.ctl->Adds();
    EXPECT_TRUE(logged(game::kVideoNotReady));
    EXPECT_EQ(game::ads().shown(), shown + 1);
    EXPECT_TRUE(s.w.find("GameOver"));
    EXPECT_LE(s.ctl->Hp, 0);
    s.w.ticks(10);
    EXPECT_FALSE(s.w.find("Jostik"));
    EXPECT_LE(s.ctl->Hp, 0);
}

TEST(TimedRevive, NoVideoNoRevive) {
    // With "none" as the third argument no video can be shown. The refused revive must not use up
    // the single chance, so IsUsed stays false.
    TimedScene s(5, {}, "none");
    clockAt(s, 0, 30);
    defeat(s);
    eng::debugLog().clear();
    s.w.find("Revive")->get<eng::Button>()->click();
    EXPECT_TRUE(logged(game::kVideoNotReady));
    EXPECT_FALSE(s.ctl->IsUsed);
    EXPECT_TRUE(s.w.find("GameOver"));
    EXPECT_EQ(s.ctl->Hp, 1);
}

TEST(TimedArenaScene, DefeatButtonsLeaveForTheirScenes) {
    {
        TimedScene s;
        defeat(s);
        s.w.find("Restart")->get<eng::Button>()->click();
        // The click only asks for the scene; the change happens during the next frame.
        s.w.tick();
        EXPECT_EQ(s.w.sceneIndex(), 3);
        EXPECT_EQ(s.w.sceneName(), "TimedArena");
        // Looked up again because s.ctl still refers to the control of the scene that was left.
        auto* fresh = s.w.find("Canvas")->get<game::ArenaControl>();
        EXPECT_FALSE(fresh->IsGameOver);
        EXPECT_EQ(fresh->Hp, 48);
    }
    {
        TimedScene s;
        defeat(s);
        s.w.find("ToMenu")->get<eng::Button>()->click();
        s.w.tick();
        EXPECT_EQ(s.w.sceneIndex(), 0);
    }
}

TEST(TimedArenaScene, WiredAsTheHeartAndTheSpawnerExpect) {
    TimedScene s;
    eng::World& w = s.w;
    auto* heart = w.find("heart")->get<game::HeartController>();
    EXPECT_EQ(heart->Rules.mode, 1);
    EXPECT_TRUE(heart->Rules.isArena());
    // Owner holds the HpOwner base, so the control is cast to that base before the pointers are
    // compared.
    EXPECT_EQ(heart->Owner.get(), static_cast<game::HpOwner*>(s.ctl));
    EXPECT_EQ(s.ctl->Ar.get(), s.ar);
    EXPECT_EQ(s.ctl->Bitva.get(), s.ar);
    EXPECT_FALSE(s.ar->enabled);
    EXPECT_EQ(s.ctl->myPlacementId, "rewardedVideo");
    EXPECT_TRUE(game::ads().initialized());
    EXPECT_EQ(game::ads().gameId(), s.ctl->gameId);
    EXPECT_FALSE(game::ads().testMode());
    EXPECT_TRUE(w.find("Canvas")->get<eng::AudioSource>()->loop);
    EXPECT_TRUE(w.find("Canvas")->get<eng::AudioSource>()->isPlaying());
    for (const char* name : {"1st", "2st", "3st", "4st", "BigPlane", "Attacker", "WallRight", "TimerCount",
                             "HpScore", "Zvuk", "Dialog", "DialogText", "Jostik", "Pause"})
        EXPECT_TRUE(w.find(name)) << name;
    EXPECT_FALSE(w.find("GameOver"));

    // Geometry: the host 250 left of the box centre at its height, the box
    // between the heron starts, the herons' right start beyond the right wall.
    eng::Vec3 c = w.find("BigPlane")->transform.position();
    eng::Vec3 h = w.find("Attacker")->transform.position();
    float left = w.find("2st")->transform.position().x, right = w.find("4st")->transform.position().x;
    float top = w.find("1st")->transform.position().y, bottom = w.find("3st")->transform.position().y;
    EXPECT_EQ(h.x, c.x - 250);
    EXPECT_EQ(h.y, c.y);
    EXPECT_LT(h.x, left);
    // 35 is the distance beyond the wall at which herons from the right start.
    EXPECT_GT(w.find("WallRight")->transform.position().x + 35, right);
    // Plates and flies start above the box, over it.
    EXPECT_GT(h.y + 150, top);
    // Plates start 100, 250 and 400 right of the host, so checking the first and the last covers
    // the middle one.
    EXPECT_GT(h.x + 100, left);
    EXPECT_LT(h.x + 400, right);
    EXPECT_GT(c.x - 150, left);
    EXPECT_LT(c.x + 159, right);
    // The inner blaster heights cross the box; the outer beams still reach into it.
    float halfBeam = 20;
    EXPECT_LT(bottom, c.y - 30);
    EXPECT_GT(top, c.y + 30);
    // With the centre at 150 the outer blasters sit at 60 and 240. Half a beam is 20, so their
    // beams reach 80 and 220, which must lie inside the box.
    EXPECT_LT(bottom, c.y - 90 + halfBeam);
    EXPECT_GT(top, c.y + 90 - halfBeam);
}
