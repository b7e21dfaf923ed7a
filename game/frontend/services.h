#pragma once
// Local stand-ins for the outside services: game services (achievements,
// leaderboards) and rewarded videos. Reports are fire-and-forget.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/frontend/durable_file.h"

namespace game {

class GameServices {
public:
    struct Unlock { std::string id; std::string date; };  // date: ISO 8601, UTC
    struct Entry { int64_t score; std::string date; };

    // Persisted as JSON at `path` (same durability as the preferences store).
    // `readOnly`: read, but never written back.
    void open(const std::string& path, bool readOnly = false);
    void openMemory();

    void Activate();
    bool activated() const { return activated_; }
    void SignIn(const std::function<void(bool)>& done);
    void SignOut();
    bool signedIn() const { return signedIn_; }
    // Unlocks once; later reports change nothing.
    void ReportProgress(const std::string& id, double progress, const std::function<void(bool)>& done = {});
    // While held (a practice runs), reports are refused and change nothing.
    void setHeld(bool on) { held_ = on; }
    bool held() const { return held_; }
    // Keeps the ten best scores per board, best first.
    void ReportScore(int64_t score, const std::string& board, const std::function<void(bool)>& done = {});
    // While a Batch lives, reports stay in memory; its end saves them in one write.
    class Batch {
    public:
        explicit Batch(GameServices& s) : s_(s) { ++s_.batch_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        GameServices& s_;
    };
    // The views (in-game screens, built by the main menu).
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    std::function<void()> onShowAchievements, onShowLeaderboards;

    const std::vector<Unlock>& unlocked() const { return unlocked_; }
    bool isUnlocked(const std::string& id) const;
    std::vector<Entry> board(const std::string& id) const;
    std::vector<std::string> boards() const;
    // Dates come from here so tests can pin them.
    std::function<std::string()> clock;

private:
    void save();
    void clear();
    std::vector<Entry>& boardFor(const std::string& id);
    std::string now() const;
    std::string path_;
    DurableFile file_;
    bool activated_ = false;
    bool signedIn_ = false;
    bool held_ = false;
    int batch_ = 0;
    bool dirty_ = false;
    std::vector<Unlock> unlocked_;
    std::unordered_set<std::string> unlockedIds_;
    std::vector<std::pair<std::string, std::vector<Entry>>> boards_;  // in order of first report
    std::unordered_map<std::string, size_t> boardIndex_;
};

// Rewarded videos. Providers: "none" (never ready) and "intermission" (always
// ready: a short full-screen break, skippable after two seconds).
class Ads {
public:
    void setProvider(const std::string& name);  // unknown names fall back to "intermission"
    const std::string& provider() const { return provider_; }
    void Initialize(const std::string& gameId, bool testMode);
    bool IsReady(const std::string& placement) const;
    // Starts the video and returns at once; callers never wait.
    void Show(const std::string& placement);
    int shown() const { return shown_; }
    const std::string& lastPlacement() const { return last_; }
    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

private:
    std::string provider_ = "intermission";
    std::string gameId_, last_;
    bool initialized_ = false;
    bool testMode_ = false;
    int shown_ = 0;
};

GameServices& services();
Ads& ads();

// The one debug line written when a video cannot be shown.
inline constexpr const char* kVideoNotReady =
    "Rewarded video is not ready at the moment! Please try again later!";

}  // namespace game
