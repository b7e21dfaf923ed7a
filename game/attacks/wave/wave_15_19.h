#pragma once
// Wave arena attacks 15 to 19; the last three of them and two earlier ones
// come back in the endless phase, harder with every finished run.
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "game/attacks/wave/wave_run.h"

namespace game {

// Pairs of plates sliding across from opposite sides; the sides swap halfway.
class TarelkiAgain : public eng::ComponentT<TarelkiAgain, WaveRun> {
public:
    eng::ObjRef Tarelka;
    int dir = 1;  // kept between runs
    eng::RoutineHandle Spawn;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(TarelkiAgain, ENG_BASE(Attack), ENG_FIELD(dir));
    void ChangeDir() { dir = -dir; }

private:
    eng::Routine SpawnTar();
};

// Eight blasters around the box aimed at the heart; one at a time flickers and fires.
class CircleBlasters : public eng::ComponentT<CircleBlasters, WaveRun> {
public:
    eng::ObjRef Blaster;
    std::vector<eng::ObjRef> Bls = std::vector<eng::ObjRef>(8);
    eng::ObjRef Beam;
    int radius = 90;
    eng::RoutineHandle Bs;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(CircleBlasters, ENG_BASE(Attack), ENG_FIELD(radius));
    void Spawn();

private:
    eng::Routine BlasterFire();
};

// Blasters popping up around the box, each aimed at the heart.
class BlasterV2 : public eng::ComponentT<BlasterV2, WaveRun> {
public:
    eng::ObjRef Blaster;
    eng::ObjRef Beam;
    int radius = 150;
    int Iter = 0;
    eng::RoutineHandle BlasterGenerator;

    // The shortest wait between two blasters the growth may reach.
    static constexpr double kMinWait = 0.1;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(BlasterV2, ENG_BASE(Attack), ENG_FIELD(radius), ENG_FIELD(Iter));
    static double spawnWait(int iter);
    static double fireDelay(int iter) { return 0.65 + 0.04 * iter; }

private:
    eng::Routine BlasterSpawn();
    eng::Routine BlasterFire(eng::ObjRef pos, float angle);
};

// Rings of six planes around the heart that back off, then charge.
class PlaneKrest : public eng::ComponentT<PlaneKrest, WaveRun> {
public:
    eng::ObjRef Samolt;
    int radius = 60;
    eng::ObjRef sam;
    bool MoreRandomize = false;
    int Iter = 0;

    // The shortest spawn period the growth may reach.
    static constexpr double kMinPeriod = 0.2;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(PlaneKrest, ENG_BASE(Attack), ENG_FIELD(radius), ENG_FIELD(Iter));
    void Spawn();
    static double period(int iter);
};

// A spiral of blasters firing through the box centre, one every quarter second.
class FinaleBlaster : public eng::ComponentT<FinaleBlaster, WaveRun> {
public:
    eng::ObjRef Blaster;
    std::vector<eng::ObjRef> Bls = std::vector<eng::ObjRef>(8);
    eng::ObjRef Beam;
    int radius = 130;
    eng::RoutineHandle Bs;
    int Iter = 0;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(FinaleBlaster, ENG_BASE(Attack), ENG_FIELD(radius), ENG_FIELD(Iter));
    int blasters() const { return 70 + 5 * Iter; }

private:
    eng::Routine BlasterSpawn();
    eng::Routine BlasterFire(eng::ObjRef pos, float angle);
};

}  // namespace game
