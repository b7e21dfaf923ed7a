/*
 * Types a text into a screen's box as a coroutine, one longer prefix per pass, sharing the tap
 * counter with the screen: it reads couter to stop and sets it near the end.
 */
#include "game/frontend/typewriter.h"

#include "game/frontend/ui_kit.h"
#include "game/heart/audio_manager.h"
#include "game/text.h"

namespace game {

eng::Routine typewriter(std::string text, Typing t) {
    DialogueState& st = t.state;
    if (st.ThisStr) *st.ThisStr = text;
    if (st.CutDialog) *st.CutDialog = false;
    if (st.IsReady) *st.IsReady = false;
    if (st.IsText) *st.IsText = true;
    if (st.cntrl) *st.cntrl = false;
    const bool taps = t.rule != TapRule::Ignore && st.couter;
    const int len = utf16Length(text);
    auto show = [&t](const std::string& s) {
        if (t.box) ui::setText(*t.box, s);
    };
    for (int k = 0;;) {
        if (k > len) co_return;
        if (taps && *st.couter == 1) {
            if (t.rule == TapRule::Complete) show(st.ThisStr ? *st.ThisStr : text);
            co_return;
        }
        show(utf16Prefix(text, k));
        ++k;
        // With 5 units, k becomes 5 once the prefix of 4 is shown; couter set to 1 here makes the
        // next pass finish a Complete line from ThisStr.
        if (taps && k >= len && (!t.marksEnd || t.marksEnd())) *st.couter = 1;
        if (!t.blips || t.blips()) {
            const std::function<int()>& voice = k >= len ? t.last : t.voice;
            if (voice)
                if (AudioManagare* a = t.sound.get()) a->SoundPlay(voice());
        }
        co_await (t.realtime ? eng::waitRealtime(t.step) : eng::wait(t.step));
    }
}

}  // namespace game
