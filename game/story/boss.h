#pragma once
// What differs between the bosses of the story battle. One controller runs
// either; its description says which attacks the turns start and what
// happens around them.
#include <functional>
#include <string>
#include <vector>

#include "game/attacks/common/attack_context.h"

namespace game {

class GlobalController;

struct BossTurn {
    eng::Ref<Attack> attack;  // filled by the scene builder
    // The controller's extra steps right before and right after the start.
    std::function<void(GlobalController&)> before, after;
};

struct BossDescription {
    std::string name;  // the controller's BossName
    std::vector<BossTurn> turns;  // by AttNum
    // Past the turns and below `parked`, each turn draws one of these uniformly.
    TurnTable endless;
    int parked = -1;  // End1 parks AttNum here (-1: it leaves it)

    bool isEndless(int attNum) const;
    // The row that turn `attNum` starts, the endless one by `draw`; nullptr for none.
    const BossTurn* turnFor(int attNum) const;
    Attack* attackFor(int attNum, int draw) const;
    // Fills the turns' attacks in battle order.
    void fill(const TurnTable& attacks);
};

BossDescription boss1Description();
BossDescription boss2Description();

}  // namespace game
