#pragma once
// The second boss's attacks of turns 0 to 6 and the spinning cross of turn 12:
// To_ugol, Samolyoti, Plane3, Plane2, KrestNaKrest, Ship_obstrel, X_attack.
// Samolyoti, Plane3, Plane2, Ship_obstrel and X_attack are also stages of the
// exam, which runs them faster (CapMult) and takes them back itself.
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "game/attacks/common/attack_base.h"

namespace game {

// Turn 0: warnings in three corners of a tall box; run to the fourth.
class To_ugol : public eng::ComponentT<To_ugol, BossTwoAttack> {
public:
    eng::ObjRef Warning;
    int radius = 0;
    std::vector<eng::Vec3> pos;  // the four corner points
    int LastUgol = 0;
    int ugol = 0;

    ENG_FIELDS(To_ugol, ENG_BASE(Attack), ENG_FIELD_AS("Can", self.context().host), ENG_FIELD(Warning),
               ENG_FIELD(radius), ENG_FIELD_AS("pos", xyOf(self.pos)), ENG_FIELD(LastUgol), ENG_FIELD(ugol));

    void StartAttack() override;
    void Poshel();
    static std::vector<eng::Vec2> xyOf(const std::vector<eng::Vec3>& v);
};

// Turn 1: pairs of planes from the ring, aimed at the heart.
class Samolyoti : public eng::ComponentT<Samolyoti, BossTwoAttack> {
public:
    eng::ObjRef Samolt;
    int Xpos = 0, Ypos = 0;  // the ring point drawn last
    int radius = 0;

    ENG_FIELDS(Samolyoti, ENG_BASE(Attack), ENG_FIELD(Samolt), ENG_FIELD(Xpos), ENG_FIELD(Ypos),
               ENG_FIELD(radius), ENG_FIELD_AS("Can", self.context().host), ENG_FIELD(CapMult), ENG_FIELD(FromCap));

    void StartAttack() override;
    void Spawn();
};

// Turn 2: rings of circling planes sweeping across the box, left and right in turn.
class Plane3 : public eng::ComponentT<Plane3, BossTwoAttack> {
public:
    eng::ObjRef Samolt;
    int radius = 0;
    eng::ObjRef sam;
    bool MoreRandomize = false;
    int Iter = 0;  // kept across runs: the next ring's side

    ENG_FIELDS(Plane3, ENG_BASE(Attack), ENG_FIELD(Samolt), ENG_FIELD(radius),
               ENG_FIELD_AS("Can", self.context().host), ENG_FIELD(sam), ENG_FIELD(MoreRandomize), ENG_FIELD(Iter),
               ENG_FIELD(CapMult), ENG_FIELD(FromCap));

    void StartAttack() override;
    void Spawn();
};

// Turn 3: a ring of parked planes that take off at the heart one by one.
class Plane2 : public eng::ComponentT<Plane2, BossTwoAttack> {
public:
    eng::ObjRef Samolt;
    int Xpos = 0, Ypos = 0;
    int radius = 0;
    eng::ObjRef sam;
    bool MoreRandomize = false;
    int Iter = 0;  // rings placed this run

    ENG_FIELDS(Plane2, ENG_BASE(Attack), ENG_FIELD(Samolt), ENG_FIELD(Xpos), ENG_FIELD(Ypos), ENG_FIELD(radius),
               ENG_FIELD_AS("Can", self.context().host), ENG_FIELD(sam), ENG_FIELD(MoreRandomize),
               ENG_FIELD(FromCap), ENG_FIELD(CapMult), ENG_FIELD(Iter));

    void StartAttack() override;
    void EndAttack() override;
    void Spawn();
};

// Turn 4: planes round the heart back off, then charge.
class KrestNaKrest : public eng::ComponentT<KrestNaKrest, BossTwoAttack> {
public:
    eng::ObjRef Samolt;
    int radius = 0;
    eng::ObjRef sam;
    bool MoreRandomize = false;
    int Iter = 0;  // kept across runs: turns each ring further

    ENG_FIELDS(KrestNaKrest, ENG_BASE(Attack), ENG_FIELD(Samolt), ENG_FIELD(radius),
               ENG_FIELD_AS("Can", self.context().host), ENG_FIELD(sam), ENG_FIELD(MoreRandomize), ENG_FIELD(Iter));

    void StartAttack() override;
    void Spawn();
};

// Turn 6: shelling, three to five shells a salvo.
class Ship_obstrel : public eng::ComponentT<Ship_obstrel, BossTwoAttack> {
public:
    eng::ObjRef Warning;
    float Xpos = 0, Ypos = 0;

    ENG_FIELDS(Ship_obstrel, ENG_BASE(Attack), ENG_FIELD(Warning), ENG_FIELD(Xpos), ENG_FIELD(Ypos),
               ENG_FIELD_AS("Can", self.context().host), ENG_FIELD(FromCap), ENG_FIELD(CapMult));

    // The area the shells fall on.
    static constexpr float kMinX = 233, kMaxX = 359, kMinY = 127, kMaxY = 208;

    void StartAttack() override;
    void Spawn();
    // Markers placed by the last salvo.
    int lastSalvo() const { return salvo_; }

private:
    int salvo_ = 0;
};

// Turn 12: a cross spinning ever faster in the middle of the box.
class X_attack : public eng::ComponentT<X_attack, BossTwoAttack> {
public:
    eng::ObjRef Vert;  // the cross
    float ZRot = 0;    // degrees per second
    eng::ObjRef Fog;   // the cross on screen

    ENG_FIELDS(X_attack, ENG_BASE(Attack), ENG_FIELD(Vert), ENG_FIELD(ZRot), ENG_FIELD_AS("Can", self.context().host),
               ENG_FIELD(Fog), ENG_FIELD(FromCap), ENG_FIELD(CapMult));

    void StartAttack() override;
    void Update() override;
    void Spin();

protected:
    void undo() override;
};

}  // namespace game
