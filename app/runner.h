#pragma once
// The run itself, independent of which game it hosts: options, script, record
// and replay, the headless loop and the desktop main loop.
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/replay.h"
#include "app/run_keeper.h"
#include "app/script.h"
#include "engine/assets.h"
#include "engine/core.h"
#include "engine/render.h"
#include "engine/sdl/display.h"
#include "engine/world.h"

namespace app {

// What a run needs from the game it hosts.
class Host {
public:
    virtual ~Host() = default;
    // "" when the game's content can be found, else the problem in one line;
    // asked before anything is opened or written.
    virtual std::string contentProblem() { return {}; }
    // True when the game keeps saves in the data folder: a headless run without
    // --data-dir then gets a fresh temporary one instead of the player's.
    virtual bool keepsSaves() { return false; }
    // Called once the options are known, before anything reads the settings.
    virtual void init(const Options& opt) {}
    virtual void registerScenes(eng::SceneRegistry& reg) = 0;
    virtual std::string defaultScene() = 0;
    virtual void setPref(const std::string& key, int value) {}
    virtual void setPref(const std::string& key, const std::string& value) {}
    // Why a replay may not set `p` ("" when it may). Asked before init.
    virtual std::string refusedReplayPref(const PrefValue& p) { return {}; }
    // What a record's header carries, asked once the prefs in `applied` are
    // in effect: every setting that changes play, so a replay elsewhere plays
    // the same game.
    virtual std::vector<PrefValue> playSettings(const std::vector<PrefValue>& applied) { return applied; }
    // Kept runs: the folder they go to ("" for none); the mode a scene begins
    // a run of (none: the scene is no part of a run and ends one; "": it goes
    // on with the run in play, as an epilogue does); what a run of `mode`
    // plays that its scene's name does not say, and setting that back for a
    // replay (false when it cannot be); and what the scene about to be left
    // came to: a kind ("score", "time", "ending", "hits", "defeat") and value.
    virtual std::string runsFolder() { return {}; }
    virtual std::optional<std::string> runMode(const std::string& scene) { return std::nullopt; }
    virtual std::string runChoice(const std::string& mode) { return {}; }
    // A run is about to begin (its scene not built yet).
    virtual void runBegins() {}
    virtual bool setRunChoice(const std::string& choice) { return choice.empty(); }
    virtual std::pair<std::string, std::string> runResult(eng::World& w) { return {}; }
    // Watching a kept run from the game's own list: the run the player chose
    // (asked once per tick), why one did not start ("other_build" or
    // "damaged"), the swap to settings held in memory while it plays and
    // back, and the watch bar's words in the player's language.
    virtual std::optional<std::string> takeWatchRequest() { return std::nullopt; }
    virtual void watchRefused(const std::string& reason) {}
    virtual void beginWatch() {}
    virtual void endWatch() {}
    virtual std::string barText(const std::string& key) { return key; }
    // The game's part of every dump.
    virtual void dumpExtra(eng::Json& out) {}
    // Stored display settings; the command line overrides them.
    virtual std::string fontSetting() { return {}; }
    virtual int windowScale() { return 2; }
    virtual bool fullscreen() { return false; }
    virtual void saveWindow(int scale, bool fullscreen) {}
    // Where the window was when last closed windowed; none when never kept.
    virtual std::optional<eng::sdl::WindowRect> windowPlace() { return std::nullopt; }
    virtual void saveWindowPlace(const eng::sdl::WindowRect& r) {}
    // The window's icon; none when empty.
    virtual eng::SpriteAsset windowIcon() { return {}; }
    // The folder of the saves ("" for none): screenshots/ and gamecontrollerdb.txt live there.
    virtual std::string dataDir() { return {}; }
    // The short note shown after F12, in the player's language.
    virtual std::string screenshotNote(bool saved) { return saved ? "Screenshot saved" : "Screenshot failed"; }
    // How the window draws: "auto", "gl" or "software" (the command line overrides
    // it), whether it waits for the display's refresh, and the most frames it
    // draws per second. Read again while the game runs, so a change shows at once
    // (the renderer at the next start).
    virtual std::string rendererSetting() { return "auto"; }
    virtual bool vsyncSetting() { return true; }
    virtual int frameCap() { return 60; }
    // The program is about to end, the world still alive.
    virtual void quit() {}
};

// Drives one world tick by tick: script commands, replayed and live input, the
// record, dumps and the screenshot. Headless and desktop runs share it.
class Session {
public:
    Session(eng::World& w, const Options& opt, Host& host, std::ostream& out);

    void setScript(const Script* s) { script_ = s; }
    void setReplay(const Replay* r) { replay_ = r; }
    // The font for a screenshot ("" when none is taken).
    void setFont(std::string f) { font_ = std::move(f); }
    // Script keys seen by the desktop (F11 toggles fullscreen there as it does live).
    std::function<void(eng::Key)> onScriptKey;

    // The prefs of the script or replay, in order.
    std::vector<PrefValue> prefs() const;
    // Registers the scenes, loads the first one and opens the record. Returns an
    // exit code (0: go on) with `err` set on failure.
    int start(std::string& err);
    // Runs what is due at the current tick, then one tick with the live events
    // (ignored while a replay plays). Sets `ended` instead of ticking once the
    // run is over. Returns an exit code (0: go on).
    int step(const std::vector<eng::InputEvent>& live, bool& ended, std::string& err);
    // The final dump, the end of the record. Returns an exit code.
    int finish(std::string& err);

    void dump();
    bool replaying() const;
    // The run being kept, and the file the last kept run went to.
    const RunKeeper& keeper() const { return keeper_; }
    // A kept run chosen in the game plays with the watch bar over it: how
    // fast (ticks per tick of real time) and the bar itself.
    bool watching() const { return watching_; }
    double watchSpeed() const;
    void addWatchBar(eng::DrawList& list) const;
    // The program ends while a run is watched: the player's own settings come back.
    void leaveWatchForExit();
    // True when the next step would end the run without ticking: the loop need
    // not wait for the next tick to find that out.
    bool endDue() const;

private:
    int runScriptNow(std::string& err);
    void keepRuns();
    void takeResult();
    void startWatch(const std::string& path);
    void playWatched();
    void stopWatch();
    void barInput(const std::vector<eng::InputEvent>& events);
    void tickWatched();
    int takeScreenshot(std::string& err);
    bool scriptDone() const;
    bool endReached() const;

    eng::World& world_;
    const Options& opt_;
    Host& host_;
    std::ostream& out_;
    const Script* script_ = nullptr;
    const Replay* replay_ = nullptr;
    std::string font_;
    uint64_t seed_ = 1;
    size_t pc_ = 0;
    uint64_t waitLeft_ = 0;
    std::map<uint64_t, std::vector<eng::InputEvent>> queued_;
    Recorder recorder_;
    RunKeeper keeper_;
    Replay watched_;
    bool watching_ = false, watchPaused_ = false;
    int watchSpeed_ = 1;  // index into the speeds
    bool shotTaken_ = false;
    std::string stayIn_;  // the scene a script's "stay" keeps
};

// The whole program on a host: parses `args`, runs headless or on the
// desktop, and returns the exit code. Problems go to `err`, dumps to `out`.
int runProgram(const std::vector<std::string>& args, Host& host, std::ostream& out, std::ostream& err);

// Writes the picture of `list` as a new PNG in `dir`/screenshots/ (made when
// missing), named by the local time. Returns its path, or "" with `err` set.
std::string saveScreenshotIn(const std::string& dir, const eng::DrawList& list, const std::string& font,
                             std::string& err);

// A one-line note along the top of the screen, above everything in `list`.
void addScreenNote(eng::DrawList& list, const std::string& text);

// What --version prints: the program's version and its build id.
std::string versionText();

}  // namespace app
