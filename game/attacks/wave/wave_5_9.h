#pragma once
// Wave arena attacks 5 to 9.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "game/attacks/wave/wave_run.h"

namespace game {

class plane3_obj;

// A fork turning ever faster and reversing; a damage colour in its last 3 seconds.
class MegaFork : public eng::ComponentT<MegaFork, WaveRun> {
public:
    eng::ObjRef Vert;
    float ZRot = 0;  // degrees per second, counter-clockwise
    eng::ObjRef Fog;
    bool FromCap = false;
    float CapMult = 1;
    bool Obratno = false;  // turning steps are taken the other way; kept between runs
    bool End = false;
    float RepeatTime = 0.5f;
    std::vector<eng::Color> Colored;
    std::vector<std::string> ColoreName;
    int Iter = 0;

    void StartAttack() override;
    void EndAttack() override;
    void Update() override;
    ENG_FIELDS(MegaFork, ENG_BASE(Attack), ENG_FIELD(ZRot), ENG_FIELD(Obratno), ENG_FIELD(RepeatTime),
               ENG_FIELD(Iter));
    void PreEnd();
    // Every Spin stops (the attack's end does this).
    void stopSpins() { spins_.clear(); }
    size_t spins() const { return spins_.size(); }

private:
    // One Spin: it waits RepeatTime, takes a step and begins again. Later
    // runs keep well over a thousand of them going at once, so each is just
    // the time of its next step rather than a routine of its own.
    void Spin();
    void stepSpins();
    eng::Routine ForkController();
    std::vector<double> spins_;
};

// A figure that warns in a colour and then strikes, and planes from a ring.
class PlaneAndVurdals : public eng::ComponentT<PlaneAndVurdals, WaveRun> {
public:
    eng::ObjRef Samolt;
    int Xpos = 0, Ypos = 0;
    int radius = 110;
    int i = 0;   // 0 cyan, 1 orange
    int i2 = 0;  // 0 left, 1 right
    eng::ObjRef Vurdal1, Vurdal2;
    eng::ObjRef Vur0;
    eng::Color Cyan = eng::Color::rgb(40, 200, 255), Orange = eng::Color::rgb(255, 150, 30);

    // Its first enabling starts it a second time, on the component's start.
    void Start() override { StartAttack(); }
    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(PlaneAndVurdals, ENG_BASE(Attack), ENG_FIELD(Xpos), ENG_FIELD(Ypos), ENG_FIELD(radius),
               ENG_FIELD(i), ENG_FIELD(i2), ENG_FIELD(Vur0));
    void Spawn();
    void SpawnsAttackP1();
    void SpawnsAttackP15();
    void SpawnsAttackP2();
};

// Three toilets throwing lumps, and flies aimed at the heart.
class ToiletAndFly : public eng::ComponentT<ToiletAndFly, WaveRun> {
public:
    eng::ObjRef Tea;
    eng::ObjRef Tolkan;
    eng::ObjRef Govno;
    eng::ObjRef Muhi;

    static constexpr eng::Vec3 kToilets[3] = {{295, 90, 0}, {173, 90, 0}, {405, 90, 0}};

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(ToiletAndFly, ENG_BASE(Attack));
    void PeaPea(int k);
    void CaplyiSpawn();
};

// A plane and a dropper circling the box; the dropper bursts lumps all round.
class SratPlane : public eng::ComponentT<SratPlane, WaveRun> {
public:
    eng::ObjRef Plane;
    eng::ObjRef Srat;
    eng::ObjRef govno;
    eng::ObjRef PlaneInRoom, SratInRoom;
    eng::RoutineHandle Sp;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(SratPlane, ENG_BASE(Attack));
    // One burst of 13 lumps from the dropper.
    void burst();

private:
    eng::Routine Srati();
};

// A swaying background and a ring of three planes that widens and narrows.
class Tryaska : public eng::ComponentT<Tryaska, WaveRun> {
public:
    eng::ObjRef Samolt;
    int radius = 70;
    eng::ObjRef sam;
    eng::ObjRef Bg;
    std::vector<eng::ObjRef> planes = std::vector<eng::ObjRef>(3);

    static constexpr eng::Vec3 kBgHome{283.29f, 107.11f, 0};

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(Tryaska, ENG_BASE(Attack), ENG_FIELD(radius), ENG_FIELD(sam));
    void PlaneSpawn();

private:
    eng::Routine PlaneContrl();
    float ringRadius() const;
    void growRing(float d);
    eng::Ref<plane3_obj> sway_;
};

}  // namespace game
