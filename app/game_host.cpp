#include "app/game_host.h"

#include "engine/icon.h"
#include "engine/log.h"
#include "engine/sdl/pref_path.h"
#include "game/content.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/url_open.h"
#include "game/game.h"
#include "game/text.h"

namespace app {

namespace keys = game::keys;

std::string GameHost::contentProblem() { return game::assetProblem(); }

void GameHost::init(const Options& opt) {
    game::Config cfg;
    cfg.dataDir = opt.dataDir.empty() ? eng::sdl::prefPath("heartbox", "heartbox") : opt.dataDir;
    dataDir_ = cfg.dataDir;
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

std::optional<eng::sdl::WindowRect> GameHost::windowPlace() {
    auto get = [](const char* key) { return game::prefs().GetInt(key, keys::intDefault(key)); };
    eng::sdl::WindowRect r{get(keys::kWinX), get(keys::kWinY), get(keys::kWinW), get(keys::kWinH)};
    if (r.w <= 0 || r.h <= 0) return std::nullopt;
    return r;
}

void GameHost::saveWindowPlace(const eng::sdl::WindowRect& r) {
    game::prefs().Set({{keys::kWinX, r.x}, {keys::kWinY, r.y}, {keys::kWinW, r.w}, {keys::kWinH, r.h}});
}

// The same picture as the desktop icons the build writes from the heart.
eng::SpriteAsset GameHost::windowIcon() {
    game::loadContent();
    const eng::SpriteAsset* heart = eng::assets().sprite(game::sprite("heart"));
    return heart ? eng::iconImage(*heart, 64) : eng::SpriteAsset{};
}

std::string GameHost::screenshotNote(bool saved) {
    const bool rus = game::prefs().GetInt(keys::kRus, 1) == 1;
    return game::line("desktop", saved ? "screenshot_saved" : "screenshot_failed", game::Variant{rus});
}
std::string GameHost::rendererSetting() {
    return game::prefs().GetString(keys::kRenderer, keys::stringDefault(keys::kRenderer));
}

bool GameHost::vsyncSetting() { return game::prefs().GetInt(keys::kVsync, keys::intDefault(keys::kVsync)) != 0; }

int GameHost::frameCap() { return game::prefs().GetInt(keys::kFrameCap, keys::intDefault(keys::kFrameCap)); }

}  // namespace app
