#pragma once
// The first boss's attacks of turns 0 to 7, in battle order: Attack3, Attack0,
// Attack2, Attack9, Attack5, Attack6, Attack12, Attack1.
#include <string>

#include "engine/assets.h"
#include "engine/core.h"
#include "engine/fields.h"
#include "game/attacks/common/attack_base.h"
#include "game/attacks/common/behaviours.h"

namespace game {

// Turn 0: a spiral of bread out of the sack in the middle.
class Attack3 : public eng::ComponentT<Attack3, BossOneAttack>, public MyZSource {
public:
    eng::ObjRef Hleb;
    eng::ObjRef rot;
    int MyZ = 0;
    eng::ObjRef Srat;

    ENG_FIELDS(Attack3, ENG_BASE(BossOneAttack), ENG_FIELD(Hleb), ENG_FIELD(rot), ENG_FIELD(MyZ),
               ENG_FIELD(Srat), ENG_FIELD(Sd));
    int currentMyZ() const override { return MyZ; }

    void StartAttack() override;
    void HlebCount2();
};

// Turn 1: herons at the heart's height.
class Attack0 : public eng::ComponentT<Attack0, BossOneAttack> {
public:
    eng::ObjRef Caply;

    ENG_FIELDS(Attack0, ENG_BASE(BossOneAttack), ENG_FIELD(Caply));

    void Start() override;
    void StartAttack() override;
    void CaplyiSpawn();
};

// Turn 2: a blow in blue (stand still) or orange (keep moving), announced by
// the boss's shadow in the same colour on the same side.
class Attack2 : public eng::ComponentT<Attack2, BossOneAttack> {
public:
    int i = 0;   // 1 orange, 0 blue
    int i2 = 0;  // 1 from the right, 0 from the left
    bool StrAtck = false;
    eng::ObjRef Vurdal1;
    eng::ObjRef Vurdal2;
    eng::ObjRef Vur0;
    eng::Color Cyan = eng::Color::rgb(40, 200, 255);
    eng::Color Orange = eng::Color::rgb(255, 150, 30);

    ENG_FIELDS(Attack2, ENG_BASE(BossOneAttack), ENG_FIELD(i), ENG_FIELD(i2), ENG_FIELD(StrAtck),
               ENG_FIELD(Vurdal1), ENG_FIELD(Vurdal2), ENG_FIELD(Vur0), ENG_FIELD(Sd), ENG_FIELD(Cyan),
               ENG_FIELD(Orange));

    void Start() override;
    void StartAttack() override;
    void EndAttack() override;
    void SpawnsAttackP1();
    void SpawnsAttackP2();
};

// Turn 3: herons above the box dropping bread.
class Attack9 : public eng::ComponentT<Attack9, BossOneAttack> {
public:
    eng::ObjRef Caply;
    eng::ObjRef Hleb;
    eng::ObjRef VurdalB1, VurdalO1, VurdalB2, VurdalO2;
    eng::ObjRef Vur0;
    int i = 0, i2 = 0;

    ENG_FIELDS(Attack9, ENG_BASE(BossOneAttack), ENG_FIELD(Caply), ENG_FIELD(Hleb), ENG_FIELD(VurdalB1),
               ENG_FIELD(VurdalO1), ENG_FIELD(VurdalB2), ENG_FIELD(VurdalO2), ENG_FIELD(Vur0), ENG_FIELD(i),
               ENG_FIELD(i2));

    void Start() override;
    void Update() override;
    void StartAttack() override;
    void CaplyiSpawn();
};

// Turn 4: rings of nine breads bursting from the sack at the top of the box.
class Attack5 : public eng::ComponentT<Attack5, BossOneAttack> {
public:
    eng::ObjRef Hleb;
    int MyZ = 0;
    eng::ObjRef Srat;
    eng::ObjRef Sr;

    ENG_FIELDS(Attack5, ENG_BASE(BossOneAttack), ENG_FIELD(Hleb), ENG_FIELD(MyZ), ENG_FIELD(Srat),
               ENG_FIELD(Sr), ENG_FIELD(Sd));

    void Start() override;
    void StartAttack() override;
    void HlebCount2();
};

// Turn 5: the boss sings and notes rain down at a swaying angle.
class Attack6 : public eng::ComponentT<Attack6, BossOneAttack> {
public:
    eng::ObjRef Hleb;
    int MyZ = 0;
    int i = 255;
    bool Left = false;
    eng::SpriteId Nt = -1;

    ENG_FIELDS(Attack6, ENG_BASE(BossOneAttack), ENG_FIELD(Hleb), ENG_FIELD(MyZ), ENG_FIELD(i),
               ENG_FIELD(Left), ENG_FIELD(Nt), ENG_FIELD(Sd));

    void StartAttack() override;
    void EndAttack() override;
    void HlebCount2();
    void TextP1();
    void TextP2();
    void TextP3();

    // Line n (0 to 3) of the song in the player's language.
    static std::string songLine(int n);

protected:
    bool showsBossLine() const override { return true; }

private:
    void sing(int n);
    void nextLine(int n);
};

// Turn 6: plates rising under the box, herons diving at the heart.
class Attack12 : public eng::ComponentT<Attack12, BossOneAttack> {
public:
    eng::ObjRef Caply;
    eng::ObjRef Tarelka;

    ENG_FIELDS(Attack12, ENG_BASE(BossOneAttack), ENG_FIELD(Caply), ENG_FIELD(Tarelka));

    void StartAttack() override;
    void CaplyiSpawn();
};

// Turn 7: shots in pairs crossing the box from opposite corners.
class Attack1 : public eng::ComponentT<Attack1, BossOneAttack> {
public:
    eng::ObjRef Bullet;
    eng::ObjRef Bullet2;

    ENG_FIELDS(Attack1, ENG_BASE(BossOneAttack), ENG_FIELD(Bullet), ENG_FIELD(Bullet2));

    void Start() override;
    void StartAttack() override;
    void CaplyiSpawn();
};

}  // namespace game
