// "Capitan", the epilogue after the second boss: its lines typed in order,
// then the main menu, by itself or at a tap.
#include <algorithm>

#include "game/content.h"
#include "game/text.h"
#include "tests/story/story_fixture.h"

namespace {

// The preferences are filled before the scene loads, because the language and manner stored there
// decide which lines the epilogue takes. The menu scene is registered with an empty builder, so
// the tests recognise the return to it by scene name alone.
struct Epi {
    eng::World w{4};
    explicit Epi(int rus = 1, int cul = 0) {
        game::prefs().openMemory();
        game::prefs().SetInt("Rus", rus);
        game::prefs().SetInt("CulM", cul);
        eng::debugLog().echo = false;
        w.scenes().add(0, "SampleScene", [](eng::World&) {});
        w.scenes().add(-1, "Capitan", game::buildEpilogue);
        w.loadSceneNow("Capitan");
        w.tick();
    }
    // Gives null once the scene has no Canvas, so callers assert on it before reading Lines.
    game::Epilogue* epilogue() {
        eng::GameObject* c = w.find("Canvas");
        return c ? c->get<game::Epilogue>() : nullptr;
    }
    std::string text() {
        eng::GameObject* o = w.find("Qwote");
        return o ? game::story::textOf(o)->text : "<none>";
    }
    void tap() {
        eng::InputFrame f;
        f.events.push_back({eng::InputEvent::TapNoPos, 0, 0, eng::Key::None});
        w.tick(f);
    }
};

TEST(Boss2Epilogue, TypesItsLinesThenReturnsToTheMenuByItself) {
    Epi e;
    const auto& want = game::lines("story_capitan", "epilogue", game::Variant::russian(false));
    ASSERT_GE(want.size(), 2u);
    ASSERT_NE(e.epilogue(), nullptr);
    std::vector<std::string> seen;
    // Stops at the scene change or after 3600 ticks, so an epilogue that never ends fails the name
    // check below instead of hanging.
    for (int i = 0; i < 60 * 60 && e.w.sceneName() == "Capitan"; ++i) {
        std::string t = e.text();
        if (seen.empty() || seen.back() != t) {
            // Each line grows from its start: keep only the complete ones.
            if (!seen.empty() && t.rfind(seen.back(), 0) == 0) seen.back() = t;
            else seen.push_back(t);
        }
        e.w.tick();
    }
    EXPECT_EQ(e.w.sceneName(), "SampleScene");
    // The box starts empty, then shows each line whole in turn.
    std::vector<std::string> whole;
    // An empty text can survive as the last entry, if the box is cleared before the scene changes,
    // so empties are dropped before comparing.
    for (const std::string& s : seen)
        if (!s.empty()) whole.push_back(s);
    EXPECT_EQ(whole, want);
}

// Taps follow the typing rule: one completes the line, the next moves on, and
// only a tap once the last line stands leaves, at the normal pace. A player
// tapping through the ending's last slide still reads the epilogue.
TEST(Boss2Epilogue, ATapCompletesALineTheNextMovesOnAndTheLastLeaves) {
    Epi e;
    const auto& want = game::lines("story_capitan", "epilogue", game::Variant::russian(false));
    ASSERT_GE(want.size(), 2u);
    e.w.setTimeScale(0.85f);
    e.w.ticks(3);
    ASSERT_NE(e.text(), want[0]) << "still typing";
    e.tap();
    e.w.ticks(5);  // the line stands whole at the typewriter's next step
    EXPECT_EQ(e.text(), want[0]) << "the first tap shows the line whole";
    EXPECT_EQ(e.w.sceneName(), "Capitan");
    for (size_t i = 1; i < want.size(); ++i) {
        e.tap();  // on to the next line at once
        e.w.ticks(2);
        EXPECT_NE(e.text(), want[i - 1]) << i;
        e.tap();
        e.w.ticks(5);
        EXPECT_EQ(e.text(), want[i]) << i;
        EXPECT_EQ(e.w.sceneName(), "Capitan") << i;
    }
    e.tap();
    e.w.tick();
    EXPECT_EQ(e.w.sceneName(), "SampleScene");
    EXPECT_EQ(e.w.timeScale(), 1.0f);
}

// Quick taps, one every few frames from the first, never skip a line.
TEST(Boss2Epilogue, QuickTapsShowEveryLine) {
    Epi e;
    const auto& want = game::lines("story_capitan", "epilogue", game::Variant::russian(false));
    std::vector<std::string> whole;
    for (int i = 0; i < 600 && e.w.sceneName() == "Capitan"; ++i) {
        if (i % 4 == 0) e.tap();
        else e.w.tick();
        if (e.w.sceneName() != "Capitan") break;
        const std::string t = e.text();
        if (std::find(want.begin(), want.end(), t) != want.end() && (whole.empty() || whole.back() != t))
            whole.push_back(t);
    }
    EXPECT_EQ(e.w.sceneName(), "SampleScene");
    EXPECT_EQ(whole, want);
}

TEST(Boss2Epilogue, SpeaksThePlayersLanguageAndManner) {
    Epi e(0, 1);
    ASSERT_NE(e.epilogue(), nullptr);
    EXPECT_EQ(e.epilogue()->Lines, game::lines("story_capitan", "epilogue", game::Variant::english(true)));
    // The two manners must differ, or the check above would pass whichever one was stored.
    EXPECT_NE(e.epilogue()->Lines, game::lines("story_capitan", "epilogue", game::Variant::english(false)));
}

}  // namespace

namespace {

// Loaded on its own the epilogue shows the salute; a bad ending's choice of
// picture holds for the one epilogue it leads into.
TEST(Boss2Epilogue, ItsPictureFollowsTheEndingAndOnlyOnce) {
    auto picture = [](Epi& e) { return e.w.find("EpilogueBg")->get<eng::Image>()->sprite; };
    {
        Epi e;
        EXPECT_EQ(picture(e), game::sprite("cap_end_salute"));
    }
    game::epilogueAfter(false);
    {
        Epi e;
        EXPECT_EQ(picture(e), game::sprite("cap_end_fishing"));
    }
    Epi again;
    EXPECT_EQ(picture(again), game::sprite("cap_end_salute"));
}

}  // namespace
