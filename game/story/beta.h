#pragma once
// The story battle's debug panel: the attack number, a heal and a skip.
#include "engine/core.h"
#include "engine/ui.h"

namespace game {

class GlobalController;
struct BossDescription;

class Beta : public eng::ComponentT<Beta> {
public:
    eng::Ref<GlobalController> Can;
    eng::Ref<eng::Text> Counter;

    void Update() override;
    // Full HP of the middle difficulty, without an HP-changed call.
    void Heal();
    // Skips to the next turn the boss's table has a row for.
    void AttChanger();
    // The turn the skip goes to from `attNum`.
    static int nextTurn(const BossDescription& d, int attNum);
};

}  // namespace game
