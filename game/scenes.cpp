#include "game/scenes.h"

#include "game/frontend/comfort.h"
#include "game/frontend/services.h"
#include "game/frontend/volume.h"
#include "game/practice/practice.h"

namespace game {

namespace {

// Every scene is built with the player's comfort options and volumes in effect, and
// reports its achievements and scores unless it is a practice.
eng::SceneRegistry::Builder comfortable(void (*build)(eng::World&), bool reports = true) {
    return [build, reports](eng::World& w) {
        comfort::apply(w);
        volume::apply();
        services().setHeld(!reports);
        build(w);
    };
}

}  // namespace

void registerAllScenes(eng::SceneRegistry& reg) {
    reg.add(-1, "Sandbox", comfortable(buildSandbox));
    reg.add(0, "SampleScene", comfortable(buildMainMenu));
    reg.add(1, "Vurdalak", comfortable(buildStoryBoss1));
    reg.add(2, "CapitanBattle", comfortable(buildStoryBoss2));
    reg.add(-1, "Capitan", comfortable(buildEpilogue));
    reg.add(3, "TimedArena", comfortable(buildTimedArena));
    reg.add(4, "WaveArena", comfortable(buildWaveArena));
    reg.add(-1, "Practice", comfortable(practice::buildPractice, false));
}

std::string firstScene() { return "SampleScene"; }

}  // namespace game
