#pragma once
// The timed arena's controller on "Canvas": the opening line, the HP label,
// defeat with the record and the reports, and the one revive of a run.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/frontend/typewriter.h"
#include "game/arena/timed/arena_s.h"
#include "game/heart/audio_manager.h"
#include "game/game.h"
#include "game/heart/hp_owner.h"
#include "game/shell/defeat_screen.h"
#include "game/shell/hp_display.h"
#include "game/shell/narrator.h"

namespace game {

class ArenaControl : public eng::ComponentT<ArenaControl>,
                     public HpOwner,
                     public Narrator,
                     public DefeatScreen,
                     public HpDisplay {
public:
    eng::Ref<ArenaS> Bitva;
    eng::Ref<ArenaS> Ar;
    eng::Ref<eng::Text> ArenaScore;

    ArenaControl() { Hp = 48; }

    void Start() override;
    void Update() override;
    ENG_FIELDS(ArenaControl, ENG_FIELD(Hp), ENG_FIELD(HpMax), ENG_FIELD(IsText), ENG_FIELD(CutDialog),
               ENG_FIELD(IsReady), ENG_FIELD(cntrl), ENG_FIELD(IsGameOver), ENG_FIELD(ThisStr),
               ENG_FIELD(couter), ENG_FIELD(SoundNumber1), ENG_FIELD(SoundNumber2), ENG_FIELD(ADSUsed),
               ENG_FIELD(TTT), ENG_FIELD(TakStop), ENG_FIELD(gameId), ENG_FIELD(myPlacementId),
               ENG_FIELD(IsUsed));

    void BattlePhase();
    void DSkip1(eng::GameObject* pan);
    void DSkip2();
    void SoundOff();
    void Adds();
    void Restart(int num);
    void HpOut();

    // The opening line by language flag (1 Russian).
    static std::string openingLine(int rus);

private:
    eng::Routine DialogTyping(std::string text);
};

}  // namespace game
