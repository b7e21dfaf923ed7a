#include "game/story/global_controller.h"

#include <functional>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/attack_base.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/heart/heart_controller.h"
#include "game/attacks/story/boss2_quiz.h"
#include "game/story/phrases.h"
#include "game/story/timing_bar.h"
#include "game/text.h"

namespace game {

using namespace story;

std::string hpText(int rus, int hp, int hpMax) {
    return line("battle", "hp", Variant{rus == 1}) + std::to_string(hp) + "/" + std::to_string(hpMax);
}

const std::string& smilesLine(bool rus) { return line("story_boss1", "smiles", Variant{rus}); }

// Drops trailing spaces from the Russian line; BattlePhase compares the menu text with the result.
std::string smilesBare() {
    std::string s = smilesLine(true);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// ---- opening ------------------------------------------------------------------------

void GlobalController::Start() { opening(); }

void GlobalController::opening() {
    Prefs& p = prefs();
    if (keys::defeatTaps() == 2) {
        eng::world().setTimeScale(0.85f);
        eng::logLine("Time scale: 0.85");
    }
    ads().Initialize(gameId, false);
    const BossDescription& d = description;
    if (d.opensWithTurn) WasAttacked = true;
    if (!d.openingNarration.empty()) {
        setText(Qwote, line(d.openingNarration, "opening", variantOf(keys::rus(), keys::cultured())));
    }
    Test = keys::defeatTaps();
    p.SetInt(keys::kJH, 0);
    pickStick(keys::staticStick());
    int df = d.difficulty(keys::difficulty());
    Hp = d.hpByDifficulty[df];
    HpMax = Hp;
    eng::audio().setMasterVolume(keys::soundOn(keys::FreshSound::On) ? 1.f : 0.f);
    showSoundSwitch(kStorySoundTones);
    CountMeal = d.foodByDifficulty[df];
    if (d.opensWithTurn) {
        enter(StoryPhase::Opening);
        DIO();
        setActive(Panel, false);
        setActive(Qwote, false);
        PreAttackDisable();
        ChangeButtons(false);
    }
    HpChanged();
}

// ---- taps and the advance --------------------------------------------------------------

void GlobalController::enter(StoryPhase p) {
    if (p == StoryPhase::Defeat || p == StoryPhase::Ending) {
        // A win that comes behind the defeat screen (a quiz finished there) still plays its ending.
        if (screen_ != StoryPhase::Ending) screen_ = p;
        return;
    }
    // The opening exchange is lines too; it lasts up to the first attack.
    if (turn_ == StoryPhase::Opening && p == StoryPhase::Narration) return;
    turn_ = p;
}

void GlobalController::setPhase(StoryPhase p) {
    if (p == StoryPhase::Defeat || p == StoryPhase::Ending) {
        screen_ = p;
        return;
    }
    screen_.reset();
    turn_ = p;
    actPicked_ = false;
}

void GlobalController::Update() {
    if (!eng::world().input().tap()) return;
    switch (phase()) {
    // While an ending plays the taps are its own: none may start a turn under the slides.
    case StoryPhase::Ending: return;
    // A tap on the defeat screen only counts toward the video: the battle's
    // text and turn are over.
    case StoryPhase::Defeat: videoTap(); return;
    default: lineTap(); return;
    }
}

// A tap while a line shows: the first shows it whole, the next advances.
void GlobalController::lineTap() {
    bool dialog = isActive(Dialog);
    if (!dialog && !IsText) return;
    ++couter;
    CutDialog = true;
    IsReady = true;
    if (couter == 1) {
        DSkip1(dialog ? Dialog : Qwote);
        return;
    }
    if (!FromAtack) DSkip2();
}

void GlobalController::DSkip2() {
    switch (phase()) {
    // The menu waits for a command; the defeat screen and the ending have no turn to advance.
    case StoryPhase::Menu:
    case StoryPhase::Defeat:
    case StoryPhase::Ending: return;
    default: advance(); return;
    }
}

// What follows the line on screen, in the order the turn walks: the menu
// again after a command's line (before the fight or once spared), the boss's
// line after narration, its second part, the boss's turn line after its
// answer to a command, and at last the attack.
void GlobalController::advance() {
    if (ACTS && (!WasAttacked || IsSpared)) {
        MainMenu();
        ACTS = false;
    } else if (!isActive(Dialog)) {
        DIO();
    } else if (TwoStrings) {
        couter = 0;
        TwoStrings = false;
        speak(SecondStr);
    } else {
        setActive(Panel, false);
        if (FromACT) {
            PreAttackDisable();
            startRoutine("Simple", Simple(" "));
            DIO();
            FromACT = false;
        } else if (FromAtack) {
            FromAtack = false;
        } else {
            AttNum += 1;
            BattlePhase();
        }
    }
    couter = 0;
    IsText = false;
    cntrl = true;
}

// ---- menu, box, attacks ---------------------------------------------------------------------

void GlobalController::MainMenu() {
    // An attack that ends behind the defeat screen or the ending leaves the commands shut.
    ChangeButtons(!screen_);
    ArrayContrl(Disable, false);
    setActive(Jostik, false);
    // The panel covers the box: what the attack left flying must not hurt
    // meanwhile, and copies that watch the heart go with it. The next attack
    // shows it again.
    setActive(Hurt, false);
    setActive(Qwote, true);
    setActive(Panel, true);
    SoundNumber1 = SoundNumber2 = 2;
    if (!StopQwote) startRoutine("Simple", Simple(standart));
    actPicked_ = false;
    enter(StoryPhase::Menu);
}

void GlobalController::PreAttackDisable() { raiseBox(description.box); }

void GlobalController::BattlePhase() {
    enter(StoryPhase::Attack);
    ArrayContrl(Disable, false);
    if (AttNum <= description.timingFieldUntil) setActive(Chertabg, false);
    setActive(Hurt, true);
    if (eng::GameObject* h = Hurt.get())
        if (eng::GameObject* plane = BigPlane.get()) h->transform.setPosition(plane->transform.position());
    PreAttackDisable();
    startAttack(AttNum);
    invoke("Jstk", 1.0, [this] { Jstk(); });
    if (standart != smilesBare()) {
        const ForPhrases* p = NewLine.get();
        if (p && !p->Qwotes.empty())
            standart = p->Qwotes[size_t(eng::world().random().range(0, int(p->Qwotes.size()) - 1))];
    }
}

void GlobalController::startAttack(int attNum) {
    const BossDescription& d = description;
    clearMenuText();
    int draw = d.isEndless(attNum) ? eng::world().random().range(0, int(d.endless.size()) - 1) : 0;
    const BossTurn* turn = d.turnFor(attNum);
    if (turn && turn->before) turn->before(*this);
    Attack* a = d.attackFor(attNum, draw);
    if (a) launchAttack(*a, attackContext());
    // A turn of the table with no attack in this build hands back by itself,
    // once the stick has been re-armed, so the battle goes on.
    else if (d.emptyTurnsHandBack && (turn || d.isEndless(attNum))) invoke("MainMenu", 1.2, [this] { MainMenu(); });
    if (turn && turn->after) turn->after(*this);
}

// What the menu said and offered has no place over a running attack, a quiz
// or the exam: the narration box sits over the box's top edge.
void GlobalController::clearMenuText() {
    stopRoutine("showText");
    stopRoutine("Simple");
    setText(Qwote, "");
    setActive(Qwote, false);
    ArrayContrl(Act, false);
    setActive(Talke, false);
}

AttackContext GlobalController::attackContext() {
    AttackContext c;
    c.host = ref<eng::Component>();
    c.box = BigPlane;
    c.heart = Hurt;
    c.stick = Jostik;
    c.sound = Sd;
    c.hide = FDisable;
    c.handBack = handBackTo(*this, &GlobalController::MainMenu);
    return c;
}

void GlobalController::setBoss(BossDescription d) {
    // The figures are the scene's objects, not the boss's rules: they stay.
    BossFigures figures = std::move(description.figures);
    description = std::move(d);
    description.figures = std::move(figures);
}

void GlobalController::setVoice(int voice, int last) {
    description.voice = voice;
    description.lastVoice = last;
}

eng::AudioSource* GlobalController::battleMusic() const { return gameObject().get<eng::AudioSource>(); }

void GlobalController::Jstk() { rearm(); }

void GlobalController::NewOpros(std::vector<std::string> NewAnswer, std::vector<std::string> NewQwest,
                                std::vector<int> NewTrueAnswer) {
    // The lists are moved on to the quiz; if the host or its Oprosi is absent they are dropped.
    if (eng::GameObject* host = WavesContr.get())
        if (auto* q = host->get<Oprosi>()) q->load(std::move(NewAnswer), std::move(NewQwest), std::move(NewTrueAnswer));
}

// Changes only whether the buttons react, not whether they show.
void GlobalController::ChangeButtons(bool Mode) {
    for (auto& b : Butons)
        if (eng::Button* btn = b.get()) btn->interactable = Mode;
}

void GlobalController::stopMusic() {
    if (eng::AudioSource* music = battleMusic()) music->stop();
}

// ---- dump ---------------------------------------------------------------------------------

}  // namespace game
