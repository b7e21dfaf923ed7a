#pragma once
// Wave arena attacks 10 to 13 (14 is the quiz round).
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/attacks/wave/wave_run.h"

namespace game {

// A ring of six turning planes whose centre wanders back and forth.
class MassForkV2 : public eng::ComponentT<MassForkV2, WaveRun> {
public:
    eng::ObjRef Samolt;
    float Xpos = 0, Ypos = 0;
    int Up = 1;      // x step of the ring's centre per move
    int Right = -1;  // y step of the ring's centre per move
    int radius = 50;
    int MovePoint = 0;
    std::vector<eng::ObjRef> Forks = std::vector<eng::ObjRef>(6);

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(MassForkV2, ENG_BASE(Attack), ENG_FIELD(Up), ENG_FIELD(Right), ENG_FIELD(radius));
    void Spawn();
    void Move();
    void MoveControl();
    void MoveControl2();
};

// A three-armed spiral of pieces from a figure in an enlarged box, among plates.
class Kalovrat : public eng::ComponentT<Kalovrat, WaveRun> {
public:
    eng::Vec2 OrigPos{};
    eng::ObjRef Sru;
    eng::ObjRef Hleb;
    eng::ObjRef Cp_;  // the centre figure on screen
    float Zpos = 0;   // the spiral's angle, kept for the visit
    eng::ObjRef Plate;
    std::vector<eng::Vec2> pos;  // plate positions; the last one is not used
    int EndAttackT = 0;  // its row's length, set by its builder

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(Kalovrat, ENG_BASE(Attack), ENG_FIELD(OrigPos), ENG_FIELD(Zpos), ENG_FIELD(EndAttackT));
    void Srat();
};

// A turning half fork, and herons dropping bread from above.
class PoluFork : public eng::ComponentT<PoluFork, WaveRun> {
public:
    eng::ObjRef Caplya;
    eng::ObjRef Hleb;
    eng::ObjRef Vert;
    float ZRot = 25;
    eng::ObjRef Fog;
    bool FromCap = false;

    void StartAttack() override;
    void EndAttack() override;
    void Update() override;
    ENG_FIELDS(PoluFork, ENG_BASE(Attack), ENG_FIELD(ZRot));

private:
    eng::Routine Gadit();
};

// Planes closing in from points around the heart, and the screen going black.
class PlaneAndMig : public eng::ComponentT<PlaneAndMig, WaveRun> {
public:
    eng::ObjRef Samolt;
    eng::ObjRef Blackfon;
    int Xpos = 0, Ypos = 0;
    int radius = 100;
    int i = 0, i2 = 0;
    eng::RoutineHandle Sp;
    eng::RoutineHandle Bf;
    eng::Ref<eng::UIRect> JC;  // drawn above the cover while the screen is black
    int Iter = 0;

    // The shortest spawn period the growth may reach.
    static constexpr double kMinPeriod = 0.25;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(PlaneAndMig, ENG_BASE(Attack), ENG_FIELD(Xpos), ENG_FIELD(Ypos), ENG_FIELD(radius),
               ENG_FIELD(Iter));
    void Spawn();
    static double period(double drawn, int iter);

private:
    eng::Routine Mig();
    void sortJC(int order);
};

}  // namespace game
