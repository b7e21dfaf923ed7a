#pragma once
// The comfort options in the menu's settings: reduced flashing, the
// colour-blind palette, the practice speed and the player's keys. A key
// button listens for the next key pressed and binds it.
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/frontend/comfort.h"

namespace game {

class ComfortPanel : public eng::ComponentT<ComfortPanel> {
public:
    eng::Ref<eng::Text> Flashing, Palette, Speed, Status;
    std::vector<eng::Ref<eng::Text>> KeyLabels;  // one per action
    int Listening = -1;  // the action waiting for its new key, -1 for none
    bool rus = true;

    void Update() override;
    ENG_FIELDS(ComfortPanel, ENG_FIELD(Listening));

    void SwitchFlashing();
    void SwitchPalette();
    void SwitchSpeed();
    // The next key pressed goes to `action`; pressing the button again stops.
    void Listen(int action);
    void ResetKeys();
    void refresh();

private:
    uint64_t listenFrom_ = 0;
    void stopListening();
};

// The panel (hidden), named "ComfortPanel", at the menu's panel place.
eng::GameObject& buildComfortPanel(eng::World& w, bool rus);

}  // namespace game
