#include "game/arena/wave/new_arena_contr.h"

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/arena/wave/att_controller.h"
#include "game/arena/wave/bonus.h"
#include "game/arena/wave/score_counter.h"
#include "game/arena/wave/wave_text.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/ui_kit.h"
#include "game/frontend/pause.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/frontend/typewriter.h"
#include "game/heart/heart_controller.h"
#include "game/shell/sound_switch.h"

namespace game {

namespace {
void show(const eng::ObjRef& r, bool on) {
    if (eng::GameObject* o = r.get()) o->setActive(on);
}
}  // namespace

NewArenaContr::NewArenaContr() {
    Hp = 48;
    AOuch = GPGSIds::achievement_ouch;
    ALvl10 = GPGSIds::achievement_10_lvl;
    ALvl15 = GPGSIds::achievement_15_lvl;
    ALvl20 = GPGSIds::achievement_20_lvl;
    Afan = GPGSIds::achievement_fan;
}

int NewArenaContr::shopPrice(int attNum) {
    // Attack 0 costs 100 and attack 19 costs 19 * 100 + 100 = 2000; the 0 from attack 20 on closes
    // the shop in BonusSale.
    return attNum >= AttController::kFixed ? 0 : attNum * 100 + 100;
}

void NewArenaContr::Start() {
    eng::World& w = eng::world();
    Rus = keys::rus();
    w.setTimeScale(1);
    eng::audio().setMasterVolume(keys::soundOn(keys::FreshSound::Quiet) ? 1.f : 0.f);
    showSoundSwitch();
    HpChanged();
    MainMenu();
}

void NewArenaContr::MainMenu() {
    if (IsGameOver) {
        // No countdown behind the defeat screen; the leftovers still go, and
        // a revive goes on from here.
        owedMainMenu_ = true;
        startRoutine("cleanup", cleanup());
        return;
    }
    eng::World& w = eng::world();
    show(Timer, true);
    AttController* ac = AC.get();
    ScoreContrl* sc = SC.get();
    const int num = ac ? ac->AttNum : 0;
    if (TimreBeforeAttack == 7) {
        // A slow-motion bonus may hold the time scale down; the pause and the
        // defeat screen keep theirs.
        if (!timeHeld()) w.setTimeScale(TimeScaleNow);
        if (eng::Text* t = CounterAttack.get())
            t->text = line(kWaveTable, "counter", waveVariant(Rus)) + std::to_string(num + 1);
        BonusSale();
        if (eng::GameObject* b = BigPlane.get()) b->transform.localScale = {kRestBox.x, kRestBox.y, 0};
        startRoutine("cleanup", cleanup());
        if (eng::GameObject* h = Hurt.get())
            if (eng::GameObject* b = BigPlane.get()) h->transform.setPosition(b->transform.position());
        if (sc) sc->IsAttack = false;
        if (num != 0)
            if (BonusGenerator* bg = BG.get()) bg->StopGenerate();
    }
    if (TimreBeforeAttack <= 0) {
        TimreBeforeAttack = 7;
        show(Timer, false);
        if (sc) sc->IsAttack = true;
        if (ac) ac->BattlePhase();
        show(CostBonus, false);
        show(CostBonus2, false);
        if (BonusGenerator* bg = BG.get()) bg->GeneratorStart();
        return;
    }
    TimreBeforeAttack -= 1;
    ui::setText(Timer, std::to_string(TimreBeforeAttack));
    invoke("MainMenu", 1, [this] { MainMenu(); });
}

eng::Routine NewArenaContr::cleanup() {
    // Two frames without the heart: every leftover that watches it goes.
    if (eng::GameObject* h = Hurt.get()) h->setActive(false);
    co_await eng::endOfFrame();
    co_await eng::endOfFrame();
    // The heart is looked up again after each wait, because it may have been destroyed meanwhile
    // and a raw pointer kept across the wait would dangle.
    eng::GameObject* h = Hurt.get();
    if (!h) co_return;
    h->setActive(true);
    if (auto* hc = h->get<HeartController>()) hc->speed = 15;
    co_await eng::wait(1.5);
    if (eng::GameObject* h2 = Hurt.get())
        if (auto* hc = h2->get<HeartController>()) hc->speed = 75;
}

void NewArenaContr::BonusSale() {
    AttController* ac = AC.get();
    const int num = ac ? ac->AttNum : 0;
    const int price = shopPrice(num);
    if (price == 0) return;
    eng::World& w = eng::world();
    eng::GameObject* slow = nullptr;
    eng::GameObject* heal = nullptr;
    if (eng::GameObject* t = SlowBonus.get()) slow = &w.instantiate(*t, kSlowItem, transform().rotation());
    show(CostBonus, true);
    show(CostBonus2, true);
    if (eng::GameObject* t = HealBonus.get()) heal = &w.instantiate(*t, kHealItem, transform().rotation());
    for (eng::GameObject* item : {slow, heal})
        if (item)
            if (auto* b = item->get<Bonus>()) b->Cost = price;
    ui::setText(CostBonus, std::to_string(price));
    ui::setText(CostBonus2, std::to_string(price));
    for (eng::GameObject* item : {slow, heal})
        if (item) w.destroy(*item, 50);
    startRoutine("Destroy", Destroy(slow ? slow->ref() : eng::ObjRef(), heal ? heal->ref() : eng::ObjRef()));
}

eng::Routine NewArenaContr::Destroy(eng::ObjRef BonusSM, eng::ObjRef BonusHl) {
    // Waits out the countdown, so items left unsold can no longer be collected once the attack
    // runs.
    co_await eng::wait(TimreBeforeAttack);
    disarm(BonusSM.get());
    disarm(BonusHl.get());
}

void NewArenaContr::HpChanged() {
    if (Hp <= 0) HpOut();
    if (Hp > HpMax) Hp = HpMax;
    else if (Hp < 0) Hp = 0;
    if (eng::Text* t = HpScore.get())
        t->text = line(kWaveTable, "hp_label", waveVariant(keys::rus())) + std::to_string(Hp) + "/" +
                  std::to_string(HpMax);
}

void NewArenaContr::Update() {
    if (eng::Text* t = HpScore.get())
        t->text = line(kWaveTable, "hp_frame", waveVariant(Rus)) + std::to_string(Hp) + "/" + std::to_string(HpMax);

    if (eng::world().input().tap()) takeTap([this] { DSkip2(); });
}

void NewArenaContr::DSkip1(eng::GameObject* pan) { completeIn(pan); }

void NewArenaContr::DSkip2() { show(Dialog, false); }

void NewArenaContr::HpOut() {
    eng::World& w = eng::world();
    ScoreContrl* sc = SC.get();
    if (sc) sc->IsAttack = false;
    show(Jostik, false);
    if (auto* music = gameObject().get<eng::AudioSource>()) music->stop();
    show(GameOver, true);
    // Kept off the HUD's buttons; shown at the first arrow, so a confirm key
    // pressed as the heart falls does nothing.
    arrangeDefeatRow();
    IsGameOver = true;
    SoundNumber1 = 14;
    SoundNumber2 = 7;
    // A second defeat behind the screen starts a new line over the old one.
    stopRoutine("PlainTyping");
    if (const std::string* note = pickDeathNote()) {
        // Typed to its end in real time: the game stands frozen behind it.
        Typing t = plainTyping();
        t.realtime = true;
        startRoutine("PlainTyping", typewriter(*note, std::move(t)));
    }
    w.setTimeScale(kFrozen);
    const int p = sc ? sc->Point : 0;
    if (prefs().GetInt(keys::kRNS, 0) < p) prefs().SetInt(keys::kRNS, p);
    if (eng::Text* r = Record.get())
        r->text = line(kWaveTable, "record", waveVariant(Rus)) + std::to_string(prefs().GetInt(keys::kRNS, 0));
    if (p < 0) GiveAchic(AOuch);
    services().ReportScore(int64_t(p), GPGSIds::leaderboard_top_drelin_nsw_score);
}

void NewArenaContr::GiveAchic(const std::string& ach) { services().ReportProgress(ach, 100.0); }

bool NewArenaContr::timeHeld() const {
    eng::GameObject* p = PauseOb.get();
    // A time scale of 0 is the video break's.
    return IsGameOver || (p && p->activeSelf()) || eng::world().timeScale() == 0;
}

// Slow motion climbs back in steps: 0.6 for 10 real seconds, 0.8 for 1.5, then 1. An item bought
// during the countdown waits here for the attack. TimeScaleNow is set even while the scale is
// held, so MainMenu can apply the current step after the wave.
eng::Routine NewArenaContr::TimeConfuze() {
    co_await eng::until([this] {
        ScoreContrl* sc = SC.get();
        return sc && sc->IsAttack;
    });
    // Each step leaves a paused game or the defeat freeze as it is: the value
    // is kept for the end of the wave instead.
    const float steps[3] = {0.6f, 0.8f, 1.0f};
    const double waits[2] = {10, 1.5};
    for (int k = 0; k < 3; ++k) {
        if (!timeHeld()) eng::world().setTimeScale(steps[k]);
        TimeScaleNow = steps[k];
        if (k < 2) co_await eng::waitRealtime(waits[k]);
    }
}

void NewArenaContr::Pause() {
    eng::World& w = eng::world();
    // Unpausing gives time scale 1: behind the defeat screen or a video break
    // that would let the game run on.
    if (IsGameOver || w.timeScale() == 0) return;
    // The time scale itself tells which way to switch; there is no separate flag to keep in step.
    if (w.timeScale() != kPaused) {
        w.setTimeScale(kPaused);
        show(PauseOb, true);
    } else {
        w.setTimeScale(1);
        show(PauseOb, false);
    }
}

void NewArenaContr::SoundOff() { flipSoundSwitch(); }

void NewArenaContr::Adds() {
    if (!reviveReady()) return;
    IsUsed = true;
    // Revived before the video starts, so the break holds the revived game
    // and hands it back running.
    revive();
    ads().Show(myPlacementId);
}

void NewArenaContr::revive() {
    eng::World& w = eng::world();
    if (auto* music = gameObject().get<eng::AudioSource>()) music->play();
    show(Hurt, true);
    show(Jostik, true);
    Hp = 25;
    w.setTimeScale(1);
    IsGameOver = false;
    show(GameOver, false);
    stopRoutine("PlainTyping");
    Hp = 15;
    TakStop = false;
    // The wave ended (or a countdown step fell due) while the defeat screen
    // was up: the next countdown starts now instead of never.
    if (owedMainMenu_) {
        owedMainMenu_ = false;
        MainMenu();
    }
}

void NewArenaContr::Restart(const std::string& str) {
    // Lifts the defeat freeze before the next scene is loaded.
    eng::world().setTimeScale(1);
    eng::world().loadScene(str);
}

}  // namespace game
