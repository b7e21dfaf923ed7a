#pragma once
// The wave arena's score: it grows every second while a wave runs, by a factor
// that climbs while the player goes untouched and drops back to 1 on a hit.
#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/heart/hp_owner.h"

namespace game {

class AttController;

class ScoreContrl : public eng::ComponentT<ScoreContrl>, public HitPenalty {
public:
    eng::Ref<AttController> AC;
    int Point = 0;
    int delPoint = 1;  // growth factor, 1 to 10
    eng::Ref<eng::Text> ScoreUi;
    bool IsAttack = false;  // a wave runs and points accrue
    bool NoDmg = true;      // untouched for the last 5 seconds

    void Start() override;
    ENG_FIELDS(ScoreContrl, ENG_FIELD(Point), ENG_FIELD(delPoint), ENG_FIELD(IsAttack), ENG_FIELD(NoDmg));

    void ScoreUp();
    void ScoreUpUp();
    eng::Routine IsDmged();
    void ScoreUpDown() { delPoint = 1; }
    void StartIsDmged() override;
    void pay(int n) override { add(n); }
    void setTimePays(bool on) override { IsAttack = on; }

    // Adds `n` (which may be negative) and shows the new score.
    void add(int n);
    void showScore();
};

}  // namespace game
