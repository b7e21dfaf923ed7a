#pragma once
// The game as the runner hosts it: settings, scenes, dumps and window
// settings. The program uses it as it is; whole-program tests swap scenes.
#include <string>

#include "app/runner.h"

namespace app {

class GameHost : public Host {
public:
    void init(const Options& opt) override;
    void registerScenes(eng::SceneRegistry& reg) override;
    std::string defaultScene() override;
    void quit() override;
    void setPref(const std::string& key, int value) override;
    void setPref(const std::string& key, const std::string& value) override;
    std::string refusedReplayPref(const PrefValue& p) override;
    std::vector<PrefValue> playSettings(const std::vector<PrefValue>& applied) override;
    void dumpExtra(eng::Json& out) override;
    std::string fontSetting() override;
    int windowScale() override;
    bool fullscreen() override;
    void saveWindow(int scale, bool fullscreen) override;

private:
    bool replaying_ = false;
};

}  // namespace app
