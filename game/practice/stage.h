#pragma once
// A mode's battle box, heart, stick, attack host and scenery, with the mode's
// own attacks on the host, wired to the practice's controller instead of the
// mode's.
#include <vector>

#include "engine/assets.h"
#include "engine/core.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/attacks/common/attack_context.h"
#include "game/heart/audio_manager.h"
#include "game/heart/battle_box.h"
#include "game/practice/practice.h"

namespace game {
class ArenaS;
}

namespace game::practice {

struct Stage {
    Mode mode = Mode::Boss1;
    BattleBox box;
    HeartController* heart = nullptr;
    StickParts stick;
    eng::GameObject* host = nullptr;    // "Attacker"
    eng::GameObject* figure = nullptr;  // the boss, where the mode has one
    eng::GameObject* extra = nullptr;   // the second figure some turns show (hidden)
    std::vector<eng::SpriteId> skins;   // the boss's pictures
    AudioManagare* sd = nullptr;
    TurnTable table;                    // story turns or wave attack numbers
    ArenaS* spawner = nullptr;          // the timed arena's
    eng::Vec2 boxSize{};                // the box the mode's controller sets before an attack
};

// `canvas` is the component attacks report to (a StoryHost and an HpOwner);
// `hud` a UI rectangle the blackouts keep readable (may be empty).
Stage buildStage(eng::World& w, Mode m, eng::Ref<eng::Component> canvas, eng::Ref<eng::UIRect> hud);

}  // namespace game::practice
