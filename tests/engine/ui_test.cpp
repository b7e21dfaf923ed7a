/*
 * Drives a real World with hand-made input frames and checks what its buttons, its keyboard focus
 * and its input queries make of them. A click handler and any Recorder in the test write to the
 * same log in the Ui helper, so an expected log pins down both what happened and in what order.
 * Within a tick, buttons and focus deal with the input first and component Updates run after, so a
 * watcher's Update sees what they left over. Most steps are therefore a tick followed by a look at
 * the log, the focused button or values a watcher stored.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"
#include "tests/engine/recorder.h"

namespace {

using enginetest::keyDown;
using enginetest::keyUp;
using enginetest::Log;
using enginetest::pointer;
using eng::InputEvent;
using eng::Key;

// The world and the log its click handlers write to. The handlers keep a pointer to this struct,
// so a Ui must stay where it was built and must not be copied or moved once it has buttons.
struct Ui {
    Log log;
    eng::World w;

    // The rect is centred on pos: the default 100 by 30 at {320, 180} covers x 270 to 370 and y
    // 165 to 195. The press points in the tests are chosen against those edges.
    eng::Button& button(const std::string& name, eng::Vec2 pos, int canvasOrder = 0, eng::Vec2 size = {100, 30}) {
        auto& o = w.create(name);
        o.transform.localPosition = pos;
        auto& r = o.add<eng::UIRect>();
        r.size = size;
        r.canvasOrder = canvasOrder;
        auto& b = o.add<eng::Button>();
        // The name is captured by value because the parameter is a reference that may be gone by
        // the time of the click.
        b.onClick = [this, name] { log.push_back("click:" + name); };
        return b;
    }
    // Clears the log before the tick and returns a copy, so the result holds this tick's entries
    // alone and a later run cannot change it.
    Log run(const eng::InputFrame& f) {
        log.clear();
        w.tick(f);
        return log;
    }
    Log press(float x, float y) { return run(pointer(InputEvent::PointerDown, x, y)); }
    Log release(float x, float y) { return run(pointer(InputEvent::PointerUp, x, y)); }
    // Takes two ticks, but returns the log of the press tick alone. Code that must look at the
    // world while the key is still down has to use run(keyDown(k)) instead.
    Log key(Key k) {
        Log l = run(keyDown(k));
        // Without the release the key would stay held, and the next call with the same key would
        // not be a fresh press.
        w.tick(keyUp(k));
        return l;
    }
};

// What the components saw of this tick's input.
struct Seen {
    bool tap = false, pointerDown = false;
};

// The watcher copies the input queries during its Update, which comes after the button has had its
// chance to take the press. The log shows the same order: "click:OK" stands before "Update:W".
TEST(Button, FiresOnReleaseInsideAndItsDownIsNoTap) {
    Ui ui;
    ui.button("OK", {320, 180});
    Seen seen;
    auto& watcher = ui.w.create("watcher").add<enginetest::Recorder>("W", &ui.log);
    watcher.onUpdate = [&](enginetest::Recorder&) {
        seen.tap = ui.w.input().tap();
        seen.pointerDown = ui.w.input().pointerDown();
    };
    // A Recorder logs its Start on its first tick. Spending that tick here keeps "Start:W" out of
    // the logs compared below.
    ui.w.tick();
    EXPECT_EQ(ui.press(320, 180), Log{"Update:W"});
    EXPECT_FALSE(seen.tap) << "the press is the button's alone";
    EXPECT_FALSE(seen.pointerDown);
    ui.run(pointer(InputEvent::PointerMove, 300, 170));
    // The point {360, 190} is 40 right of and 10 above the centre, still within the half size of
    // 50 by 15.
    EXPECT_EQ(ui.release(360, 190), (Log{"click:OK", "Update:W"})) << "release inside, away from the press point";
    EXPECT_EQ(ui.release(320, 180), Log{"Update:W"}) << "a release without a press does nothing";
    ui.press(500, 300);
    EXPECT_TRUE(seen.tap) << "a press beside every button stays a tap";
    EXPECT_TRUE(seen.pointerDown);
    ui.release(500, 300);
}

// The button and the stick overlap at the press point {340, 180}, so one press could serve both.
// Whether the stick grabs it and whether a tap remains go together in every row.
TEST(Button, PressOnAButtonNeitherTapsNorGrabsTheStick) {
    struct Case {
        const char* name;
        bool interactable, leavesTap;
        bool tap, grabs;
    };
    // The press is used up when the button is interactable and does not leave the tap. The other
    // two rows each break one half of that: the second gives no click, while the third clicks and
    // still lets the press through.
    for (const Case& c : {Case{"button", true, false, false, false},
                          Case{"not interactable", false, false, true, true},
                          Case{"surface", true, true, true, true}}) {
        SCOPED_TRACE(c.name);
        Ui ui;
        auto& stick = ui.w.create("stick");
        stick.transform.localPosition = {320, 180};
        auto& s = stick.add<eng::AnalogStick>();
        auto& b = ui.button("B", {340, 180});
        b.interactable = c.interactable;
        b.leavesTap = c.leavesTap;
        bool tap = false;
        ui.w.create("watcher").add<enginetest::Recorder>("W", &ui.log).onUpdate = [&](enginetest::Recorder&) {
            // Latched with "or", so a tap in an earlier tick is not overwritten by a later tick
            // without one.
            tap = tap || ui.w.input().tap();
        };
        ui.w.tick();
        ui.press(340, 180);
        EXPECT_EQ(tap, c.tap);
        // Read between press and release, while a grabbed stick is still being dragged.
        EXPECT_EQ(s.dragging, c.grabs);
        EXPECT_EQ(enginetest::contains(ui.release(340, 180), "click:B"), c.interactable);
    }
}

// "Screen" is 640 by 360 around {320, 180}, so it covers x 0 to 640 and y 0 to 360 and lies over
// the smaller button with order 5 against 0. Its leavesTap keeps the tap for the game but does not
// hand the press on to a button underneath.
TEST(Button, SurfaceTakesThePressFromTheButtonBelow) {
    Ui ui;
    ui.button("Below", {320, 180}, 0);
    ui.button("Screen", {320, 180}, 5, {640, 360}).leavesTap = true;
    ui.press(320, 180);
    EXPECT_EQ(ui.release(320, 180), Log{"click:Screen"});
}

TEST(Button, EnterOnTheFocusedButtonIsNoTap) {
    Ui ui;
    ui.button("A", {100, 100});
    bool tap = false;
    ui.w.create("watcher").add<enginetest::Recorder>("W", &ui.log).onUpdate = [&](enginetest::Recorder&) {
        tap = tap || ui.w.input().tap();
    };
    ui.w.tick();
    ui.key(Key::Enter);
    EXPECT_TRUE(tap) << "nothing focused: Enter is a tap";
    ui.key(Key::Right);
    // The latch is still true from the first Enter; it is cleared so that the next check speaks of
    // the focused Enter alone.
    tap = false;
    EXPECT_EQ(ui.key(Key::Enter), (Log{"click:A", "Update:W"}));
    EXPECT_FALSE(tap);
    ui.key(Key::Space);
    EXPECT_TRUE(tap) << "Space never clicks, so it stays a tap";
}

// One press and release, with the points where each happens; clicks is the expected outcome.
struct PressCase {
    const char* name;
    eng::Vec2 down, up;
    bool interactable;
    bool clicks;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PressCase. It makes a failure show the case name instead of raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ButtonPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(ButtonPress, ClicksOnlyOnAFullPressInside) {
    const PressCase& c = GetParam();
    Ui ui;
    ui.button("B", {320, 180}).interactable = c.interactable;
    ui.press(c.down.x, c.down.y);
    Log l = ui.release(c.up.x, c.up.y);
    EXPECT_EQ(enginetest::contains(l, "click:B"), c.clicks);
}

// Measured against x 270 to 370 and y 165 to 195: "EdgeInside" goes from one corner to the
// opposite one, a unit inside each edge. "ReleaseOutside" ends 5 above the top, and "PressOutside"
// starts 30 right of the right edge.
INSTANTIATE_TEST_SUITE_P(Engine, ButtonPress,
                         ::testing::Values(PressCase{"Inside", {320, 180}, {320, 180}, true, true},
                                           PressCase{"EdgeInside", {271, 166}, {369, 194}, true, true},
                                           PressCase{"ReleaseOutside", {320, 180}, {320, 200}, true, false},
                                           PressCase{"PressOutside", {400, 180}, {320, 180}, true, false},
                                           PressCase{"NotInteractable", {320, 180}, {320, 180}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The change is made between the two ticks, after the button has accepted the press, so the
// release has to check again whether the button can still be used. The three cases switch off the
// flag, the component and the whole object.
TEST(Button, BecomingUnavailableBetweenDownAndUpPreventsTheClick) {
    struct Case {
        const char* name;
        std::function<void(eng::Button&)> change;
    };
    for (const Case& c : {Case{"interactable", [](eng::Button& b) { b.interactable = false; }},
                          Case{"disabled", [](eng::Button& b) { b.setEnabled(false); }},
                          Case{"hidden", [](eng::Button& b) { b.gameObject().setActive(false); }}}) {
        Ui ui;
        auto& b = ui.button("B", {320, 180});
        ui.press(320, 180);
        c.change(b);
        EXPECT_EQ(ui.release(320, 180), Log{}) << c.name;
    }
}

// Both events travel in one frame and are handled in order, so a quick click that fits between two
// ticks is not lost.
TEST(Button, DownAndUpInOneTickClicks) {
    Ui ui;
    ui.button("B", {100, 100});
    eng::InputFrame f = pointer(InputEvent::PointerDown, 100, 100);
    f.events.push_back({InputEvent::PointerUp, 100, 100, Key::None});
    EXPECT_EQ(ui.run(f), Log{"click:B"});
}

TEST(Button, TopMostCanvasTakesThePress) {
    Ui ui;
    ui.button("Front", {320, 180}, 5);
    ui.button("Back", {330, 180}, 0);
    // At x 325 both buttons are hit: "Front" spans 270 to 370 and "Back" 280 to 380. Order 5 beats
    // 0, although "Back" was made later.
    ui.press(325, 180);
    EXPECT_EQ(ui.release(325, 180), Log{"click:Front"});
    // Same canvas: the one made later lies on top.
    ui.button("Later", {325, 180}, 5);
    ui.press(325, 180);
    EXPECT_EQ(ui.release(325, 180), Log{"click:Later"});
    // Where only the lower one is, it gets the press.
    ui.press(378, 180);
    // 378 is past the right edges of "Front" (370) and "Later" (375) but short of 380, where
    // "Back" ends.
    EXPECT_EQ(ui.release(378, 180), Log{"click:Back"});
}

TEST(Button, ScaledRectIsTheHitArea) {
    Ui ui;
    auto& b = ui.button("B", {100, 100}, 0, {20, 20});
    // The width of 20 becomes 60, so the hit area is x 70 to 130 while y stays 90 to 110. The
    // press at x 125 hits thanks to the scale alone; the one at y 115 misses because the height
    // did not grow.
    b.gameObject().transform.localScale = {3, 1, 1};
    ui.press(125, 100);
    EXPECT_EQ(ui.release(125, 100), Log{"click:B"});
    ui.press(100, 115);
    EXPECT_EQ(ui.release(100, 115), Log{});
}

// With y pointing up, "Below" at y 40 is under "Left" at y 100. The focus goes Left, Right, back
// to Left, then down to Below, since an arrow looks for a button in its own direction.
TEST(Focus, ArrowsMoveFocusAndEnterClicks) {
    Ui ui;
    ui.button("Left", {100, 100});
    ui.button("Right", {300, 100});
    ui.button("Below", {100, 40});
    EXPECT_EQ(ui.key(Key::Enter), Log{}) << "no focus yet";
    EXPECT_EQ(ui.w.focusedButton(), nullptr);
    ui.key(Key::Right);
    ASSERT_NE(ui.w.focusedButton(), nullptr);
    EXPECT_TRUE(ui.w.focusVisible());
    EXPECT_EQ(ui.w.focusedButton()->gameObject().name(), "Left") << "first arrow picks the top-left button";
    ui.key(Key::Right);
    EXPECT_EQ(ui.w.focusedButton()->gameObject().name(), "Right");
    EXPECT_EQ(ui.key(Key::Enter), Log{"click:Right"});
    ui.key(Key::Left);
    ui.key(Key::Down);
    EXPECT_EQ(ui.w.focusedButton()->gameObject().name(), "Below");
    EXPECT_EQ(ui.key(Key::Enter), Log{"click:Below"});
    // A pointer press on a button hides the focus outline; Enter then does nothing.
    ui.press(300, 100);
    EXPECT_FALSE(ui.w.focusVisible());
    // Released away from every button, so the press changes the focus state without adding a
    // click.
    ui.release(500, 300);
    EXPECT_EQ(ui.key(Key::Enter), Log{});
}

// The first Right picks "A" as the leftmost of the row; the second passes over "Off" at x 200 and
// lands on "C" at x 300.
TEST(Focus, SkipsButtonsThatCannotBeUsed) {
    Ui ui;
    ui.button("A", {100, 100});
    ui.button("Off", {200, 100}).interactable = false;
    ui.button("C", {300, 100});
    ui.key(Key::Right);
    ui.key(Key::Right);
    EXPECT_EQ(ui.w.focusedButton()->gameObject().name(), "C");
}

// A shown stick and the focus both want the arrow keys, and here the stick wins: Right gives no
// focus and Enter has nothing to click. This holds without a FocusScope; an overlay that has one
// turns it round.
TEST(Focus, OnlyWhenNoAnalogStickIsActive) {
    Ui ui;
    ui.button("A", {100, 100});
    auto& stick = ui.w.create("stick");
    stick.transform.localPosition = {500, 60};
    stick.add<eng::AnalogStick>();
    ui.key(Key::Right);
    EXPECT_EQ(ui.w.focusedButton(), nullptr);
    EXPECT_EQ(ui.key(Key::Enter), Log{});
    stick.setActive(false);
    ui.key(Key::Right);
    ASSERT_NE(ui.w.focusedButton(), nullptr);
    EXPECT_EQ(ui.key(Key::Enter), Log{"click:A"});
    stick.setActive(true);
    EXPECT_EQ(ui.key(Key::Enter), Log{}) << "a shown stick takes the keys back";
}

// Two flags that are easy to mix up: linkedOnly limits how a button is reached, linksOnly limits
// how the focus leaves it. "Corner" has both, so it is entered and left through links alone.
TEST(Focus, LinksLeadTheArrowsAndLinkedOnlyButtonsWaitForOne) {
    Ui ui;
    auto& a = ui.button("A", {100, 100});
    auto& b = ui.button("B", {300, 100});
    // At y 340 this is the highest button, so without linkedOnly the first arrow would pick it
    // instead of "A".
    auto& corner = ui.button("Corner", {600, 340});
    corner.linkedOnly = true;
    a.links.left = b.ref<eng::Button>();  // a row that wraps round
    b.links.right = a.ref<eng::Button>();
    a.links.up = b.links.up = corner.ref<eng::Button>();
    corner.links.down = b.ref<eng::Button>();
    corner.linksOnly = true;
    auto name = [&] { return ui.w.focusedButton() ? ui.w.focusedButton()->gameObject().name() : std::string("-"); };
    ui.key(Key::Right);
    EXPECT_EQ(name(), "A") << "the top-most button is only reached by a link";
    ui.key(Key::Left);
    EXPECT_EQ(name(), "B");
    ui.key(Key::Right);
    EXPECT_EQ(name(), "A");
    ui.key(Key::Right);
    EXPECT_EQ(name(), "B") << "no link: the nearest button that way";
    ui.key(Key::Up);
    EXPECT_EQ(name(), "Corner");
    ui.key(Key::Left);
    EXPECT_EQ(name(), "Corner") << "links only: no link that way, so the focus stays";
    ui.key(Key::Down);
    EXPECT_EQ(name(), "B");
    // With the link gone, Up falls back to the search by position, where "Corner" is the one
    // button above "B".
    b.links.up.reset();
    ui.key(Key::Up);
    EXPECT_EQ(name(), "B") << "the nearest-button search passes linked-only buttons by";
    // The link from "B" to the right still points at "A". An unusable target neither takes the
    // focus nor starts a search for another button.
    a.interactable = false;
    ui.key(Key::Right);
    EXPECT_EQ(name(), "B") << "a link to a button that cannot be used leads nowhere";
}

// Focus set this way counts at once: Enter clicks with no arrow pressed before it.
TEST(Focus, ShowFocusPutsTheOutlineOnAButton) {
    Ui ui;
    ui.button("A", {100, 100});
    auto& b = ui.button("B", {300, 100});
    ui.w.showFocus(&b);
    EXPECT_TRUE(ui.w.focusVisible());
    EXPECT_EQ(ui.key(Key::Enter), Log{"click:B"}) << "one press";
    ui.w.showFocus(nullptr);
    EXPECT_FALSE(ui.w.focusVisible());
}

// A screen with its own buttons, built hidden, over the buttons at the back.
struct Screen {
    // Both pointers belong to the world in the Ui, so they are good for as long as the object
    // lives there.
    eng::GameObject* root;
    eng::FocusScope* scope;
};
// Makes the root with its canvas order and FocusScope, then hangs the buttons under it with the
// same order. A modal screen also gets an InputBlocker. The caller shows it with
// root->setActive(true) and then ticks, since it is during the tick that the scope places the
// focus.
Screen screen(Ui& ui, const std::string& name, bool modal, int order, std::vector<std::pair<std::string, eng::Vec2>> buttons) {
    auto& root = ui.w.create(name);
    root.add<eng::UIRect>().canvasOrder = order;
    auto& scope = root.add<eng::FocusScope>();
    scope.modal = modal;
    if (modal) root.add<eng::InputBlocker>();
    for (auto& [n, at] : buttons) {
        eng::Button& b = ui.button(n, at, order);
        b.gameObject().transform.setParent(&root, true);
    }
    // Done last, so the whole screen is hidden with its buttons already in place and a test
    // decides when it opens.
    root.setActive(false);
    return {&root, &scope};
}

// Gives "-" when nothing is focused, so a failed comparison is reported instead of reading through
// a null pointer.
std::string focusName(Ui& ui) {
    return ui.w.focusedButton() ? ui.w.focusedButton()->gameObject().name() : std::string("-");
}

// "TopLeft" and "Other" share y 200, so the smaller x decides between them. "Back" is higher and
// further left than either, but lies outside the panel and is not considered.
TEST(FocusScope, OpensOnItsDefaultOutlinedAndTheFirstEnterPressesIt) {
    struct Case { const char* first; const char* expect; };
    // No choice, a usable choice, and a choice that cannot be used: the top-left button.
    const Case cases[] = {{"", "TopLeft"}, {"Other", "Other"}, {"Off", "TopLeft"}};
    for (const Case& c : cases) {
        Ui ui;
        ui.button("Back", {100, 300});
        Screen s = screen(ui, "Panel", true, 5, {{"Other", {300, 200}}, {"TopLeft", {200, 200}}, {"Off", {200, 100}}});
        for (eng::GameObject* o : ui.w.objects())
            if (o->name() == "Off") o->get<eng::Button>()->interactable = false;
        if (*c.first)
            for (eng::GameObject* o : ui.w.objects())
                if (o->name() == c.first) s.scope->first = o->getRef<eng::Button>();
        // A tick with the screen still hidden, to show that a scope places no focus until its
        // object is active.
        ui.w.tick();
        EXPECT_EQ(ui.w.focusedButton(), nullptr) << "nothing before the screen shows";
        s.root->setActive(true);
        ui.w.tick();
        EXPECT_EQ(focusName(ui), c.expect) << c.first;
        EXPECT_TRUE(ui.w.focusVisible());
        EXPECT_EQ(ui.key(Key::Enter), Log{std::string("click:") + c.expect}) << c.first;
    }
}

// "Outside" lies straight to the left of "In" on the same height, so Left would reach it by
// position. The modal flag alone decides whether the search may leave the screen.
TEST(FocusScope, AModalScreenKeepsTheArrowsAnOpenOneLetsThemOut) {
    for (bool modal : {true, false}) {
        Ui ui;
        ui.button("Outside", {100, 100});
        Screen s = screen(ui, "Panel", modal, 5, {{"In", {400, 100}}});
        s.root->setActive(true);
        ui.w.tick();
        ASSERT_EQ(focusName(ui), "In");
        ui.key(Key::Left);
        EXPECT_EQ(focusName(ui), modal ? "In" : "Outside") << modal;
    }
}

TEST(FocusScope, TheTopmostScreenWinsAndClosingItGivesTheOneBelowItsFocus) {
    Ui ui;
    Screen back = screen(ui, "Back", false, 1, {{"B1", {100, 200}}, {"B2", {100, 100}}});
    Screen top = screen(ui, "Top", true, 9, {{"T1", {300, 200}}});
    back.root->setActive(true);
    ui.w.tick();
    // Moves off the default "B1", so that the later check can tell a return to the default from a
    // remembered focus on "B2".
    ui.key(Key::Down);
    ASSERT_EQ(focusName(ui), "B2");
    top.root->setActive(true);
    ui.w.tick();
    EXPECT_EQ(focusName(ui), "T1");
    top.root->setActive(false);
    ui.w.tick();
    EXPECT_EQ(focusName(ui), "B1") << "the lost focus goes to the screen's default";
    EXPECT_TRUE(ui.w.focusVisible());
    // A focus set by the game on the opening screen stays where it was put.
    top.root->setActive(true);
    ui.w.setFocus(ui.w.find("T1")->get<eng::Button>());
    ui.w.tick();
    EXPECT_EQ(focusName(ui), "T1");
}

// The modal screen takes the focus away from "Under" even though it has no usable button to give
// it to. Otherwise Enter would click through to what lies beneath.
TEST(FocusScope, AModalScreenWithNothingToPressYetHoldsEnterBack) {
    Ui ui;
    eng::Button& under = ui.button("Under", {100, 100});
    Screen s = screen(ui, "Break", true, 9, {{"Skip", {500, 50}}});
    eng::Button* found = nullptr;
    for (eng::GameObject* o : ui.w.objects())
        if (o->name() == "Skip") found = o->get<eng::Button>();
    ASSERT_NE(found, nullptr);
    eng::Button& skip = *found;
    skip.interactable = false;
    ui.w.showFocus(&under);
    s.root->setActive(true);
    ui.w.tick();
    EXPECT_EQ(ui.w.focusedButton(), nullptr);
    EXPECT_EQ(ui.key(Key::Enter), Log{}) << "nothing under the screen is pressed";
    skip.interactable = true;
    // No arrow is needed: a plain tick is enough for the open scope to notice the button and focus
    // it.
    ui.w.tick();
    EXPECT_EQ(focusName(ui), "Skip") << "the button that becomes usable takes the focus";
    EXPECT_EQ(ui.key(Key::Enter), Log{"click:Skip"});
}

// Without a scope, a pointer press on a button hides the outline and Enter then does nothing.
// Inside an open scope the focus follows the press and stays usable from the keyboard.
TEST(FocusScope, APressMovesTheFocusAndKeepsTheOutline) {
    Ui ui;
    Screen s = screen(ui, "Panel", false, 0, {{"A", {100, 100}}, {"B", {300, 100}}});
    s.root->setActive(true);
    ui.w.tick();
    ASSERT_EQ(focusName(ui), "A");
    ui.press(300, 100);
    EXPECT_EQ(ui.release(300, 100), Log{"click:B"});
    EXPECT_EQ(focusName(ui), "B");
    EXPECT_TRUE(ui.w.focusVisible());
    EXPECT_EQ(ui.key(Key::Enter), Log{"click:B"});
}

TEST(FocusScope, AnOverlayOverAShownStickTakesTheArrowsAndClosingItHidesTheOutline) {
    Ui ui;
    auto& stickObj = ui.w.create("stick");
    stickObj.transform.localPosition = {500, 60};
    auto& stick = stickObj.add<eng::AnalogStick>();
    Screen s = screen(ui, "Pause", true, 9, {{"Resume", {320, 200}}, {"Quit", {320, 150}}});
    s.root->setActive(true);
    ui.w.tick();
    ASSERT_EQ(focusName(ui), "Resume");
    // Sent with run rather than key, because the stick's value must be read while Down is still
    // held.
    ui.run(keyDown(Key::Down));
    EXPECT_EQ(focusName(ui), "Quit");
    EXPECT_EQ(stick.value().y, 0.0f) << "the stick got no key under the overlay";
    // Lets go of Down before the overlay closes, so the later keyDown is a fresh press for the
    // stick.
    ui.w.tick(keyUp(Key::Down));
    s.root->setActive(false);
    ui.w.tick();
    EXPECT_FALSE(ui.w.focusVisible());
    ui.run(keyDown(Key::Down));
    EXPECT_LT(stick.value().y, 0.0f) << "the stick has the arrows back";
}

// Updates run in creation order, so "first" takes the key before "later" looks. The three entries
// are the empty tick, the press tick and the release tick; takeKey returns true for the press
// alone.
TEST(Input, TakenKeyIsGoneForLaterReaders) {
    Ui ui;
    std::vector<bool> firstSaw, laterSaw;
    auto& first = ui.w.create("first").add<enginetest::Recorder>("F", &ui.log);
    first.onUpdate = [&](enginetest::Recorder&) { firstSaw.push_back(ui.w.takeKey(Key::Escape)); };
    auto& later = ui.w.create("later").add<enginetest::Recorder>("L", &ui.log);
    later.onUpdate = [&](enginetest::Recorder&) { laterSaw.push_back(ui.w.input().keyPressed(Key::Escape)); };
    ui.w.tick();
    ui.key(Key::Escape);
    EXPECT_EQ(firstSaw, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(laterSaw, (std::vector<bool>{false, false, false}));
}

// One world serves all the cases, so each has to leave it with nothing held. A touch without a
// position counts as a tap but not as pointerDown.
TEST(Input, TapFromKeysAndPointerButNotFromHeldKeys) {
    eng::World w;
    struct Case {
        eng::InputFrame frame;
        bool tap, pointerDown;
    };
    eng::InputFrame noPos;
    noPos.events.push_back({InputEvent::TapNoPos, 0, 0, Key::None});
    for (const Case& c : {Case{keyDown(Key::Z), true, false}, Case{keyDown(Key::Enter), true, false},
                          Case{keyDown(Key::Space), true, false}, Case{keyDown(Key::PadA), true, false},
                          Case{keyDown(Key::X), false, false}, Case{keyDown(Key::PadB), false, false},
                          Case{pointer(InputEvent::PointerDown, 5, 5), true, true}, Case{noPos, true, false},
                          Case{pointer(InputEvent::PointerMove, 5, 5), false, false}}) {
        w.tick(c.frame);
        EXPECT_EQ(w.input().tap(), c.tap);
        EXPECT_EQ(w.input().pointerDown(), c.pointerDown);
        // An empty frame releases nothing, so a key pressed by the case is still held here and
        // must not tap again.
        w.tick();
        EXPECT_FALSE(w.input().tap()) << "a tap lasts one tick";
        // Releases whichever key the case used; an up for a key that is not held does no harm to
        // the next case.
        w.tick(keyUp(Key::Z));
        w.tick(keyUp(Key::Enter));
        w.tick(keyUp(Key::Space));
        w.tick(keyUp(Key::X));
        w.tick(keyUp(Key::PadA));
        w.tick(keyUp(Key::PadB));
        w.tick(pointer(InputEvent::PointerUp, 5, 5));
    }
}

// Right and W together give (1, 1), which is scaled to length 1: 1 / sqrt(2) is about 0.7071 on
// both axes. A diagonal is thus no faster than a straight direction, and with W released the axis
// is exactly (1, 0).
TEST(Input, ArrowsAndWasdMakeANormalisedAxis) {
    eng::World w;
    eng::InputFrame f = keyDown(Key::Right);
    f.events.push_back({InputEvent::KeyDown, 0, 0, Key::W});
    w.tick(f);
    EXPECT_NEAR(w.input().keyAxis().x, 0.70710678f, 1e-5);
    EXPECT_NEAR(w.input().keyAxis().y, 0.70710678f, 1e-5);
    w.tick();
    EXPECT_TRUE(w.input().keyHeld(Key::Right)) << "held until released";
    EXPECT_FALSE(w.input().keyPressed(Key::Right));
    w.tick(keyUp(Key::W));
    EXPECT_EQ(w.input().keyAxis(), (eng::Vec2{1, 0}));
}

}  // namespace
