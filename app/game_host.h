#pragma once
// The game as the runner hosts it: settings, scenes, dumps and window
// settings. The program uses it as it is; whole-program tests swap scenes.
#include <string>

#include "app/runner.h"
#include "game/replays/replays.h"

namespace app {

class GameHost : public Host {
public:
    ~GameHost() override {
        if (game::replays::library() == &runs_) game::replays::setLibrary(nullptr);
    }
    std::string contentProblem() override;
    bool keepsSaves() override { return true; }
    void init(const Options& opt) override;
    void registerScenes(eng::SceneRegistry& reg) override;
    std::string defaultScene() override;
    void quit() override;
    void setPref(const std::string& key, int value) override;
    void setPref(const std::string& key, const std::string& value) override;
    std::string refusedReplayPref(const PrefValue& p) override;
    std::vector<PrefValue> playSettings(const std::vector<PrefValue>& applied) override;
    std::string runsFolder() override;
    std::optional<std::string> runMode(const std::string& scene) override;
    std::string runChoice(const std::string& mode) override;
    void runBegins() override;
    bool setRunChoice(const std::string& choice) override;
    std::pair<std::string, std::string> runResult(eng::World& w) override;
    std::optional<std::string> takeWatchRequest() override;
    void watchRefused(const std::string& reason) override;
    void beginWatch() override;
    void endWatch() override;
    std::string barText(const std::string& key) override;
    void dumpExtra(eng::Json& out) override;
    std::string fontSetting() override;
    int windowScale() override;
    bool fullscreen() override;
    void saveWindow(int scale, bool fullscreen) override;
    std::optional<eng::sdl::WindowRect> windowPlace() override;
    void saveWindowPlace(const eng::sdl::WindowRect& r) override;
    eng::SpriteAsset windowIcon() override;
    std::string dataDir() override { return dataDir_; }
    std::string screenshotNote(bool saved) override;

    std::string rendererSetting() override;
    bool vsyncSetting() override;
    int frameCap() override;

private:
    // The kept runs as the menu's Replays panel sees them.
    class Runs : public game::replays::Library {
    public:
        explicit Runs(GameHost& h) : host_(h) {}
        std::vector<game::replays::Entry> list() override;
        void watch(const std::string& id) override { request = id; }
        std::string exportRun(const std::string& id) override;
        std::string takeRefusal() override;
        std::string sharedFolder() override { return host_.dataDir_.empty() ? "" : host_.dataDir_ + "/shared"; }
        std::optional<std::string> request;
        std::string refusal;

    private:
        GameHost& host_;
    };
    // The viewer's own desktop settings, read from the store on disk into the one in use.
    void copyDesktopSettings();

    std::string dataDir_;
    bool replaying_ = false;
    bool watching_ = false;
    std::vector<int> trophiesAtStart_;  // which endings were reached before the run in play
    Runs runs_{*this};
};

}  // namespace app
