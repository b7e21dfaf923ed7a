#include "game/story/ending.h"

#include "engine/world.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/story/epilogue.h"
#include "game/story/global_controller.h"
#include "game/story/phrases.h"
#include "game/text.h"

namespace game {

using namespace story;

namespace {
void report(const char* id) {
    services().ReportProgress(id, 100.0, [](bool) {});
}

// The title an ending closes with.
const std::string& title(const char* key, bool rus) { return line("story_boss1", key, Variant{rus}); }
}  // namespace

GlobalController* Ending::controller() const { return gameObject().get<GlobalController>(); }

// Called every frame too, since controller calls such as PreAttackDisable can switch the stick on
// again.
void Ending::hideStick() {
    if (GlobalController* c = controller()) setActive(c->Jostik, false);
}

void Ending::Start() {
    if (eng::GameObject* canvas = eng::world().find("Canvas")) NewLine = canvas->getRef<ForPhrases>();
    Chalanger();
    hideStick();
}

void Ending::Update() {
    hideStick();
    // While a step waits to run, a tap is no advance: every step runs, one per
    // advancing tap, up to the one that loads the next scene.
    if (stepDue_ || !eng::world().input().tap()) return;
    CutDialog = IsReady = true;
    int was = couter++;
    if (was == 0) DSkip1(Qwote);
    if (couter > 1) DSkip2();
}

void Ending::DSkip1(const eng::ObjRef& pan) { setText(pan, ThisStr); }

void Ending::DSkip2() {
    couter = 0;
    cout += 1;
    Chalanger();
}

void Ending::Chalanger() {
    GlobalController* c = controller();
    if (c) {
        bool capitan = c->description.endings == BossDescription::Endings::Capitan;
        void (Ending::*step)() = capitan ? (c->IsGoodEnd ? &Ending::ControlCapGood : &Ending::ControlCapBad)
                                         : (c->IsGoodEnd ? &Ending::Control2 : &Ending::Control);
        const char* name = capitan ? (c->IsGoodEnd ? "ControlCapGood" : "ControlCapBad")
                                   : (c->IsGoodEnd ? "Control2" : "Control");
        stepDue_ = true;
        invoke(name, 1.0, [this, step] {
            stepDue_ = false;
            (this->*step)();
        });
    }
    hideStick();
}

// ---- steps ---------------------------------------------------------------------------------

void Ending::slide(size_t i, bool on) {
    if (i < Slide.size()) setActive(Slide[i], on);
}

void Ending::sound(int n) {
    if (AudioManagare* s = Sd.get()) s->SoundPlay(n);
}

// Both sounds must be set before showDialog is called, as it reads them while building the typing.
void Ending::say(const std::string& text, int voice, int end) {
    FirstSound = voice;
    SecondSound = end;
    startRoutine("showDialog", showDialog(text));
}

void Ending::line(size_t i, int voice, int end) {
    const ForPhrases* p = NewLine.get();
    say(p && i < p->End_Qwotes.size() ? p->End_Qwotes[i] : std::string(), voice, end);
}

void Ending::picture(size_t show, int n) {
    slide(show, true);
    sound(n);
    // There is no line to complete, so couter starts at 1 and a single tap moves on.
    couter = 1;
}

void Ending::finish(const char* scene) {
    // From here HpChanged no longer opens the defeat screen if a late hit empties Hp.
    if (GlobalController* c = controller()) c->IsGameOver = true;
    eng::world().loadScene(scene);
}

// Slides stay on until a step turns them off, so pictures 4, 5 and 6 pile up over steps 3 to 5 and
// step 6 clears all three. A cout past the last step does nothing.
void Ending::Control() {
    switch (cout) {
    case 0:
        slide(3, true); slide(0, true); slide(7, true); setActive(Qwote, true);
        line(0, 26, 25);
        break;
    case 1: slide(3, true); line(1, 26, 25); break;
    case 2: line(2, 23, 24); break;
    case 3:
        slide(0, false); slide(7, false); setActive(Qwote, false);
        picture(4, 12);
        break;
    case 4: picture(5, 12); break;
    case 5: picture(6, 0); break;
    case 6:
        slide(6, false); slide(5, false); slide(4, false);
        slide(3, true); slide(2, true); slide(7, true); setActive(Qwote, true);
        line(3, 26, 25);
        break;
    case 7:
        slide(2, false); slide(1, true);
        beastOrRatTitle();
        break;
    case 8: finish("SampleScene"); break;
    default: break;
    }
}

// Shares phrases 0 to 2 with Control, then takes 4, as 3 belongs to the killed ending.
void Ending::Control2() {
    switch (cout) {
    case 0:
        slide(3, true); slide(8, true); slide(7, true); setActive(Qwote, true);
        line(0, 26, 25);
        break;
    case 1: slide(3, true); line(1, 26, 25); break;
    case 2: line(2, 23, 24); break;
    case 3: slide(8, false); slide(9, true); line(4, 14, 7); break;
    case 4:
        slide(9, false); slide(7, false); setActive(Qwote, false);
        picture(4, 12);
        break;
    case 5: picture(5, 12); break;
    case 6: picture(6, 0); break;
    case 7:
        slide(6, false); slide(5, false); slide(4, false);
        slide(3, true); slide(10, true); slide(7, true); setActive(Qwote, true);
        broOrDummyTitle();
        break;
    case 8: finish("SampleScene"); break;
    default: break;
    }
}

// Every step of the second boss's endings shows the second frame and speaks
// in its voice unless the step says otherwise.
void Ending::capitanStep() {
    setActive(Qwote2, true);
    FirstSound = 28;
    SecondSound = 27;
}

void Ending::ControlCapGood() {
    capitanStep();
    switch (cout) {
    case 0: slide(0, true); slide(5, true); line(0, FirstSound, SecondSound); break;
    case 1: slide(6, true); line(1, FirstSound, SecondSound); break;
    case 2: line(2, FirstSound, SecondSound); break;
    case 3: slide(7, true); line(3, FirstSound, SecondSound); break;
    case 4: line(4, 14, 7); break;
    case 5:
        epilogueAfter(true);
        finish("Capitan");
        break;
    default: break;
    }
    // Reported again with every step, as the services only keep the first.
    if (keys::difficulty() != 0) report(GPGSIds::achievement_brain);
}

void Ending::ControlCapBad() {
    capitanStep();
    switch (cout) {
    case 0: slide(0, true); slide(1, true); sound(29); line(5, 30, 30); break;
    case 1: slide(2, true); line(6, 23, 24); break;
    case 2: slide(3, true); line(7, 30, 30); break;
    case 3: slide(4, true); line(8, 31, 31); break;
    case 4:
        epilogueAfter(false);
        finish("Capitan");
        break;
    default: break;
    }
    GlobalController* c = controller();
    if (keys::difficulty() == 0) return;
    GameServices::Batch together(services());  // both achievements in one write
    report(GPGSIds::achievement_retirement);
    // Killed before the colonel ever came out.
    if (c && !c->description.PolkovnikWas) report(GPGSIds::achievement_parade_canceled);
}

void Ending::beastOrRatTitle() {
    GlobalController* c = controller();
    if (!c) return;
    // The trophies are written first, then the achievements in one write; a
    // kill between the two is mended at the next start from the trophies.
    GameServices::Batch achievements(services());
    Prefs& p = prefs();
    Prefs::Group trophies(p);  // every trophy of this ending in one write
    bool rus = keys::rus();
    int df = keys::difficulty();
    if (c->CanSpare) {
        say(title("title_rat", rus), 14, 7);
        if (df != 0) {
            p.SetInt(keys::kEk, 1);
            report(GPGSIds::achievement_rat);
        }
        return;
    }
    say(title("title_beast", rus), 14, 7);
    if (df == 0) return;
    p.SetInt(keys::kEz, 1);
    report(GPGSIds::achievement_beast_not_human);
    if (df == 2) {
        p.SetInt(keys::kPh, 1);
        report(GPGSIds::achievement_buyvol);
    }
    if (c->CountMeal != 0) {
        p.SetInt(keys::kPf, 1);
        report(GPGSIds::achievement_xl_too_many);
    }
    if (c->CountMeal == 4) {
        p.SetInt(keys::kPnf, 1);
        report(GPGSIds::achievement_look_how_i_can);
    }
    if (c->Hp == c->HpMax) p.SetInt(keys::kPnd, 1);
}

void Ending::broOrDummyTitle() {
    GlobalController* c = controller();
    if (!c) return;
    // The trophies are written first, then the achievements in one write; a
    // kill between the two is mended at the next start from the trophies.
    GameServices::Batch achievements(services());
    Prefs& p = prefs();
    Prefs::Group trophies(p);  // every trophy of this ending in one write
    bool rus = keys::rus();
    bool df = keys::difficulty() != 0;
    if (c->description.CTalk == 4) {
        say(title("title_bro", rus), 14, 7);
        if (df) {
            p.SetInt(keys::kEb, 1);
            report(GPGSIds::achievement_bratok);
        }
    } else {
        say(title("title_dummy", rus), 14, 7);
        if (df) {
            p.SetInt(keys::kEg, 1);
            report(GPGSIds::achievement_fufel);
        }
    }
}

// The ending's lines in the speakers' voices; a tap completes one.
eng::Routine Ending::showDialog(std::string text) {
    // This function is no coroutine itself: it fills the settings at once and hands back the
    // typewriter's routine. The state points at this component's own fields, which is how Update's
    // couter and flags reach the running text, so the component must outlive the routine.
    Typing t;
    t.box = &Qwote;
    t.rule = TapRule::Complete;
    t.state.couter = &couter;
    t.state.ThisStr = &ThisStr;
    t.state.CutDialog = &CutDialog;
    t.state.IsReady = &IsReady;
    t.voice = voiceOf(FirstSound);
    t.last = voiceOf(SecondSound);
    t.sound = Sd;
    return typewriter(std::move(text), std::move(t));
}

}  // namespace game
