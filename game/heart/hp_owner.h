#pragma once
// What the heart needs of a mode controller (story battle, timed arena, wave
// arena): its HP and, where the mode has one, the HP-changed handler.
namespace game {

class HpOwner {
public:
    int Hp = 0;
    virtual ~HpOwner() = default;
    virtual void HpChanged() {}
    // The story battle's `DopUron`: HP lost per hit before the tag's damage.
    virtual int extraDamagePerHit() const { return 0; }
};

// The wave arena's score counter: every counted hit starts its penalty routine.
class HitPenalty {
public:
    virtual ~HitPenalty() = default;
    virtual void StartIsDmged() = 0;
};

}  // namespace game
