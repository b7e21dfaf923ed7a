// HP changes, the story's entry into the defeat screen (its video offer and
// ways out are the shell's DefeatScreen) and the end of a boss.
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/story/ending.h"
#include "game/story/global_controller.h"
#include "game/story/phrases.h"

namespace game {

using namespace story;

void GlobalController::HpChanged() {
    Dc = keys::defeatTaps();
    if (Hp <= 0) {
        // One defeat per battle: whatever still flies behind the screen
        // cannot start another line.
        if (!IsGameOver) HpOut();
        Hp = 1;
    }
    if (Hp > HpMax) Hp = HpMax;
    if (eng::Text* t = HpScore.get()) t->text = hpText(keys::rus(), Hp, HpMax);
}

void GlobalController::HpOut() {
    stopMusic();
    // Nothing typed for the battle may go on into the defeat screen's box.
    stopAllRoutines();
    ArrayContrl(Disable, false);
    ArrayContrl(FDisable, false);
    // The attack runs on behind the screen; with the heart gone its shots
    // remove themselves and none can hit.
    setActive(Hurt, false);
    ChangeButtons(false);
    setActive(GameOver, true);
    IsGameOver = true;
    enter(StoryPhase::Defeat);
    if (eng::GameObject* box = eng::world().find("NewQwote")) Qwote = box->ref();
    SoundNumber1 = 14;
    SoundNumber2 = 7;
    if (const std::string* note = pickDeathNote()) startRoutine("Simple", Simple(*note));
    setActive(Jostik, false);
    StopQwote = true;
}

void GlobalController::End1() {
    if (eng::GameObject* v = description.figures.Vurdal.get())
        if (auto* an = v->get<eng::Animator>()) an->setBool("IsEnd", true);
    stopMusic();
    ArrayContrl(FDisable, false);
    // The ending plays over the battle: a command pressed now would start a turn under it.
    ChangeButtons(false);
    if (AudioManagare* s = Sd.get()) s->SoundPlay(0);
    if (auto* e = gameObject().get<Ending>()) e->setEnabled(true);
    enter(StoryPhase::Ending);
    if (description.parked >= 0) AttNum = description.parked;
}

void GlobalController::loseHp(int n) {
    Hp -= n;
    HpChanged();
}

void GlobalController::winNow() {
    IsGoodEnd = true;
    End1();
}

}  // namespace game
