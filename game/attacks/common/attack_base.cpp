/*
 * Carries an attack from its start to its end. launchAttack stores the run's context, enables the
 * attack and starts it; the pattern then copies templates through spawn and finds its box and
 * heart through the context. EndAttack runs the hand-back, cancels the timers and disables the
 * attack, in an order that differs between the three families.
 */
#include "game/attacks/common/attack_base.h"

#include "game/attacks/common/helpers.h"

namespace game {

void Attack::attach(eng::Ref<eng::Component> host, eng::ObjRef box, eng::ObjRef heart) {
    ctx_.host = host;
    ctx_.box = box;
    ctx_.heart = heart;
}

// Replaces the whole context, what attach stored included, so a run's context has to name host,
// box and heart again.
void Attack::take(AttackContext c) {
    ctx_ = std::move(c);
}

void Attack::handBack() {
    if (ctx_.handBack) ctx_.handBack();
}

eng::Vec3 Attack::C() const {
    eng::GameObject* b = box();
    return b ? b->transform.position() : H();
}

// Falls back step by step: the context's heart, the object named heart, the box centre and,
// without a box, the host's position.
eng::Vec3 Attack::P() const {
    eng::GameObject* h = heart();
    if (!h) h = eng::world().find("heart");
    return h ? h->transform.position() : C();
}

eng::GameObject* Attack::spawn(const eng::ObjRef& tmpl, eng::Vec3 pos) {
    return spawn(tmpl, pos, transform().rotation());
}

eng::GameObject* Attack::spawn(const eng::ObjRef& tmpl, eng::Vec3 pos, eng::Orient rot) {
    eng::GameObject* t = tmpl.get();
    // Without a template Cp still refers to the copy before.
    if (!t) return nullptr;
    eng::GameObject& o = eng::world().instantiate(*t, pos, rot);
    Cp = o.ref();
    return &o;
}

void Attack::sound(int index) {
    if (AudioManagare* s = Sd.get()) s->SoundPlay(index);
}

void Attack::setBox(eng::Vec2 size) {
    if (eng::GameObject* b = box()) b->transform.localScale = {size.x, size.y, 0};
}

void Attack::centreHeart(eng::Vec2 offset) {
    eng::GameObject* h = heart();
    eng::GameObject* b = box();
    if (!h || !b) return;
    eng::Vec3 c = b->transform.position();
    h->transform.setPosition({c.x + offset.x, c.y + offset.y, 0});
}

eng::AudioSource* BossOneAttack::battleMusic() const {
    StoryHost* h = host();
    return h ? h->battleMusic() : nullptr;
}

void BossOneAttack::prepare() {
    // Hiding comes first, so a box, heart or stick also listed there still ends up shown.
    for (auto& r : ctx_.hide)
        if (eng::GameObject* o = r.get()) o->setActive(false);
    if (eng::GameObject* b = box()) b->setActive(true);
    if (eng::GameObject* hr = heart()) hr->setActive(true);
    setBox(env_.box);
    centreHeart(env_.heart);
    if (eng::GameObject* j = ctx_.stick.get()) j->setActive(true);
    Atk = true;
}

void BossOneAttack::EndAttack() {
    if (showsBossLine())
        if (StoryHost* h = host()) h->DSkip3();
    Atk = false;
    cancelInvoke();
    handBack();
    setEnabled(false);
}

void BossTwoAttack::EndAttack() {
    if (showsBossLine())
        if (StoryHost* h = host()) h->DSkip3();
    // The exam's hand-back starts its next stage; the controller's opens the menu.
    handBack();
    // Reset after the hand-back, which can still read this run's values.
    if (FromCap) {
        CapMult = 1;
        FromCap = false;
    }
    undo();
    Atk = false;
    cancelInvoke();
    setEnabled(false);
}

// The hand-back runs while the attack's changes are still in place; undo comes after it.
void WaveAttack::EndAttack() {
    handBack();
    cancelInvoke();
    stopAllRoutines();
    undo();
    setEnabled(false);
}

void launchAttack(Attack& attack, AttackContext context) {
    attack.take(std::move(context));
    attack.setEnabled(true);
    attack.StartAttack();
}

}  // namespace game
