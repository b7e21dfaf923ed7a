#pragma once
// The second boss's attacks of turns 7, 9, 10, 11 and 18: Proriv, Proriv2,
// Tea_break, Toliet and Lyaguha. Their exits, mines and the cup are in
// boss2_turns_7_11_objects.h.
#include <string>

#include "engine/core.h"
#include "engine/fields.h"
#include "game/attacks/common/attack_base.h"

namespace game {

// Turn 7: run through the bullets to the right, back to the left and to the
// right again; the third exit reached ends it, or 20 seconds do.
class Proriv : public eng::ComponentT<Proriv, BossTwoAttack> {
public:
    eng::ObjRef Exit;
    eng::ObjRef Puli;
    int Xpos = 500;  // where bullets come in, right of the box
    int Ypos = 0;
    int iter = 0;  // exits reached, over every run

    static constexpr eng::Vec3 kExits[3] = {{450, 167, 0}, {150, 167, 0}, {457, 167, 0}};

    ENG_FIELDS(Proriv, ENG_BASE(BossTwoAttack), ENG_FIELD(Exit), ENG_FIELD(Puli), ENG_FIELD(Xpos),
               ENG_FIELD(Ypos), ENG_FIELD_AS("Can", self.context().host), ENG_FIELD(iter));

    void StartAttack() override;
    void Spawn();
    // The heart reached an exit.
    void Second();
};

// Turn 9: bullets and mines between the heart and the one exit; nothing but
// the exit ends it.
class Proriv2 : public eng::ComponentT<Proriv2, BossTwoAttack> {
public:
    eng::ObjRef Exit;
    eng::ObjRef Puli;
    eng::ObjRef Bomb;
    int Xpos = 510;
    int Ypos = 0;

    static constexpr eng::Vec3 kExit{457, 167, 0};
    static constexpr float kMinesX[3] = {210, 264, 318};

    ENG_FIELDS(Proriv2, ENG_BASE(BossTwoAttack), ENG_FIELD(Exit), ENG_FIELD(Puli), ENG_FIELD(Bomb),
               ENG_FIELD(Xpos), ENG_FIELD(Ypos), ENG_FIELD_AS("Can", self.context().host));

    void StartAttack() override;
    void Spawn();
};

// Turn 10: a tea break. The other figure comes in, the boss talks about tea
// and a cup falls into the box and splashes.
class Tea_break : public eng::ComponentT<Tea_break, BossTwoAttack> {
public:
    eng::ObjRef Tea;

    static constexpr float kCupY = 270;

    ENG_FIELDS(Tea_break, ENG_BASE(BossTwoAttack), ENG_FIELD(Tea), ENG_FIELD_AS("Can", self.context().host));

    void StartAttack() override;
    void PreMocha();
    void MochaKaya();

protected:
    bool showsBossLine() const override { return true; }
};

// Turn 11: the boss sends the player to work; what the plunger stirs up flies
// into the narrow box.
class Toliet : public eng::ComponentT<Toliet, BossTwoAttack> {
public:
    eng::ObjRef Tea;  // kept for the scene; this turn drops no cup
    eng::ObjRef Tolkan;
    eng::ObjRef Govno;

    static constexpr eng::Vec3 kTolkan{310, 90, 0};
    static constexpr eng::Vec3 kGovno{300, 90, 0};

    ENG_FIELDS(Toliet, ENG_BASE(BossTwoAttack), ENG_FIELD(Tea), ENG_FIELD_AS("Can", self.context().host),
               ENG_FIELD(Tolkan), ENG_FIELD(Govno));

    void StartAttack() override;
    void PeaPea();

protected:
    bool showsBossLine() const override { return true; }
};

// Turn 18 (and the endless phase): cross two streams of planes from the
// bottom-left corner to the exit in the top-right one.
class Lyaguha : public eng::ComponentT<Lyaguha, BossTwoAttack> {
public:
    eng::ObjRef MiniPlane;
    eng::ObjRef Exit;
    // Start of the column flying left (two planes) and of the row flying up
    // (five planes, 50 apart).
    float Xpos = 440, Ypos = 125;
    float Xpos2 = 190, Ypos2 = 72;

    static constexpr eng::Vec3 kExit{424, 228, 0};

    ENG_FIELDS(Lyaguha, ENG_BASE(BossTwoAttack), ENG_FIELD(MiniPlane), ENG_FIELD(Exit), ENG_FIELD(Xpos),
               ENG_FIELD(Ypos), ENG_FIELD(Xpos2), ENG_FIELD(Ypos2), ENG_FIELD_AS("Can", self.context().host));

    void StartAttack() override;
    void Spawn();
};

// The boss's lines of turns 10 and 11 in the stored language and culture mode.
std::string teaBreakLine();
std::string tolietLine();

}  // namespace game
