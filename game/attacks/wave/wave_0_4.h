#pragma once
// Wave arena attacks 0 to 4.
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "game/attacks/wave/wave_run.h"
#include "game/heart/hp_owner.h"

namespace game {


// Two blasters beside three rows; the free row changes every cycle.
class BlasterAttack : public eng::ComponentT<BlasterAttack, WaveRun> {
public:
    eng::ObjRef Bl;
    std::vector<eng::ObjRef> Blaster = std::vector<eng::ObjRef>(2);
    eng::ObjRef Luch;
    int Var = 0;
    eng::ObjRef BlackFon;
    eng::RoutineHandle C_;  // the running BlasterSpawned

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(BlasterAttack, ENG_BASE(Attack), ENG_FIELD(Var), ENG_FIELD(Blaster));
    void IterationStart();

private:
    eng::Routine BlasterSpawned();
};

// Herons across an enlarged, moved box, a blue piece lying in it.
class CaplyAndFly : public eng::ComponentT<CaplyAndFly, WaveRun> {
public:
    // Where the attack moves the box while it runs.
    static constexpr eng::Vec3 kMovedBox{292, 163, 0};
    eng::ObjRef Caply;
    eng::Vec2 OldPos{};
    eng::ObjRef Hleb;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(CaplyAndFly, ENG_BASE(Attack), ENG_FIELD(OldPos));
    void CaplyiSpawn();
};

// A checkerboard of warning squares, crossed three times for 100 points each.
class Shahki : public eng::ComponentT<Shahki, WaveRun> {
public:
    eng::Ref<HitPenalty> SC;  // the score it pays into
    std::vector<eng::ObjRef> pos = std::vector<eng::ObjRef>(4);  // right end, left end, top, bottom
    float Xmax = 0, Xmin = 0, Ymax = 0, Ymin = 0;
    eng::ObjRef Warning;
    eng::ObjRef Obmanka;
    int i = 0, j = 0;
    int Iter = 0;
    eng::RoutineHandle Sp;

    static constexpr float kSquare = 38;
    static constexpr int kMaxRows = 11;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(Shahki, ENG_BASE(Attack), ENG_FIELD(Xmax), ENG_FIELD(Xmin), ENG_FIELD(Ymax), ENG_FIELD(Ymin),
               ENG_FIELD(i), ENG_FIELD(j), ENG_FIELD(Iter));
    void Metki();
    // Lays one grid of markers (the counters stay in i and j).
    void layGrid();

private:
    eng::Routine Spawn();
    eng::Routine Progress();
    eng::Vec3 at(size_t k) const;
};

// Planes diving from above in two of three lanes, and planes from the left.
class Runner : public eng::ComponentT<Runner, WaveRun> {
public:
    eng::ObjRef DownOb;
    eng::ObjRef LeftOb;
    float Uscor = 0;  // speed-up level, kept for the whole visit
    eng::RoutineHandle Su, Sl;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(Runner, ENG_BASE(Attack), ENG_FIELD(Uscor));

private:
    eng::Routine SpawnUp();
    eng::Routine LeftSpawn();
};

// Rings of six planes sweeping through the box from the left.
class PlanesCircule : public eng::ComponentT<PlanesCircule, WaveRun> {
public:
    eng::ObjRef Samolt;
    int radius = 40;
    eng::ObjRef sam;
    bool MoreRandomize = false;
    int Iter = 0;
    float CapMult = 1;
    bool FromCap = false;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(PlanesCircule, ENG_BASE(Attack), ENG_FIELD(radius), ENG_FIELD(Iter), ENG_FIELD(FromCap));
    void Spawn();
};

}  // namespace game
