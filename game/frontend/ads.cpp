/*
 * Records ad requests and, unless the provider is "none", answers them by starting an intermission
 * over the current scene.
 */
#include <stdexcept>

#include "engine/world.h"
#include "game/frontend/intermission.h"
#include "game/frontend/services.h"

namespace game {

// Any name but "none" selects the intermission, even an unknown one.
void Ads::setProvider(const std::string& name) { provider_ = name == "none" ? "none" : "intermission"; }

void Ads::Initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
}

bool Ads::IsReady(const std::string& placement) const { return provider_ == "intermission"; }

void Ads::Show(const std::string& placement) {
    // Counted before the provider check, so requests made with ads off are recorded too.
    ++shown_;
    last_ = placement;
    if (provider_ != "intermission") return;
    eng::World* w = nullptr;
    try {
        w = &eng::world();
    } catch (const std::logic_error&) {
        return;  // no scene to cover (tools, tests)
    }
    Intermission::begin(*w);
}

Ads& ads() {
    static Ads a;
    return a;
}

}  // namespace game
