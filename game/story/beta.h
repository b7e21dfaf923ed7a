#pragma once
// The story battle's debug panel: the attack number, a heal and a skip.
#include "engine/core.h"
#include "engine/ui.h"

namespace game {

class GlobalController;

class Beta : public eng::ComponentT<Beta> {
public:
    eng::Ref<GlobalController> Can;
    eng::Ref<eng::Text> Counter;

    void Update() override;
    // Full HP of the middle difficulty, without an HP-changed call.
    void Heal();
    void AttChanger();
};

}  // namespace game
