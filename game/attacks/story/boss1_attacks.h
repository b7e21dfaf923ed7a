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

// Adds the first boss's attacks to `host` with their templates, one per row
// of its turn table (boss1_table.h), at their turns in `turns`.
void addBoss1Attacks(eng::World& w, eng::GameObject& host, const Boss1Setup& s, TurnTable& turns);

}  // namespace game
