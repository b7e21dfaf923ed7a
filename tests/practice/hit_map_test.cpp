// The hit map after a practice attack: exactly the run's hits, where the heart
// took them; watching a hit re-runs the same attack to the same hits; the
// keyboard goes to a watch and back; the stats follow each try; the defeat
// screens of every mode show the map.
#include <gtest/gtest.h>

#include <array>

#include "game/frontend/comfort.h"
#include "game/frontend/hit_map.h"
#include "game/frontend/pref_keys.h"
#include "game/practice/stats.h"
#include "game/practice/tape.h"
#include "tests/practice/practice_fixture.h"

namespace {

using practicetest::PracticeWorld;
namespace practice = game::practice;
using practice::Mode;

class HitMap : public PracticeWorld {
protected:
    struct Seen {
        eng::Vec2 at;
        uint64_t tick;
    };
    // Plays the wave arena's attack 16 with the arrows held by turns, so the
    // heart is hit in many places, until its hit map shows; returns where the
    // heart stood in each tick whose contacts cost a hit.
    std::vector<Seen> playMoving() {
        open(*practice::find(Mode::Wave, 16));
        std::vector<Seen> seen;
        const eng::Key turns[] = {eng::Key::Left, eng::Key::Up, eng::Key::Right, eng::Key::Down};
        for (int i = 0; i < 70 * 60 && w.sceneName() == "Practice" && !run()->mapShown(); ++i) {
            eng::InputFrame f;
            if (i % 50 == 0) f.events.push_back({eng::InputEvent::KeyDown, 0, 0, turns[(i / 50) % 4]});
            if (i % 50 == 30) f.events.push_back({eng::InputEvent::KeyUp, 0, 0, turns[(i / 50) % 4]});
            const eng::Vec2 before = w.find("heart")->transform.position().xy();
            const int hits = run()->Hits;
            w.tick(f);
            if (w.sceneName() == "Practice" && run()->Hits > hits) seen.push_back({before, w.tickCount()});
        }
        return seen;
    }
    const game::HeartController& heart() { return *w.find("heart")->get<game::HeartController>(); }
};

TEST_F(HitMap, ListsExactlyTheHitsTheRunTook) {
    const std::vector<Seen> seen = playMoving();
    ASSERT_TRUE(run()->mapShown());
    ASSERT_GT(seen.size(), game::hitmap::kListed) << "enough hits to overflow the list";
    EXPECT_EQ(int(seen.size()), run()->Hits);
    ASSERT_EQ(heart().HitLog.size(), seen.size());
    float spread = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        eng::GameObject* mark = w.find("HitMark" + std::to_string(i));
        ASSERT_NE(mark, nullptr);
        EXPECT_NEAR(mark->transform.position().x, seen[i].at.x, 0.01);
        EXPECT_NEAR(mark->transform.position().y, seen[i].at.y, 0.01);
        spread = std::max(spread, std::abs(seen[i].at.x - seen[0].at.x) + std::abs(seen[i].at.y - seen[0].at.y));
        EXPECT_EQ(shown("HitRow" + std::to_string(i)), i < game::hitmap::kListed);
    }
    EXPECT_GT(spread, 10) << "the heart was hit in more than one place";
    EXPECT_FALSE(shown("HitMark" + std::to_string(seen.size())));
    EXPECT_NE(textOf("HitMapMore").find(std::to_string(seen.size() - game::hitmap::kListed)), std::string::npos);
    EXPECT_EQ(textOf("HitMapTitle"), "Попадания: " + std::to_string(seen.size()));
    // The rows' times rise with the hits.
    for (size_t i = 1; i < heart().HitLog.size(); ++i) EXPECT_GT(heart().HitLog[i].time, heart().HitLog[i - 1].time);
    EXPECT_EQ(textOf("HitRow0"), game::hitmap::rowText(0, heart().HitLog[0], true));

    // Stats of the try: one, with its hits, clean up to the first hit.
    const practice::Stats s = practice::statsOf(Mode::Wave, 16);
    EXPECT_EQ(s.tries, 1);
    EXPECT_EQ(s.hits, int(seen.size()));
    EXPECT_NEAR(s.bestClean, heart().HitLog[0].time, 0.1);
    ASSERT_TRUE(untilMenu(1));
    EXPECT_TRUE(shown("PracticePanel"));
}

// Enter on a hit's row watches it; the watched run, under other live keys,
// takes the same hits at the same places; X stops it, and X again goes back.
TEST_F(HitMap, WatchingAHitReRunsTheSameRunAndTheKeysComeBack) {
    playMoving();
    ASSERT_TRUE(run()->mapShown());
    const std::vector<game::HeartHit> recorded = practice::tape().hits;
    ASSERT_GE(recorded.size(), 3u);
    // Down twice to the third hit, and Enter.
    EXPECT_EQ(focused(), "HitRow0");
    key(eng::Key::Down);
    key(eng::Key::Down);
    EXPECT_EQ(focused(), "HitRow2");
    key(eng::Key::Enter);
    settle();
    ASSERT_EQ(w.sceneName(), "Practice");
    ASSERT_TRUE(shown("WatchNote"));
    EXPECT_FALSE(run()->mapShown());
    const size_t hitFrame = practice::tape().hitFrames[2];
    eng::InputFrame live;
    live.events.push_back({eng::InputEvent::KeyDown, 0, 0, eng::Key::Right});  // never reaches the run
    w.tick(live);
    size_t shownTicks = 1;  // ticks the player sees
    for (; shownTicks < 60 * 60 && !run()->mapShown(); ++shownTicks) w.tick();
    ASSERT_TRUE(run()->mapShown());
    EXPECT_EQ(practice::tape().cursor, hitFrame + practice::Tape::kAfter) << hitFrame << " " << shownTicks;
    EXPECT_LT(shownTicks, hitFrame / 8 + practice::Tape::kLead + practice::Tape::kAfter) << "fast up to the lead";
    EXPECT_GE(shownTicks, practice::Tape::kLead) << "its own pace before the hit";
    ASSERT_GE(heart().HitLog.size(), 3u);
    for (size_t i = 0; i < heart().HitLog.size() && i < recorded.size(); ++i) {
        EXPECT_EQ(heart().HitLog[i].at, recorded[i].at) << i;
        EXPECT_EQ(heart().HitLog[i].tag, recorded[i].tag) << i;
    }
    EXPECT_NEAR(heart().HitLog[2].time, recorded[2].time, 1e-6);
    // The map is the recorded run's, the watched hit marked larger.
    EXPECT_EQ(textOf("HitMapTitle"), "Попадания: " + std::to_string(recorded.size()));
    EXPECT_GT(w.find("HitMark2")->get<eng::UIRect>()->size.x, w.find("HitMark0")->get<eng::UIRect>()->size.x);

    // Watch the first one and stop it early with X: the map is back.
    key(eng::Key::Enter);  // the focus stays on a row
    settle();
    ASSERT_TRUE(shown("WatchNote"));
    key(eng::Key::X);
    settle();
    ASSERT_NE(run(), nullptr);
    EXPECT_TRUE(run()->mapShown());
    EXPECT_EQ(practice::statsOf(Mode::Wave, 16).tries, 1) << "a watch is no try";
    key(eng::Key::X);
    settle();
    EXPECT_EQ(w.sceneName(), "SampleScene");
    EXPECT_NE(textOf("PracticeStatus").find("Попаданий: " + std::to_string(recorded.size())), std::string::npos);
}

// The stats keep per attack, add up per try and survive a damaged value.
TEST_F(HitMap, StatsRoundTripAndAddUpPerTry) {
    struct Try {
        Mode mode;
        int row;
        int hits;
        double clean;
    };
    const Try tries[] = {{Mode::Boss1, 3, 4, 2.46}, {Mode::Boss1, 3, 0, 12.0}, {Mode::Boss1, 3, 2, 5.0},
                         {Mode::Wave, 3, 1, 0.75}};
    for (const Try& t : tries) practice::addTry(t.mode, t.row, t.hits, t.clean);
    EXPECT_EQ(practice::statsOf(Mode::Boss1, 3), (practice::Stats{3, 12.0, 6}));
    EXPECT_EQ(practice::statsOf(Mode::Wave, 3), (practice::Stats{1, 0.7, 1}));
    EXPECT_EQ(practice::statsOf(Mode::Boss2, 3), practice::Stats{});
    EXPECT_EQ(practice::statsText(practice::statsOf(Mode::Boss1, 3), game::Variant::english()),
              "Tries 3 · clean for 12.0 s · 2.0 hits a try");
    EXPECT_EQ(practice::statsText(practice::statsOf(Mode::Boss1, 3), game::Variant::russian()),
              "Попыток 3 · чисто до 12.0 с · 2.0 попаданий за раз");
    EXPECT_EQ(practice::statsText({}, game::Variant::english()), "");

    for (const char* damaged : {"{", "[1,2]", "{\"boss1_3\": [1, -5, 2]}", "{\"boss1_3\": \"x\"}"}) {
        SCOPED_TRACE(damaged);
        game::prefs().SetString(game::keys::kPrStats, damaged);
        EXPECT_EQ(practice::statsOf(Mode::Boss1, 3), practice::Stats{});
        practice::addTry(Mode::Boss1, 3, 1, 1.0);
        EXPECT_EQ(practice::statsOf(Mode::Boss1, 3), (practice::Stats{1, 1.0, 1}));
    }

    // The list shows the focused attack's stats.
    game::prefs().SetString(game::keys::kPrStats, "");
    practice::addTry(Mode::Boss1, 3, 4, 2.46);
    start();
    click("Practice");
    w.showFocus(w.find("PracticeBoss1_3")->get<eng::Button>());
    settle();
    EXPECT_EQ(textOf("PracticeStats"), "Попыток 1 · чисто до 2.4 с · 4.0 попаданий за раз");
    w.showFocus(w.find("PracticeBoss1_4")->get<eng::Button>());
    settle();
    EXPECT_EQ(textOf("PracticeStats"), "Ещё ни одной попытки.");
}

// Each mode's defeat screen shows the hits of the run so far.
TEST_F(HitMap, TheDefeatScreensShowTheMap) {
    for (const char* scene : {"Vurdalak", "CapitanBattle", "TimedArena", "WaveArena"}) {
        SCOPED_TRACE(scene);
        w.loadSceneNow(scene);
        settle();
        EXPECT_FALSE(shown("HitMap"));
        auto* h = w.find("heart")->get<game::HeartController>();
        h->HitLog = {{1.5, {300, 150}, "enemy"}, {2.5, {310, 160}, "BlueAttack"}};
        eng::GameObject* over = nullptr;
        for (eng::GameObject* o : w.objects())
            if (o->name() == "GameOver") over = o;
        ASSERT_NE(over, nullptr);
        over->setActive(true);
        settle();
        ASSERT_TRUE(shown("HitMap"));
        EXPECT_TRUE(shown("HitMark1"));
        EXPECT_FALSE(shown("HitMark2"));
        EXPECT_EQ(w.find("HitMarkFill1")->get<eng::Image>()->color, game::comfort::blue());
        // A revive and a later hit: the map follows.
        h->HitLog.push_back({4.0, {320, 150}, "OrangeAttack"});
        settle();
        EXPECT_TRUE(shown("HitMark2"));
        EXPECT_EQ(textOf("HitMapTitle"), textOf("HitMapTitle").substr(0, textOf("HitMapTitle").size() - 1) + "3");
    }
}

// On the arenas' defeat screens the card at the right edge leaves every button
// of the row whole: a key's focus ring and a click land on what is drawn.
TEST_F(HitMap, TheDefeatCardLeavesTheButtonsClear) {
    auto rectOf = [](const eng::GameObject& o) {
        const eng::Vec2 p = o.transform.position().xy(), h = o.get<eng::UIRect>()->size * 0.5f;
        return std::array<float, 4>{p.x - h.x, p.y - h.y, p.x + h.x, p.y + h.y};
    };
    for (const char* scene : {"TimedArena", "WaveArena"}) {
        SCOPED_TRACE(scene);
        w.loadSceneNow(scene);
        settle();
        eng::GameObject* over = nullptr;
        for (eng::GameObject* o : w.objects())
            if (o->name() == "GameOver") over = o;
        ASSERT_NE(over, nullptr);
        over->setActive(true);
        settle();
        ASSERT_NE(w.find("HitMapPanel"), nullptr);
        const auto card = rectOf(*w.find("HitMapPanel"));
        const auto box = rectOf(*over);
        for (const char* name : {"Restart", "Revive", "ToMenu"}) {
            SCOPED_TRACE(name);
            eng::GameObject* b = w.find(name);
            ASSERT_NE(b, nullptr);
            const auto r = rectOf(*b);
            EXPECT_TRUE(r[2] <= card[0] || card[2] <= r[0] || r[3] <= card[1] || card[3] <= r[1])
                << "button " << r[0] << ".." << r[2] << ", card from " << card[0];
            EXPECT_GE(r[0], box[0]);
            EXPECT_LE(r[2], box[2]);
        }
    }
}

// The marks take the palette in use: the colour-blind pair when it is on.
TEST_F(HitMap, KindsFollowThePaletteInUse) {
    struct Case {
        const char* tag;
        game::hitmap::Kind kind;
    };
    const Case cases[] = {{"BlueAttack", game::hitmap::Kind::Blue}, {"OrangeAttack", game::hitmap::Kind::Orange},
                          {"enemy", game::hitmap::Kind::Plain},     {"Special", game::hitmap::Kind::Plain},
                          {"Heavy", game::hitmap::Kind::Plain},     {"Low", game::hitmap::Kind::Plain}};
    for (const Case& c : cases) EXPECT_EQ(game::hitmap::kindOf(c.tag), c.kind) << c.tag;
    std::vector<eng::Color> blues;
    for (int cb : {0, 1}) {
        game::prefs().SetInt(game::keys::kCbPal, cb);
        EXPECT_EQ(game::hitmap::colourOf(game::hitmap::Kind::Blue), game::comfort::blue());
        EXPECT_EQ(game::hitmap::colourOf(game::hitmap::Kind::Orange), game::comfort::orange());
        blues.push_back(game::hitmap::colourOf(game::hitmap::Kind::Blue));
    }
    EXPECT_NE(blues[0], blues[1]);
}

}  // namespace
