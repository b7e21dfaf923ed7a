/*
 * Carries a FIGHT from the button press to the damage. The controller clears its menu and spawns
 * the bar, which slides and rolls new damage in each named zone it enters. A tap freezes it with
 * the last roll, and two seconds later PressedX calls the controller's DIO and, for a boss that
 * takes damage, lowers its HP. A bar that slides out of its last zone untapped calls DIO as a miss
 * and deals nothing.
 */
#include "game/story/timing_bar.h"

#include <cstdio>

#include "engine/render.h"
#include "engine/world.h"
#include "game/story/global_controller.h"
#include "game/story/phrases.h"

namespace game {

using namespace story;

// Names must match exactly: "Check Low" with a space gives the highest roll, "CheckLow" without
// one the lowest. Any other name leaves lo and hi untouched.
bool zoneRoll(const std::string& zone, int& lo, int& hi) {
    if (zone == "Check Low" || zone == "CheckHard") { lo = 100; hi = 149; return true; }
    if (zone == "Check Medium") { lo = 50; hi = 99; return true; }
    if (zone == "CheckLow") { lo = 1; hi = 49; return true; }
    return false;
}

// Seven digits hide float noise: 0.1f prints as "0.1", and 120.0f as "120" without a decimal
// point.
std::string damageText(float d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(d));
    return buf;
}

// ---- the controller's FIGHT ------------------------------------------------------------

void GlobalController::ButtonF() {
    ChangeButtons(false);
    // Starts at 1, so entry 0 keeps its state.
    for (size_t i = 1; i < FDisable.size(); ++i) setActive(FDisable[i], false);
    // Outside the menu the press only leads back to it; no bar is spawned.
    if (!isMenu()) {
        MainMenu();
        return;
    }
    ArrayContrl(Disable, false);
    DMG();
    enter(StoryPhase::Bar);
    setActive(Panel, false);
}

void GlobalController::DMG() {
    setActive(Chertabg, true);
    eng::GameObject* t = cherta.get();
    if (!t) return;
    eng::World& w = eng::world();
    eng::GameObject& bar = w.instantiate(*t, description.barAt, transform().rotation());
    if (description.barScale) bar.transform.localScale = *description.barScale;
}

void GlobalController::Cap_Dmg_Info_Off() {
    setActive(description.BossHpBar, false);
    setActive(description.DMGTEXT, false);
}

// ---- the bar ------------------------------------------------------------------------------

void DmgCherta::Start() {
    Dmg = 0;
    eng::GameObject* canvas = eng::world().find("Canvas");
    Can = canvas ? canvas->ref() : eng::ObjRef();
    CAN = canvas ? canvas->getRef<GlobalController>() : eng::Ref<GlobalController>();
    if (GlobalController* c = CAN.get()) {
        Miss = c->Miss;
        if (eng::GameObject* bar = c->description.BossHpBar.get()) slider = bar->getRef<eng::Slider>();
    }
}

void DmgCherta::Update() {
    eng::World& w = eng::world();
    // Frame-rate independent: at -330, a frame of 1/60 s moves the bar 5.5 units left.
    transform().translateLocal({speed * w.deltaTime(), 0});
    if (!w.input().tap()) return;
    GlobalController* c = CAN.get();
    if (!c) return;
    eng::Animator* boss = nullptr;
    if (eng::GameObject* v = w.find("Vurdal0")) boss = v->get<eng::Animator>();
    // From AttNum 15 on, the hit raises "IsEnd" and skips the hurt flag and its sound.
    if (c->AttNum > 14) {
        if (boss) boss->setBool("IsEnd", true);
    } else {
        if (boss) boss->setBool("IsAttacked", true);
        if (!IsOp) {
            if (AudioManagare* s = Sp.get()) s->SoundPlay(6);
            IsOp = true;
        }
    }
    if (auto* an = gameObject().get<eng::Animator>()) an->setBool("IsPress", true);
    speed = 0;
    // Without a deathTurn this never matches.
    if (c->description.deathTurn && c->AttNum == *c->description.deathTurn) {
        c->AttNum = 16;
        c->End1();
    }
    invoke("PressedX", 2.0, [this] { PressedX(); });
}

void DmgCherta::OnTriggerEnter(eng::ObjRef other) {
    eng::GameObject* o = other.get();
    int lo = 0, hi = 0;
    if (o && zoneRoll(o->name(), lo, hi)) Dmg = eng::world().random().range(lo, hi);
}

void DmgCherta::OnTriggerExit(eng::ObjRef other) {
    eng::GameObject* o = other.get();
    // Entering "CheckLow2" rolls nothing; only leaving it counts, as the miss.
    if (!o || o->name() != "CheckLow2") return;
    Dmg = 0;
    TimeIsNool();
}

void DmgCherta::TimeIsNool() {
    WasAtck = false;
    if (GlobalController* c = CAN.get()) c->DIO();
    eng::world().destroy(gameObject());
}

void DmgCherta::PressedX() {
    GlobalController* c = CAN.get();
    if (!c) return;
    if (c->description.CTalk >= 0) c->description.CAtt += 1;
    // Set before DIO, so that DIO already sees the hit.
    c->WasAttacked = true;
    WasAtck = true;
    c->DIO();
    if (c->description.takesDamage) CapitanWasDameged();
    // From turn 15 on, the first call keeps the bar and sets ItWas, so a later call destroys it. A
    // boss that takes damage loses the bar below either way.
    if (c->AttNum < 15 || ItWas) {
        eng::world().destroy(gameObject());
    } else {
        if (AudioManagare* s = Sp.get()) s->SoundPlay(12);
        ItWas = true;
    }
    if (c->description.takesDamage) eng::world().destroy(gameObject());
}

void DmgCherta::CapitanWasDameged() {
    GlobalController* c = CAN.get();
    if (!c) return;
    setActive(c->description.BossHpBar, true);
    float d = c->description.damageScale * float(Dmg);
    c->description.BossHp -= d;
    // Strictly below zero: exactly 0 HP does not call End1.
    if (c->description.BossHp < 0) c->End1();
    setActive(c->description.DMGTEXT, true);
    setText(c->description.DMGTEXT, damageText(d));
    if (eng::Slider* s = slider.get()) s->value = c->description.BossHp;
    if (AudioManagare* s = Sd.get()) s->SoundPlay(12);
    c->hideBossDamageSoon();
}

// ---- FightButton --------------------------------------------------------------------------

void FightButton::ButtonF() {
    for (auto& o : Disable) setActive(o, false);
    setActive(FButton, true);
}

}  // namespace game
