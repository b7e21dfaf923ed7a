#pragma once
// The wave arena scene's wiring, shared by its builder and practice; its
// layout is the attacks' (wave_layout.h).
#include "engine/core.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/attacks/common/attack_context.h"
#include "game/attacks/wave/wave_layout.h"
#include "game/heart/audio_manager.h"

namespace game {

class ScoreContrl;

// What the wave arena's attacks are wired to.
struct WaveAttackSetup {
    eng::Ref<eng::Component> host;  // the controller that starts them
    eng::Ref<AudioManagare> sd;
    eng::ObjRef box, heart;
    eng::ObjRef backdrop;           // the picture one attack sways
    eng::Ref<eng::UIRect> hud;      // kept readable over the blackouts
    eng::Ref<ScoreContrl> sc;       // the score, empty where none is kept
};
// Adds the attacks of the wave arena's turn table (wave_table.h) to `host`
// with their templates and panels, in the rows' order; `table` gets one entry
// per attack number.
void addWaveAttacks(eng::World& w, eng::GameObject& host, const WaveAttackSetup& s, TurnTable& table);

}  // namespace game
