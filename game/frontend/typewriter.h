#pragma once
// The one typewriter: every typed text of the game (narration, speech, menu
// and defeat lines, ending lines) goes through it. A text is typed one prefix
// per step (16-bit units, never splitting a character), with a blip per step.
// The screen keeps its dialogue state in its own fields, under the names its
// dump shows (couter, IsText, ThisStr, CutDialog, ...); the typewriter is
// handed pointers to them and the options by which the screens differ.
#include <functional>
#include <string>

#include "engine/core.h"
#include "engine/routine.h"

namespace game {

class AudioManagare;

// How the screen's tap counter `couter` meets the typing.
enum class TapRule {
    Ignore,    // typed to its end whatever the taps (menu and defeat lines)
    Stop,      // stops once couter is 1, leaving what is shown (narration)
    Complete,  // once couter is 1 shows the whole ThisStr and stops (speech)
};

// The screen's own fields that typing sets when it starts; any may be absent.
// At the start ThisStr becomes the text, IsText true, CutDialog, IsReady and
// cntrl false.
struct DialogueState {
    int* couter = nullptr;
    std::string* ThisStr = nullptr;
    bool* IsText = nullptr;
    bool* CutDialog = nullptr;
    bool* IsReady = nullptr;
    bool* cntrl = nullptr;
};

struct Typing {
    // The screen's field naming the text object (or its parent) the prefix is
    // shown in; read at every step, so typing follows a screen that moves its
    // box (the defeat screen takes over the narration box).
    const eng::ObjRef* box = nullptr;
    TapRule rule = TapRule::Ignore;
    DialogueState state;
    // The blip of a step: `voice` while more than one unit is left after it,
    // `last` for the final steps; empty plays nothing. Read at every step, so a
    // screen that changes its voices mid-line is heard at once.
    std::function<int()> voice, last;
    // Read at every step: false keeps the step silent (a line spoken during an
    // attack). Empty: always blips.
    std::function<bool()> blips;
    // Read at every step: false keeps the end from setting couter to 1, so
    // the text is completed by its own last step. Empty: the end sets it
    // (Stop and Complete only).
    std::function<bool()> marksEnd;
    eng::Ref<AudioManagare> sound;
    double step = 0.05;  // scaled seconds between steps
    // Steps in real seconds instead: a screen that freezes the game behind it
    // (the wave arena's defeat) still types at the usual pace.
    bool realtime = false;
};

// The routine that types `text`; start it on the screen's component.
eng::Routine typewriter(std::string text, Typing t);

// A fixed voice for Typing::voice / Typing::last.
inline std::function<int()> fixedVoice(int n) {
    return [n] { return n; };
}
// A voice read from one of the screen's fields at every step.
inline std::function<int()> voiceOf(const int& n) {
    return [&n] { return n; };
}

}  // namespace game
