#include "game/game.h"

#include <filesystem>

#include "engine/audio.h"
#include "engine/log.h"
#include "game/content.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/heart/audio_managare.h"
#include "game/scenes.h"

namespace game {

namespace {
Config g_config;
}

const Config& config() { return g_config; }

void init(const Config& cfg) {
    g_config = cfg;
    if (cfg.dataDir.empty()) {
        prefs().openMemory();
        services().openMemory();
    } else {
        std::error_code ec;
        std::filesystem::create_directories(cfg.dataDir, ec);
        prefs().open(cfg.dataDir + "/settings.json");
        services().open(cfg.dataDir + "/services.json");
    }
    std::string provider = cfg.adsProvider.empty() ? prefs().GetString("Ads", "intermission") : cfg.adsProvider;
    ads().setProvider(provider);
    loadContent();
}

void registerScenes(eng::SceneRegistry& reg) { registerAllScenes(reg); }

std::string defaultScene() { return firstScene(); }

void dumpExtra(eng::Json& out) {
    eng::Json p = eng::Json::object();
    for (auto& [k, v] : prefs().all()) {
        if (auto* i = std::get_if<int>(&v)) p[k] = *i;
        else p[k] = std::get<std::string>(v);
    }
    out["prefs"] = p;
    eng::Json a = eng::Json::array();
    for (auto& u : services().unlocked()) a.push_back(u.id);
    out["achievements"] = a;
    eng::Json s = eng::Json::object();
    for (auto& b : services().boards()) {
        eng::Json list = eng::Json::array();
        for (auto& e : services().board(b)) list.push_back(e.score);
        s[b] = list;
    }
    out["scores"] = s;
    out["sounds"] = takePlayedSounds();
}

}  // namespace game
