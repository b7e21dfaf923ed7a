/*
 * Takes a command line through to a finished run, in a window or without one. runProgram checks
 * the options and the files they name before the game starts, then builds the world and a Session,
 * applies the settings and hands over to one of two loops. Both loops call Session::step, which
 * merges script, replay and live input into one frame and plays at most one tick of it outside the
 * watch bar's skip. Settings must be applied before start, start must come before step, and finish
 * follows once a step reports the end. While a kept run is watched, the world is fed from that
 * recording and outside input goes to the bar.
 */
#include "app/runner.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <ostream>

#include <unistd.h>

#include "engine/audio.h"
#include "engine/dump.h"
#include "engine/render.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/display.h"
#include "engine/ui.h"

namespace app {

namespace {

// The limit of 9 digits keeps the later std::stoi in range: 999999999 fits in an int, while ten
// digits might not and would throw. A longer string of digits is therefore looked up as a scene
// name.
bool allDigits(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Builds the list for the "unknown scene" message. A scene with a negative index shows its name
// alone, since it cannot be asked for by number.
std::string knownScenes(const eng::SceneRegistry& reg) {
    std::string list;
    for (const auto& e : reg.entries()) {
        if (!list.empty()) list += ", ";
        if (e.index >= 0) list += std::to_string(e.index) + " ";
        list += e.name;
    }
    return list.empty() ? "none" : list;
}

bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

// A PNG that starts as one and ends with its closing chunk.
bool wholePng(const std::string& b) {
    // The type and checksum of the closing IEND chunk. That chunk holds no data, so its checksum
    // is the same in each PNG. With its 4 length bytes it takes 12 bytes, hence the smallest size
    // accepted below: 8 + 12 = 20.
    static const std::string kEnd("IEND\xae\x42\x60\x82", 8);
    return b.size() >= kPngSignature.size() + 12 && b.rfind(kPngSignature, 0) == 0 &&
           b.compare(b.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

// Whether `path` holds nothing, an empty file or a PNG: what a screenshot may replace.
bool replaceablePng(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link that leads nowhere counts as something
    // present. The next check follows the link, finds no regular file and refuses it, as it does a
    // folder or a device.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, ec))) return false;
    std::ifstream in(path, std::ios::binary);
    std::string head(kPngSignature.size(), '\0');
    in.read(head.data(), std::streamsize(head.size()));
    // A file shorter than the signature leaves zero bytes at the end of `head`, so the comparison
    // fails and the file is kept.
    return in.gcount() == 0 || head == kPngSignature;
}

// The first match in the world's own object order wins when several share a name. Inactive objects
// and those without a UIRect are passed over, so a hidden namesake does not take the click.
eng::GameObject* clickTarget(eng::World& w, const std::string& name) {
    for (eng::GameObject* o : w.objects())
        if (o->name() == name && o->activeInHierarchy() && o->get<eng::UIRect>()) return o;
    return nullptr;
}

}  // namespace

Session::Session(eng::World& w, const Options& opt, Host& host, std::ostream& out)
    : world_(w), opt_(opt), host_(host), out_(out) {}

// The replay's settings come first and the script's after them. The caller applies the list in
// order, so for a key in both the script's value stands. Script settings are gathered from the
// whole script, wherever they appear in it.
std::vector<PrefValue> Session::prefs() const {
    std::vector<PrefValue> out;
    if (replay_) out = replay_->header.prefs;
    if (script_)
        for (const ScriptCommand& c : script_->commands) {
            if (c.kind == ScriptCommand::PrefInt) out.push_back({c.name, c.value});
            else if (c.kind == ScriptCommand::PrefStr) out.push_back({c.name, c.text});
        }
    return out;
}

// The tick about to be played is tickCount() + 1, so with an endTick of 100 the recording still
// supplies tick 100 when the count is 99. At 100 it is over and live input takes its place.
bool Session::replaying() const { return replay_ && world_.tickCount() < replay_->endTick; }

// Having read the last command is not enough: a wait at the end of the script must also run down,
// or the run would end before the ticks it asks for.
bool Session::scriptDone() const { return !script_ || (pc_ >= script_->commands.size() && waitLeft_ == 0); }

// Lets the window loop end a run between ticks. While a screenshot is due but not yet taken the
// answer is no, so the step that takes it comes with the next ordinary tick.
bool Session::endDue() const {
    if (auto shot = opt_.shotTick(); shot && !shotTaken_ && world_.tickCount() >= *shot) return false;
    return endReached();
}

// A stop tick decides alone, even with script commands or recorded ticks left. Without one, both
// script and replay must have run out first. After that a headless run ends, while a windowed one
// goes on until it is closed, unless it was waiting for a timed screenshot.
bool Session::endReached() const {
    if (auto stop = opt_.stopTick()) return world_.tickCount() >= *stop;
    if (!scriptDone() || replaying()) return false;
    // A run for a screenshot at a set time ends once it is taken, window or not.
    if (opt_.shotTick()) return shotTaken_;
    return opt_.headless;
}

// Each scene that begins or ends a run tells the keeper first; the run's
// result is read off its scene just before that scene goes.
void Session::keepRuns() {
    // Puts a wrapper round the build function of each registered scene. runMode is asked once per
    // scene, here, and has three answers: no value means the scene ends a run, an empty string
    // leaves the run as it is, and a name begins a run of that mode. Must come after
    // registerScenes, as scenes added later would not be wrapped.
    eng::SceneRegistry wrapped;
    for (const eng::SceneRegistry::Entry& e : world_.scenes().entries()) {
        std::optional<std::string> mode = host_.runMode(e.name);
        // Mode, name and build function are captured by value because the registry they come from
        // is replaced at the end of this function.
        wrapped.add(e.index, e.name, [this, mode, name = e.name, build = e.build](eng::World& w) {
            if (!mode) {
                keeper_.end(w.tickCount() - 1);
            } else if (!mode->empty()) {
                host_.runBegins();
                ReplayHeader h;
                h.seed = seed_;
                h.prefs = host_.playSettings(prefs());
                h.choice = host_.runChoice(*mode);
                keeper_.begin(w, *mode, name, std::move(h));
            }
            build(w);
        });
    }
    world_.scenes() = std::move(wrapped);
    world_.onSceneLeaving = [this](eng::World&) { takeResult(); };
}

// Reads the result from the scene now standing, so it must be called before that scene is replaced
// and before keeper_.end. It may run several times in one run; the latest result is the one kept.
void Session::takeResult() {
    if (!keeper_.running()) return;
    auto [kind, value] = host_.runResult(world_);
    keeper_.result(kind, value);
}

int Session::start(std::string& err) {
    // A seed in the options beats the replay's, and 1 is used when neither gives one. With 7 in
    // the options and 3 in the replay, the run plays with 7 and recordings made of it say 7.
    seed_ = opt_.seed ? *opt_.seed : (replay_ ? replay_->header.seed : 1);
    world_.reseed(seed_);
    host_.registerScenes(world_.scenes());
    // A replay being watched is never kept itself.
    if (!replay_) keeper_.setFolder(host_.runsFolder());
    keeper_.setFixedClock(opt_.headless);
    if (keeper_.enabled()) keepRuns();
    if (replay_ && replay_->header.start) {
        // A run kept from the middle of a session takes up where it began.
        const RunStart& s = *replay_->header.start;
        // The saved generator states go in after the reseed above, so the scene is built from the
        // state the recording began with and not from a fresh seed.
        world_.setClock(s.tick, s.time, s.realTime, s.timeScale);
        world_.random().setState(s.random);
        world_.looks().setState(s.looks);
    }
    if (replay_ && !host_.setRunChoice(replay_->header.choice)) {
        err = "the replay plays " + excerpt(replay_->header.choice) + ", which this build does not hold";
        return 2;
    }
    // A scene change still waiting would otherwise take the place of the scene chosen here at a
    // later tick.
    world_.cancelSceneLoad();
    // The options' scene wins, then the replay's, then the host's default. Digits alone are taken
    // as an index, anything else as a name.
    std::string wanted = opt_.scene ? *opt_.scene : (replay_ ? replay_->header.scene : host_.defaultScene());
    const eng::SceneRegistry::Entry* entry =
        allDigits(wanted) ? world_.scenes().find(std::stoi(wanted)) : world_.scenes().find(wanted);
    if (!entry) {
        err = "unknown scene '" + excerpt(wanted) + "' (known: " + knownScenes(world_.scenes()) + ")";
        return 2;
    }
    // The name is copied before the load, because building a scene runs game code and the name is
    // needed again for the recording's header.
    std::string name = entry->name;
    if (entry->index >= 0) world_.loadSceneNow(entry->index);
    else world_.loadSceneNow(name);
    // The recording opens after the first scene is built but before any step, so the first frame
    // it receives belongs to the first tick played.
    if (!opt_.record.empty()) {
        ReplayHeader h;
        h.build = buildId();
        h.seed = seed_;
        h.scene = name;
        h.prefs = host_.playSettings(prefs());
        if (!recorder_.open(opt_.record, h, err)) return 2;
    }
    return 0;
}

// Writes the world as one line of JSON. Text that is not valid UTF-8 gets replacement characters,
// because the JSON library's default is to throw, which would end the run. The flush lets a
// program reading the output see each dump at once.
void Session::dump() {
    eng::Json j = eng::dumpWorld(world_);
    host_.dumpExtra(j);
    out_ << j.dump(-1, ' ', false, eng::Json::error_handler_t::replace) << '\n' << std::flush;
}

// Draws the world, with the watch bar if one is showing, and returns 0 or 1. shotTaken_ is set on
// success alone, and endReached and finish both rely on it.
int Session::takeScreenshot(std::string& err) {
    eng::DrawList list;
    eng::buildDrawList(world_, list);
    addWatchBar(list);
    // Drawn to a file of its own first: the picture only replaces the named
    // file once it is known to be whole, and then through the durable replace.
    const std::string tmp = opt_.screenshot + "." + std::to_string(::getpid()) + ".draw.png";
    std::string e;
    std::string bytes;
    const bool drawn = eng::sdl::writeScreenshot(list, font_, tmp, 2, e) && readWhole(tmp, bytes);
    std::error_code ec;
    // Removed whether or not the drawing worked, since `bytes` already holds the picture when it
    // did.
    std::filesystem::remove(tmp, ec);
    // The first problem found is the one reported. If drawing failed, `e` already has its reason
    // and the lines below leave it alone; an empty `e` with `drawn` false means that the file was
    // written but could not be read back. The named file is replaced only while `e` is still
    // empty.
    if (drawn && !wholePng(bytes)) e = "the picture came out cut (is the disk full?)";
    if (e.empty() && !drawn) e = "cannot read the picture back";
    if (e.empty()) e = eng::platform().replaceFile(opt_.screenshot, bytes);
    if (!e.empty()) {
        err = "cannot write the screenshot " + opt_.screenshot + ": " + e;
        return 1;
    }
    shotTaken_ = true;
    return 0;
}

// Runs commands until one sets a wait or the script ends, so several commands can fall on the same
// tick. Input is not played here: it is queued under its tick number for step to collect. With the
// count at 10, a tap goes to tick 11; after a wait of 5, which covers ticks 11 to 15, the next
// command's tap goes to tick 16.
int Session::runScriptNow(std::string& err) {
    if (!script_) return 0;
    const auto& cmds = script_->commands;
    while (waitLeft_ == 0 && pc_ < cmds.size()) {
        const ScriptCommand& c = cmds[pc_++];
        const uint64_t now = world_.tickCount() + 1;
        auto at = [this](uint64_t tick, eng::InputEvent::Type t, float x = 0, float y = 0,
                         eng::Key k = eng::Key::None) { queued_[tick].push_back({t, x, y, k}); };
        switch (c.kind) {
        case ScriptCommand::PrefInt:
        case ScriptCommand::PrefStr: break;  // applied before the scene was built
        case ScriptCommand::Wait:
        // A wait of 0 leaves the loop condition true, so the next command still runs in this step.
        case ScriptCommand::Frames: waitLeft_ = c.ticks; break;
        case ScriptCommand::Tap: at(now, eng::InputEvent::TapNoPos); break;
        case ScriptCommand::TapAt:
            // The press lasts one tick, with its release queued for the one after. Click and Key
            // do the same.
            at(now, eng::InputEvent::PointerDown, c.x, c.y);
            at(now + 1, eng::InputEvent::PointerUp, c.x, c.y);
            break;
        case ScriptCommand::Down: at(now, eng::InputEvent::PointerDown, c.x, c.y); break;
        case ScriptCommand::Up: at(now, eng::InputEvent::PointerUp, c.x, c.y); break;
        case ScriptCommand::Move: at(now, eng::InputEvent::PointerMove, c.x, c.y); break;
        // The object is looked up now, before this step's tick is played. If an earlier tap is
        // what makes it appear, the script needs a wait in between. Press and release both use the
        // position found here, even if the object moves meanwhile.
        case ScriptCommand::Click: {
            eng::GameObject* o = clickTarget(world_, c.name);
            if (!o) {
                err = script_->file + ":" + std::to_string(c.line) + ": no active object named " + excerpt(c.name);
                return 2;
            }
            eng::Vec2 p = o->transform.position().xy();
            at(now, eng::InputEvent::PointerDown, p.x, p.y);
            at(now + 1, eng::InputEvent::PointerUp, p.x, p.y);
            break;
        }
        case ScriptCommand::Key:
            at(now, eng::InputEvent::KeyDown, 0, 0, c.key);
            at(now + 1, eng::InputEvent::KeyUp, 0, 0, c.key);
            // Reported at once and not when the queued key is played. The window loop sets this
            // callback for the keys that act on the window; without a window it stays empty, hence
            // the check.
            if (onScriptKey) onScriptKey(c.key);
            break;
        case ScriptCommand::Stick: at(now, eng::InputEvent::PadAxis, c.x, c.y); break;
        // Shows the world before this step's tick, so input queued by commands just above is not
        // yet visible in it.
        case ScriptCommand::Dump: dump(); break;
        // From here on, step loads this scene again whenever a tick has led to another one.
        case ScriptCommand::Stay: stayIn_ = world_.sceneName(); break;
        }
    }
    return 0;
}

namespace {

// watchSpeed_ is an index into this table, not a factor. The order must match the speed buttons in
// BarButton and the labels in addWatchBar, because all three are paired by position.
constexpr double kWatchSpeeds[] = {0.5, 1, 2, 4};
// Ten seconds of play at 60 ticks a second, the rate clockText also counts by.
constexpr uint64_t kSkipTicks = 10 * 60;
// The bar along the bottom: its buttons from the left, then the time.
constexpr float kBarTop = 20, kBarLeft = 4, kBarStep = 60, kBarWidth = 58;
// The order is the order on screen, and a click's position is turned straight into one of these
// values. BarHalf to BarFour must stay together, as a speed's index is its button minus BarHalf.
// BarButtons comes last so that it equals the number of buttons.
enum BarButton { BarPause, BarHalf, BarOne, BarTwo, BarFour, BarRestart, BarSkip, BarQuit, BarButtons };

eng::DrawItem barQuad(float x0, float y0, float x1, float y1, eng::Color c) {
    eng::DrawItem q;
    q.corners[0] = {x0, y0};
    q.corners[1] = {x1, y0};
    q.corners[2] = {x1, y1};
    q.corners[3] = {x0, y1};
    q.color = c;
    return q;
}

// Works on its own copy of the box, so the caller's quad stays a plain background and the text
// takes over its corners.
eng::DrawItem barText(eng::DrawItem box, const std::string& text, eng::Color c, int halign = 1) {
    box.kind = eng::DrawItem::Text;
    box.text = text;
    box.fontSize = 9;
    box.halign = halign;
    box.wrap = false;
    box.color = c;
    return box;
}

// Parts of a second are dropped and seconds get two digits: 3930 ticks are 65 whole seconds, shown
// as 1:05.
std::string clockText(uint64_t ticks) {
    const uint64_t s = ticks / 60;
    return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
}

}  // namespace

double Session::watchSpeed() const { return kWatchSpeeds[watchSpeed_]; }

// Appends to a list already holding the world, so it must be called after buildDrawList for the
// bar to lie on top. Adds nothing when no run is being watched.
void Session::addWatchBar(eng::DrawList& list) const {
    if (!watching_) return;
    list.items.push_back(barQuad(0, 0, 640, kBarTop + 2, eng::Color::rgb(0, 0, 0, 210)));
    static const char* const kSpeedNames[] = {"0.5x", "1x", "2x", "4x"};
    const eng::Color white = eng::Color::rgb(240, 240, 240), lit = eng::Color::rgb(255, 230, 60);
    for (int b = 0; b < BarButtons; ++b) {
        // Buttons start 60 apart and are 58 wide, leaving a gap of 2. The eighth covers 424 to
        // 482, and the time begins at 484. barInput works out its hits from the same constants.
        const float x = kBarLeft + kBarStep * float(b);
        eng::DrawItem box = barQuad(x, 2, x + kBarWidth, kBarTop, eng::Color::rgb(44, 44, 52));
        list.items.push_back(box);
        std::string text;
        bool on = false;
        if (b == BarPause) text = host_.barText("bar_pause"), on = watchPaused_;
        else if (b <= BarFour) text = kSpeedNames[b - BarHalf], on = watchSpeed_ == b - BarHalf;
        else if (b == BarRestart) text = host_.barText("bar_restart");
        else if (b == BarSkip) text = host_.barText("bar_skip");
        else text = host_.barText("bar_quit");
        list.items.push_back(barText(box, text, on ? lit : white));
    }
    // A kept run may begin in the middle of a session, so its ticks count on from there and the
    // start is taken off for display. With a start at 600, an end at 4530 and the world at 1200,
    // the bar reads 0:10 / 1:05. The comparison below keeps the unsigned subtraction from
    // wrapping.
    const uint64_t from = watched_.header.start ? watched_.header.start->tick : 0;
    const uint64_t now = world_.tickCount() > from ? world_.tickCount() - from : 0;
    std::string status = clockText(now) + " / " + clockText(watched_.endTick - from);
    if (world_.tickCount() >= watched_.endTick) status += "  " + host_.barText("bar_ended");
    else if (watchPaused_) status += "  " + host_.barText("bar_paused");
    const float x = kBarLeft + kBarStep * float(BarButtons);
    list.items.push_back(barText(barQuad(x, 2, 636, kBarTop, {}), status, white, 0));
}

// Everything is checked before the game in progress is touched, so a refusal leaves it playing.
// The host gets a short reason word to show the player, while the log gets the loader's own
// message when there is one.
void Session::startWatch(const std::string& path) {
    Replay r;
    std::string e, reason;
    if (!loadReplay(path, r, e)) reason = "damaged";
    else if (r.header.build != buildId()) reason = "other_build";
    else if (!r.header.start || !world_.scenes().find(r.header.scene)) reason = "damaged";
    // Stops asking once a reason is set, so the first problem found is the one reported.
    for (const PrefValue& p : r.header.prefs)
        if (reason.empty() && !host_.refusedReplayPref(p).empty()) reason = "damaged";
    if (!reason.empty()) {
        eng::logLine("not playing " + path + ": " + (e.empty() ? reason : e));
        host_.watchRefused(reason);
        return;
    }
    // The order matters here. The result is read while the player's scene still stands, the run is
    // written while the folder is still set, and only then is the folder emptied, which keeps the
    // watched run from being kept a second time.
    takeResult();
    keeper_.end(world_.tickCount());
    keeper_.setFolder({});
    watched_ = std::move(r);
    host_.beginWatch();
    watching_ = true;
    watchPaused_ = false;
    watchSpeed_ = 1;
    playWatched();
}

// Serves both the first showing and the restart button, so it puts back all that the run began
// with: seed, clock, generator states, settings and choice. Turning the clock back to the starting
// tick is what makes the recorded events match again. Needs header.start, which startWatch has
// checked.
void Session::playWatched() {
    const RunStart& s = *watched_.header.start;
    world_.reseed(watched_.header.seed);
    world_.setClock(s.tick, s.time, s.realTime, s.timeScale);
    world_.random().setState(s.random);
    world_.looks().setState(s.looks);
    for (const PrefValue& p : watched_.header.prefs) {
        if (auto* i = std::get_if<int>(&p.value)) host_.setPref(p.key, *i);
        else host_.setPref(p.key, std::get<std::string>(p.value));
    }
    // The choice can only be tried now, with watching_ already true, so a refusal has to undo the
    // watch through stopWatch. Callers must look at watching_ again after this call.
    if (!host_.setRunChoice(watched_.header.choice)) {
        stopWatch();
        host_.watchRefused("damaged");
        return;
    }
    world_.cancelSceneLoad();
    world_.loadSceneNow(watched_.header.scene);
}

// The folder is set again before the default scene loads, so a run begun by that scene or a later
// one is kept as usual.
void Session::stopWatch() {
    watching_ = false;
    host_.endWatch();
    keeper_.setFolder(host_.runsFolder());
    world_.cancelSceneLoad();
    world_.loadSceneNow(host_.defaultScene());
}

// Tells the host that the watch is over without loading a scene, since the program is about to
// end. A second call does nothing, so both the window loop and finish may make it.
void Session::leaveWatchForExit() {
    if (!watching_) return;
    watching_ = false;
    host_.endWatch();
}

// Plays one tick from the recording alone. A tick without recorded events still gets an empty
// frame, and neither the recorder nor the keeper is given any of it.
void Session::tickWatched() {
    eng::InputFrame f;
    if (const auto* ev = watched_.at(world_.tickCount() + 1)) f.events = *ev;
    world_.tick(f);
}

// The player's keys, pad and pointer reach the bar only, never the watched run.
void Session::barInput(const std::vector<eng::InputEvent>& events) {
    for (const eng::InputEvent& e : events) {
        int b = -1;
        // The hit area is the full height of the bar, 0 to 22, a little more than the drawn
        // buttons. Across, x = 130 gives (130 - 4) / 60 = 2 with 6 left over, so BarOne; x = 123
        // gives 1 with 59 left over, past the width of 58, and falls in the gap.
        if (e.type == eng::InputEvent::PointerDown && e.y >= 0 && e.y <= kBarTop + 2 && e.x >= kBarLeft) {
            const int i = int((e.x - kBarLeft) / kBarStep);
            if (i < BarButtons && e.x - kBarLeft - kBarStep * float(i) <= kBarWidth) b = i;
        } else if (e.type == eng::InputEvent::KeyDown) {
            switch (e.key) {
            case eng::Key::Space: case eng::Key::P: case eng::Key::PadStart: case eng::Key::PadA: b = BarPause; break;
            case eng::Key::Num1: b = BarHalf; break;
            case eng::Key::Num2: b = BarOne; break;
            case eng::Key::Num3: b = BarTwo; break;
            case eng::Key::Num4: b = BarFour; break;
            case eng::Key::R: b = BarRestart; break;
            case eng::Key::Right: case eng::Key::D: case eng::Key::PadRight: b = BarSkip; break;
            // Up and down step through the speeds, for a pad as for the keys.
            case eng::Key::Up: case eng::Key::W: case eng::Key::PadUp:
                // Turns the key into a press of the neighbouring speed's button. From index 1 it
                // gives BarTwo; at index 3 the limit keeps it on BarFour.
                b = BarHalf + std::min(watchSpeed_ + 1, int(std::size(kWatchSpeeds)) - 1);
                break;
            case eng::Key::Down: case eng::Key::S: case eng::Key::PadDown: b = BarHalf + std::max(watchSpeed_ - 1, 0); break;
            case eng::Key::Escape: case eng::Key::Q: case eng::Key::X: case eng::Key::Backspace:
            case eng::Key::PadB: case eng::Key::PadBack: b = BarQuit; break;
            default: break;
            }
        }
        switch (b) {
        case BarPause: watchPaused_ = !watchPaused_; break;
        case BarHalf: case BarOne: case BarTwo: case BarFour: watchSpeed_ = b - BarHalf; break;
        case BarRestart: watchPaused_ = false; playWatched(); break;
        // Works while paused too, and stops at the run's end if fewer than kSkipTicks remain.
        case BarSkip:
            // Simulated at once, as fast as the machine goes: the same ticks as watching them.
            for (uint64_t i = 0; i < kSkipTicks && world_.tickCount() < watched_.endTick; ++i) tickWatched();
            break;
        case BarQuit: stopWatch(); return;
        default: break;
        }
        // A restart may have been refused and have stopped the watch. The remaining events are
        // then dropped, as there is no bar left to receive them.
        if (!watching_) return;
    }
}

// Runs the script first, then takes a due screenshot, then checks for the end, and only then plays
// a tick. A dump or picture at tick 120 therefore shows the world after 120 ticks, and a run that
// ends here plays nothing more. Returns nonzero with `err` set on failure.
int Session::step(const std::vector<eng::InputEvent>& live, bool& ended, std::string& err) {
    ended = false;
    if (int rc = runScriptNow(err)) return rc;
    if (auto shot = opt_.shotTick(); shot && !shotTaken_ && world_.tickCount() >= *shot)
        if (int rc = takeScreenshot(err)) return rc;
    if (endReached()) {
        ended = true;
        return 0;
    }
    if (watching_) {
        // Whatever a script or the player gives now goes to the bar.
        std::vector<eng::InputEvent> mine;
        // Takes all that is due up to the next tick, not just an exact match as below. Starting a
        // watch moves the clock, so input queued for tick 501 may be collected when the count
        // already stands at 3000.
        while (!queued_.empty() && queued_.begin()->first <= world_.tickCount() + 1) {
            mine.insert(mine.end(), queued_.begin()->second.begin(), queued_.begin()->second.end());
            queued_.erase(queued_.begin());
        }
        mine.insert(mine.end(), live.begin(), live.end());
        barInput(mine);
        // The bar may just have ended the watch, so watching_ is asked again. At the run's end the
        // world stands still, with the bar still answering.
        if (watching_ && !watchPaused_ && world_.tickCount() < watched_.endTick) tickWatched();
        // Counts steps here, not ticks, so a script's wait runs out even while the watched run is
        // paused or over.
        if (waitLeft_) --waitLeft_;
        return 0;
    }
    const uint64_t next = world_.tickCount() + 1;
    eng::InputFrame frame;
    if (auto it = queued_.find(next); it != queued_.end()) {
        frame.events = std::move(it->second);
        queued_.erase(it);
    }
    // Live input is ignored while a replay supplies the ticks, or the run would drift from its
    // recording. Script input is still mixed in, ahead of the recorded events.
    if (replaying()) {
        if (const auto* ev = replay_->at(next)) frame.events.insert(frame.events.end(), ev->begin(), ev->end());
    } else {
        frame.events.insert(frame.events.end(), live.begin(), live.end());
    }
    // Both recorders get the merged frame, the same one the world plays, so a recording made from
    // script, replay or live input needs none of those sources to be played again.
    recorder_.frame(next, frame);
    keeper_.frame(next, frame);
    world_.tick(frame);
    if (!stayIn_.empty() && world_.sceneName() != stayIn_) {
        eng::logLine("stay: " + world_.sceneName() + " was loaded at tick " + std::to_string(world_.tickCount()) +
                     "; back to " + stayIn_);
        world_.loadSceneNow(stayIn_);
    }
    if (waitLeft_) --waitLeft_;
    // Asked after the tick is complete, because starting a watch replaces the scene and the clock,
    // which must not happen halfway through one.
    if (auto wanted = host_.takeWatchRequest()) startWatch(*wanted);
    return 0;
}

// Picture and dump come first, while the scene and any watch are still as the last step left them.
// The result is read next, before the keeper closes the run. runProgram calls this only when the
// loop returned 0.
int Session::finish(std::string& err) {
    if (!opt_.screenshot.empty() && !opt_.at && !shotTaken_)
        if (int rc = takeScreenshot(err)) return rc;
    if (opt_.dump) dump();
    leaveWatchForExit();
    takeResult();
    keeper_.end(world_.tickCount());
    if (!recorder_.finish(world_.tickCount(), err)) return 1;
    return 0;
}

namespace {

// Steps as fast as the machine allows, with no clock and no sleeping. It relies on endReached
// turning true by itself once script and replay are used up.
int runHeadless(Session& s, std::string& err) {
    const std::vector<eng::InputEvent> none;
    for (;;) {
        bool ended = false;
        if (int rc = s.step(none, ended, err)) return rc;
        if (ended) return 0;
    }
}

// The note shown for a while after a screenshot key, drawn above the game.
struct ShotNote {
    std::string text;
    std::chrono::steady_clock::time_point until{};

    void add(eng::DrawList& list, std::chrono::steady_clock::time_point now) const {
        if (!text.empty() && now < until) addScreenNote(list, text);
    }
};

int runDesktop(eng::World& w, Session& s, const Options& opt, Host& host, const std::string& font,
               std::string& err) {
    eng::sdl::WindowOptions wo;
    wo.title = "Heartbox";
    wo.fontFile = font;
    // Scale and renderer from the options win over the stored settings; fullscreen is used if
    // either asks for it.
    wo.scale = opt.scale ? *opt.scale : host.windowScale();
    wo.fullscreen = opt.fullscreen || host.fullscreen();
    // A scale asked for on the command line wins over the kept size.
    if (!opt.scale) wo.place = host.windowPlace();
    wo.icon = host.windowIcon();
    const std::string dataDir = host.dataDir();
    if (!dataDir.empty()) {
        // The player's own pad mappings, when they put the file beside the saves.
        std::error_code ec;
        const std::string db = (std::filesystem::path(dataDir) / "gamecontrollerdb.txt").string();
        if (std::filesystem::is_regular_file(db, ec)) wo.padMappings = db;
    }
    wo.renderer = opt.renderer.empty() ? host.rendererSetting() : opt.renderer;
    wo.vsync = host.vsyncSetting();
    eng::sdl::Desktop desk;
    if (!desk.open(wo, err)) {
        err = "cannot open the window: " + err;
        return 1;
    }
    if (!wo.padMappings.empty()) {
        std::string why;
        int n = desk.padMappingsAdded(why);
        eng::logLine(n < 0 ? "cannot read the gamepad mappings " + wo.padMappings + ": " + why
                           : "gamepad mappings: " + std::to_string(n) + " from " + wo.padMappings);
    }
    // What the window really got (a small display may not fit the asked scale).
    const int openedScale = desk.windowScale();
    const bool openedFullscreen = desk.fullscreen();
    const eng::sdl::WindowRect openedPlace = desk.windowRect();
    eng::sdl::MixerAudio mixer;
    // Declared after the mixer so that it is destroyed before it: the audio system lets go of the
    // device while the mixer still exists.
    struct DeviceGuard {
        ~DeviceGuard() { eng::audio().setDevice(nullptr); }
    } guard;
    bool sound = false;
    {
        eng::sdl::QuietStderr quiet;
        sound = mixer.open();
    }
    if (sound) eng::audio().setDevice(&mixer);
    else eng::logLine("No audio device (" + eng::sdl::lastError() + "): playing without sound");
    ShotNote note;
    // Builds its own list from the world, so neither the watch bar nor an earlier note appears in
    // the picture. The outcome is shown on screen for 2.5 seconds, whether it worked or not.
    auto screenshot = [&] {
        eng::DrawList list;
        eng::buildDrawList(w, list);
        std::string why;
        const std::string path = dataDir.empty() ? std::string() : saveScreenshotIn(dataDir, list, font, why);
        if (path.empty()) eng::logLine("cannot save the screenshot: " + (dataDir.empty() ? "no data folder" : why));
        note.text = host.screenshotNote(!path.empty());
        if (!path.empty()) note.text += ": " + std::filesystem::path(path).filename().string();
        note.until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    };
    s.onScriptKey = [&](eng::Key k) {
        if (k == eng::Key::F11) desk.setFullscreen(!desk.fullscreen());
        if (k == eng::Key::F12) screenshot();
    };

    using Clock = std::chrono::steady_clock;
    constexpr double kTick = eng::World::kTickSeconds;
    constexpr int kMaxTicksPerFrame = 5;  // after a stall, slow down instead of spiralling
    auto last = Clock::now();
    // A frame with no tick shows nothing new; it is only offered again now and
    // then (the desktop skips drawing a list already shown) so an uncovered
    // window does not stay blank.
    constexpr double kIdleRedraw = 0.1;
    // Set a second back so that the first frame counts as overdue and is shown at once.
    auto lastShown = last - std::chrono::seconds(1);
    double acc = kTick;  // the first tick at once
    bool vsync = desk.vsync(), wantVsync = host.vsyncSetting();
    // Without vsync, frames beyond the display's rate would never be seen.
    const int displayHz = desk.refreshRate();
    std::vector<eng::InputEvent> live;
    int rc = 0;
    bool running = true;
    while (running) {
        eng::InputFrame polled;
        if (!desk.poll(polled)) break;
        for (const eng::InputEvent& ev : polled.events)
            if (ev.type == eng::InputEvent::KeyDown && ev.key == eng::Key::F12) screenshot();
        // Input is gathered over frames in which no tick is due, so a short key press is not lost.
        live.insert(live.end(), polled.events.begin(), polled.events.end());
        auto now = Clock::now();
        // Time becomes ticks through this sum, and watch speed simply makes it grow faster. At
        // speed 4 a sixtieth of a second adds four ticks, which stays under the limit of five
        // applied just below.
        acc += std::chrono::duration<double>(now - last).count() * (s.watching() ? s.watchSpeed() : 1.0);
        last = now;
        if (acc > kMaxTicksPerFrame * kTick) acc = kMaxTicksPerFrame * kTick;
        bool ticked = false;
        for (;;) {
            const bool due = acc >= kTick;
            // Goes on without a due tick only when the run is at its end; that step then reports
            // the end and plays nothing, so no time is taken off the sum for it.
            if (!due && !s.endDue()) break;
            if (due) acc -= kTick;
            bool ended = false;
            rc = s.step(live, ended, err);
            // Cleared after the first step, so further ticks played in the same frame to catch up
            // do not see the same input again.
            live.clear();
            ticked = true;
            if (rc || ended) {
                running = false;
                break;
            }
        }
        if (bool want = host.vsyncSetting(); want != wantVsync) {
            wantVsync = want;
            vsync = desk.setVsync(want);
        }
        // At most the frame cap's frames per second, whatever the display waits for.
        int cap = host.frameCap();
        if (!vsync && displayHz > 0) cap = std::min(cap, displayHz);
        const double frame = 1.0 / std::max(1, cap);
        const double sinceShown = std::chrono::duration<double>(now - lastShown).count();
        // The millisecond of slack accepts a frame that comes slightly early. At a cap of 60 a
        // frame is due after 16.7 ms, and without the slack one arriving at 16.5 ms would be put
        // off to the next round.
        if ((ticked && sinceShown >= frame - 1e-3) || sinceShown >= kIdleRedraw) {
            eng::DrawList list;
            eng::buildDrawList(w, list);
            s.addWatchBar(list);
            note.add(list, now);
            desk.present(list);
            lastShown = now;
        }
        // Sleep to the next tick rather than spin; a present that waits for the
        // display has already slept. The browser waits for its next frame instead.
        double wait = 0;
        // What is left until the next tick, less the time this round has already used: with 4 ms
        // in the sum and 3 ms spent, a tick of 16.7 ms leaves 9.7 ms.
        if (running && (!vsync || !ticked))
            wait = kTick - acc - std::chrono::duration<double>(Clock::now() - now).count();
        eng::sdl::endOfFrame(wait);
    }
    // The callback refers to the window and other locals of this function, which are about to go.
    s.onScriptKey = nullptr;
    // Done here as well as in finish, which is skipped when the loop ends with an error.
    s.leaveWatchForExit();
    // Only what the player changed in the window is kept; command-line choices stay one-off.
    bool fs = desk.fullscreen();
    int scale = desk.windowScale();
    // In fullscreen the stored scale is written back unchanged, so leaving fullscreen later
    // returns to the size the player had. A run started in fullscreen by an option and left so
    // saves nothing.
    if (fs != openedFullscreen || (!fs && scale != openedScale)) host.saveWindow(fs ? host.windowScale() : scale, fs);
    // The size and place of the window as last windowed come back next time.
    if (eng::sdl::WindowRect place = desk.windowRect(); place.w > 0 && !(place == openedPlace))
        host.saveWindowPlace(place);
    return rc;
}

// A bare file name has no parent path, so "shot.png" gives "." and "out/shot.png" gives "out".
std::string folderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// Asks about the folder that holds `path`, not about `path` itself, which need not exist yet.
bool folderExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(folderOf(path), ec);
}

// TrueType, OpenType and font collections start with one of these tags.
bool looksLikeFont(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char tag[4] = {};
    if (!f.read(tag, 4)) return false;
    const std::string t(tag, 4);
    // The length is given for the first tag because it begins with a zero byte; without it the
    // string would end there and be empty.
    return t == std::string("\0\1\0\0", 4) || t == "true" || t == "OTTO" || t == "ttcf" || t == "typ1";
}

// Why `path` cannot be used as a font, or "".
std::string fontProblem(const std::string& path) {
    std::error_code ec;
    // Comes before anything opens the file, since opening a pipe for reading waits until something
    // writes to it.
    if (notReadableAsFile(path) || std::filesystem::is_fifo(path, ec)) return "not a regular file";
    if (!std::filesystem::exists(path, ec)) return "no such file";
    if (!std::ifstream(path, std::ios::binary)) return "cannot read it";
    if (!looksLikeFont(path)) return "not a TrueType or OpenType font";
    return {};
}

// The files the options name, checked before anything runs. Returns the problem or "".
std::string checkFiles(const Options& o) {
    if (!o.font.empty())
        if (std::string why = fontProblem(o.font); !why.empty()) return "--font " + o.font + ": " + why;
    if (!o.record.empty()) {
        const std::string f = "--record " + o.record + ": ";
        if (isFolder(o.record)) return f + "a folder, not a file";
        if (!folderExists(o.record)) return f + "no folder " + folderOf(o.record) + " to write it in";
        if (!replaceableRecord(o.record)) return f + "already holds something that is not a heartbox replay; not replacing it";
        if (::access(folderOf(o.record).c_str(), W_OK) != 0) return f + "cannot write in " + folderOf(o.record);
    }
    if (!o.screenshot.empty()) {
        const std::string f = "--screenshot " + o.screenshot + ": ";
        if (isFolder(o.screenshot)) return f + "a folder, not a file";
        if (!folderExists(o.screenshot)) return f + "no folder " + folderOf(o.screenshot) + " to write it in";
        if (!replaceablePng(o.screenshot)) return f + "already holds something that is not a PNG picture; not replacing it";
        // The folder must be writable, and not just the file, because takeScreenshot first draws
        // into a temporary file beside the target.
        if (::access(folderOf(o.screenshot).c_str(), W_OK) != 0) return f + "cannot write in " + folderOf(o.screenshot);
    }
    return {};
}

// A folder made for one run and removed with everything in it when the run ends.
class TempDataDir {
public:
    ~TempDataDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    bool make(std::string& err) {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string templ = (base / "heartbox-headless-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so it needs the string's
        // own buffer. path_ is set only after it succeeds, which leaves the destructor nothing to
        // remove after a failure.
        if (!::mkdtemp(templ.data())) {
            err = "cannot make a temporary folder in " + base.string() + " for the run's settings";
            return false;
        }
        path_ = templ;
        return true;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

#ifndef HB_VERSION
#define HB_VERSION "0"
#endif

void addScreenNote(eng::DrawList& list, const std::string& text) {
    eng::DrawItem back;
    back.corners[0] = {4, 330};
    back.corners[1] = {636, 330};
    back.corners[2] = {636, 354};
    back.corners[3] = {4, 354};
    back.color = eng::Color::rgb(0, 0, 0, 190);
    list.items.push_back(back);
    eng::DrawItem t = back;
    t.kind = eng::DrawItem::Text;
    t.text = text;
    t.fontSize = 12;
    t.halign = 0;
    t.wrap = false;
    t.color = eng::Color::rgb(255, 255, 255);
    // Corners 0 and 3 are the left edge, moved 6 units in so that the text does not touch the
    // border of the strip. The copy in the list behind it keeps its full width.
    t.corners[0].x = t.corners[3].x = 10;
    list.items.push_back(t);
}

std::string saveScreenshotIn(const std::string& dir, const eng::DrawList& list, const std::string& font,
                             std::string& err) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dir) / "screenshots";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        err = "cannot make " + folder.string() + ": " + ec.message();
        return {};
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "heartbox-%Y%m%d-%H%M%S", &local);
    // Two shots in one second get their own files.
    fs::path path = folder / (std::string(stamp) + ".png");
    // The count starts at 2, so a second picture in the same second ends in "-2.png". The name is
    // new each time, so the picture is written straight to it without the replace step
    // takeScreenshot uses.
    for (int n = 2; fs::exists(path, ec); ++n) path = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    if (!eng::sdl::writeScreenshot(list, font, path.string(), 2, err)) return {};
    return path.string();
}

std::string versionText() { return std::string("heartbox ") + HB_VERSION + " (build " + buildId() + ")\n"; }

// Returns the program's exit code: in the checks here, 2 means the options or the files they name
// cannot be used, and 1 means the surroundings failed, such as the display, the game's content, a
// font or an exception. Cheap checks come first, before host.init.
int runProgram(const std::vector<std::string>& args, Host& host, std::ostream& out, std::ostream& errOut) {
    // Messages quote names and bytes from the command line and from files:
    // control bytes in them are shown escaped, never sent to the terminal.
    struct Line {
        std::ostream& to;
        std::ostringstream text{};
        std::ostream& s() { return text; }
        // The message is written when the temporary object ends, at the close of the statement.
        // The last newline is taken off before escaping and put back after it, or it would be
        // escaped along with the rest.
        ~Line() {
            std::string t = text.str();
            const bool newline = !t.empty() && t.back() == '\n';
            if (newline) t.pop_back();
            to << eng::printable(t) << (newline ? "\n" : "");
        }
    };
    ParsedOptions parsed = parseOptions(args);
    if (parsed.exitCode) {
        Line{errOut}.s() << "heartbox: " << parsed.message << " (heartbox --help lists the options)\n";
        return parsed.exitCode;
    }
    Options& opt = parsed.options;
    if (opt.help) {
        out << usage();
        return 0;
    }
    if (opt.version) {
        out << versionText();
        return 0;
    }
    if (std::string problem = checkFiles(opt); !problem.empty()) {
        Line{errOut}.s() << "heartbox: " << problem << '\n';
        return 2;
    }
    std::string e;
    Script script;
    if (!opt.script.empty() && !loadScript(opt.script, script, e)) {
        Line{errOut}.s() << e << '\n';
        return 2;
    }
    Replay replay;
    if (!opt.replay.empty() && !loadReplay(opt.replay, replay, e)) {
        Line{errOut}.s() << e << '\n';
        return 2;
    }
    // A replay sets only known settings to values they may hold; anything else
    // could not come from a recording.
    for (size_t i = 0; i < replay.header.prefs.size(); ++i) {
        const PrefValue& p = replay.header.prefs[i];
        std::string why = host.refusedReplayPref(p);
        for (size_t j = 0; j < i && why.empty(); ++j)
            if (replay.header.prefs[j].key == p.key) why = "it is set twice";
        if (!why.empty()) {
            Line{errOut}.s() << opt.replay << ": the replay header's pref " << excerpt(p.key) << " is refused: " << why << '\n';
            return 2;
        }
    }
    // A kept or shared run plays only on the build that made it: another
    // build would play a different game.
    if (!opt.replay.empty() && replay.header.build != buildId() && replay.header.start) {
        Line{errOut}.s() << opt.replay << ": this replay was recorded by build "
            << (replay.header.build.empty() ? "(unknown)" : excerpt(replay.header.build)) << "; this is build "
            << buildId() << ", which would not play the same game. Not starting it.\n";
        return 2;
    }
    // Reached only by replays without a stored start, as the check above has already turned the
    // others away. These still play, with a warning.
    if (!opt.replay.empty() && replay.header.build != buildId())
        Line{errOut}.s() << "heartbox: warning: " << opt.replay << " was recorded by build "
            << (replay.header.build.empty() ? "(unknown)" : excerpt(replay.header.build)) << ", this is build "
            << buildId() << "; it may not play the same\n";
    // Checked before the game opens its store, so a run that cannot start leaves nothing behind.
    if (!opt.headless) {
        std::string why;
        if (!eng::sdl::displayAvailable(why)) {
            if (opt.screenshot.empty()) {
                Line{errOut}.s() << "heartbox: no display (" << why
                    << "); use --headless to run without a window\n";
                return 1;
            }
            // A screenshot needs no display: the run goes on without a window.
            opt.headless = true;
        }
    }
    if (std::string problem = host.contentProblem(); !problem.empty()) {
        Line{errOut}.s() << "heartbox: " << problem << '\n';
        return 1;
    }
    // A run without a person never touches the player's own saves unless told to.
    TempDataDir tempData;
    // Also covers a run that became headless just above for want of a display. The folder's owner
    // stands outside the try block, so the folder is removed only after the session, the host's
    // quit and the world are done with it.
    if (opt.headless && opt.dataDir.empty() && host.keepsSaves()) {
        if (!tempData.make(e)) {
            Line{errOut}.s() << "heartbox: " << e << '\n';
            return 1;
        }
        opt.dataDir = tempData.path();
        Line{errOut}.s() << "heartbox: headless run without --data-dir: settings kept in " << opt.dataDir
            << " (removed at exit)\n";
    }
    try {
        eng::World world(opt.seed ? *opt.seed : 1);
        host.init(opt);
        // Made after init, so quit runs only for a host whose init returned. Made before the
        // session, so the session is gone by the time quit runs, also when an exception is thrown.
        struct QuitGuard {
            Host& h;
            ~QuitGuard() { h.quit(); }
        } quitGuard{host};
        Session session(world, opt, host, out);
        if (!opt.script.empty()) session.setScript(&script);
        if (!opt.replay.empty()) session.setReplay(&replay);
        // Applied before session.start, because the first scene is built there and must already
        // find these values.
        for (const PrefValue& p : session.prefs()) {
            if (auto* i = std::get_if<int>(&p.value)) host.setPref(p.key, *i);
            else host.setPref(p.key, std::get<std::string>(p.value));
        }
        std::string font;
        // A headless run that takes no picture draws no text, so it also works on a machine where
        // no font is installed.
        if (!opt.headless || !opt.screenshot.empty()) {
            std::string setting = opt.font.empty() ? host.fontSetting() : opt.font;
            // The stored choice is checked as --font is; a bad one falls back to the default.
            if (opt.font.empty() && !setting.empty())
                if (std::string why = fontProblem(setting); !why.empty()) {
                    eng::logLine("The stored font " + excerpt(setting) + " cannot be used (" + why +
                                 "); using the default font.");
                    setting.clear();
                }
            font = eng::sdl::findFont(setting, e);
            if (font.empty()) {
                // The finder's message is left as it is when it already mentions the option;
                // otherwise the hint on how to name a font is added.
                if (e.find("--font") == std::string::npos)
                    e = "no font found (" + e + "); name a TrueType file with --font FILE or the \"font\" setting";
                Line{errOut}.s() << "heartbox: " << e << '\n';
                return 1;
            }
        }
        session.setFont(font);
        if (int rc = session.start(e)) {
            Line{errOut}.s() << "heartbox: " << e << '\n';
            return rc;
        }
        int rc = opt.headless ? runHeadless(session, e) : runDesktop(world, session, opt, host, font, e);
        if (rc == 0) rc = session.finish(e);
        if (rc) {
            // Script problems already name the file and line.
            Line{errOut}.s() << (rc == 2 ? "" : "heartbox: ") << e << '\n';
            return rc;
        }
        return 0;
    } catch (const std::exception& ex) {
        Line{errOut}.s() << "heartbox: " << ex.what() << '\n';
        return 1;
    }
}

}  // namespace app
