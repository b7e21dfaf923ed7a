#include "game/game.h"

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "game/content.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/heart/audio_manager.h"
#include "game/scenes.h"

namespace game {

namespace {

Config g_config;

struct FolderLock {
    std::string dir;
    std::unique_ptr<eng::FileLock> held;
    bool busy = false;
};

FolderLock& folderLock() {
    static FolderLock l;
    return l;
}

// Holds `dir` for this process; false when it cannot: another process holds
// it, or the lock file cannot be taken at all (a folder or a link in its
// place, no rights). Either way this run writes nothing, so no change of
// another copy is lost; said once.
bool lockFolder(const std::string& dir) {
    FolderLock& l = folderLock();
    if (l.dir == dir && (l.held || l.busy)) {
        if (!l.held) {
            // Try again: the other copy may have ended since.
            bool busy = false;
            std::string err;
            l.held = eng::platform().lockFile(dir + "/heartbox.lock", busy, err);
            l.busy = !l.held;
        }
        return !l.busy;
    }
    l.held.reset();
    l.dir = dir;
    bool busy = false;
    std::string err;
    l.held = eng::platform().lockFile(dir + "/heartbox.lock", busy, err);
    bool wasBusy = l.busy;
    l.busy = !l.held;
    if (l.busy && !wasBusy) {
        if (busy)
            eng::logLine("The data folder " + dir +
                         " is in use by another copy of the game; this run keeps its changes in memory only.");
        else
            eng::logLine("The data folder " + dir + " cannot be locked (" + err +
                         "); this run keeps its changes in memory only.");
    }
    return !l.busy;
}

void releaseFolder() {
    FolderLock& l = folderLock();
    l.held.reset();
    l.dir.clear();
    l.busy = false;
}

// A record is saved before its board entry, so a kill between the two can
// leave a record the board never heard of: report it again at the next start.
void reconcile(int64_t best, const char* boardId) {
    if (best <= 0) return;
    auto board = services().board(boardId);
    if (!board.empty() && board.front().score >= best) return;
    services().ReportScore(best, boardId);
}

// An ending writes its trophies before its achievements, so a kill between
// the two leaves trophies whose achievements the services never heard of.
void reconcileEndings() {
    static const std::pair<const char*, const char*> kEarnedBy[] = {
        {keys::kEk, GPGSIds::achievement_rat},
        {keys::kEz, GPGSIds::achievement_beast_not_human},
        {keys::kPh, GPGSIds::achievement_buyvol},
        {keys::kPf, GPGSIds::achievement_xl_too_many},
        {keys::kPnf, GPGSIds::achievement_look_how_i_can},
        {keys::kEb, GPGSIds::achievement_bratok},
        {keys::kEg, GPGSIds::achievement_fufel},
    };
    GameServices::Batch together(services());
    for (const auto& [trophy, achievement] : kEarnedBy)
        if (prefs().GetInt(trophy, 0) == 1 && !services().isUnlocked(achievement))
            services().ReportProgress(achievement, 100.0);
}

void reconcileRecords() {
    reconcileEndings();
    int m = prefs().GetInt(keys::kM, 0), s = prefs().GetInt(keys::kS, 0);
    reconcile(int64_t(m) * 60 + s, GPGSIds::leaderboard_top_of_drelintime);
    reconcile(prefs().GetInt(keys::kRNS, 0), GPGSIds::leaderboard_top_drelin_nsw_score);
}

}  // namespace

const Config& config() { return g_config; }

bool dataFolderBusy() { return folderLock().busy; }

void init(const Config& cfg) {
    g_config = cfg;
    if (cfg.dataDir.empty()) {
        releaseFolder();
        prefs().openMemory();
        services().openMemory();
    } else {
        std::error_code ec;
        std::filesystem::create_directories(cfg.dataDir, ec);
        bool readOnly = !lockFolder(cfg.dataDir);
        prefs().open(cfg.dataDir + "/settings.json", readOnly);
        services().open(cfg.dataDir + "/services.json", readOnly);
        reconcileRecords();
    }
    std::string provider =
        cfg.adsProvider.empty() ? prefs().GetString(keys::kAds, keys::stringDefault(keys::kAds)) : cfg.adsProvider;
    ads().setProvider(provider);
    loadContent();
}

void registerScenes(eng::SceneRegistry& reg) { registerAllScenes(reg); }

std::string defaultScene() { return firstScene(); }

void dumpExtra(eng::Json& out) {
    eng::Json p = eng::Json::object();
    // The keys come sorted and unique, so they are appended as they are
    // (the ordered object would search itself at every insert).
    auto& entries = static_cast<std::vector<std::pair<const std::string, eng::Json>>&>(
        p.get_ref<eng::Json::object_t&>());
    for (auto& [k, v] : prefs().all()) {
        if (auto* i = std::get_if<int>(&v)) entries.emplace_back(k, *i);
        else entries.emplace_back(k, std::get<std::string>(v));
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
