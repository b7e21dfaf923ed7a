// The story loop's phase changes as a table: from a phase, an event played on
// the real scene (a tap, a command, the bar's stop, an attack's hand-back,
// the HP running out), the phase that follows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/story/story_fixture.h"

namespace {

using game::StoryPhase;
using story_test::Story;
using story_test::StoryOptions;
using story_test::nameOf;

// How an event is played and when its outcome is read.
enum class Until {
    Now,     // right after it (a few ticks)
    Change,  // it repeats (taps) or time runs (the bar, an attack) until the phase changes
    Holds,   // played for a while: the phase must never change
};

struct Step {
    const char* event;
    std::function<void(Story&)> play;  // one go of the event
    Until until;
    StoryPhase next;
};

void click(Story& s, const char* name) { s.click(name); }

// The bar stopped over the field's centre.
void stopBar(Story& s) {
    ASSERT_TRUE(s.until([&] { return s.bar() && s.bar()->transform().position().x <= 322; }, 3));
    s.tap();
}

Step now(const char* event, std::function<void(Story&)> play, StoryPhase next) {
    return {event, std::move(play), Until::Now, next};
}
Step taps(StoryPhase next) {
    return {"taps", [](Story& s) { s.tap(); }, Until::Change, next};
}
Step time(const char* event, StoryPhase next) {
    return {event, [](Story&) {}, Until::Change, next};
}
Step holds(const char* event, std::function<void(Story&)> play, StoryPhase phase) {
    return {event, std::move(play), Until::Holds, phase};
}
Step clickStep(const char* name, StoryPhase next) {
    return now(name, [name](Story& s) { click(s, name); }, next);
}

// The phase after `step` played from `from`; false when it never changed.
bool play(Story& s, const Step& step, StoryPhase from) {
    switch (step.until) {
    case Until::Now:
        step.play(s);
        s.tick(2);
        return true;
    case Until::Change:
        // Taps a third of a second apart; the bar and the attacks end within 10 seconds.
        for (int i = 0; i < 30 && s.ctl->phase() == from; ++i) {
            step.play(s);
            s.until([&] { return s.ctl->phase() != from; }, 0.3);
        }
        return s.ctl->phase() != from;
    case Until::Holds:
        for (int i = 0; i < 10; ++i) {
            step.play(s);
            s.run(0.3);
            if (s.ctl->phase() != from) return false;
        }
        return true;
    }
    return false;
}

struct Route {
    const char* name;
    StoryOptions options;
    StoryPhase start;
    std::vector<Step> steps;
};

std::vector<Route> routes() {
    const auto M = StoryPhase::Menu, B = StoryPhase::Bar, N = StoryPhase::Narration, A = StoryPhase::Attack,
               D = StoryPhase::Defeat, E = StoryPhase::Ending, O = StoryPhase::Opening;
    // FIGHT up to the attack, and the attack's hand-back.
    const std::vector<Step> toAttack = {clickStep("FIGHT", B), {"bar stopped", stopBar, Until::Now, B},
                                        time("the hit lands", N), taps(A)};
    auto then = [&toAttack](std::vector<Step> more) {
        std::vector<Step> all = toAttack;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const std::vector<Step> fight = then({time("hand-back", M)});
    return {
        {"a turn of FIGHT", {}, M, fight},
        {"the bar runs out", {}, M, {clickStep("FIGHT", B), time("the bar runs out", N), taps(A)}},
        {"a command before the fight", {}, M,
         {clickStep("ACT", M), clickStep("FIGHT", M), clickStep("ACT", M), clickStep("Check", N), taps(M)}},
        {"a command once the fight began", {}, M,
         then({time("hand-back", M), clickStep("ACT", M), clickStep("Check", N), taps(A)})},
        {"food", {}, M, {clickStep("ITEM", M), clickStep("Food0", N), taps(M)}},
        {"defeat in an attack", StoryOptions().length(4), M,
         then({now("the HP runs out", [](Story& s) { s.ctl->loseHp(1000); }, D),
               holds("taps", [](Story& s) { s.tap(); }, D), holds("hand-back", [](Story&) {}, D),
               now("a win behind the screen", [](Story& s) { s.ctl->winNow(); }, E)})},
        {"mercy", {}, M,
         {clickStep("ACT", M), clickStep("Feed", N), taps(M), clickStep("MERCY", M), clickStep("Spare", E),
          holds("taps", [](Story& s) { s.tap(); }, E)}},
        {"the killing blow", StoryOptions().with([](game::GlobalController& c) { c.AttNum = 15; }), M,
         {clickStep("FIGHT", B), now("bar stopped", stopBar, E), holds("taps", [](Story& s) { s.tap(); }, E)}},
        {"the second boss", StoryOptions().boss2(), O,
         {taps(A), time("hand-back", M), clickStep("ACT", M), clickStep("Talk", N), taps(A), time("hand-back", M),
          toAttack[0], toAttack[1], toAttack[2], toAttack[3]}},
    };
}

TEST(StoryPhaseTable, EachEventLeadsToItsPhase) {
    for (const Route& r : routes()) {
        SCOPED_TRACE(r.name);
        Story s(r.options);
        s.run(1);
        ASSERT_EQ(nameOf(s.ctl->phase()), std::string(nameOf(r.start)));
        for (const Step& step : r.steps) {
            const StoryPhase from = s.ctl->phase();
            const bool moved = play(s, step, from);
            const std::string what = std::string(nameOf(from)) + " + " + step.event;
            ASSERT_TRUE(moved) << what << ": " << (step.until == Until::Holds ? "left the phase" : "nothing changed");
            ASSERT_EQ(nameOf(s.ctl->phase()), std::string(nameOf(step.next))) << what;
        }
    }
}

// The dump's IsMenu is read off the phase: the menu with nothing picked from
// ACT, and under the defeat screen or the ending where the turn stood.
TEST(StoryPhaseTable, TheDumpsIsMenuFollowsThePhase) {
    auto dumped = [](Story& s) {
        eng::Json j;
        s.ctl->fields(j);
        return j["IsMenu"].get<bool>();
    };
    struct Seen {
        const char* when;
        StoryPhase phase;
        bool menu;
    };
    std::vector<Seen> want, got;
    auto see = [&](Story& s, const char* when, StoryPhase phase, bool menu) {
        want.push_back({when, phase, menu});
        got.push_back({when, s.ctl->phase(), dumped(s)});
        EXPECT_EQ(dumped(s), s.ctl->isMenu()) << when;
    };
    {
        Story s(StoryOptions().length(4));
        s.run(1);
        see(s, "start", StoryPhase::Menu, true);
        s.click("ACT");
        see(s, "ACT picked", StoryPhase::Menu, false);
        s.click("FIGHT");  // closes ACT's panel only
        see(s, "FIGHT after ACT", StoryPhase::Menu, true);
        s.click("FIGHT");
        see(s, "bar", StoryPhase::Bar, false);
        stopBar(s);
        ASSERT_TRUE(s.until([&] { return s.ctl->phase() == StoryPhase::Narration; }, 4));
        see(s, "the boss's line", StoryPhase::Narration, false);
        for (int i = 0; i < 30 && s.ctl->phase() == StoryPhase::Narration; ++i) {
            s.tap();
            s.run(0.3);
        }
        see(s, "attack", StoryPhase::Attack, false);
        s.ctl->loseHp(1000);
        see(s, "defeat", StoryPhase::Defeat, false);
        s.run(5);
        see(s, "defeat after the hand-back", StoryPhase::Defeat, true);
    }
    {
        Story s;
        s.run(1);
        s.click("ACT");
        s.click("Feed");
        see(s, "a command's line", StoryPhase::Narration, false);
        for (int i = 0; i < 30 && s.ctl->phase() == StoryPhase::Narration; ++i) {
            s.tap();
            s.run(0.3);
        }
        s.click("MERCY");
        see(s, "MERCY", StoryPhase::Menu, true);
        s.click("Spare");
        see(s, "the ending over the menu", StoryPhase::Ending, true);
    }
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(nameOf(got[i].phase), std::string(nameOf(want[i].phase))) << want[i].when;
        EXPECT_EQ(got[i].menu, want[i].menu) << want[i].when;
    }
}

}  // namespace
