#pragma once
// The second boss's attacks of turns 13 to 19 but 15 (the exam) and 18, in
// battle order: MassFork, Parad, SingSuka with its Sing_note, PlaneHard and
// UndyneStyle. PlaneHard and UndyneStyle come back again and again in the
// endless phase.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "game/attacks/common/attack_base.h"

namespace game {

// Turn 13: a ring of six forks circling its centre while the centre wanders.
class MassFork : public eng::ComponentT<MassFork, BossTwoAttack> {
public:
    eng::ObjRef Samolt;  // a fork with plane3_obj
    float Xpos = 0;
    float Ypos = 0;
    int Up = 1;
    int Right = -1;
    int radius = 38;
    int MovePoint = 0;
    std::vector<eng::ObjRef> Forks = std::vector<eng::ObjRef>(6);
    eng::Ref<eng::Component> Can;

    ENG_FIELDS(MassFork, ENG_BASE(BossTwoAttack), ENG_FIELD(Samolt), ENG_FIELD(Xpos), ENG_FIELD(Ypos),
               ENG_FIELD(Up), ENG_FIELD(Right), ENG_FIELD(radius), ENG_FIELD(MovePoint), ENG_FIELD(Forks),
               ENG_FIELD(Can));


    void StartAttack() override;
    void Spawn();
    void Move();
    void MoveControl();
    void MoveControl2();
};

// Turn 14: the parade. Horses trot across the bottom, turn about from either
// side, under columns of planes flying past at the top.
class Parad : public eng::ComponentT<Parad, BossTwoAttack> {
public:
    eng::ObjRef Horse;
    eng::ObjRef Salut;  // a firework
    eng::ObjRef Plane;
    int Iter = 0;
    int XposHorse = 0;
    int YposHorse = 0;
    std::vector<eng::Vec2> PosSalut = std::vector<eng::Vec2>(5);
    eng::Ref<eng::Component> Can;

    ENG_FIELDS(Parad, ENG_BASE(BossTwoAttack), ENG_FIELD(Horse), ENG_FIELD(Salut), ENG_FIELD(Plane),
               ENG_FIELD(Iter), ENG_FIELD(XposHorse), ENG_FIELD(YposHorse), ENG_FIELD(PosSalut), ENG_FIELD(Can));

    static constexpr double kHorseLife = 2;
    static constexpr float kPlaneColumn[4] = {208, 199, 190, 181};

    void Start() override;
    void StartAttack() override;
    void Spawn_Horse();
    void PlaneSpawn();
    // Fireworks over the parade; the attack never calls it.
    void SalutSpawn();
};

// Turn 16: collect seven notes, one at a time, while planes cross the box from
// all four sides and lines of markers shell it. It ends with the seventh note.
class SingSuka : public eng::ComponentT<SingSuka, BossTwoAttack> {
public:
    eng::ObjRef MiniPlane;
    eng::ObjRef Samolt;
    eng::ObjRef Note;
    eng::ObjRef Warning;
    std::vector<eng::Vec2> PosNote = defaultNotes();
    float Xpos = 0;  // the last ring point
    float Ypos = 0;
    float Xpos2 = 0;
    float Ypos2 = 0;
    eng::Ref<eng::Component> Can;
    int radius = 42;    // spacing of the markers along their line
    int radius2 = 125;  // ring the planes come from
    int ActAngle = 0;   // radians
    float Uskor = 0.25f;
    int CoutNote = 0;

    ENG_FIELDS(SingSuka, ENG_BASE(BossTwoAttack), ENG_FIELD(MiniPlane), ENG_FIELD(Samolt), ENG_FIELD(Note),
               ENG_FIELD(Warning), ENG_FIELD(PosNote), ENG_FIELD(Xpos), ENG_FIELD(Ypos), ENG_FIELD(Xpos2),
               ENG_FIELD(Ypos2), ENG_FIELD(Can), ENG_FIELD(radius), ENG_FIELD(radius2), ENG_FIELD(ActAngle),
               ENG_FIELD(Uskor), ENG_FIELD(CoutNote));

    static constexpr int kNotes = 7;
    static constexpr eng::Vec2 kMarkerLine{300, 153};
    // Spread over the whole box, each at least 14 units inside its walls.
    static std::vector<eng::Vec2> defaultNotes();

    void StartAttack() override;
    void NoteSpawn();
    void NotePlus();
    void Spawn();
    void BigCaboom();
    void Spawn1();
    void Spawn2();
    void Spawn3();
    void Spawn4();
};

// Put on each note: touching it is collecting it.
class Sing_note : public eng::ComponentT<Sing_note> {
public:
    eng::Ref<SingSuka> att;

    ENG_FIELDS(Sing_note, ENG_FIELD(att));

    void Start() override;
    void OnTriggerEnter(eng::ObjRef other) override;
    bool wantsContacts() const override { return true; }
};

// Turn 17: planes from a ring, and shells on every place the heart stood at
// the earlier salvos, up to seven.
class PlaneHard : public eng::ComponentT<PlaneHard, BossTwoAttack> {
public:
    eng::ObjRef Samolt;
    eng::ObjRef Warning;
    std::vector<eng::Vec2> Pos = std::vector<eng::Vec2>(kMaxShelled);
    int Xpos = 0;  // the last ring point
    int Ypos = 0;
    int radius = 125;
    eng::Ref<eng::Component> Can;
    float dTime = 1;
    int num = 0;

    static constexpr int kMaxShelled = 7;

    ENG_FIELDS(PlaneHard, ENG_BASE(BossTwoAttack), ENG_FIELD(Samolt), ENG_FIELD(Warning), ENG_FIELD(Pos),
               ENG_FIELD(Xpos), ENG_FIELD(Ypos), ENG_FIELD(radius), ENG_FIELD(Can), ENG_FIELD(dTime),
               ENG_FIELD(num));

    void StartAttack() override;
    void EndAttack() override;
    void Spawn();
    void CaBoom();
};

// Turn 19: planes from four sides around a ring of planes circling the box
// centre. Starting it on a real difficulty is an achievement.
class UndyneStyle : public eng::ComponentT<UndyneStyle, BossTwoAttack> {
public:
    eng::ObjRef MiniPlane;
    eng::ObjRef Samolt;  // a plane with plane3_obj
    eng::ObjRef Exit;
    float Xpos = 0;
    float Ypos = 0;
    float Xpos2 = 0;
    float Ypos2 = 0;
    eng::Ref<eng::Component> Can;
    int radius = 45;

    ENG_FIELDS(UndyneStyle, ENG_BASE(BossTwoAttack), ENG_FIELD(MiniPlane), ENG_FIELD(Samolt), ENG_FIELD(Exit),
               ENG_FIELD(Xpos), ENG_FIELD(Ypos), ENG_FIELD(Xpos2), ENG_FIELD(Ypos2), ENG_FIELD(Can),
               ENG_FIELD(radius));


    void StartAttack() override;
    void Spawn1();
    void Spawn2();
    void Spawn3();
    void Spawn4();
};

}  // namespace game
