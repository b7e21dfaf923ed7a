// The one typewriter: what each tap rule shows step by step, its blips, the
// state it sets, and that it follows the screen's fields while it types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"
#include "game/content.h"
#include "game/frontend/typewriter.h"
#include "game/heart/audio_manager.h"

namespace {

using game::TapRule;

// The fields a Typing points into. The flags start opposite to what a stateful start sets, so an
// untouched flag shows up in a test.
class Screen : public eng::ComponentT<Screen> {
public:
    int couter = 0;
    std::string ThisStr;
    bool IsText = false, CutDialog = true, IsReady = true, cntrl = true;
    bool quiet = false;
    // Two different sounds, so the recorded list shows where typing changed from the running voice
    // to the closing one.
    int voice = 14, last = 7;
    eng::ObjRef box;
};

// A world with the audio manager, two text boxes and a Screen whose box is the first of them.
struct Bench {
    eng::World w;
    Screen* screen = nullptr;
    eng::Text* first = nullptr;
    eng::Text* second = nullptr;
    eng::Ref<game::AudioManagare> sd;

    Bench() {
        game::loadContent();
        sd = game::addAudioManagare(w).ref<game::AudioManagare>();
        first = &w.create("First").add<eng::Text>();
        second = &w.create("Second").add<eng::Text>();
        screen = &w.create("Screen").add<Screen>();
        screen->box = first->gameObject().ref();
        // The record of played sounds lives outside the Bench; taking it empties it, so a test
        // does not see sounds from before.
        game::takePlayedSounds();
    }

    // Hands over addresses of the Screen's fields, not their values, so changes made while typing
    // are seen. The Screen has to outlive the routine, which runs on the Screen itself.
    game::Typing typing(TapRule rule) {
        game::Typing t;
        t.box = &screen->box;
        t.rule = rule;
        t.state = {&screen->couter, &screen->ThisStr, &screen->IsText, &screen->CutDialog, &screen->IsReady,
                   &screen->cntrl};
        t.voice = game::voiceOf(screen->voice);
        t.last = game::voiceOf(screen->last);
        t.sound = sd;
        return t;
    }
    void start(const std::string& text, game::Typing t) { screen->startRoutine("type", game::typewriter(text, std::move(t))); }
    // One typing step is 0.05 s: three ticks at time scale 1.
    void steps(int n) { w.ticks(3 * n); }
};

TEST(Typewriter, EachTapRuleTypesUntilItsOwnEnd) {
    struct Case {
        const char* label;
        TapRule rule;
        bool marksEnd, blips;
        std::vector<std::string> shown;  // after each step, then once it has stopped
        std::vector<int> sounds;
        int couter;
    };
    // Untapped runs of "abcd". Stop rests at "abc" with couter at 1; Complete reaches the full
    // text and also leaves 1; Ignore leaves couter at 0. In the last case marksEnd and blips
    // answer false, so the same text appears with no sound and couter stays 0.
    const Case cases[] = {
        {"ignore", TapRule::Ignore, true, true, {"", "a", "ab", "abc", "abcd", "abcd"}, {14, 14, 14, 7, 7}, 0},
        {"stop", TapRule::Stop, true, true, {"", "a", "ab", "abc", "abc", "abc"}, {14, 14, 14, 7}, 1},
        {"complete", TapRule::Complete, true, true, {"", "a", "ab", "abc", "abcd", "abcd"}, {14, 14, 14, 7}, 1},
        {"complete, quiet and unmarked", TapRule::Complete, false, false, {"", "a", "ab", "abc", "abcd", "abcd"},
         {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bench b;
        game::Typing t = b.typing(c.rule);
        const bool marks = c.marksEnd, blips = c.blips;
        t.marksEnd = [marks] { return marks; };
        t.blips = [blips] { return blips; };
        b.start("abcd", std::move(t));
        // Taken before any tick: starting the routine already puts the empty text in the box.
        std::vector<std::string> shown{b.first->text};
        for (int k = 0; k < 5; ++k) {
            b.steps(1);
            shown.push_back(b.first->text);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(game::takePlayedSounds(), c.sounds);
        EXPECT_EQ(b.screen->couter, c.couter);
        // Further time must change nothing: neither text nor sound may follow the end.
        b.steps(4);
        EXPECT_EQ(b.first->text, c.shown.back());
        EXPECT_TRUE(game::takePlayedSounds().empty());
    }
}

TEST(Typewriter, ATapMidwayStopsCompletesOrIsIgnored) {
    struct Case {
        TapRule rule;
        std::string after;
    };
    const Case cases[] = {{TapRule::Ignore, "abcdef"}, {TapRule::Stop, "ab"}, {TapRule::Complete, "abcdef"}};
    for (const Case& c : cases) {
        Bench b;
        b.start("abcdef", b.typing(c.rule));
        b.steps(2);
        ASSERT_EQ(b.first->text, "ab");
        b.screen->couter = 1;  // the screen's tap
        b.steps(1);
        // The tap takes effect on the next step: Stop stays at "ab", Complete jumps to all six
        // letters, Ignore just types the third.
        EXPECT_EQ(b.first->text, c.rule == TapRule::Ignore ? "abc" : c.after);
        b.steps(6);
        EXPECT_EQ(b.first->text, c.after);
    }
}

TEST(Typewriter, StartSetsTheScreensStateAndIgnoreLeavesItAlone) {
    Bench b;
    b.start("line", b.typing(TapRule::Complete));
    // No tick has run yet, so these fields are set by the start itself.
    EXPECT_EQ(b.screen->ThisStr, "line");
    EXPECT_TRUE(b.screen->IsText);
    EXPECT_FALSE(b.screen->CutDialog);
    EXPECT_FALSE(b.screen->IsReady);
    EXPECT_FALSE(b.screen->cntrl);

    Bench plain;
    game::Typing t = plain.typing(TapRule::Ignore);
    // Without state pointers the typewriter has no counter to read and no flags to write, so the
    // Screen keeps its own values.
    t.state = {};
    plain.screen->couter = 1;  // a leftover counter does not cut a plain line
    plain.start("line", std::move(t));
    EXPECT_EQ(plain.screen->ThisStr, "");
    EXPECT_TRUE(plain.screen->CutDialog);
    plain.steps(6);
    EXPECT_EQ(plain.first->text, "line");
}

TEST(Typewriter, CompletingShowsThisStrAsItIsThen) {
    Bench b;
    b.start("abcdef", b.typing(TapRule::Complete));
    b.steps(2);
    // Completing reads the field again through its pointer; the text given at the start is not
    // what it shows.
    b.screen->ThisStr = "other";
    b.screen->couter = 1;
    b.steps(1);
    EXPECT_EQ(b.first->text, "other");
}

TEST(Typewriter, FollowsTheScreensVoicesAndBoxWhileTyping) {
    Bench b;
    b.start("abcdef", b.typing(TapRule::Ignore));
    b.steps(2);
    b.screen->voice = 28;
    b.screen->last = 27;
    b.screen->box = b.second->gameObject().ref();
    b.steps(5);
    EXPECT_EQ(b.first->text, "ab");
    EXPECT_EQ(b.second->text, "abcdef");
    // One blip for the empty text and one per letter, seven for "abcdef". Three come before the
    // change ("", "a", "ab"), then two in the new voice; the final two letters use the new closing
    // voice.
    EXPECT_EQ(game::takePlayedSounds(), (std::vector<int>{14, 14, 14, 28, 28, 27, 27}));
}

TEST(Typewriter, CountsTextUnitsAndNeverSplitsALetter) {
    Bench b;
    b.start("жё\xF0\x9F\x98\x80", b.typing(TapRule::Ignore));  // two letters and one character of two units
    std::vector<std::string> shown{b.first->text};
    for (int k = 0; k < 5; ++k) {
        b.steps(1);
        shown.push_back(b.first->text);
    }
    // Four UTF-16 units in all. At the third step only half of the last character's surrogate pair
    // is due, so the box stays at "жё" until the fourth brings the whole character.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "ж", "жё", "жё", "жё\xF0\x9F\x98\x80", "жё\xF0\x9F\x98\x80"}));
}

}  // namespace
