/*
 * Picks the story battle's texts by language and culture and types them out through the
 * controller. load sorts a text table into variant lists, and ForPhrases::Start copies four of
 * them into the lists the fight reads, so load has to run first. The controller's methods turn a
 * line into a typewriter routine (menu line, narration or boss speech), each with its own rule for
 * taps and sound. DIO picks the boss's line by the attack number and starts that routine, parking
 * a second part in SecondStr where there is one.
 */
#include "game/story/phrases.h"

#include "engine/render.h"
#include "engine/world.h"
#include "game/frontend/prefs.h"
#include "game/story/global_controller.h"

namespace game {

// ---- text helpers -------------------------------------------------------------

namespace story {

Variant variantOf(int rus, int culM) { return Variant{rus == 1, culM == 1}; }

}  // namespace story

using namespace story;

// ---- ForPhrases -----------------------------------------------------------------

void ForPhrases::Start() {
    // The two flags choose one of four sets: rus 1 with cul 0 takes the UnCulture lists. Whole
    // vectors are copied, so changing a source list afterwards does not alter what the fight
    // reads.
    int rus = keys::rus();
    int cul = keys::cultured();
    if (rus == 1) {
        if (cul == 1) {
            Actual = Culure_Phrase;
            Qwotes = Qwotes_Culture;
            Act_Qwotes = Act_Qwotes_Culture;
            End_Qwotes = End_Qwotes_Culture;
        } else {
            Actual = UnCulture_Phrase;
            Qwotes = Qwotes_UnCulture;
            Act_Qwotes = Act_Qwotes_UnCulture;
            End_Qwotes = End_Qwotes_UnCulture;
        }
    } else if (cul == 1) {
        Actual = ENGCulure_Phrase;
        Qwotes = ENGQwotes_Culture;
        Act_Qwotes = ENGAct_Qwotes_Culture;
        End_Qwotes = ENGEnd_Qwotes_Culture;
    } else {
        Actual = ENGUnCulture_Phrase;
        Qwotes = ENGQwotes_UnCulture;
        Act_Qwotes = ENGAct_Qwotes_UnCulture;
        End_Qwotes = ENGEnd_Qwotes_UnCulture;
    }
    GlobalController* c = Can.get();
    if (!c) return;
    // An empty menu table gives an empty standart instead of reading past the end.
    c->standart = Qwotes.empty() ? std::string() : Qwotes[0];
    // In English every defeat line is the English one: the scene holds the Russian.
    if (rus != 1 && !EngDeathNote.empty()) c->DeathNote = EngDeathNote;
}

// The lambda binds the table, so each row gives just its key and two flags, Russian first, then
// cultured. Assignment replaces what a list held, so loading again does not append.
void ForPhrases::load(const std::string& table) {
    auto list = [&](const char* use, bool rus, bool cult) { return lines(table, use, Variant{rus, cult}); };
    Culure_Phrase = list("boss", true, true);
    UnCulture_Phrase = list("boss", true, false);
    ENGCulure_Phrase = list("boss", false, true);
    ENGUnCulture_Phrase = list("boss", false, false);
    Qwotes_Culture = list("menu", true, true);
    Qwotes_UnCulture = list("menu", true, false);
    ENGQwotes_Culture = list("menu", false, true);
    ENGQwotes_UnCulture = list("menu", false, false);
    Act_Qwotes_Culture = list("act", true, true);
    Act_Qwotes_UnCulture = list("act", true, false);
    ENGAct_Qwotes_Culture = list("act", false, true);
    ENGAct_Qwotes_UnCulture = list("act", false, false);
    End_Qwotes_Culture = list("end", true, true);
    End_Qwotes_UnCulture = list("end", true, false);
    ENGEnd_Qwotes_Culture = list("end", false, true);
    ENGEnd_Qwotes_UnCulture = list("end", false, false);
    // If this comes out empty, Start leaves the controller's DeathNote as it is.
    EngDeathNote = lines(table, "death", Variant::english());
}

// ---- TranslateFightUi -------------------------------------------------------------

void TranslateFightUi::Start() {
    // The scene is built with Russian labels showing, so a nonzero flag needs no work here.
    if (keys::rus()) return;
    IsEng = true;
    // Stops at the shorter list: with five buttons and four texts the fifth keeps its Russian
    // label.
    for (size_t j = 0; j < ActButton.size() && j < ActEng.size(); ++j) setText(ActButton[j], ActEng[j]);
    if (GlobalController* c = Can.get())
        for (auto& m : c->Meal) setText(m, Sukhar);
    setActive(ButtonRu, false);
    setActive(ButtonENG, true);
}

// ---- the controller's typing ----------------------------------------------------------

// Menu and defeat lines: typed to their end, taps or not.
eng::Routine GlobalController::Simple(std::string text) { return typewriter(std::move(text), plainTyping()); }

// Narration: a tap leaves it where it is (the tap itself shows the whole line).
eng::Routine GlobalController::showText(std::string text) {
    // This is a plain function that returns a routine, so ACTS is already up when narrate hands
    // the routine over, before a letter is typed.
    ACTS = true;
    Typing t = typing(Qwote, TapRule::Stop);
    t.voice = t.last = fixedVoice(2);
    return typewriter(std::move(text), std::move(t));
}

// The boss's line; one spoken during an attack is silent unless `alwaysBlip`,
// and completes itself instead of waiting for a tap.
eng::Routine GlobalController::typeDialog(std::string text, bool alwaysBlip) {
    Typing t = typing(DialogText, TapRule::Complete);
    t.voice = voiceOf(description.voice);
    t.last = voiceOf(description.lastVoice);
    // Both tests are lambdas that read FromAtack when the typewriter asks, not when the line
    // starts, so a change of the flag in mid-line takes effect.
    t.marksEnd = [this] { return !FromAtack; };
    t.blips = [this, alwaysBlip] { return !FromAtack || alwaysBlip; };
    return typewriter(std::move(text), std::move(t));
}

eng::Routine GlobalController::showDialog(std::string text) { return typeDialog(std::move(text), false); }

eng::Routine GlobalController::SshowDialog(std::string text) {
    TwoStrings = true;
    return typeDialog(std::move(text), true);
}

// A command picked before the menu line has finished typing: that line must
// not go on typing over what the command says.
void GlobalController::narrate(const std::string& line) {
    stopRoutine("Simple");
    startRoutine("showText", showText(line));
}

void GlobalController::speak(const std::string& line) { startRoutine("showDialog", showDialog(line)); }

void GlobalController::speakTwo(const std::string& first, const std::string& second) {
    startRoutine("SshowDialog", SshowDialog(first));
    // Only the first part is typed here; SshowDialog has raised TwoStrings to mark that this one
    // waits.
    SecondStr = second;
}

// Writes the whole line over the partly typed text; the routine and the typing state are left
// alone.
void GlobalController::DSkip1(const eng::ObjRef& pan) { setText(pan, ThisStr); }

void GlobalController::DSkip3() {
    couter = 0;
    IsText = false;
    cntrl = true;
    FromAtack = false;
}

void GlobalController::SpecQwote(const std::string& Line) {
    // Raised before speak, so the line counts as spoken during an attack from its first letter.
    FromAtack = true;
    speak(Line);
    setActive(Dialog, true);
}

const std::vector<std::string>& GlobalController::actual() const {
    // A static empty list, because a returned reference to a local one would dangle.
    static const std::vector<std::string> none;
    const ForPhrases* p = NewLine.get();
    return p ? p->Actual : none;
}

void GlobalController::DIO() {
    enter(StoryPhase::Narration);
    // Dropping the flag also makes the figure's BossLook, if it has one, put the normal picture
    // back.
    if (eng::GameObject* v = eng::world().find("Vurdal0"))
        if (auto* an = v->get<eng::Animator>()) an->setBool("IsAttacked", false);
    setActive(Dialog, true);
    const std::vector<std::string>& a = actual();
    auto at = [&](int i) { return i >= 0 && size_t(i) < a.size() ? a[size_t(i)] : std::string(); };
    const BossDescription& d = description;
    int n = AttNum;
    if (d.endlessLinesFrom && n >= *d.endlessLinesFrom) {
        // A random line from a block: with endlessLine 10 and endlessLineCount 3 the offset is
        // range(0, 2), added to 10.
        speak(at(d.endlessLine + eng::world().random().range(0, d.endlessLineCount - 1)));
        return;
    }
    // -1 is the number the scene starts with; a boss without an opening exchange goes on to
    // lineFor(-1).
    if (n == -1 && !d.openingExchange.empty()) {
        int rus = keys::rus(), cul = keys::cultured();
        Variant v = variantOf(rus, cul);
        speakTwo(line(d.openingExchange, "open_ask", v), line(d.openingExchange, "open_answer", v));
        return;
    }
    const BossLine* l = d.lineFor(n);
    if (!l) return;
    if (l->twoParts) startRoutine("SshowDialog", SshowDialog(at(l->line)));
    else speak(at(l->line));
    // SshowDialog takes just the first part, so the second is stored here; a negative index means
    // there is none.
    if (l->second >= 0) SecondStr = at(l->second);
}

}  // namespace game
