#include "app/game_host.h"

#include "engine/log.h"
#include "engine/sdl/pref_path.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/url_open.h"
#include "game/game.h"

namespace app {

namespace keys = game::keys;

void GameHost::init(const Options& opt) {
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

void GameHost::registerScenes(eng::SceneRegistry& reg) { game::registerScenes(reg); }

std::string GameHost::defaultScene() { return game::defaultScene(); }

void GameHost::quit() { game::onApplicationQuit(); }

void GameHost::setPref(const std::string& key, int value) { game::prefs().SetInt(key, value); }

void GameHost::setPref(const std::string& key, const std::string& value) { game::prefs().SetString(key, value); }

void GameHost::dumpExtra(eng::Json& out) { game::dumpExtra(out); }

std::string GameHost::fontSetting() {
    return game::prefs().GetString(keys::kFont, keys::stringDefault(keys::kFont));
}

// The store's checked reader keeps these inside the catalogue's domains.
int GameHost::windowScale() { return game::prefs().GetInt(keys::kWinScale, keys::intDefault(keys::kWinScale)); }

bool GameHost::fullscreen() { return game::prefs().GetInt(keys::kFullscreen, keys::intDefault(keys::kFullscreen)) != 0; }

void GameHost::saveWindow(int scale, bool fullscreen) {
    game::prefs().Set({{keys::kWinScale, scale}, {keys::kFullscreen, fullscreen ? 1 : 0}});
}

std::string GameHost::rendererSetting() {
    return game::prefs().GetString(keys::kRenderer, keys::stringDefault(keys::kRenderer));
}

bool GameHost::vsyncSetting() { return game::prefs().GetInt(keys::kVsync, keys::intDefault(keys::kVsync)) != 0; }

int GameHost::frameCap() { return game::prefs().GetInt(keys::kFrameCap, keys::intDefault(keys::kFrameCap)); }

}  // namespace app
