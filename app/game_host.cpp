/*
 * Connects the game to the runner: it starts the game on a data folder, passes settings both ways
 * and describes runs so that they can be kept and replayed. init() chooses between the player's
 * store and one in memory, and replaying_ and watching_ then decide what later calls may touch. A
 * watched run goes from Runs::watch() through takeWatchRequest() to beginWatch(), and endWatch()
 * reopens the player's files. runBegins() must come before runResult(), which compares trophies
 * with the values noted at the start.
 */
#include "app/game_host.h"

#include <cctype>

#include "engine/dump.h"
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
#include "game/practice/practice.h"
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
    // With "<=" the piece after a trailing comma is tested too: for "A," the second pass starts at
    // from = 2, the size, and looks up an empty name. An empty text likewise gets one pass.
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
    // Keeps the real folder even when a replay empties cfg.dataDir below, because
    // copyDesktopSettings() still reads the viewer's settings from it.
    dataDir_ = dataDir;
    cfg.adsProvider = opt.ads;
    cfg.debug = opt.debug;
    replaying_ = !opt.replay.empty();
    if (replaying_) {
        // A replay plays on a copy in memory: its header sets what it needs and
        // nothing reaches the player's files. Only the viewer's own desktop
        // settings (font, window) are read from them, never written back.
        cfg.dataDir.clear();
        game::init(cfg);
        copyDesktopSettings();
    } else {
        game::init(cfg);
        // The game gets a plain pointer to the member runs_, so quit() and the destructor take it
        // back before this object goes away.
        if (!dataDir.empty()) game::replays::setLibrary(&runs_);
    }
    // A run without a person never starts a browser: the address is only logged.
    if (opt.headless)
        game::setUrlOpener([](const std::string& url) {
            eng::logLine("headless: not opening " + url);
            return false;
        });
}

void GameHost::copyDesktopSettings() {
    game::Prefs disk;
    disk.open(dataDir_ + "/settings.json", true);
    for (const keys::Key& k : keys::kAll) {
        // A setting missing on disk is skipped rather than written as its default, so the store in
        // use keeps its own state for that key.
        if (!k.desktop || !disk.has(k.name)) continue;
        if (k.type == keys::Type::Int) game::prefs().SetInt(k.name, disk.GetInt(k.name, k.intDefault));
        else game::prefs().SetString(k.name, disk.GetString(k.name, k.stringDefault));
    }
}

std::vector<game::replays::Entry> GameHost::Runs::list() {
    std::vector<game::replays::Entry> out;
    const std::string folder = host_.runsFolder();
    if (folder.empty()) return out;
    auto add = [&](const std::vector<KeptRun>& runs, bool shared) {
        for (const KeptRun& k : runs) {
            const RunInfo& i = *k.header.info;
            out.push_back({k.path, i.mode, i.date, i.result, i.value, i.length, shared});
        }
    };
    // What others sent first: there are few, and the kept runs may fill the list.
    add(listShared(sharedFolder()), true);
    add(listKept(folder), false);
    return out;
}

std::string GameHost::Runs::exportRun(const std::string& id) {
    std::string err;
    std::string path = exportKept(id, host_.dataDir_ + "/exports", err);
    if (path.empty()) eng::logLine("cannot export the replay: " + err);
    else eng::logLine("replay exported to " + path);
    return path;
}

std::string GameHost::Runs::takeRefusal() {
    std::string r;
    r.swap(refusal);
    return r;
}

std::optional<std::string> GameHost::takeWatchRequest() {
    std::optional<std::string> r;
    // The request is cleared as it is read, so one call to watch() is handed out at most once. A
    // second watch() before this point replaces the first request.
    r.swap(runs_.request);
    return r;
}

void GameHost::watchRefused(const std::string& reason) { runs_.refusal = reason; }

// A watched run plays on a copy in memory, as a replay from the command line does.
void GameHost::beginWatch() {
    // replaying_ makes runsFolder() empty and lets setPref() switch the video provider; watching_
    // tells endWatch() that there are files to reopen.
    watching_ = replaying_ = true;
    // Both stores move to memory before the copy, which writes through game::prefs(). In the other
    // order those writes would go to the store that was open before.
    game::prefs().openMemory();
    game::services().openMemory();
    copyDesktopSettings();
}

void GameHost::endWatch() {
    // A replay from the command line has replaying_ set but not watching_, so this call leaves it
    // in replay mode.
    if (!watching_) return;
    watching_ = replaying_ = false;
    // While the data folder is busy, both files are reopened read-only, so this copy does not
    // write over them.
    const bool readOnly = game::dataFolderBusy();
    game::prefs().open(dataDir_ + "/settings.json", readOnly);
    game::services().open(dataDir_ + "/services.json", readOnly);
    // The preferences must be open again by now, since the stored provider is read from them. A
    // provider given with --ads is kept in config() and wins over the stored one.
    game::ads().setProvider(game::config().adsProvider.empty()
                                ? game::prefs().GetString(keys::kAds, keys::stringDefault(keys::kAds))
                                : game::config().adsProvider);
    game::replays::markReturn();
}

std::string GameHost::barText(const std::string& key) {
    const bool rus = keys::rus();
    return game::line("replays", key, game::Variant{rus});
}

void GameHost::registerScenes(eng::SceneRegistry& reg) { game::registerScenes(reg); }

std::string GameHost::defaultScene() { return game::defaultScene(); }

void GameHost::quit() {
    game::replays::setLibrary(nullptr);
    game::onApplicationQuit();
}

void GameHost::setPref(const std::string& key, int value) { game::prefs().SetInt(key, value); }

void GameHost::setPref(const std::string& key, const std::string& value) {
    game::prefs().SetString(key, value);
    // The provider decides whether a video is offered, so a replay plays with the recorded one.
    if (replaying_ && key == keys::kAds) game::ads().setProvider(value);
}

std::string GameHost::refusedReplayPref(const PrefValue& p) {
    const keys::Key* k = keys::find(p.key);
    if (!k) return "the game has no such setting";
    // The video provider is a desktop setting but passes, because playSettings() records it as
    // part of play.
    if (k->desktop && p.key != keys::kAds) return "it is the viewer's own setting, not part of play";
    game::Prefs::Value v;
    if (auto* i = std::get_if<int>(&p.value)) v = *i;
    else v = std::get<std::string>(p.value);
    if (!game::inDomain(k, v)) return "the setting cannot hold that value";
    // For bindings the domain test is not enough: the text must also hold usable key names without
    // repeats, so "A,A" is refused.
    if (const auto* s = std::get_if<std::string>(&p.value); s && isBindingKey(p.key) && !validBinding(*s))
        return "not a list of usable key names";
    return {};
}

std::vector<PrefValue> GameHost::playSettings(const std::vector<PrefValue>&) {
    std::vector<PrefValue> out;
    // Only what reads back as stored: a value outside its domain plays as the reader's default.
    for (const auto& [key, v] : game::prefs().all()) {
        const keys::Key* k = keys::find(key);
        // Binding keys are left out here because the loop at the end adds them in resolved form;
        // otherwise they would be listed twice.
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
        // Two keys named A and B give "A,B", the form validBinding() splits again.
        for (eng::Key key : b.keys[i]) text += (text.empty() ? "" : ",") + std::string(eng::keyName(key));
        out.push_back({game::comfort::prefKey(game::comfort::Action(i)), text});
    }
    return out;
}

std::string GameHost::runsFolder() {
    // A copy that cannot lock the folder writes nothing there, runs included.
    if (dataDir_.empty() || replaying_ || game::dataFolderBusy()) return {};
    return dataDir_ + "/replays";
}

// Three outcomes differ: a mode name, an empty string for Capitan, and nullopt for a scene that is
// not in the table. A caller has to test the optional before looking at the text.
std::optional<std::string> GameHost::runMode(const std::string& scene) {
    static const std::pair<const char*, const char*> kRuns[] = {{"Vurdalak", "boss1"},
                                                                {"CapitanBattle", "boss2"},
                                                                {"TimedArena", "timed"},
                                                                {"WaveArena", "wave"},
                                                                {"Practice", "practice"},
                                                                {"Capitan", ""}};  // the second boss's epilogue
    for (const auto& [name, mode] : kRuns)
        if (scene == name) return std::string(mode);
    return std::nullopt;
}

void GameHost::runBegins() {
    // Cleared and refilled in the order of kTrophies, so that index i means the same trophy here
    // and in runResult().
    trophiesAtStart_.clear();
    for (const char* t : keys::kTrophies) trophiesAtStart_.push_back(game::prefs().GetInt(t, 0));
}

// A practice plays the attack chosen in the menu: "mode:row".
std::string GameHost::runChoice(const std::string& mode) {
    const auto c = game::practice::chosen();
    if (mode != "practice" || !c) return {};
    return std::string(game::practice::modeName(c->mode)) + ":" + std::to_string(c->row);
}

bool GameHost::setRunChoice(const std::string& choice) {
    if (choice.empty()) return true;
    const size_t colon = choice.find(':');
    // At most three digits may follow the colon, so std::stoi below cannot overflow: "x:123" has
    // size 5 and colon 1, which gives 4 and passes, while "x:1234" gives 5 and is refused.
    if (colon == std::string::npos || colon + 1 >= choice.size() || choice.size() - colon > 4) return false;
    const std::string digits = choice.substr(colon + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    for (game::practice::Mode m : game::practice::kModes)
        if (choice.compare(0, colon, game::practice::modeName(m)) == 0 && game::practice::find(m, std::stoi(digits))) {
            game::practice::start({m, std::stoi(digits)});
            return true;
        }
    return false;
}

// Read off the scene's own fields as the dump names them.
std::pair<std::string, std::string> GameHost::runResult(eng::World& w) {
    const eng::Json all = eng::dumpWorld(w);
    if (!all.contains("fields")) return {};
    const eng::Json& f = all["fields"];
    auto has = [&](const char* cls, const char* field) { return f.contains(cls) && f[cls].contains(field); };
    if (has("PracticeRun", "Hits")) return {"hits", f["PracticeRun"]["Hits"].dump()};
    if (has("ScoreContrl", "Point")) return {"score", f["ScoreContrl"]["Point"].dump()};
    // Minutes and seconds become one count of seconds: m = 2 and s = 5 give "125". Values that are
    // not integers are passed over.
    if (has("ArenaS", "m") && has("ArenaS", "s") && f["ArenaS"]["m"].is_number_integer() &&
        f["ArenaS"]["s"].is_number_integer())
        return {"time", std::to_string(f["ArenaS"]["m"].get<int64_t>() * 60 + f["ArenaS"]["s"].get<int64_t>())};
    // Story results are tried from the most specific: a new trophy first, then the good end, the
    // spared end and defeat. If runBegins() was not called, trophiesAtStart_ is empty and the
    // trophy loop makes no pass.
    if (f.contains("GlobalController")) {
        // The ending this run reached first, when it is new to the player: its trophy.
        for (size_t i = 0; i < std::size(keys::kTrophies) && i < trophiesAtStart_.size(); ++i)
            if (trophiesAtStart_[i] != 1 && game::prefs().GetInt(keys::kTrophies[i], 0) == 1) {
                std::string name = keys::kTrophies[i];
                // The cast matters: std::tolower is undefined for a negative char.
                for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
                return {"ending", name};
            }
        const eng::Json& g = f["GlobalController"];
        auto yes = [&](const char* k) { return g.contains(k) && g[k] == true; };
        if (yes("IsGoodEnd")) return {"ending", "good"};
        if (yes("IsSpared")) return {"ending", "spared"};
        if (yes("IsGameOver")) return {"defeat", ""};
    }
    return {};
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
    // A zero or negative size means there is no stored place to use. The position is not tested,
    // since a window on a screen left of or above the main one has negative coordinates.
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
    // Without a heart sprite the result is an empty asset rather than a failure.
    return heart ? eng::iconImage(*heart, 64) : eng::SpriteAsset{};
}

std::string GameHost::screenshotNote(bool saved) {
    const bool rus = keys::rus();
    return game::line("desktop", saved ? "screenshot_saved" : "screenshot_failed", game::Variant{rus});
}
std::string GameHost::rendererSetting() {
    return game::prefs().GetString(keys::kRenderer, keys::stringDefault(keys::kRenderer));
}

bool GameHost::vsyncSetting() { return game::prefs().GetInt(keys::kVsync, keys::intDefault(keys::kVsync)) != 0; }

// The cap goes out as stored, with the catalogue's default when none is set.
int GameHost::frameCap() { return game::prefs().GetInt(keys::kFrameCap, keys::intDefault(keys::kFrameCap)); }

}  // namespace app
