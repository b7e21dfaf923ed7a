#include "game/scenes.h"

namespace game {

void registerAllScenes(eng::SceneRegistry& reg) {
    reg.add(-1, "Sandbox", buildSandbox);
}

std::string firstScene() { return "Sandbox"; }

}  // namespace game
