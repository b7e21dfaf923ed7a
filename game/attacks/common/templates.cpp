/*
 * Builds the projectile templates that attacks copy. Most builders start from dress, which gives
 * picture, trigger box and damage tag, and then add the behaviour that moves the copy; the private
 * mover does both for straight flyers. Each builder call creates a template again, so a scene can
 * tune its own without touching another attack's. shiftedSprite and fit serve pictures drawn away
 * from the object's origin.
 */
#include "game/attacks/common/templates.h"

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/calm.h"
#include "game/content.h"

namespace game::templates {

// Adds its components without looking for existing ones, so it belongs on a fresh object; fit is
// the one to use on an object that is already dressed.
void dress(eng::GameObject& o, const std::string& spriteName, float fraction, int sortingOrder) {
    auto& r = o.add<eng::SpriteRenderer>();
    r.sprite = sprite(spriteName);
    r.sortingOrder = sortingOrder;
    eng::Vec2 size{8, 8};
    // Pixels over pixels per unit give the size in world units. Without an asset the renderer
    // takes the same 8 x 8 as the box, so a fraction of 0.75 leaves a 6 x 6 box inside the drawn
    // square.
    if (const eng::SpriteAsset* a = eng::assets().sprite(r.sprite)) size = {a->w / a->ppu, a->h / a->ppu};
    else r.size = size;
    auto& c = o.add<eng::BoxCollider>();
    c.setSize(size * fraction);
    c.isTrigger = true;
    o.tag = "enemy";
}

eng::SpriteId shiftedSprite(const std::string& base, const std::string& name, eng::Vec2 shift) {
    eng::SpriteId id = eng::assets().findSprite(name);
    // The name alone decides: a second call with the same name gets the first picture back, even
    // if its shift differs.
    if (id >= 0) return id;
    eng::SpriteId b = sprite(base);
    const eng::SpriteAsset* a = eng::assets().sprite(b);
    // An empty picture would divide by zero below, so the unshifted base is returned and nothing
    // is registered under the new name.
    if (!a || a->w == 0 || a->h == 0) return b;
    // Works on a copy, so users of the base picture keep their pivot.
    eng::SpriteAsset s = *a;
    s.name = name;
    // The pivot is a fraction of the picture and moves against the shift. At 100 pixels wide and 1
    // pixel per unit, a shift of 50 takes a pivot of 0.5 to 0, which draws the picture from 0 to
    // 100, centred on 50.
    s.pivot.x -= shift.x * s.ppu / float(s.w);
    s.pivot.y -= shift.y * s.ppu / float(s.h);
    return eng::assets().addSprite(std::move(s));
}

void fit(eng::GameObject& o, eng::SpriteId spriteId, eng::Vec2 fraction) {
    auto* r = o.get<eng::SpriteRenderer>();
    if (!r) r = &o.add<eng::SpriteRenderer>();
    r->sprite = spriteId;
    auto* c = o.get<eng::BoxCollider>();
    if (!c) {
        c = &o.add<eng::BoxCollider>();
        // Only a box made here becomes a trigger; an existing one keeps its setting.
        c->isTrigger = true;
    }
    const eng::SpriteAsset* a = eng::assets().sprite(spriteId);
    // With no asset to measure, the picture is still assigned but the box keeps its former size
    // and offset.
    if (!a) return;
    eng::Vec2 size{float(a->w) / a->ppu, float(a->h) / a->ppu};
    c->setSize({size.x * fraction.x, size.y * fraction.y});
    // Moves the box to the picture's centre: a pivot of 0 on a width of 100 gives an offset of 50,
    // a centred pivot gives none.
    c->setOffset({size.x * (0.5f - a->pivot.x), size.y * (0.5f - a->pivot.y)});
}

namespace {
eng::GameObject& mover(eng::World& w, const char* name, const char* spr, float fraction, int speed) {
    eng::GameObject& t = w.createTemplate(name);
    dress(t, spr, fraction);
    auto& m = t.add<Moving>();
    m.speed = speed;
    return t;
}
}  // namespace

eng::GameObject& bread(eng::World& w) {
    eng::GameObject& t = mover(w, "Hleb", "bread", 0.75f, 90);
    t.transform.localScale = {100, 100, 1};
    return t;
}

eng::GameObject& heron(eng::World& w) {
    eng::GameObject& t = mover(w, "Caplya", "heron", 0.6f, 110);
    auto& a = t.add<eng::AudioSource>();
    // The guard keeps the index in range; with 35 clips or fewer the source is left without a
    // clip.
    if (soundClips().size() > 35) a.clip = soundClips()[35];
    a.playOnStart = true;
    a.volume = 0.5f;
    return t;
}

eng::GameObject& fly(eng::World& w) { return mover(w, "Muhi", "fly", 0.7f, 70); }

eng::GameObject& plate(eng::World& w) {
    eng::GameObject& t = mover(w, "Tarelka", "plate", 0.8f, 60);
    t.transform.localScale = {100, 100, 1};
    return t;
}

eng::GameObject& blaster(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Blaster");
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite("blaster");
    // One above the beam's 29, so the skull is drawn over the beam where they overlap.
    r.sortingOrder = 30;
    // The skull itself does not hurt; its beam does.
    auto& m = t.add<Moving>();
    m.speed = 200;
    m.IsLine = true;
    t.add<Destroyer>();
    return t;
}

eng::GameObject& beam(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Luch");
    dress(t, "beam", 1.0f, 29);
    t.transform.localScale = {1, 0.6f, 1};
    t.add<Destroyer>();
    calmBeam(t);
    return t;
}

eng::GameObject& boom(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Boom");
    dress(t, "boom", 0.8f, 25);
    return t;
}

eng::GameObject& shot(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Bullet");
    dress(t, "shot", 0.7f);
    t.add<MoveBullet2>().Speed = 75;
    t.add<Destroyer>();
    return t;
}

eng::GameObject& straightShot(eng::World& w) {
    eng::GameObject& t = mover(w, "Shot", "shot", 0.7f, 120);
    t.get<Moving>()->IsLine = true;
    return t;
}

eng::GameObject& drop(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Caply");
    dress(t, "drop", 0.7f);
    t.add<Tea_caplya>();
    t.add<Destroyer>();
    return t;
}

eng::GameObject& plane(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Samolt");
    dress(t, "plane", 0.6f);
    t.add<samoloti_obj>().Speed = 140;
    t.add<Destroyer>();
    return t;
}

eng::GameObject& circlingPlane(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Samolt3");
    dress(t, "plane", 0.6f);
    t.add<plane3_obj>();
    t.add<Destroyer>();
    return t;
}

// Gets no collider and no "enemy" tag, so the marker itself is only a picture. The burst template
// must exist first, because its reference is stored here.
eng::GameObject& warning(eng::World& w, eng::GameObject& boomTemplate) {
    eng::GameObject& t = w.createTemplate("Warning");
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite("warning");
    r.sortingOrder = 24;
    t.add<ship_warning>().Boom = boomTemplate.ref();
    return t;
}

eng::GameObject& firework(eng::World& w, eng::GameObject& boomTemplate) {
    eng::GameObject& t = mover(w, "Salut", "firework", 0.7f, 120);
    t.get<Moving>()->IsLine = true;
    // The quarter turn points the local x axis up, so the mover that would head right climbs
    // instead.
    t.transform.localRotation = eng::Orient::fromDegrees(90);
    t.add<Salut>().Boom = boomTemplate.ref();
    return t;
}

eng::GameObject& figure(eng::World& w) {
    eng::GameObject& t = mover(w, "Figure", "figure", 0.8f, 90);
    t.get<Moving>()->IsLine = true;
    return t;
}

eng::GameObject& block(eng::World& w) {
    eng::GameObject& t = mover(w, "Block", "block", 0.9f, 100);
    t.get<Moving>()->VerhNiz = true;
    // Unlike Destroyer, this leaves the object in place for a while after the heart is gone,
    // without collider or sprite.
    t.add<SpecDestroyer>();
    return t;
}

}  // namespace game::templates
