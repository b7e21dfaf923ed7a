#include "app/program.h"

#include <iostream>

#include "app/runner.h"
#include "engine/log.h"
#include "engine/sdl/pref_path.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/url_open.h"
#include "game/game.h"

namespace app {

namespace {

namespace keys = game::keys;

class GameHost : public Host {
public:
    void init(const Options& opt) override {
        game::Config cfg;
        cfg.dataDir = opt.dataDir.empty() ? eng::sdl::prefPath("heartbox", "heartbox") : opt.dataDir;
        cfg.adsProvider = opt.ads;
        cfg.debug = opt.debug;
        game::init(cfg);
        // A run without a person never starts a browser: the address is only logged.
        if (opt.headless)
            game::setUrlOpener([](const std::string& url) {
                eng::logLine("headless: not opening " + url);
                return false;
            });
    }
    void registerScenes(eng::SceneRegistry& reg) override { game::registerScenes(reg); }
    std::string defaultScene() override { return game::defaultScene(); }
    void quit() override { game::onApplicationQuit(); }
    void setPref(const std::string& key, int value) override { game::prefs().SetInt(key, value); }
    void setPref(const std::string& key, const std::string& value) override {
        game::prefs().SetString(key, value);
    }
    void dumpExtra(eng::Json& out) override { game::dumpExtra(out); }
    std::string fontSetting() override {
        return game::prefs().GetString(keys::kFont, keys::stringDefault(keys::kFont));
    }
    // The store's checked reader keeps these inside the catalogue's domains.
    int windowScale() override { return game::prefs().GetInt(keys::kWinScale, keys::intDefault(keys::kWinScale)); }
    bool fullscreen() override {
        return game::prefs().GetInt(keys::kFullscreen, keys::intDefault(keys::kFullscreen)) != 0;
    }
    void saveWindow(int scale, bool fullscreen) override {
        game::prefs().Set({{keys::kWinScale, scale}, {keys::kFullscreen, fullscreen ? 1 : 0}});
    }
};

}  // namespace

int run(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    GameHost host;
    return runProgram(args, host, std::cout, std::cerr);
}

}  // namespace app
