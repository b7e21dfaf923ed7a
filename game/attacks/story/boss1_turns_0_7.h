#pragma once
// The first boss's attacks of turns 0 to 7, in battle order: Attack3, Attack0,
// Attack2, Attack9, Attack5, Attack6, Attack12, Attack1.
#include <string>

#include "engine/assets.h"
#include "engine/core.h"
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

    const char* typeName() const override { return "Attack3"; }
    void fields(eng::Json& out) const override;
    int currentMyZ() const override { return MyZ; }

    void StartAttack() override;
    void HlebCount2();
};

// Turn 1: herons at the heart's height.
class Attack0 : public eng::ComponentT<Attack0, BossOneAttack> {
public:
    eng::ObjRef Caply;

    const char* typeName() const override { return "Attack0"; }
    void fields(eng::Json& out) const override;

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

    const char* typeName() const override { return "Attack2"; }
    void fields(eng::Json& out) const override;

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

    const char* typeName() const override { return "Attack9"; }
    void fields(eng::Json& out) const override;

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

    const char* typeName() const override { return "Attack5"; }
    void fields(eng::Json& out) const override;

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

    const char* typeName() const override { return "Attack6"; }
    void fields(eng::Json& out) const override;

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

    const char* typeName() const override { return "Attack12"; }
    void fields(eng::Json& out) const override;

    void StartAttack() override;
    void CaplyiSpawn();
};

// Turn 7: shots in pairs crossing the box from opposite corners.
class Attack1 : public eng::ComponentT<Attack1, BossOneAttack> {
public:
    eng::ObjRef Bullet;
    eng::ObjRef Bullet2;

    const char* typeName() const override { return "Attack1"; }
    void fields(eng::Json& out) const override;

    void Start() override;
    void StartAttack() override;
    void CaplyiSpawn();
};

}  // namespace game
