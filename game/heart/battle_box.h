#pragma once
// Scene pieces every battle scene shares: the box with its four walls, the
// heart, the on-screen stick.
#include "engine/core.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/heart/audio_manager.h"
#include "game/heart/heart_controller.h"

namespace game {

struct BattleBox {
    eng::GameObject* plane = nullptr;  // "BigPlane": scale = box size, position = centre
    eng::GameObject* walls[4] = {};    // "1st" top, "2st" left, "3st" bottom, "4st" right
};

// The walls are children of the background at its edges, so scaling the
// background moves them; the frame is drawn with a constant line width.
// `baseSize` is the background's size at scale 1.
BattleBox buildBattleBox(eng::World& w, eng::Vec3 centre, eng::Vec2 baseSize, eng::Vec2 scale);

// Draws the box outline from the wall positions every frame.
class BoxFrame : public eng::ComponentT<BoxFrame> {
public:
    eng::ObjRef lines[4];
    float width = 3;
    void Update() override;
    int executionOrder() const override { return 0; }
};

struct StickParts {
    eng::GameObject* object = nullptr;  // "Jostik"
    eng::AnalogStick* stick = nullptr;
};
// The stick at `pos`; with `jump` it re-centres under a press (the dynamic stick).
StickParts buildStick(eng::World& w, eng::Vec3 pos, bool jump, const char* name = "Jostik");

// Draws the stick while the pointer holds it, the knob inside its ring.
class StickLook : public eng::ComponentT<StickLook> {
public:
    eng::Ref<eng::AnalogStick> stick;
    eng::ObjRef knob;
    void Update() override;
};

// The heart, with its polygon collider, hit flash and controller.
HeartController& buildHeart(eng::World& w, eng::Vec3 pos, HeartRules rules, AudioManagare* sd,
                            eng::AnalogStick* knob);

}  // namespace game
