#pragma once
// The wave arena's controller on "Canvas": the countdown and shop between
// waves, the HP label, the defeat with its record and reports, the one revive
// of a run, pause, slow motion and the sound switch.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/routine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/attacks/common/attack_base.h"
#include "game/game.h"
#include "game/heart/audio_manager.h"
#include "game/heart/hp_owner.h"
#include "game/shell/defeat_screen.h"
#include "game/shell/floor_refs.h"
#include "game/shell/hp_display.h"
#include "game/shell/narrator.h"

namespace game {

class AttController;
class BonusGenerator;
class ScoreContrl;

class NewArenaContr : public eng::ComponentT<NewArenaContr>,
                      public HpOwner,
                      public Narrator,
                      public DefeatScreen,
                      public FloorRefs,
                      public HpDisplay {
public:
    eng::Ref<BonusGenerator> BG;
    eng::Ref<eng::Component> Bitva;
    eng::Ref<AttController> AC;
    eng::Ref<ScoreContrl> SC;
    eng::Ref<eng::Component> Ar;
    eng::ObjRef Timer;
    int TimreBeforeAttack = 7;  // countdown seconds left; 7 right after a wave
    eng::Ref<eng::Text> CounterAttack;
    eng::Ref<eng::Text> Chat;
    eng::ObjRef CostBonus, CostBonus2;  // price labels of the heal and the slow item
    eng::ObjRef HealBonus, SlowBonus;   // the shop's item templates
    eng::Ref<eng::Text> Record;
    eng::ObjRef PauseOb;
    float TimeScaleNow = 1;  // restored at the end of a wave
    int Rus = 3;
    std::string AOuch;
    std::string ALvl10, ALvl15, ALvl20, Afan;

    // The time scales of the pause and of the defeat freeze.
    static constexpr float kPaused = 0.00002f;
    static constexpr float kFrozen = 0.001f;
    static constexpr eng::Vec3 kSlowItem{230, 109, 0}, kHealItem{330, 109, 0};
    static constexpr eng::Vec2 kRestBox{17, 46};

    NewArenaContr();

    void Start() override;
    void Update() override;
    ENG_FIELDS(NewArenaContr, ENG_FIELD(Hp), ENG_FIELD(HpMax), ENG_FIELD(IsText), ENG_FIELD(IsGameOver),
               ENG_FIELD(ThisStr), ENG_FIELD(couter), ENG_FIELD(SoundNumber1), ENG_FIELD(SoundNumber2),
               ENG_FIELD(TakStop), ENG_FIELD(gameId), ENG_FIELD(myPlacementId), ENG_FIELD(IsUsed),
               ENG_FIELD(TimreBeforeAttack), ENG_FIELD(TimeScaleNow), ENG_FIELD(Rus));

    void MainMenu();
    void HpChanged() override;
    void GiveAchic(const std::string& ach);
    eng::Routine TimeConfuze();
    void Heal() { Hp = HpMax; }
    void Pause();
    void SoundOff();
    void Adds();
    void Restart(const std::string& str);
    void DSkip1(eng::GameObject* pan);
    void DSkip2();
    void HpOut();
    void BonusSale();
    eng::Routine Destroy(eng::ObjRef BonusSM, eng::ObjRef BonusHl);
    // The shop's price before attack number `attNum`; 0 when there is no shop.
    static int shopPrice(int attNum);

private:
    eng::Routine cleanup();
    // A wave end or a countdown step that fell due behind the defeat screen:
    // a revive picks the run up from there.
    bool owedMainMenu_ = false;
    void revive();
    // The pause or the defeat screen holds the time scale.
    bool timeHeld() const;
};

}  // namespace game
