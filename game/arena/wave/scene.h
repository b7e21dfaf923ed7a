#pragma once
// The wave arena scene's layout, shared by its builder and its tests.
#include "engine/core.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/attacks/common/attack_context.h"
#include "game/heart/audio_managare.h"

namespace game::wave_scene {

// The box rests here between waves; the shop's two items sit inside it.
inline constexpr eng::Vec3 kCentre{283, 107, 0};
// The background's size at scale 1: the resting 17 x 46 box is 145 x 101,
// and the 45-wide box reaches just past the plates that enter 190 from its
// centre.
inline constexpr eng::Vec2 kBaseSize{8.5f, 2.2f};
// The attack host, left of the box at its resting height: herons and plates
// take their lanes from its height, the figure's blow its reach from its x.
inline constexpr eng::Vec3 kHost{110, 107, 0};
// The HUD's row along the top of the screen starts at this height; nothing
// that hurts is drawn over it.
inline constexpr float kHudBarBottom = 322;

}  // namespace game::wave_scene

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
// Adds the twenty attacks to `host` with their templates and panels; `table`
// gets one row per attack number.
void addWaveAttacks(eng::World& w, eng::GameObject& host, const WaveAttackSetup& s, TurnTable& table);

}  // namespace game
