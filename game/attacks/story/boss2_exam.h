#pragma once
// The exam, the second boss's turn 15: a quiz, then boss lines each followed
// by a faster run of an earlier attack, each stage handing back to the next.
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "game/attacks/common/attack_base.h"

namespace game {

class Oprosi;

class Examen : public eng::ComponentT<Examen, Attack> {
public:
    eng::ObjRef WavesContr;  // the attack host
    int radius = 0;
    // What the stages run: the quiz, then Ship_obstrel, Samolyoti, Plane3, Plane2, X_attack.
    eng::Ref<Oprosi> quiz;
    std::vector<eng::Ref<BossTwoAttack>> stages;

    ENG_FIELDS(Examen, ENG_BASE(Attack), ENG_FIELD(WavesContr), ENG_FIELD_AS("Iter", self.Iter),
               ENG_FIELD(radius), ENG_FIELD_AS("Can", self.context().host));

    static constexpr float kPace = 1.25f;
    static constexpr double kBreak = 0.8;

    void StartAttack() override;
    void EndAttack() override;
    // A stage is over: the next one in a moment.
    void Smichka();
    void Smichka2();
    int stage() const { return Iter; }

private:
    int Iter = 0;

    void launchStage(size_t k);
    AttackContext stageContext();
};

}  // namespace game
