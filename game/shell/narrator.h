#pragma once
// The narrator every battle screen shares: the tap counter and the line being
// typed (under the names the screens' dumps show), the opening dialog, the
// line box and the two voices of a line.
#include <string>

#include "engine/core.h"
#include "game/frontend/typewriter.h"
#include "game/heart/audio_manager.h"

namespace game {

struct Narrator {
    bool IsText = false;
    bool CutDialog = false, IsReady = false, cntrl = false;
    std::string ThisStr;
    int couter = 0;
    eng::ObjRef Dialog, Qwote, DialogText;
    eng::Ref<AudioManagare> Sd;
    int SoundNumber1 = 0, SoundNumber2 = 0;

    // The fields typing sets when a line starts.
    DialogueState dialogueState() { return {&couter, &ThisStr, &IsText, &CutDialog, &IsReady, &cntrl}; }
    // Typing into `box` by `rule`; a line the taps ignore keeps the counter as it is.
    Typing typing(const eng::ObjRef& box, TapRule rule);
    // A line typed to its end in the line box, in the two voices (the defeat line).
    Typing plainTyping();

    // What one tap does while the opening dialog or a typed line shows.
    enum class TapStep { None, CompleteDialog, CompleteLine, Close };
    // Counts the tap: the first completes the dialog (or the line), a later
    // one closes the dialog.
    TapStep tap();
    // Shows the whole of the line in `pan` (or its text child).
    void completeIn(eng::GameObject* pan);
    // One tap by the counter rule: completes the dialog or the line, or
    // closes the dialog by `close`.
    template <class Close>
    void takeTap(Close close) {
        switch (tap()) {
        case TapStep::CompleteDialog: completeIn(Dialog.get()); break;
        case TapStep::CompleteLine: completeIn(Qwote.get()); break;
        case TapStep::Close: close(); break;
        case TapStep::None: break;
        }
    }
};

}  // namespace game
