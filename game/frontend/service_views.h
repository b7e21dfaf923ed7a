#pragma once
// The in-game views of the game services: the achievements screen (all of
// them, unlocked ones with their date) and the leaderboards screen (the ten
// best entries of both boards). Each is a modal overlay over the current scene.
#include <cstdint>
#include <string>

#include "engine/core.h"
#include "engine/ui.h"
#include "game/frontend/ui_kit.h"

namespace eng { class World; }

namespace game {

class ServiceScreen : public eng::ComponentT<ServiceScreen> {
public:
    void Update() override;
    void Close();
    // The button the screen was opened from; it takes the focus back on close.
    eng::Ref<eng::Button> Opener;
};

inline constexpr const char* kAchievementsScreen = "AchievementsScreen";
inline constexpr const char* kLeaderboardsScreen = "LeaderboardsScreen";

// Builds the screen from the services' current state, replacing any open one.
eng::GameObject& showAchievementsScreen(eng::World& w);
eng::GameObject& showLeaderboardsScreen(eng::World& w);
// The open screen, or nullptr.
eng::GameObject* openServiceScreen(eng::World& w);
// Points the services' views at these screens.
void hookServiceViews();

// How a board shows a score: the time board in the clock format, the others plainly.
std::string boardScoreText(const std::string& board, int64_t score);

}  // namespace game
