#include "game/attacks/common/attack_base.h"

#include "game/attacks/common/helpers.h"

namespace game {

void Attack::fields(eng::Json& out) const {
    out["Atk"] = Atk;
    out["enabled"] = enabled;
    out["Cp"] = nameOf(Cp);
}

eng::Vec3 Attack::C() const {
    eng::GameObject* b = BigPlane.get();
    return b ? b->transform.position() : H();
}

eng::Vec3 Attack::P() const {
    eng::GameObject* h = Hurt.get();
    if (!h) h = eng::world().find("heart");
    return h ? h->transform.position() : C();
}

eng::GameObject* Attack::spawn(const eng::ObjRef& tmpl, eng::Vec3 pos) {
    return spawn(tmpl, pos, transform().rotation());
}

eng::GameObject* Attack::spawn(const eng::ObjRef& tmpl, eng::Vec3 pos, eng::Orient rot) {
    eng::GameObject* t = tmpl.get();
    if (!t) return nullptr;
    eng::GameObject& o = eng::world().instantiate(*t, pos, rot);
    Cp = o.ref();
    return &o;
}

void Attack::sound(int index) {
    if (AudioManagare* s = Sd.get()) s->SoundPlay(index);
}

void Attack::setBox(eng::Vec2 size) {
    if (eng::GameObject* b = BigPlane.get()) b->transform.localScale = {size.x, size.y, 0};
}

void Attack::centreHeart(eng::Vec2 offset) {
    eng::GameObject* h = Hurt.get();
    eng::GameObject* b = BigPlane.get();
    if (!h || !b) return;
    eng::Vec3 c = b->transform.position();
    h->transform.setPosition({c.x + offset.x, c.y + offset.y, 0});
}

void BossOneAttack::prepare(eng::Vec2 boxSize, eng::Vec2 heartOffset) {
    if (StoryHost* h = host()) {
        Hurt = h->Hurt;
        FDisable = h->FDisable;
        Jostik = h->Jostik;
        BigPlane = h->BigPlane;
    }
    for (auto& r : FDisable)
        if (eng::GameObject* o = r.get()) o->setActive(false);
    if (eng::GameObject* b = BigPlane.get()) b->setActive(true);
    if (eng::GameObject* hr = Hurt.get()) hr->setActive(true);
    setBox(boxSize);
    centreHeart(heartOffset);
    if (eng::GameObject* j = Jostik.get()) j->setActive(true);
    Atk = true;
}

void BossOneAttack::EndAttack() {
    if (showsBossLine())
        if (StoryHost* h = host()) h->DSkip3();
    Atk = false;
    cancelInvoke();
    if (StoryHost* h = host()) h->MainMenu();
    setEnabled(false);
}

void BossOneAttack::fields(eng::Json& out) const {
    out["Canvas"] = Canvas ? eng::Json(Canvas->gameObject().name()) : eng::Json(nullptr);
    eng::Json hidden = eng::Json::array();
    for (const auto& r : FDisable) hidden.push_back(nameOf(r));
    out["FDisable"] = hidden;
    out["Hurt"] = nameOf(Hurt);
    out["Jostik"] = nameOf(Jostik);
    out["BigPlane"] = nameOf(BigPlane);
    Attack::fields(out);
}

void BossTwoAttack::EndAttack() {
    if (showsBossLine())
        if (StoryHost* h = host()) h->DSkip3();
    if (FromCap) {
        for (auto& c : gameObject().components())
            if (auto* exam = dynamic_cast<ExamHost*>(c.get())) { exam->Smichka(); break; }
        CapMult = 1;
        FromCap = false;
    } else if (StoryHost* h = host()) {
        h->MainMenu();
    }
    cancelInvoke();
    setEnabled(false);
}

void BossTwoAttack::fields(eng::Json& out) const {
    Attack::fields(out);
    out["FromCap"] = FromCap;
    out["CapMult"] = CapMult;
}

void WaveAttack::EndAttack() {
    if (auto* h = dynamic_cast<WaveHost*>(Can.get())) h->MainMenu();
    cancelInvoke();
    stopAllRoutines();
    undo();
    setEnabled(false);
}

void launchAttack(Attack& attack) {
    attack.setEnabled(true);
    attack.StartAttack();
}

}  // namespace game
