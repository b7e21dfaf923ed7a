#pragma once
// What the attacks of turns 7 to 11 place: the exit of the crossing attacks,
// the mine, the falling cup, and the templates that carry them.
#include "engine/core.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "game/attacks/story/boss2_turns_7_11.h"

namespace game {

// The exit. A first exit moves turn 7 on; any other ends turns 9 and 18,
// whichever of the two placed it, so both are ended.
class proriv_exit : public eng::ComponentT<proriv_exit> {
public:
    eng::Ref<Proriv> att;
    eng::Ref<Proriv2> att2;
    eng::Ref<Lyaguha> att3;
    bool IsFirst = false;

    ENG_FIELDS(proriv_exit, ENG_FIELD(att), ENG_FIELD(att2), ENG_FIELD(att3), ENG_FIELD(IsFirst));

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::ObjRef other) override;
    bool wantsContacts() const override { return true; }

private:
    void findAttacks();
    void reached();
};

// A mine: the heart sets it off.
class Proriv_mine : public eng::ComponentT<Proriv_mine> {
public:
    eng::ObjRef Bomb;  // the explosion

    ENG_FIELDS(Proriv_mine, ENG_FIELD(Bomb));

    void OnCollisionEnter(eng::ObjRef other) override;
    // The heart's collider is a trigger, so touching reports as a trigger.
    void OnTriggerEnter(eng::ObjRef other) override { OnCollisionEnter(other); }
    bool wantsContacts() const override { return true; }
};

// The falling cup: once low in the box it stops and splashes six drops, once.
class Tea_break_tea : public eng::ComponentT<Tea_break_tea> {
public:
    bool Test = true;
    eng::ObjRef Caply;  // a drop

    static constexpr float kSplashBelow = 113;

    ENG_FIELDS(Tea_break_tea, ENG_FIELD(Test), ENG_FIELD(Caply));

    void Update() override;
};

// Removes a copy once it has flown out over the top of the box.
class GoneAboveBox : public eng::ComponentT<GoneAboveBox> {
public:
    float Margin = 8;
    void Update() override;
};

namespace boss2_7_11 {

eng::GameObject& exit(eng::World& w);              // "Exit": proriv_exit, not a first one
eng::GameObject& bullet(eng::World& w);            // "Puli": flies left across the box
eng::GameObject& mine(eng::World& w);              // "Bomb": Proriv_mine with its explosion
eng::GameObject& cup(eng::World& w);               // "Tea": falls, then splashes drops
eng::GameObject& plunger(eng::World& w);           // "Tolkan": stands below the box
eng::GameObject& lump(eng::World& w);              // "Govno": thrown up, falls back
eng::GameObject& miniPlane(eng::World& w);         // "MiniPlane": flies against its own x axis

}  // namespace boss2_7_11

}  // namespace game
