#include "app/game_host.h"

#include "engine/icon.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/sdl/pref_path.h"
#include "game/content.h"
#include "game/frontend/comfort.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/frontend/url_open.h"
#include "game/game.h"
#include "game/text.h"

namespace app {

namespace keys = game::keys;

std::string GameHost::contentProblem() { return game::assetProblem(); }

namespace {

bool isBindingKey(const std::string& key) {
    for (int i = 0; i < game::comfort::kActions; ++i)
        if (key == game::comfort::prefKey(game::comfort::Action(i))) return true;
    return false;
}

// Key names joined by ",", each known, usable and named once.
bool validBinding(const std::string& text) {
    std::vector<eng::Key> seen;
    size_t from = 0;
    while (from <= text.size()) {
        size_t to = text.find(',', from);
        if (to == std::string::npos) to = text.size();
        eng::Key k = eng::keyFromName(text.substr(from, to - from));
        if (game::comfort::reserved(k)) return false;
        for (eng::Key s : seen)
            if (s == k) return false;
        seen.push_back(k);
        from = to + 1;
    }
    return true;
}

}  // namespace

void GameHost::init(const Options& opt) {
    game::Config cfg;
    const std::string dataDir = opt.dataDir.empty() ? eng::sdl::prefPath("heartbox", "heartbox") : opt.dataDir;
    cfg.dataDir = dataDir;
    dataDir_ = dataDir;
    cfg.adsProvider = opt.ads;
    cfg.debug = opt.debug;
    replaying_ = !opt.replay.empty();
    if (replaying_) {
        // A replay plays on a copy in memory: its header sets what it needs and
        // nothing reaches the player's files. Only the viewer's own desktop
        // settings (font, window) are read from them, never written back.
        game::Prefs disk;
        disk.open(dataDir + "/settings.json", true);
        cfg.dataDir.clear();
        game::init(cfg);
        for (const keys::Key& k : keys::kAll) {
            if (!k.desktop || !disk.has(k.name)) continue;
            if (k.type == keys::Type::Int) game::prefs().SetInt(k.name, disk.GetInt(k.name, k.intDefault));
            else game::prefs().SetString(k.name, disk.GetString(k.name, k.stringDefault));
        }
    } else {
        game::init(cfg);
    }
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

void GameHost::setPref(const std::string& key, const std::string& value) {
    game::prefs().SetString(key, value);
    // The provider decides whether a video is offered, so a replay plays with the recorded one.
    if (replaying_ && key == keys::kAds) game::ads().setProvider(value);
}

std::string GameHost::refusedReplayPref(const PrefValue& p) {
    const keys::Key* k = keys::find(p.key);
    if (!k) return "the game has no such setting";
    if (k->desktop && p.key != keys::kAds) return "it is the viewer's own setting, not part of play";
    game::Prefs::Value v;
    if (auto* i = std::get_if<int>(&p.value)) v = *i;
    else v = std::get<std::string>(p.value);
    if (!game::inDomain(k, v)) return "the setting cannot hold that value";
    if (const auto* s = std::get_if<std::string>(&p.value); s && isBindingKey(p.key) && !validBinding(*s))
        return "not a list of usable key names";
    return {};
}

std::vector<PrefValue> GameHost::playSettings(const std::vector<PrefValue>&) {
    std::vector<PrefValue> out;
    // Only what reads back as stored: a value outside its domain plays as the reader's default.
    for (const auto& [key, v] : game::prefs().all()) {
        const keys::Key* k = keys::find(key);
        if (!k || k->desktop || isBindingKey(key) || !game::inDomain(k, v)) continue;
        if (const int* i = std::get_if<int>(&v)) out.push_back({key, *i});
        else out.push_back({key, std::get<std::string>(v)});
    }
    // Whether videos are offered changes play; the provider is the desktop's own setting otherwise.
    out.push_back({keys::kAds, game::ads().provider()});
    // The keys as they act, defaults and repairs included, so another machine's store plays no part.
    const game::comfort::Bindings b = game::comfort::bindings();
    for (int i = 0; i < game::comfort::kActions; ++i) {
        std::string text;
        for (eng::Key key : b.keys[i]) text += (text.empty() ? "" : ",") + std::string(eng::keyName(key));
        out.push_back({game::comfort::prefKey(game::comfort::Action(i)), text});
    }
    return out;
}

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
