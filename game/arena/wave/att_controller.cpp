/*
 * Picks and starts the attack of each wave, then moves the wave number on. BattlePhase takes the
 * number straight from the table for the fixed waves and through EndGame for the endless cycle;
 * both paths end in launch, which hands the attack its surroundings and the way back to the
 * controller's menu.
 */
#include "game/arena/wave/att_controller.h"

#include "engine/world.h"
#include "game/arena/wave/new_arena_contr.h"
#include "game/attacks/common/attack_base.h"

namespace game {

// Past the fixed waves the number wraps: if the cycle had 6 rows, kFixed + 7 would give slot 1.
// The cycle needs at least one row, as its length is the divisor.
int AttController::tableNumber(int n) {
    if (n < 0) return -1;
    if (n < kFixed) return n;
    return endlessNumber((n - kFixed) % waveEndlessCycleLength());
}

// The endless cycle's places are rows of the wave table.
int AttController::endlessNumber(int slot) { return waveEndlessAttack(slot); }

// Numbers count from 0, so 9 is the tenth wave.
AttController::Milestone AttController::milestone(int n) {
    switch (n) {
    case 9: return {&NewArenaContr::ALvl10, false};
    case 14: return {&NewArenaContr::ALvl15, false};
    case 19: return {&NewArenaContr::ALvl20, true};
    default: return {};
    }
}

void AttController::Start() { eng::world().setTimeScale(1); }

// A number outside the table, an empty entry or a lost controller starts nothing, yet BattlePhase
// still counts the wave.
void AttController::launch(int tableNum) {
    if (tableNum < 0 || tableNum >= int(Attacks.size())) return;
    Attack* a = Attacks[size_t(tableNum)].get();
    NewArenaContr* can = Can.get();
    if (!a || !can) return;
    a->Sd = can->Sd;
    AttackContext c;
    c.host = Can;
    c.box = can->BigPlane;
    c.heart = can->Hurt;
    c.stick = can->Jostik;
    c.sound = can->Sd;
    c.handBack = handBackTo(*can, &NewArenaContr::MainMenu);
    launchAttack(*a, std::move(c));
}

void AttController::BattlePhase() {
    if (AttNum >= kFixed) {
        EndGame((AttNum - kFixed) % waveEndlessCycleLength());
    } else {
        Milestone m = milestone(AttNum);
        NewArenaContr* can = Can.get();
        if (m.id && m.before && can) can->GiveAchic(can->*m.id);
        launch(AttNum);
        // The controller is looked up again because launch has run the attack's code in between.
        if (m.id && !m.before && (can = Can.get())) can->GiveAchic(can->*m.id);
    }
    AttNum += 1;
}

// AttNum is already one ahead once a wave has started, hence the step back; at 0 this gives -1 and
// so nullptr.
Attack* AttController::running() const {
    const int n = tableNumber(AttNum - 1);
    return n >= 0 && n < int(Attacks.size()) ? Attacks[size_t(n)].get() : nullptr;
}

void AttController::EndGame(int num) { launch(endlessNumber(num)); }

}  // namespace game
