#pragma once
// The first boss's attacks of turns 8 to 16, in battle order: Attack10,
// Attack8, Attack11, Attack7, Attack16, Attack4, Attack13, Attack14, Attack17,
// and Attt17, which hands over to the boss's end.
#include <string>

#include "engine/core.h"
#include "engine/fields.h"
#include "game/attacks/common/attack_base.h"
#include "game/attacks/common/blaster_run.h"
#include "game/frontend/gpgs_ids.h"

namespace game {

// Turn 8: blasters from either side, one at a time, every 2.5 seconds.
class Attack10 : public eng::ComponentT<Attack10, BossOneAttack> {
public:
    eng::ObjRef Blaster;
    eng::ObjRef Luch;
    eng::ObjRef LuchGO;
    // Cp: the blaster on screen; Sd: the sound player (Attack)

    static constexpr blaster::Approach kApproach{-400, 750, 300};

    ENG_FIELDS(Attack10, ENG_BASE(BossOneAttack), ENG_FIELD(Blaster), ENG_FIELD(Luch), ENG_FIELD(LuchGO),
               ENG_FIELD(Sd));

    void StartAttack() override;
    void BlasterSpawn();
    void EndMoving();
    void Fire();
    void End();
};

// Turn 9: blue or orange slabs falling through the narrow box.
class Attack8 : public eng::ComponentT<Attack8, BossOneAttack> {
public:
    eng::ObjRef Bullet;
    eng::ObjRef Bullet2;
    eng::Color Cyan = eng::Color::rgb(40, 200, 255);
    eng::Color Orange = eng::Color::rgb(255, 150, 30);

    ENG_FIELDS(Attack8, ENG_BASE(BossOneAttack), ENG_FIELD(Bullet), ENG_FIELD(Bullet2), ENG_FIELD(Cyan),
               ENG_FIELD(Orange));

    void Start() override;
    void StartAttack() override;
    void CaplyiSpawn();
};

// Turn 10: two herons a time, one from each side, each in one of three lanes.
class Attack11 : public eng::ComponentT<Attack11, BossOneAttack> {
public:
    eng::ObjRef Caply;

    static constexpr float kLanes[3] = {-90, -15, 60};  // heights from the host

    ENG_FIELDS(Attack11, ENG_BASE(BossOneAttack), ENG_FIELD(Caply));

    void StartAttack() override;
    void CaplyiSpawn();
};

// Turn 11: walls of shots close two of three lanes from both sides.
class Attack7 : public eng::ComponentT<Attack7, BossOneAttack> {
public:
    eng::ObjRef Bullet;
    eng::ObjRef Bullet2;
    eng::ObjRef Cp2;

    static constexpr float kLanes[3] = {-65, 0, 65};  // heights from the host

    ENG_FIELDS(Attack7, ENG_BASE(BossOneAttack), ENG_FIELD(Bullet), ENG_FIELD(Bullet2), ENG_FIELD(Cp2));

    void Start() override;
    void StartAttack() override;
    void CaplyiSpawn();

private:
    void fillLane(int lane);
};

// Turn 12: the paired shots of turn 7, slower.
class Attack16 : public eng::ComponentT<Attack16, BossOneAttack> {
public:
    bool StrAtck = false;
    eng::ObjRef Bullet;
    eng::ObjRef Bullet2;

    ENG_FIELDS(Attack16, ENG_BASE(BossOneAttack), ENG_FIELD(StrAtck), ENG_FIELD(Bullet), ENG_FIELD(Bullet2));

    void Start() override;
    void StartAttack() override;
    void CaplyiSpawn();
};

// Turn 13: one bread loose in a box framed by plates.
class Attack4 : public eng::ComponentT<Attack4, BossOneAttack> {
public:
    eng::ObjRef Hleb;
    eng::ObjRef Tarelochka;

    ENG_FIELDS(Attack4, ENG_BASE(BossOneAttack), ENG_FIELD(Hleb), ENG_FIELD(Tarelochka));

    void StartAttack() override;
    void EndAttack() override;
    void HlebSpawn();
};

// Turn 14: a three-armed spiral of bread out of the toaster in the middle.
class Attack13 : public eng::ComponentT<Attack13, BossOneAttack> {
public:
    eng::ObjRef LuchGO;
    // Cp: the toaster on screen (Attack)
    eng::ObjRef Hleb;
    eng::ObjRef Sru;
    int Zpos = 0;

    ENG_FIELDS(Attack13, ENG_BASE(BossOneAttack), ENG_FIELD(LuchGO), ENG_FIELD(Hleb), ENG_FIELD(Sru),
               ENG_FIELD(Zpos));

    void StartAttack() override;
    void Srat();
};

// Turn 15: the feint. A blaster waits beside the box and never fires; the boss
// drops in over it, and the turn is over after three seconds.
class Attack14 : public eng::ComponentT<Attack14, BossOneAttack> {
public:
    eng::ObjRef Blaster;
    eng::ObjRef Vur;
    eng::ObjRef LuchGO;

    ENG_FIELDS(Attack14, ENG_BASE(BossOneAttack), ENG_FIELD(Blaster), ENG_FIELD(Vur), ENG_FIELD(LuchGO));

    void StartAttack() override;
    void EndAttack() override;
    void Obmanka();
};

// Turn 16: the boss's special attack is that there is none. It never ends.
class Attack17 : public eng::ComponentT<Attack17, BossOneAttack> {
public:
    eng::Ref<eng::Component> Can;  // the controller it runs for
    std::string achievement_secret_end = GPGSIds::achievement_secret_end;

    ENG_FIELDS(Attack17, ENG_BASE(BossOneAttack), ENG_FIELD(Can), ENG_FIELD(achievement_secret_end));

    void StartAttack() override;
    void DialogP1();
    void DialogP2();
    void DialogP3();
};

// Bound by the scene, never called by code: hands the battle over to the
// first boss's end.
class Attt17 : public eng::ComponentT<Attt17> {
public:
    eng::Ref<eng::Component> Can;  // the story battle controller

    ENG_FIELDS(Attt17);
    void StartAttack();
};

// The lines of turn 16 (1 to 3) for a language flag and culture mode.
std::string boss1SpecialLine(int part, int rus, int culM);

}  // namespace game
