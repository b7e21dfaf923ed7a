#pragma once
// The HP label every battle screen shows under its box.
#include "engine/core.h"
#include "engine/ui.h"

namespace game {

// The most the battle's HP can be, and the label that shows it.
struct HpDisplay {
    int HpMax = 48;
    eng::Ref<eng::Text> HpScore;
};

}  // namespace game
