// Each boss's own ACT commands: the peaceful routes against the first boss
// and the second's reactions. The descriptions list them by button.
#include "game/story/boss_acts.h"

#include "game/frontend/prefs.h"
#include "game/story/global_controller.h"
#include "game/story/phrases.h"

namespace game {

using namespace story;

// ---- first boss ------------------------------------------------------------------------------

void boss1Check(GlobalController& c) {
    size_t line = 0;
    if (c.AttNum == 16) line = c.IsSpared ? 2 : 1;
    c.narrate(c.actLine(line));
    c.closePanel();
    setActive(c.Talke, false);
}

// Two counted hits shut this route for good. A single hit gets one remark and sends CTalk back to
// -1, so the talks start over; FirstAt keeps that from repeating.
void boss1Talk(GlobalController& c) {
    if (c.description.CAtt >= 2) {
        c.narrate(c.actLine(7));
    } else if (c.description.CAtt == 1 && !c.description.FirstAt) {
        c.narrate(c.actLine(8));
        c.description.FirstAt = true;
        c.description.CTalk = -1;
    } else if (c.description.CTalk >= -1 && c.description.CTalk <= 3) {
        static const size_t byStep[] = {9, 10, 4, 11, 12};
        c.narrate(c.actLine(byStep[c.description.CTalk + 1]));
        c.description.CTalk += 1;
    } else if (c.description.CTalk >= 4) {
        c.CanSpare = true;
        c.narrate(c.actLine(6));
        c.TextYellow();
        c.AttNum = 15;
        c.standart = c.actLine(5);
        c.IsSpared = true;
        c.WasAttacked = false;
        c.stopMusic();
    }
    c.closePanel();
    setActive(c.Talke, false);
}

void boss1Feed(GlobalController& c) {
    c.CanSpare = true;
    setActive(c.Talke, false);
    c.ArrayContrl(c.Act, false);
    setActive(c.Qwote, true);
    c.narrate(c.actLine(3));
    c.TextYellow();
    c.AttNum = 15;
    c.standart = smilesLine(keys::rus());
    c.Hp = c.HpMax;
    c.HpChanged();
    if (AudioManagare* s = c.Sd.get()) s->SoundPlay(13);
    c.WasAttacked = false;
    c.IsSpared = true;
    c.stopMusic();
    c.closePanel();
    // Past the five steps, so a later Talk takes the sparing branch unless a counted hit catches
    // it first.
    c.description.CTalk = 5;
}

// ---- second boss ---------------------------------------------------------------------------

void boss2Check(GlobalController& c) {
    // Row 11's hooks set BossHp aside and raise it to 150000; row 15 restores it. Turns 11 to 14
    // lie between.
    c.narrate(c.actLine(c.AttNum >= 11 && c.AttNum <= 14 ? 0 : 1));
    c.closePanel();
}

void boss2Talk(GlobalController& c) {
    c.FromACT = true;
    setActive(c.Dialog, true);
    c.narrate(c.actLine(c.AttNum >= 11 && c.AttNum <= 14 ? 2 : 13));
    c.speak(c.actLine(3));
    c.closePanel();
}

void boss2Feed(GlobalController& c) {
    c.FromACT = true;
    setActive(c.Dialog, true);
    c.narrate(c.actLine(4));
    c.speak(c.actLine(5));
    c.closePanel();
}

void boss2Search(GlobalController& c) {
    switch (c.description.searches) {
    case 0: c.narrate(c.actLine(6)); break;
    case 1: c.narrate(c.actLine(7)); break;
    case 2:
        c.narrate(c.actLine(8));
        // Only the third search pays, once: a scale of 1 becomes 1.65. Later searches fall to the
        // default.
        c.description.damageScale += 0.65f;
        break;
    default: c.narrate(c.actLine(9)); break;
    }
    c.description.searches += 1;
    c.closePanel();
}

void boss2Provoke(GlobalController& c) {
    // Always the first of the provocation's variants.
    c.FromACT = true;
    setActive(c.Dialog, true);
    c.narrate(c.actLine(10));
    c.speak(c.actLine(11));
    // Adds up on every use without a cap: 1, 1.15, 1.3, on top of what Search gave.
    c.description.damageScale += 0.15f;
    c.closePanel();
}

}  // namespace game
