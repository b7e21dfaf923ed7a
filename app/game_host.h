#pragma once
// The game as the runner hosts it: settings, scenes, dumps and window
// settings. The program uses it as it is; whole-program tests swap scenes.
#include <string>

#include "app/runner.h"

namespace app {

class GameHost : public Host {
public:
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
    bool setRunChoice(const std::string& choice) override;
    std::pair<std::string, std::string> runResult(eng::World& w) override;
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
    std::string dataDir_;
    bool replaying_ = false;
};

}  // namespace app
