#pragma once
// Every scene of the game by build index and name.
#include <string>

#include "engine/world.h"

namespace game {

void registerAllScenes(eng::SceneRegistry& reg);
// The scene a plain start opens.
std::string firstScene();

// Scene builders, each beside the controller it serves.
void buildSandbox(eng::World& w);
void buildMainMenu(eng::World& w);
void buildTimedArena(eng::World& w);
void buildWaveArena(eng::World& w);
void buildStoryBoss1(eng::World& w);
void buildStoryBoss2(eng::World& w);
void buildEpilogue(eng::World& w);

}  // namespace game
