#pragma once
// The practice run's own recording, kept in memory: the generators as the
// scene was built and the input of every tick after, with the tick of each
// hit. A practice run is fixed by these, so watching a hit re-runs the
// attack from its start on the same tape: fast up to a few seconds before
// the hit, then at its own pace up to just after it. The player's input does
// not reach a watched run; X, Escape or the gamepad's B stops it.
#include <cstddef>
#include <vector>

#include "engine/input.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/heart/heart_controller.h"
#include "game/practice/practice.h"

namespace game::practice {

struct Tape {
    enum class State { Off, Recording, Watching, Stopped };
    State state = State::Off;
    Choice choice;
    eng::Random random{1}, looks{1};
    std::vector<eng::InputFrame> frames;
    std::vector<size_t> hitFrames;  // the frame each hit was taken in
    std::vector<HeartHit> hits;     // the recorded run's hits
    int watched = -1;               // the hit being (or last) watched
    size_t cursor = 0;              // the next frame a watched run reads
    bool stopAsked = false;

    // Ticks played at the run's own pace before the watched hit, and after it.
    static constexpr size_t kLead = 180, kAfter = 45;
    // Ticks a fast-forward runs per shown frame.
    static constexpr int kFastTicks = 16;

    size_t watchEnd() const;
    bool watchOver() const { return state == State::Watching && (stopAsked || cursor >= watchEnd()); }
};

Tape& tape();

// Called as the practice scene is built: a new recording, or, when a watch
// was asked for, the recorded generators put back and the tape played.
void prepareTape(eng::World& w, Choice c);
// Asks for hit `i` of the recorded run to be watched (reloads the scene).
void watchHit(int i);

}  // namespace game::practice
