#pragma once
// The attack lifecycle shared by every projectile pattern: a controller hands
// the attack its context, enables it and calls StartAttack; the attack spawns
// copies of templates on schedules and routines; EndAttack hands control back
// and disables it.
// Three lifecycles differ only in preparation and hand-back, so each attack
// class writes just its own pattern.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "game/attacks/common/attack_context.h"
#include "game/heart/audio_manager.h"

namespace game {

class Attack : public eng::Component {
public:
    bool Atk = false;
    eng::Ref<AudioManagare> Sd;
    eng::ObjRef Cp;  // the copy spawned last

    Attack() { enabled = false; }
    virtual void StartAttack() = 0;
    virtual void EndAttack() = 0;
    ENG_BASE_FIELDS(Attack, ENG_FIELD(Atk), ENG_FIELD(enabled), ENG_FIELD(Cp));

    // The part of the context the scene knows before any start (host, box,
    // heart), so the attack names them from the first frame.
    void attach(eng::Ref<eng::Component> host, eng::ObjRef box, eng::ObjRef heart);
    // The context of this run.
    void take(AttackContext c);
    const AttackContext& context() const { return ctx_; }
    // Its turn table row's envelope, handed over by the scene that adds it.
    void setEnvelope(const AttackEnvelope& e) { env_ = e; }
    const AttackEnvelope& envelope() const { return env_; }

protected:
    AttackContext ctx_;
    AttackEnvelope env_;

    eng::GameObject* box() const { return ctx_.box.get(); }
    eng::GameObject* heart() const { return ctx_.heart.get(); }
    // Tells whoever started the attack that it is over.
    void handBack();
    // Reference points: attack host, box centre, heart.
    eng::Vec3 H() const { return transform().position(); }
    eng::Vec3 C() const;
    eng::Vec3 P() const;
    // A copy of `tmpl` at `pos` with the host's rotation (or `rot`); becomes Cp.
    eng::GameObject* spawn(const eng::ObjRef& tmpl, eng::Vec3 pos);
    eng::GameObject* spawn(const eng::ObjRef& tmpl, eng::Vec3 pos, eng::Orient rot);
    void sound(int index);
    // Box size (scale of the background) and, optionally, the heart at the centre plus an offset.
    void setBox(eng::Vec2 size);
    void centreHeart(eng::Vec2 offset = {});
};

// The first boss's numbered attacks.
class BossOneAttack : public Attack {
public:
    void EndAttack() override;
    // Named as the controller's fields they stand for.
    ENG_BASE_FIELDS(BossOneAttack, ENG_FIELD_AS("Canvas", self.ctx_.host), ENG_FIELD_AS("FDisable", self.ctx_.hide),
                    ENG_FIELD_AS("Hurt", self.ctx_.heart), ENG_FIELD_AS("Jostik", self.ctx_.stick),
                    ENG_FIELD_AS("BigPlane", self.ctx_.box), ENG_BASE(Attack));

protected:
    StoryHost* host() const { return dynamic_cast<StoryHost*>(ctx_.host.get()); }
    eng::AudioSource* battleMusic() const;
    // Hides the host's menu, shows box and heart, sizes the box and places
    // the heart as its turn table row says, shows the stick and sets Atk.
    void prepare();
    // Attacks that showed a boss line reset the text state first.
    virtual bool showsBossLine() const { return false; }
};

// The second boss's attacks, also run as stages of the exam, which hands each
// stage a hand-back of its own.
class BossTwoAttack : public Attack {
public:
    bool FromCap = false;
    float CapMult = 1;

    void EndAttack() override;
    ENG_BASE_FIELDS(BossTwoAttack, ENG_BASE(Attack), ENG_FIELD(FromCap), ENG_FIELD(CapMult));

protected:
    StoryHost* host() const { return dynamic_cast<StoryHost*>(ctx_.host.get()); }
    virtual bool showsBossLine() const { return false; }
    // What the attack placed that goes with it, removed after the hand-back.
    virtual void undo() {}
};

// The wave arena's attacks.
class WaveAttack : public Attack {
public:
    void EndAttack() override;

protected:
    // What the attack changed that must be put back when it ends.
    virtual void undo() {}
};

// Hands `attack` its context, enables it and starts it in the same step, as
// every controller does.
void launchAttack(Attack& attack, AttackContext context);

}  // namespace game
