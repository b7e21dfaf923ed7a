// The desktop draws a frame only when its list differs from the one on screen,
// or when the picture on screen was spoiled.
#include <gtest/gtest.h>

#include "engine/render.h"

namespace {

eng::DrawList sample() {
    eng::DrawList l;
    l.clear = eng::Color::rgb(10, 20, 30);
    eng::DrawItem quad;
    quad.corners[0] = {1, 1};
    quad.corners[1] = {5, 1};
    quad.corners[2] = {5, 5};
    quad.corners[3] = {1, 5};
    quad.color = eng::Color::rgb(200, 100, 50, 128);
    eng::DrawItem text;
    text.kind = eng::DrawItem::Text;
    text.text = "Play";
    l.items = {quad, text};
    return l;
}

TEST(FrameGate, DrawsTheFirstFrameThenOnlyChanges) {
    eng::FrameGate gate;
    const eng::DrawList a = sample();
    EXPECT_TRUE(gate.needsDrawing(a)) << "nothing on screen yet";
    EXPECT_FALSE(gate.needsDrawing(a));
    EXPECT_FALSE(gate.needsDrawing(sample())) << "an equal list built again";
    gate.invalidate();
    EXPECT_TRUE(gate.needsDrawing(a)) << "the picture was spoiled";
    EXPECT_FALSE(gate.needsDrawing(a));
}

// Any one field of any item, the clear colour and the length of the list each
// make a new picture; going back to the old list is a change again.
TEST(FrameGate, EveryPartOfTheListCounts) {
    using Edit = void (*)(eng::DrawList&);
    const struct {
        const char* what;
        Edit edit;
    } edits[] = {
        {"clear colour", [](eng::DrawList& l) { l.clear.g = 0.5f; }},
        {"a corner moved a little", [](eng::DrawList& l) { l.items[0].corners[2].x += 0.001f; }},
        {"colour", [](eng::DrawList& l) { l.items[0].color.a = 1; }},
        {"sprite", [](eng::DrawList& l) { l.items[0].sprite = 3; }},
        {"texture corner", [](eng::DrawList& l) { l.items[0].u1 = 0.5f; }},
        {"kind", [](eng::DrawList& l) { l.items[0].kind = eng::DrawItem::Outline; }},
        {"text", [](eng::DrawList& l) { l.items[1].text = "Plays"; }},
        {"font size", [](eng::DrawList& l) { l.items[1].fontSize = 17; }},
        {"alignment", [](eng::DrawList& l) { l.items[1].halign = 0; }},
        {"wrapping", [](eng::DrawList& l) { l.items[1].wrap = false; }},
        {"one item more", [](eng::DrawList& l) { l.items.push_back(l.items[0]); }},
        {"one item less", [](eng::DrawList& l) { l.items.pop_back(); }},
        {"order", [](eng::DrawList& l) { std::swap(l.items[0], l.items[1]); }},
    };
    for (const auto& e : edits) {
        eng::FrameGate gate;
        const eng::DrawList a = sample();
        eng::DrawList b = sample();
        e.edit(b);
        ASSERT_TRUE(gate.needsDrawing(a));
        EXPECT_TRUE(gate.needsDrawing(b)) << e.what;
        EXPECT_FALSE(gate.needsDrawing(b)) << e.what;
        EXPECT_TRUE(gate.needsDrawing(a)) << e.what << ": back to the first list";
    }
}

}  // namespace
