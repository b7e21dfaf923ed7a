#pragma once
// The engine's test bench: the box, the heart and a demo attack that cycles
// through every projectile behaviour, so a person can see and feel the base.
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/attacks/common/attack_base.h"
#include "game/heart/hp_owner.h"

namespace game {

class SandboxControl : public eng::ComponentT<SandboxControl>, public HpOwner {
public:
    int HpMax = 48;
    eng::Ref<eng::Text> HpScore;
    eng::Ref<Attack> Demo;
    SandboxControl() { Hp = 48; }
    void Start() override;
    void Update() override;
    void MainMenu();
    ENG_FIELDS(SandboxControl, ENG_FIELD(Hp), ENG_FIELD(HpMax));
};

class SandboxDemo : public eng::ComponentT<SandboxDemo, WaveAttack> {
public:
    int Phase = -1;
    eng::ObjRef Hleb, Caplya, Blaster, Luch, Figure, Bullet, Caply, Samolt, Samolt3, Warning, Salut, Block;
    eng::Color Orange = eng::Color::rgb(255, 150, 30), Cyan = eng::Color::rgb(40, 200, 255);
    int spiral = 0;

    void StartAttack() override;
    ENG_FIELDS(SandboxDemo, ENG_BASE(WaveAttack), ENG_FIELD(Phase));

private:
    eng::Routine BlasterShot();
    void SpiralStep();
    // Every copy a phase spawns is kept here, so the next phase can clear what is
    // still flying: the bench runs for ever and nothing else ends those copies.
    eng::GameObject* keep(eng::GameObject* copy);
    void clearLeftovers();
    std::vector<eng::ObjRef> copies_;
};

}  // namespace game
