#include "game/practice/tape.h"

#include <algorithm>

namespace game::practice {

namespace {

bool stopKey(const eng::World& w, const eng::InputFrame& live) {
    for (const eng::InputEvent& e : live.events) {
        if (e.type != eng::InputEvent::KeyDown) continue;
        const eng::Key k = w.input().keyMap()(e.key);
        if (k == eng::Key::X || k == eng::Key::Escape || k == eng::Key::PadB) return true;
    }
    return false;
}

// The keys, pointer and pad let go before `f`'s own events: a watched run
// starts from nothing held, and the player's keys held when a watch began
// (their release went to no one) do not stay down after it.
void releaseAll(const eng::World& w, eng::InputFrame& f) {
    const eng::Input& in = w.input();
    std::vector<eng::InputEvent> ups;
    for (size_t raw = 1; raw < size_t(eng::Key::Count); ++raw) {
        const eng::Key seen = in.keyMap()(eng::Key(raw));
        if (seen != eng::Key::None && in.keyHeld(seen)) ups.push_back({eng::InputEvent::KeyUp, 0, 0, eng::Key(raw)});
    }
    if (in.pointerHeld()) ups.push_back({eng::InputEvent::PointerUp, in.pointer().x, in.pointer().y});
    if (in.padAxis() != eng::Vec2{}) ups.push_back({eng::InputEvent::PadAxis, 0, 0});
    f.events.insert(f.events.begin(), ups.begin(), ups.end());
}

// Every tick of the practice scene: kept while recording; replaced by the
// tape's while watching; passed on untouched otherwise.
void onInput(eng::World& w, eng::InputFrame& f) {
    Tape& t = tape();
    if (w.sceneName() != "Practice") {
        w.extraTicks = 0;
        return;
    }
    switch (t.state) {
    case Tape::State::Recording: t.frames.push_back(f); break;
    case Tape::State::Watching: {
        if (stopKey(w, f)) t.stopAsked = true;
        f = t.cursor < t.frames.size() ? t.frames[t.cursor] : eng::InputFrame{};
        if (t.cursor == 0) releaseAll(w, f);
        ++t.cursor;
        const size_t hit = size_t(t.watched) < t.hitFrames.size() ? t.hitFrames[size_t(t.watched)] : 0;
        const bool fast = !t.stopAsked && t.cursor + Tape::kLead < hit;
        w.extraTicks = fast ? Tape::kFastTicks : 0;
        break;
    }
    case Tape::State::Stopped:
        if (t.watched >= 0 && t.cursor > 0) {
            releaseAll(w, f);
            t.cursor = 0;
        }
        w.extraTicks = 0;
        break;
    case Tape::State::Off: w.extraTicks = 0; break;
    }
}

}  // namespace

Tape& tape() {
    static Tape t;
    return t;
}

size_t Tape::watchEnd() const {
    if (watched < 0 || size_t(watched) >= hitFrames.size()) return 0;
    return hitFrames[size_t(watched)] + kAfter;
}

void prepareTape(eng::World& w, Choice c) {
    Tape& t = tape();
    const bool watch = t.state == Tape::State::Watching && t.choice.mode == c.mode && t.choice.row == c.row &&
                       t.watched >= 0 && size_t(t.watched) < t.hitFrames.size();
    if (watch) {
        w.random() = t.random;
        w.looks() = t.looks;
        t.cursor = 0;
        t.stopAsked = false;
    } else {
        t = Tape{};
        t.state = Tape::State::Recording;
        t.choice = c;
        t.random = w.random();
        t.looks = w.looks();
    }
    w.extraTicks = 0;
    w.inputHook = [&w](eng::InputFrame& f) { onInput(w, f); };
}

void watchHit(int i) {
    Tape& t = tape();
    if (i < 0 || size_t(i) >= t.hitFrames.size()) return;
    t.state = Tape::State::Watching;
    t.watched = i;
    start(t.choice);
}

}  // namespace game::practice
