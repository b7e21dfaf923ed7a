// The on-screen stick as players see it: only under a thumb or the mouse,
// the knob inside its ring however it is steered.
#include <gtest/gtest.h>

#include "engine/render.h"
#include "engine/world.h"
#include "game/content.h"
#include "game/heart/battle_box.h"
#include "tests/engine/recorder.h"

namespace {

using eng::InputEvent;
using eng::Key;

struct StickScene {
    eng::World w{3};
    game::StickParts stick;
    StickScene() {
        game::loadContent();
        stick = game::buildStick(w, {90, 70, 0}, true);
        w.tick();
    }
    eng::GameObject& knob() { return *w.find("Knob"); }
    bool drawn() {
        return stick.object->get<eng::SpriteRenderer>()->enabled && knob().get<eng::SpriteRenderer>()->enabled;
    }
    float knobOffset() { return knob().transform.localPosition.xy().length(); }
};

TEST(StickLook, HiddenForKeysShownUnderThePointerKnobInsideTheRing) {
    StickScene s;
    EXPECT_FALSE(s.drawn()) << "nothing steers it yet";
    // The ring is 40 wide and the knob 20: the knob's centre stays within 10.
    struct Case { const char* how; eng::InputFrame frame; bool drawn, moved; };
    eng::InputFrame keys = enginetest::keyDown(Key::Right);
    keys.events.push_back({InputEvent::KeyDown, 0, 0, Key::Up});
    eng::InputFrame press = enginetest::pointer(InputEvent::PointerDown, 200, 80);
    eng::InputFrame far = enginetest::pointer(InputEvent::PointerMove, 200 + 120, 80 - 90);
    // A press re-centres the stick under it, so its knob sits in the middle.
    const Case cases[] = {{"arrows held", keys, false, true},
                          {"pointer pressed", press, true, false},
                          {"dragged far", far, true, true}};
    for (const Case& c : cases) {
        s.w.tick(c.frame);
        EXPECT_EQ(s.drawn(), c.drawn) << c.how;
        if (c.moved) {
            EXPECT_GT(s.knobOffset(), 5.0f) << c.how << ": the knob follows the stick";
        }
        EXPECT_LE(s.knobOffset(), 10.0f + 1e-4f) << c.how;
    }
    s.w.tick(enginetest::pointer(InputEvent::PointerUp, 320, -10));
    s.w.tick();
    EXPECT_FALSE(s.drawn()) << "let go: gone again";
}

}  // namespace
