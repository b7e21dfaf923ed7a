#pragma once
// The volume panel, opened from the menu's settings: the music and effects levels
// as bars of ten steps, each with a − and a + button; a click on a bar's step sets
// the level there.
#include <functional>
#include <vector>

#include "engine/core.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/frontend/volume.h"

namespace game {

class VolumePanel : public eng::ComponentT<VolumePanel> {
public:
    struct Row {
        std::vector<eng::Ref<eng::Image>> bars;  // one per step, lit up to the level
        eng::Ref<eng::Text> value;
    };
    Row rows[2];  // music, effects
    eng::Ref<eng::Text> Status;
    std::function<void(int)> sound;  // plays a menu sound
    bool rus = true;

    void Update() override;
    void Change(volume::Kind k, int direction);
    void SetTo(volume::Kind k, int percent);
    void refresh();
};

// The panel (hidden), named "VolumePanel", at the menu's panel place. `sound`
// plays a menu sound index (the effects row sounds at its new level).
eng::GameObject& buildVolumePanel(eng::World& w, bool rus, std::function<void(int)> sound);

}  // namespace game
