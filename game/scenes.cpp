#include "game/scenes.h"

namespace game {

void registerAllScenes(eng::SceneRegistry& reg) {
    reg.add(-1, "Sandbox", buildSandbox);
    reg.add(0, "SampleScene", buildMainMenu);
    reg.add(1, "Vurdalak", buildStoryBoss1);
    reg.add(2, "CapitanBattle", buildStoryBoss2);
    reg.add(-1, "Capitan", buildEpilogue);
    reg.add(3, "TimedArena", buildTimedArena);
    reg.add(4, "WaveArena", buildWaveArena);
}

std::string firstScene() { return "SampleScene"; }

}  // namespace game
