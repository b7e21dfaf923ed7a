#pragma once
// The first boss's numbered attacks, added to the attack host of its scene
// together with the templates they copy.
#include "engine/core.h"
#include "engine/world.h"
#include "game/attacks/common/attack_context.h"
#include "game/heart/audio_manager.h"

namespace game {

struct Boss1Setup {
    eng::Ref<eng::Component> canvas;  // the story battle controller (a StoryHost)
    eng::Ref<AudioManagare> sd;
    eng::ObjRef bigPlane, heart, vurdal;  // box background, heart, the boss figure
    eng::Color orange = eng::Color::rgb(255, 150, 30), cyan = eng::Color::rgb(40, 200, 255);
};

// Each adds its attacks to `turns` in battle order.
// Turns 0 to 7: Attack3, Attack0, Attack2, Attack9, Attack5, Attack6, Attack12, Attack1.
void addBoss1AttacksTurns0to7(eng::World& w, eng::GameObject& host, const Boss1Setup& s, TurnTable& turns);
// Turns 8 to 16: Attack10, Attack8, Attack11, Attack7, Attack16, Attack4, Attack13, Attack14, Attack17.
void addBoss1AttacksTurns8to16(eng::World& w, eng::GameObject& host, const Boss1Setup& s, TurnTable& turns);

}  // namespace game
