#include "app/runner.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/audio.h"
#include "engine/dump.h"
#include "engine/render.h"
#include "engine/log.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/display.h"
#include "engine/ui.h"

namespace app {

namespace {

bool allDigits(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string knownScenes(const eng::SceneRegistry& reg) {
    std::string list;
    for (const auto& e : reg.entries()) {
        if (!list.empty()) list += ", ";
        if (e.index >= 0) list += std::to_string(e.index) + " ";
        list += e.name;
    }
    return list.empty() ? "none" : list;
}

eng::GameObject* clickTarget(eng::World& w, const std::string& name) {
    for (eng::GameObject* o : w.objects())
        if (o->name() == name && o->activeInHierarchy() && o->get<eng::UIRect>()) return o;
    return nullptr;
}

}  // namespace

Session::Session(eng::World& w, const Options& opt, Host& host, std::ostream& out)
    : world_(w), opt_(opt), host_(host), out_(out) {}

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

bool Session::replaying() const { return replay_ && world_.tickCount() < replay_->endTick; }

bool Session::scriptDone() const { return !script_ || (pc_ >= script_->commands.size() && waitLeft_ == 0); }

bool Session::endReached() const {
    if (auto stop = opt_.stopTick()) return world_.tickCount() >= *stop;
    if (!scriptDone() || replaying()) return false;
    // A run for a screenshot at a set time ends once it is taken, window or not.
    if (opt_.shotTick()) return shotTaken_;
    return opt_.headless;
}

int Session::start(std::string& err) {
    seed_ = opt_.seed ? *opt_.seed : (replay_ ? replay_->header.seed : 1);
    world_.reseed(seed_);
    host_.registerScenes(world_.scenes());
    std::string wanted = opt_.scene ? *opt_.scene : (replay_ ? replay_->header.scene : host_.defaultScene());
    const eng::SceneRegistry::Entry* entry =
        allDigits(wanted) ? world_.scenes().find(std::stoi(wanted)) : world_.scenes().find(wanted);
    if (!entry) {
        err = "unknown scene '" + excerpt(wanted) + "' (known: " + knownScenes(world_.scenes()) + ")";
        return 2;
    }
    std::string name = entry->name;
    if (entry->index >= 0) world_.loadSceneNow(entry->index);
    else world_.loadSceneNow(name);
    if (!opt_.record.empty()) {
        ReplayHeader h{buildId(), seed_, name, prefs()};
        if (!recorder_.open(opt_.record, h, err)) return 2;
    }
    return 0;
}

void Session::dump() {
    eng::Json j = eng::dumpWorld(world_);
    host_.dumpExtra(j);
    out_ << j.dump(-1, ' ', false, eng::Json::error_handler_t::replace) << '\n' << std::flush;
}

int Session::takeScreenshot(std::string& err) {
    eng::DrawList list;
    eng::buildDrawList(world_, list);
    std::string e;
    if (!eng::sdl::writeScreenshot(list, font_, opt_.screenshot, 2, e)) {
        err = "cannot write the screenshot " + opt_.screenshot + ": " + e;
        return 1;
    }
    shotTaken_ = true;
    return 0;
}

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
        case ScriptCommand::Frames: waitLeft_ = c.ticks; break;
        case ScriptCommand::Tap: at(now, eng::InputEvent::TapNoPos); break;
        case ScriptCommand::TapAt:
            at(now, eng::InputEvent::PointerDown, c.x, c.y);
            at(now + 1, eng::InputEvent::PointerUp, c.x, c.y);
            break;
        case ScriptCommand::Down: at(now, eng::InputEvent::PointerDown, c.x, c.y); break;
        case ScriptCommand::Up: at(now, eng::InputEvent::PointerUp, c.x, c.y); break;
        case ScriptCommand::Move: at(now, eng::InputEvent::PointerMove, c.x, c.y); break;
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
            if (onScriptKey) onScriptKey(c.key);
            break;
        case ScriptCommand::Stick: at(now, eng::InputEvent::PadAxis, c.x, c.y); break;
        case ScriptCommand::Dump: dump(); break;
        }
    }
    return 0;
}

int Session::step(const std::vector<eng::InputEvent>& live, bool& ended, std::string& err) {
    ended = false;
    if (int rc = runScriptNow(err)) return rc;
    if (auto shot = opt_.shotTick(); shot && !shotTaken_ && world_.tickCount() >= *shot)
        if (int rc = takeScreenshot(err)) return rc;
    if (endReached()) {
        ended = true;
        return 0;
    }
    const uint64_t next = world_.tickCount() + 1;
    eng::InputFrame frame;
    if (auto it = queued_.find(next); it != queued_.end()) {
        frame.events = std::move(it->second);
        queued_.erase(it);
    }
    if (replaying()) {
        if (const auto* ev = replay_->at(next)) frame.events.insert(frame.events.end(), ev->begin(), ev->end());
    } else {
        frame.events.insert(frame.events.end(), live.begin(), live.end());
    }
    recorder_.frame(next, frame);
    world_.tick(frame);
    if (waitLeft_) --waitLeft_;
    return 0;
}

int Session::finish(std::string& err) {
    if (!opt_.screenshot.empty() && !opt_.at && !shotTaken_)
        if (int rc = takeScreenshot(err)) return rc;
    if (opt_.dump) dump();
    recorder_.finish(world_.tickCount());
    return 0;
}

namespace {

int runHeadless(Session& s, std::string& err) {
    const std::vector<eng::InputEvent> none;
    for (;;) {
        bool ended = false;
        if (int rc = s.step(none, ended, err)) return rc;
        if (ended) return 0;
    }
}

int runDesktop(eng::World& w, Session& s, const Options& opt, Host& host, const std::string& font,
               std::string& err) {
    eng::sdl::WindowOptions wo;
    wo.title = "Heartbox";
    wo.fontFile = font;
    wo.scale = opt.scale ? *opt.scale : host.windowScale();
    wo.fullscreen = opt.fullscreen || host.fullscreen();
    eng::sdl::Desktop desk;
    if (!desk.open(wo, err)) {
        err = "cannot open the window: " + err;
        return 1;
    }
    // What the window really got (a small display may not fit the asked scale).
    const int openedScale = desk.windowScale();
    const bool openedFullscreen = desk.fullscreen();
    eng::sdl::MixerAudio mixer;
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
    s.onScriptKey = [&desk](eng::Key k) {
        if (k == eng::Key::F11) desk.setFullscreen(!desk.fullscreen());
    };

    using Clock = std::chrono::steady_clock;
    constexpr double kTick = eng::World::kTickSeconds;
    constexpr int kMaxTicksPerFrame = 5;  // after a stall, slow down instead of spiralling
    auto last = Clock::now();
    // A frame with no tick shows nothing new; it is only redrawn now and then
    // so an uncovered window does not stay blank.
    constexpr double kIdleRedraw = 0.1;
    auto lastShown = last - std::chrono::seconds(1);
    double acc = 0;
    std::vector<eng::InputEvent> live;
    int rc = 0;
    bool running = true;
    while (running) {
        eng::InputFrame polled;
        if (!desk.poll(polled)) break;
        live.insert(live.end(), polled.events.begin(), polled.events.end());
        auto now = Clock::now();
        acc += std::chrono::duration<double>(now - last).count();
        last = now;
        if (acc > kMaxTicksPerFrame * kTick) acc = kMaxTicksPerFrame * kTick;
        bool ticked = false;
        while (acc >= kTick) {
            acc -= kTick;
            bool ended = false;
            rc = s.step(live, ended, err);
            live.clear();
            ticked = true;
            if (rc || ended) {
                running = false;
                break;
            }
        }
        if (ticked || std::chrono::duration<double>(now - lastShown).count() >= kIdleRedraw) {
            eng::DrawList list;
            eng::buildDrawList(w, list);
            desk.present(list);
            lastShown = now;
        }
        eng::sdl::endOfFrame(ticked);
    }
    s.onScriptKey = nullptr;
    // Only what the player changed in the window is kept; command-line choices stay one-off.
    bool fs = desk.fullscreen();
    int scale = desk.windowScale();
    if (fs != openedFullscreen || (!fs && scale != openedScale)) host.saveWindow(fs ? host.windowScale() : scale, fs);
    return rc;
}

std::string folderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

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
    return t == std::string("\0\1\0\0", 4) || t == "true" || t == "OTTO" || t == "ttcf" || t == "typ1";
}

// The files the options name, checked before anything runs. Returns the problem or "".
std::string checkFiles(const Options& o) {
    if (!o.font.empty()) {
        const std::string f = "--font " + o.font + ": ";
        std::error_code ec;
        if (notReadableAsFile(o.font)) return f + "not a regular file";
        if (!std::filesystem::exists(o.font, ec)) return f + "no such file";
        if (!std::ifstream(o.font, std::ios::binary)) return f + "cannot read it";
        if (!looksLikeFont(o.font)) return f + "not a TrueType or OpenType font";
    }
    if (!o.record.empty()) {
        const std::string f = "--record " + o.record + ": ";
        if (isFolder(o.record)) return f + "a folder, not a file";
        if (!folderExists(o.record)) return f + "no folder " + folderOf(o.record) + " to write it in";
        if (!std::ofstream(o.record, std::ios::binary | std::ios::app)) return f + "cannot write it";
    }
    if (!o.screenshot.empty()) {
        const std::string f = "--screenshot " + o.screenshot + ": ";
        if (isFolder(o.screenshot)) return f + "a folder, not a file";
        if (!folderExists(o.screenshot)) return f + "no folder " + folderOf(o.screenshot) + " to write it in";
    }
    return {};
}

}  // namespace

int runProgram(const std::vector<std::string>& args, Host& host, std::ostream& out, std::ostream& err) {
    ParsedOptions parsed = parseOptions(args);
    if (parsed.exitCode) {
        err << "heartbox: " << parsed.message << " (heartbox --help lists the options)\n";
        return parsed.exitCode;
    }
    Options& opt = parsed.options;
    if (opt.help) {
        out << usage();
        return 0;
    }
    if (std::string problem = checkFiles(opt); !problem.empty()) {
        err << "heartbox: " << problem << '\n';
        return 2;
    }
    std::string e;
    Script script;
    if (!opt.script.empty() && !loadScript(opt.script, script, e)) {
        err << e << '\n';
        return 2;
    }
    Replay replay;
    if (!opt.replay.empty() && !loadReplay(opt.replay, replay, e)) {
        err << e << '\n';
        return 2;
    }
    if (!opt.replay.empty() && replay.header.build != buildId())
        err << "heartbox: warning: " << opt.replay << " was recorded by build "
            << (replay.header.build.empty() ? "(unknown)" : excerpt(replay.header.build)) << ", this is build "
            << buildId() << "; it may not play the same\n";
    // Checked before the game opens its store, so a run that cannot start leaves nothing behind.
    if (!opt.headless) {
        std::string why;
        if (!eng::sdl::displayAvailable(why)) {
            if (opt.screenshot.empty()) {
                err << "heartbox: no display (" << why
                    << "); use --headless to run without a window\n";
                return 1;
            }
            // A screenshot needs no display: the run goes on without a window.
            opt.headless = true;
        }
    }
    try {
        eng::World world(opt.seed ? *opt.seed : 1);
        host.init(opt);
        struct QuitGuard {
            Host& h;
            ~QuitGuard() { h.quit(); }
        } quitGuard{host};
        Session session(world, opt, host, out);
        if (!opt.script.empty()) session.setScript(&script);
        if (!opt.replay.empty()) session.setReplay(&replay);
        for (const PrefValue& p : session.prefs()) {
            if (auto* i = std::get_if<int>(&p.value)) host.setPref(p.key, *i);
            else host.setPref(p.key, std::get<std::string>(p.value));
        }
        std::string font;
        if (!opt.headless || !opt.screenshot.empty()) {
            std::string setting = opt.font.empty() ? host.fontSetting() : opt.font;
            font = eng::sdl::findFont(setting, e);
            if (font.empty()) {
                if (e.find("--font") == std::string::npos)
                    e = "no font found (" + e + "); name a TrueType file with --font FILE or the \"font\" setting";
                err << "heartbox: " << e << '\n';
                return 1;
            }
        }
        session.setFont(font);
        if (int rc = session.start(e)) {
            err << "heartbox: " << e << '\n';
            return rc;
        }
        int rc = opt.headless ? runHeadless(session, e) : runDesktop(world, session, opt, host, font, e);
        if (rc == 0) rc = session.finish(e);
        if (rc) {
            // Script problems already name the file and line.
            err << (rc == 2 ? "" : "heartbox: ") << e << '\n';
            return rc;
        }
        return 0;
    } catch (const std::exception& ex) {
        err << "heartbox: " << ex.what() << '\n';
        return 1;
    }
}

}  // namespace app
