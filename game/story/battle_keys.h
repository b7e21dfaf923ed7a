#pragma once
// The battle with keys or a gamepad. When the turn menu opens the focus is on
// FIGHT or on the command chosen last; left and right go round the four; up
// reaches the sound switch (the pause has its own key); X, Esc or B closes a
// sub-panel back to the four.
#include <vector>

#include "engine/core.h"
#include "engine/ui.h"

namespace game {

class GlobalController;

class BattleKeys : public eng::ComponentT<BattleKeys> {
public:
    eng::Ref<GlobalController> Can;
    std::vector<eng::Ref<eng::Button>> Commands;  // FIGHT, ACT, ITEM, MERCY
    std::vector<eng::Ref<eng::Button>> Panel;     // every sub-panel button, in reading order
    eng::Ref<eng::Button> Sound;

    void Update() override;
    // Before the pause overlay, which would take Esc for itself.
    int executionOrder() const override { return -50; }

    // Links the four into a row that wraps round, up to the sound switch, and
    // remembers which one the player presses.
    void wire();

private:
    size_t last_ = 0;
    bool menuWas_ = false;
    bool panelWas_ = false;

    eng::Button* command(size_t i) const;
    eng::Button* firstOfPanel() const;
    bool owns(const eng::Button* b) const;
};

}  // namespace game
