#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/ui_kit.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/templates.h"
#include "game/heart/audio_manager.h"
#include "game/heart/heart_controller.h"
#include "game/text.h"
#include "tests/arena_wave/wave_fixture.h"

using wave_support::WaveScene;

namespace {

// Keeps only the scores, in the order the service lists its entries.
std::vector<int64_t> board() {
    std::vector<int64_t> out;
    for (auto& e : game::services().board(game::GPGSIds::leaderboard_top_drelin_nsw_score)) out.push_back(e.score);
    return out;
}

bool unlocked(const char* id) { return game::services().isUnlocked(id); }

}  // namespace

TEST(WaveRoad, CountdownShopWaveAndBackToRest) {
    WaveScene s(3);
    // Scene start: HP 48 of 48, wave 1 announced, shop at 100, countdown from 6.
    EXPECT_EQ(s.ctl->Hp, 48);
    EXPECT_EQ(s.text("CounterAttack"), "Attack - 1");
    std::vector<std::string> shown;
    // The label is read before each second passes, so the seventh reading is "0" and the loop
    // leaves the scene 7 seconds in.
    for (int k = 0; k < 7; ++k) {
        shown.push_back(s.text("Timer"));
        s.run(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "0"}));
    // 7 seconds in: the first wave is attack number 0, and the sequencer has moved on.
    EXPECT_EQ(s.wave->starts, 1);
    // AttNum already names the next attack while the CounterAttack label still shows the running
    // one; the label catches up when the wave ends.
    EXPECT_EQ(s.ac->AttNum, 1);
    EXPECT_EQ(s.text("Timer"), "<hidden>");
    EXPECT_EQ(s.text("CostBonus"), "<hidden>");
    EXPECT_TRUE(s.sc->IsAttack);
    EXPECT_EQ(s.text("CounterAttack"), "Attack - 1");

    // The attack spreads the box; its end puts it back and counts down again.
    s.box()->transform.localScale = {40, 90, 0};
    s.heart()->transform.setPosition({250, 60, 0});
    s.run(3);
    EXPECT_EQ(s.text("CounterAttack"), "Attack - 2");
    EXPECT_EQ(s.text("Timer"), "6");
    EXPECT_FALSE(s.sc->IsAttack);
    EXPECT_EQ(s.box()->transform.localScale.x, 17);
    EXPECT_EQ(s.box()->transform.localScale.y, 46);
    // The price follows AttNum, now 1: 100 * (1 + 1) = 200.
    EXPECT_EQ(s.text("CostBonus"), "200");
    EXPECT_EQ(s.text("CostBonus2"), "200");
}

TEST(WaveRoad, ShopItemsSitInsideTheRestingBoxAtTheirPrice) {
    WaveScene s;
    auto slow = s.copies("SlowBonus"), heal = s.copies("HealBonus");
    ASSERT_EQ(slow.size(), 1u);
    ASSERT_EQ(heal.size(), 1u);
    EXPECT_EQ(slow[0]->transform.position().x, 230);
    EXPECT_EQ(heal[0]->transform.position().x, 330);
    EXPECT_EQ(slow[0]->get<game::Bonus>()->Cost, 100);
    EXPECT_EQ(heal[0]->get<game::Bonus>()->Cost, 100);
    EXPECT_EQ(s.text("CostBonus"), "100");
    s.run(0.1);  // the heart reads the walls once it is back
    const float* walls = s.heart()->get<game::HeartController>()->Walls;
    // Walls is ordered upper y, lower x, lower y, upper x, so the x checks use entries 1 and 3 and
    // the y checks 2 and 0.
    for (eng::GameObject* item : {slow[0], heal[0]}) {
        eng::Vec3 p = item->transform.position();
        EXPECT_GT(p.x, walls[1]);
        EXPECT_LT(p.x, walls[3]);
        EXPECT_GT(p.y, walls[2]);
        EXPECT_LT(p.y, walls[0]);
    }
    // Unbought items go dark when the wave starts.
    s.run(7);
    EXPECT_FALSE(slow[0]->get<eng::BoxCollider>()->enabled);
    EXPECT_FALSE(heal[0]->get<eng::SpriteRenderer>()->enabled);
}

// The fixed waves' shop (20 of them today) grows dearer; the endless phase has none.
TEST(WaveRoad, PricesFollowTheAttackNumberAndStopAtTwenty) {
    const int fixed = game::waveFixedCount();
    struct Case { int attNum; int price; };
    for (Case c : {Case{0, 100}, Case{1, 200}, Case{18, 1900}, Case{19, 2000}, Case{fixed - 1, fixed * 100},
                   Case{fixed, 0}, Case{fixed + 13, 0}})
        EXPECT_EQ(game::NewArenaContr::shopPrice(c.attNum), c.price) << c.attNum;

    WaveScene s;
    s.ac->AttNum = fixed;
    s.ctl->TimreBeforeAttack = 7;
    for (eng::GameObject* o : s.copies("SlowBonus")) s.w.destroy(*o);
    s.w.tick();
    s.ctl->MainMenu();
    s.w.tick();
    EXPECT_TRUE(s.copies("SlowBonus").empty());
    EXPECT_EQ(s.text("CounterAttack"), "Attack - " + std::to_string(fixed + 1));
}

TEST(WaveRoad, WaveEndClearsLeftoversAndSlowsTheHeart) {
    WaveScene s(2);
    // The countdown takes 7 seconds, so this stops about one second into a wave of two.
    s.run(8);
    // A leftover that watches the heart, like every wave's projectiles.
    eng::GameObject& shot = s.w.instantiate(game::templates::bread(s.w), {400, 300, 0}, {});
    // Standing still, the shot cannot leave by itself, so its absence later is the work of the
    // wave's end.
    shot.get<game::Moving>()->speed = 0;
    auto* hc = s.heart()->get<game::HeartController>();
    int hiddenTicks = 0;
    // -1 means the heart has not come back yet. The loop ends on the first tick that finds it
    // active after a hidden one, or after 120 ticks if that never happens.
    float speedBack = -1;
    for (int i = 0; i < 120 && speedBack < 0; ++i) {
        s.w.tick();
        if (!s.heart()->activeSelf()) ++hiddenTicks;
        else if (hiddenTicks > 0) speedBack = hc->speed;
    }
    // Hidden from the hand-back to the end of the next tick: every leftover's
    // next frame runs without the heart.
    EXPECT_EQ(hiddenTicks, 1);
    EXPECT_TRUE(s.copies("Hleb").empty());
    // The heart returns at a fifth of its normal 75 and has the full speed again within the 1.5
    // seconds that follow.
    EXPECT_EQ(speedBack, 15);
    s.run(1.5);
    EXPECT_EQ(hc->speed, 75);
    EXPECT_EQ(s.heart()->transform.position().x, s.box()->transform.position().x);
}

TEST(WaveSequencer, TableAndEndlessCycle) {
    using game::AttController;
    // The fixed waves (20 today) run in order, then the cycle round and round.
    const int fixed = game::waveFixedCount(), cycle = game::waveEndlessCycleLength();
    ASSERT_EQ(cycle, 5);
    for (int n = 0; n < fixed; ++n) EXPECT_EQ(AttController::tableNumber(n), n);
    struct Case { int n; int table; };
    // MegaFork 5, BlasterV2 17, PlaneAndMig 13, FinaleBlaster 19, PlaneKrest 18.
    for (Case c : {Case{fixed, 5}, Case{fixed + 5, 5}, Case{fixed + 10, 5}, Case{fixed + 1, 17}, Case{fixed + 2, 13},
                   Case{fixed + 3, 19}, Case{fixed + 4, 18}, Case{fixed + 9, 18}, Case{fixed + 84, 18}, Case{-1, -1}})
        EXPECT_EQ(AttController::tableNumber(c.n), c.table) << c.n;
    EXPECT_EQ(AttController::endlessNumber(cycle), -1);
    EXPECT_EQ(AttController::endlessNumber(-1), -1);
}

TEST(WaveSequencer, MilestonesBeforeOrAfterTheStart) {
    WaveScene s;
    struct Case { int n; const char* id; bool before; };
    for (Case c : {Case{9, game::GPGSIds::achievement_10_lvl, false}, Case{14, game::GPGSIds::achievement_15_lvl, false},
                   Case{19, game::GPGSIds::achievement_20_lvl, true}}) {
        // Counted before BattlePhase(), so that the wave's own count at its start tells on which
        // side of the start the unlock fell.
        size_t was = game::services().unlocked().size();
        s.ac->AttNum = c.n;
        s.ac->BattlePhase();
        EXPECT_EQ(s.ac->AttNum, c.n + 1);
        EXPECT_TRUE(unlocked(c.id)) << c.n;
        // For number 19 the wave already sees one unlock more; for 9 and 14 the achievement
        // arrives only after the wave has started.
        EXPECT_EQ(s.wave->unlockedAtStart.back(), c.before ? was + 1 : was) << c.n;
        // Ends this wave before the next case starts another on the same scene.
        s.wave->EndAttack();
    }
    // The endless cycle reports nothing, also for FinaleBlaster's number.
    size_t was = game::services().unlocked().size();
    s.ac->AttNum = 23;
    s.ac->BattlePhase();
    EXPECT_EQ(game::services().unlocked().size(), was);
    EXPECT_EQ(s.ac->AttNum, 24);
}

TEST(WaveSequencer, AnEmptySlotStillCountsTheNumber) {
    WaveScene s;
    s.ac->Attacks[3] = {};
    s.ac->AttNum = 3;
    // Called directly, without waiting for a countdown: the number must move from 3 to 4 even
    // though there is nothing to start, or the sequencer would stay on the empty slot.
    s.ac->BattlePhase();
    EXPECT_EQ(s.ac->AttNum, 4);
    EXPECT_EQ(s.wave->starts, 0);
}

TEST(WaveDefeat, HitBelowZeroShowsTheScreenAndFreezes) {
    WaveScene s;
    s.run(8);
    // 2 - 3 would be -1, but the label further down must read 0.
    s.ctl->Hp = 2;
    s.hit(3);
    EXPECT_TRUE(s.ctl->IsGameOver);
    EXPECT_FLOAT_EQ(s.w.timeScale(), game::NewArenaContr::kFrozen);
    EXPECT_FALSE(s.sc->IsAttack);
    EXPECT_NE(s.text("GameOver"), "<hidden>");
    EXPECT_EQ(s.text("Jostik"), "<hidden>");
    s.run(0.2);  // the line is typed, in real time
    EXPECT_FALSE(s.text("Qwote").empty());
    EXPECT_EQ(s.ctl->SoundNumber1, 14);
    EXPECT_EQ(s.ctl->SoundNumber2, 7);
    s.w.tick();
    EXPECT_EQ(s.text("HpScore"), "HP 0/48");  // English here, as the rest of the screen
    EXPECT_EQ(board().size(), 1u);
    // No countdown behind the defeat screen: the wave's end only clears up.
    s.ctl->TimreBeforeAttack = 7;
    s.ctl->MainMenu();
    s.w.tick();
    EXPECT_EQ(s.ctl->TimreBeforeAttack, 7);
}

namespace {
// The defeat line `shown` begins, or "" when it begins none.
std::string lineStartingWith(const std::vector<std::string>& lines, const std::string& shown) {
    // An empty `shown` matches the first line, so a caller that needs typed text must check for
    // that separately. A line shorter than `shown` never matches.
    for (const auto& l : lines)
        if (l.compare(0, shown.size(), shown) == 0) return l;
    return "";
}
}  // namespace

TEST(WaveDefeat, TheLineIsTypedInRealTimeBehindTheFreeze) {
    WaveScene s;
    s.run(8);
    // Drops the sounds made so far, so that front() below is the first blip of the typing.
    game::takePlayedSounds();
    s.hit(48);
    const std::vector<std::string>& notes = s.ctl->DeathNote;
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(s.text("Qwote"), "");
    s.run(0.5);  // ten units at 0.05 real seconds each, with the game standing still
    const std::string part = s.text("Qwote");
    const std::string whole = lineStartingWith(notes, part);
    EXPECT_FALSE(part.empty());
    ASSERT_FALSE(whole.empty()) << part;
    EXPECT_LT(part.size(), whole.size());
    // Ten seconds leave room for 200 steps of 0.05, enough to finish the line.
    s.run(10);
    EXPECT_EQ(s.text("Qwote"), whole);
    EXPECT_FLOAT_EQ(s.w.timeScale(), game::NewArenaContr::kFrozen);
    // A blip per step in the defeat voices: 14 while typing, 7 for the last step.
    std::vector<int> sounds = game::takePlayedSounds();
    ASSERT_GE(sounds.size(), 10u);
    EXPECT_EQ(sounds.front(), 14);
    EXPECT_EQ(sounds.back(), 7);

    // HP still at 0: the defeat again, with a line typed from its start.
    s.ctl->HpChanged();
    EXPECT_EQ(s.text("Qwote"), "");
    // About six steps: enough for some text, too few for a whole line.
    s.run(0.3);
    EXPECT_FALSE(lineStartingWith(notes, s.text("Qwote")).empty());
    EXPECT_NE(s.text("Qwote"), lineStartingWith(notes, s.text("Qwote")));
}

TEST(WaveDefeat, ARevivedRunTypesNoMore) {
    WaveScene s;
    s.run(8);
    s.hit(48);
    s.run(0.3);
    s.ctl->Adds();
    ASSERT_FALSE(s.ctl->IsGameOver);
    // Reads the component itself, so the comparison does not depend on whether the label is
    // visible after the revive.
    const std::string left = s.ctl->Qwote.get()->get<eng::Text>()->text;
    game::takePlayedSounds();
    // Long enough to outlast the video break of about 5 seconds, so typing that resumed with the
    // game would show up too.
    s.run(6);
    EXPECT_EQ(s.ctl->Qwote.get()->get<eng::Text>()->text, left);
    // Other sounds may play once the game runs on; only the typing voice 14 is ruled out.
    for (int n : game::takePlayedSounds()) EXPECT_NE(n, 14);
}

TEST(WaveDefeat, LinesInTheStoredLanguageAndCultureMode) {
    struct Case { int rus; int cul; };
    // A set drops equal entries, so two variants sharing the same lines would leave fewer than
    // four.
    std::set<std::vector<std::string>> seen;
    for (Case c : {Case{0, 0}, Case{0, 1}, Case{1, 0}, Case{1, 1}}) {
        WaveScene s(3, 5, [&] {
            game::prefs().SetInt("Rus", c.rus);
            game::prefs().SetInt("CulM", c.cul);
        });
        const std::vector<std::string>& notes = s.ctl->DeathNote;
        EXPECT_GE(notes.size(), 8u) << c.rus << c.cul;
        EXPECT_EQ(notes, game::lines("wave_arena", "defeat", game::Variant{c.rus == 1, c.cul == 1}));
        // Cyrillic is two bytes in UTF-8 starting 0xD0 or 0xD1.
        for (const auto& l : notes)
            EXPECT_EQ(l.find_first_of("\xD0\xD1") != std::string::npos, c.rus == 1) << l;
        seen.insert(notes);
    }
    EXPECT_EQ(seen.size(), 4u);  // four variants, none borrowed from another
}

TEST(WaveDefeat, RecordOnlyWhenBeaten) {
    struct Case { int stored; int score; int after; const char* label; };
    for (Case c : {Case{-1, 500, 500, "Record: 500"}, Case{800, 500, 800, "Record: 800"},
                   Case{500, 500, 500, "Record: 500"}, Case{-1, -40, -1, "Record: 0"}}) {
        WaveScene s(3, 5, [&] {
            game::prefs().SetInt("Rus", 0);
            if (c.stored >= 0) game::prefs().SetInt("RNS", c.stored);
        });
        s.sc->Point = c.score;
        s.hit(48);
        EXPECT_EQ(game::prefs().GetInt("RNS", -1), c.after) << c.score;
        EXPECT_EQ(s.text("Record"), c.label);
        EXPECT_EQ(unlocked(game::GPGSIds::achievement_ouch), c.score < 0);
        ASSERT_EQ(board().size(), 1u);
        EXPECT_EQ(board()[0], c.score);
    }
}

TEST(WaveDefeat, RussianLabels) {
    WaveScene s(3, 5, [] { game::prefs().SetInt("Rus", 1); });
    EXPECT_EQ(s.text("CounterAttack"), "Атака - 1");
    s.sc->Point = 7;
    s.hit(48);
    EXPECT_EQ(s.text("Record"), "Рекорд: 7");
}

TEST(WaveRevive, OncePerRunWithFifteenHp) {
    WaveScene s;
    s.run(8);
    s.hit(48);
    s.ctl->Adds();
    EXPECT_EQ(s.ctl->Hp, 15);
    EXPECT_FALSE(s.ctl->IsGameOver);
    EXPECT_EQ(s.text("GameOver"), "<hidden>");
    EXPECT_NE(s.text("Jostik"), "<hidden>");
    s.run(5.1);  // the video break ends and hands the game back running
    EXPECT_FLOAT_EQ(s.w.timeScale(), 1);
    EXPECT_FALSE(s.sc->IsAttack);  // no per-second points for the rest of this wave

    // Takes exactly the 15 HP the revive gave, so the second defeat comes with the one revive
    // already used.
    s.hit(15);
    // Emptied so that the one line counted below comes from the refused Adds().
    eng::debugLog().clear();
    s.ctl->Adds();
    EXPECT_TRUE(s.ctl->IsGameOver);
    EXPECT_EQ(s.ctl->Hp, 0);
    EXPECT_EQ(eng::debugLog().lines().size(), 1u);
}

// However the defeat fell, a revived run goes on to the next wave: the wave
// resumes when its attack still runs, else the countdown starts at once.
TEST(WaveRevive, TheRunGoesOnToTheNextWave) {
    struct Case {
        const char* name;
        double defeatAt;    // seconds into the scene (the wave runs from 7 to 10)
        bool endsBehind;    // the wave's attack ends while the defeat screen is up
        double countdownFrom;  // seconds after the revive until the countdown shows 6
    };
    const Case cases[] = {
        {"attack ended behind the screen", 8, true, 0},
        {"attack still running", 8, false, -1},
        // The countdown step due at 12 s falls due behind the screen.
        {"during the countdown", 11.97, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveScene s(3);
        s.run(c.defeatAt);
        s.hit(48);
        ASSERT_TRUE(s.ctl->IsGameOver);
        s.run(60);  // frozen: a minute of real time is 0.06 s of the game
        if (c.endsBehind) {
            s.wave->EndAttack();
            s.run(1);
            // Nothing counts down behind the screen.
            EXPECT_EQ(s.ctl->TimreBeforeAttack, 7);
        }
        const int attNum = s.ac->AttNum;
        s.ctl->Adds();
        ASSERT_FALSE(s.ctl->IsGameOver);
        if (c.countdownFrom >= 0) {
            s.run(c.countdownFrom + 0.05);
            EXPECT_EQ(s.text("Timer"), "6");
            EXPECT_EQ(s.text("CounterAttack"), "Attack - 2");
        }
        // Past the video break and the countdown: the next wave runs.
        for (int k = 0; k < 60 * 30 && s.wave->starts < 2; ++k) s.w.tick();
        ASSERT_EQ(s.wave->starts, 2);
        EXPECT_EQ(s.ac->AttNum, attNum + 1);
        EXPECT_EQ(s.text("Timer"), "<hidden>");
        EXPECT_TRUE(s.sc->IsAttack);
        EXPECT_EQ(s.ctl->Hp, 15);
    }
}

// Once the revive is used its button is gone from the next defeat screen, and
// the arrows go between the two buttons left.
TEST(WaveRevive, TheUsedReviveLeavesTheDefeatScreen) {
    WaveScene s;
    auto key = [&](eng::Key k) {
        eng::InputFrame down, up;
        down.events.push_back({eng::InputEvent::KeyDown, 0, 0, k});
        up.events.push_back({eng::InputEvent::KeyUp, 0, 0, k});
        s.w.tick(down);
        s.w.tick(up);
    };
    auto focused = [&] {
        eng::Button* b = s.w.focusedButton();
        return b ? b->gameObject().name() : std::string();
    };
    s.run(8);
    s.hit(48);
    EXPECT_TRUE(s.w.find("Revive"));
    EXPECT_EQ(focused(), "Revive");
    s.ctl->Adds();
    s.run(6);
    s.hit(15);
    ASSERT_TRUE(s.ctl->IsGameOver);
    EXPECT_FALSE(s.w.find("Revive"));
    EXPECT_TRUE(s.w.find("Restart"));
    EXPECT_TRUE(s.w.find("ToMenu"));
    EXPECT_EQ(focused(), "Restart");
    std::vector<std::string> seen;
    for (eng::Key k : {eng::Key::Right, eng::Key::Right, eng::Key::Left, eng::Key::Left}) {
        key(k);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ToMenu", "Restart", "ToMenu", "Restart"}));
}

// The defeat screen stands clear of the sound button, which stays usable.
TEST(WaveDefeat, TheScreenLeavesTheSoundButtonClear) {
    WaveScene s;
    s.hit(48);
    auto box = [&](const char* name) {
        eng::GameObject* o = s.w.find(name);
        EXPECT_TRUE(o) << name;
        const eng::Vec2 c = o ? o->transform.position().xy() : eng::Vec2{};
        const eng::Vec2 h = o ? o->get<eng::UIRect>()->size * 0.5f : eng::Vec2{};
        return std::array<float, 4>{c.x - h.x, c.y - h.y, c.x + h.x, c.y + h.y};
    };
    const auto over = box("GameOver"), zvuk = box("Zvuk");
    constexpr float frameLine = 4;  // the frame is drawn a little outside its rect
    const bool apart = over[0] - frameLine > zvuk[2] || over[2] + frameLine < zvuk[0] ||
                       over[1] - frameLine > zvuk[3] || over[3] + frameLine < zvuk[1];
    EXPECT_TRUE(apart);
}

TEST(WaveRevive, NoVideoNoRevive) {
    WaveScene s(3, 5, {}, "none");
    s.hit(48);
    s.ctl->Adds();
    EXPECT_TRUE(s.ctl->IsGameOver);
    // A revive that could not be given is not counted as used.
    EXPECT_FALSE(s.ctl->IsUsed);
}

TEST(WavePause, TogglesAndAlwaysResumesAtOne) {
    WaveScene s;
    s.run(8);
    s.ctl->Pause();
    EXPECT_FLOAT_EQ(s.w.timeScale(), game::NewArenaContr::kPaused);
    EXPECT_NE(s.text("PauseTitle"), "<hidden>");
    // Even with slow motion recorded as the current scale, leaving the pause sets 1 and not 0.6.
    s.ctl->TimeScaleNow = 0.6f;
    s.w.setTimeScale(game::NewArenaContr::kPaused);
    s.ctl->Pause();
    EXPECT_FLOAT_EQ(s.w.timeScale(), 1);
    EXPECT_EQ(s.text("PauseTitle"), "<hidden>");
}

TEST(WavePause, TheDefeatScreenHoldsThroughThePauseButton) {
    WaveScene s;
    s.hit(48);
    // The first press opens the pause and the second closes it; closing would normally set the
    // scale to 1, which would set the game going behind the defeat screen.
    s.ctl->Pause();
    s.ctl->Pause();
    EXPECT_FLOAT_EQ(s.w.timeScale(), game::NewArenaContr::kFrozen);
}

TEST(WaveSound, SwitchRecoloursZvuk) {
    WaveScene s;
    auto* img = s.w.find("Zvuk")->get<eng::Image>();
    EXPECT_EQ(img->color, game::ui::kWhite);
    s.ctl->SoundOff();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(game::prefs().GetInt("Snd", -1), 0);
    EXPECT_EQ(img->color, game::ui::kGrey);
    s.ctl->SoundOff();
    EXPECT_EQ(img->color, game::ui::kWhite);
}

TEST(WaveSound, NoStoredSoundStartsSilent) {
    WaveScene s(3, 5, [] {
        game::prefs().SetInt("Rus", 0);
        eng::audio().setMasterVolume(1);
    });
    EXPECT_EQ(eng::audio().masterVolume(), 0);
    EXPECT_EQ(s.w.find("Zvuk")->get<eng::Image>()->color, game::ui::kGrey);
}

TEST(WaveRestart, LoadsTheNamedSceneAtFullSpeed) {
    WaveScene s;
    s.hit(48);
    s.ctl->Restart("WaveArena");
    s.w.tick();
    EXPECT_FLOAT_EQ(s.w.timeScale(), 1);
    EXPECT_EQ(s.w.sceneName(), "WaveArena");
    // `s.ctl` was taken from the scene before the restart, so the new controller is looked up
    // afresh. Its 48 HP, after a defeat at 0, shows that the run starts over.
    EXPECT_EQ(s.w.find("Canvas")->get<game::NewArenaContr>()->Hp, 48);
}
