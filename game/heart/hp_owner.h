#pragma once
// What the heart and the health bar need of a mode controller (story battle,
// timed arena, wave arena): its HP and, where the mode has one, the
// HP-changed handler.
#include "engine/core.h"

namespace game {

class HpOwner {
public:
    int Hp = 0;
    virtual ~HpOwner() = default;
    virtual void HpChanged() {}
    // The story battle's `DopUron`: HP lost per hit before the tag's damage.
    virtual int extraDamagePerHit() const { return 0; }
};

// The wave arena's score counter: every counted hit starts its penalty
// routine; a wave that pays by its own rule pays through it too.
class HitPenalty {
public:
    virtual ~HitPenalty() = default;
    virtual void StartIsDmged() = 0;
    // Points paid straight in (`n` may be negative).
    virtual void pay(int n) {}
    // Whether time itself earns points while the wave runs.
    virtual void setTimePays(bool on) {}
};

// The mode controller on "Canvas", empty when there is none.
eng::Ref<HpOwner> hpOwnerOnCanvas();

}  // namespace game
