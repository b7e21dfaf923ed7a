#pragma once
// Behaviours carried by projectile templates, shared by the attacks of every mode.
#include "engine/core.h"

namespace game {

// An attack that sets the turn of every `Moving` copy it spawns while enabled.
class MyZSource {
public:
    virtual ~MyZSource() = default;
    virtual int currentMyZ() const = 0;
};

// Straight mover with wall culling and an 8-second life.
class Moving : public eng::ComponentT<Moving> {
public:
    eng::ObjRef Wall1, Wall2;
    int dir = 1;
    int speed = 100;
    bool IsLine = false;
    int ZRot = 0;
    bool VerhNiz = false;

    void Start() override;
    void Update() override;
};

// Homing shot.
class MoveBullet2 : public eng::ComponentT<MoveBullet2> {
public:
    eng::Vec2 MoveDir{};
    float Speed = 75;
    eng::ObjRef Ef;
    eng::ObjRef Ship;
    int n = 0;
    float TimeCount = 0;
    float Pricel = 0;
    void Update() override;
};

// Removes its object at once when the heart is gone.
class Destroyer : public eng::ComponentT<Destroyer> {
public:
    eng::ObjRef heart;
    void Start() override;
    void Update() override;
};

// Disarms its object (no collider, no sprite) when the heart is gone; removed 50 s later.
class SpecDestroyer : public eng::ComponentT<SpecDestroyer> {
public:
    eng::ObjRef heart;
    void Start() override;
    void Update() override;
    void TipaDestroy() {}
};

// Rising firework that bursts above y 192.
class Salut : public eng::ComponentT<Salut> {
public:
    eng::ObjRef Boom;
    void Update() override;
};

// Warning marker that bursts 0.9 s after it appears.
class ship_warning : public eng::ComponentT<ship_warning> {
public:
    eng::ObjRef Boom;
    void Start() override;
};

// Plane that aims at the heart, then flies straight along its local +y.
class samoloti_obj : public eng::ComponentT<samoloti_obj> {
public:
    bool Stop = true;
    eng::ObjRef Ship;
    int Speed = 100;
    int newSpeed = 0;
    float angle = 0;
    bool IsForg = false;

    void Start() override;
    void Update() override;
    void Revenge(float delay, int newSpeedValue);

private:
    void faceHeart();
};

// Plane circling a drifting centre.
class plane3_obj : public eng::ComponentT<plane3_obj> {
public:
    float radius = 50;
    float moving = 0;
    float moving2 = 0;
    float Deltamoving = 0;
    float angle = 0;  // radians
    eng::ObjRef My;
    eng::Vec3 pos0{};
    int minus = 0;
    float Dangle = 0.04f;

    void Start() override;
    void Update() override;
};

// Drop thrown up that falls under a stepwise gravity.
class Tea_caplya : public eng::ComponentT<Tea_caplya> {
public:
    float X_speed = 0;
    float Y_speed = 0;
    void Start() override;
    void Update() override;
};

// Bread dropper added to herons by bird streams.
class Bird : public eng::ComponentT<Bird> {
public:
    eng::ObjRef Hleb;
    float MinDel = 0.35f;
    float MaxDel = 0.5f;
    void Start() override;
};

}  // namespace game
