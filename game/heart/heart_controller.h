#pragma once
// The player's heart: moves inside the box under the stick, takes hits by the
// projectile's tag, is invulnerable for a second after each counted hit.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/heart/audio_manager.h"
#include "game/heart/hp_owner.h"

namespace game {

// One counted hit: when (seconds of game time since the heart started),
// where the heart was, and the tag of what struck it.
struct HeartHit {
    double time = 0;
    eng::Vec2 at{};
    std::string tag;
};

// What a mode tells the heart about its hits: the heart itself knows no modes.
struct HeartRules {
    int mode = 0;               // the number the dump shows: 0 story battle, 1 timed arena, 2 wave arena
    bool extraDamage = false;   // the owner's extra damage per hit is charged (the story battle)
    bool ownerTold = true;      // the owner hears of each hit (HpChanged); otherwise it polls its HP
    bool penaltyPaid = false;   // a hit costs points through the linked penalty (the wave arena)

    static HeartRules story() { return {0, true, true, false}; }
    static HeartRules timedArena() { return {1, false, false, false}; }
    static HeartRules waveArena() { return {2, false, true, true}; }
    // Every mode but the story battle is an arena.
    bool isArena() const { return !extraDamage; }
};

class HeartController : public eng::ComponentT<HeartController> {
public:
    HeartRules Rules;
    eng::Vec2 ForCvet{};            // stick axes read last frame
    bool UnDMG = false;
    float speed = 140;
    float Walls[4] = {0, 0, 0, 0};  // top y, left x, bottom y, right x
    // The mode's controller that takes the hits: the scene may link it,
    // otherwise the heart takes the one on "Canvas" when it starts.
    eng::Ref<HpOwner> Owner;
    eng::Ref<eng::AnalogStick> Knob;
    eng::Ref<AudioManagare> Sd;
    eng::Ref<HitPenalty> SC;  // what a hit costs where the rules say so (the wave arena's score)
    int DmgIs = 0;
    // Every hit of this run that cost HP, in order (the hit map reads it).
    std::vector<HeartHit> HitLog;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::ObjRef other) override;
    bool wantsContacts() const override { return true; }
    ENG_FIELDS(HeartController, ENG_FIELD_AS("Mode", self.Rules.mode), ENG_FIELD(ForCvet), ENG_FIELD(UnDMG), ENG_FIELD(speed),
               ENG_FIELD_AS("IsArena", self.Rules.isArena()), ENG_FIELD(DmgIs));

    void Move(eng::Vec2 dir);
    void SpeedStart() { speed = 140; }
    void Unstoppable();

private:
    double startedAt_ = 0;
    void step(eng::Vec2 axes);
    void readWalls();
};

// The dynamic stick of the story battle: jumps under a press right of x 66.
class JyosikContr : public eng::ComponentT<JyosikContr> {
public:
    eng::Vec2 pos{};
    eng::ObjRef Obj;
    void Update() override;
    int executionOrder() const override { return -200; }  // before the stick reads the drag
};

// Where a re-armed stick waits until the player's thumb moves it.
inline constexpr eng::Vec3 kStickRest{90, 70, 0};

// The re-arm step the story battle makes one second after each attack start:
// stick value reset, stick object shown at its rest place, the jump enabled.
void rearmStick(eng::AnalogStick* knob, eng::GameObject* jostik);

}  // namespace game
