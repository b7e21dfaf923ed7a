/*
 * Moves the objects that attacks spawn and removes many of them when their flight ends. The movers
 * step by frame time, along their own axes or towards the heart, while named timers change speed,
 * angle or phase in between. Heart, walls and attacker are found by object name, so those names
 * must match the scene's.
 */
#include "game/attacks/common/behaviours.h"

#include <cmath>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/helpers.h"

namespace game {

namespace {
const eng::World::Name kHeart("heart"), kAttacker("Attacker"), kTop("1st"), kLeft("2st"),
    kBottom("3st"), kRight("4st");

eng::GameObject* heartObj() { return eng::world().find(kHeart); }

void burst(const eng::ObjRef& boom, const eng::GameObject& at, double life) {
    eng::GameObject* t = boom.get();
    if (!t) return;
    eng::World& w = eng::world();
    eng::GameObject& b = w.instantiate(*t, at.transform.position(), at.transform.rotation());
    w.destroy(b, life);
}
}  // namespace

// ---- Moving -----------------------------------------------------------------

void Moving::Start() {
    // The tilt comes from the first enabled MyZSource on the attacker; without one ZRot keeps its
    // value. It is read once, so a later change at the source does not turn copies already flying.
    if (eng::GameObject* host = eng::world().find(kAttacker))
        for (auto& c : host->components())
            if (auto* z = dynamic_cast<MyZSource*>(c.get()); z && c->enabled) { ZRot = z->currentMyZ(); break; }
    transform().rotateZ(float(ZRot));
}

void Moving::Update() {
    eng::World& w = eng::world();
    eng::GameObject& self = gameObject();
    w.destroy(self, 8.0);
    if (!heartObj()) { w.destroy(self); return; }
    eng::GameObject* right = w.find(kRight);
    eng::GameObject* left = w.find(kLeft);
    Wall1 = right ? right->ref() : eng::ObjRef();
    Wall2 = left ? left->ref() : eng::ObjRef();
    float step = float(speed) * float(dir) * w.deltaTime();
    // The step follows the object's own axes, so the tilt turns the path: speed 150, dir 1 and a
    // 0.02 s frame give 3 units along local x, or 3 down local y with VerhNiz.
    transform().translateLocal(VerhNiz ? eng::Vec2{0, -step} : eng::Vec2{step, 0});
    if (dir != 1 && dir != -1) return;
    eng::Vec3 p = transform().position();
    if (dir == 1 && right && p.x >= right->transform.position().x) { w.destroy(self); return; }
    if (dir == -1 && left && p.x <= left->transform.position().x) { w.destroy(self); return; }
    if (IsLine) return;
    if (dir == 1) {
        if (eng::GameObject* top = w.find(kTop); top && p.y >= top->transform.position().y) w.destroy(self);
    } else {
        if (eng::GameObject* bot = w.find(kBottom); bot && p.y <= bot->transform.position().y) w.destroy(self);
    }
}

// ---- MoveBullet2 ------------------------------------------------------------

void MoveBullet2::Update() {
    eng::GameObject* h = heartObj();
    Ship = h ? h->ref() : eng::ObjRef();
    if (!h) return;
    eng::Vec3 p = transform().position();
    eng::Vec2 target = h->transform.position().xy();
    eng::Vec2 np = moveTowards(p.xy(), target, Speed * eng::world().deltaTime());
    transform().setPosition({np.x, np.y, p.z});
    // Sets the next frame's speed from the distance left: from 80 units away at speed 75, a 0.1 s
    // frame leaves 72.5, so the next step uses 50.
    Speed = (target - np).length() < 75 ? 50.0f : 75.0f;
}

// ---- Destroyer / SpecDestroyer ----------------------------------------------

void Destroyer::Start() {
    eng::GameObject* h = heartObj();
    heart = h ? h->ref() : eng::ObjRef();
}

// A hidden heart counts as gone, and so does one missing at Start, the only place it is looked up.
void Destroyer::Update() {
    eng::GameObject* h = heart.get();
    if (!h || !h->activeInHierarchy()) eng::world().destroy(gameObject());
}

void SpecDestroyer::Start() {
    eng::GameObject* h = heartObj();
    heart = h ? h->ref() : eng::ObjRef();
}

void SpecDestroyer::Update() {
    eng::GameObject* h = heart.get();
    if (h && h->activeInHierarchy()) return;
    // Collider and picture go at once while the object itself stays for the delay; nothing here
    // switches them back on if the heart returns.
    if (auto* c = gameObject().get<eng::BoxCollider>()) c->enabled = false;
    if (auto* r = gameObject().get<eng::SpriteRenderer>()) r->enabled = false;
    eng::world().destroy(gameObject(), 50.0);
}

// ---- bursts -----------------------------------------------------------------

void Salut::Update() {
    if (transform().position().y <= 192) return;
    burst(Boom, gameObject(), 0.5);
    eng::world().destroy(gameObject());
}

void ship_warning::Start() {
    invoke("Burst", 0.9, [this] {
        burst(Boom, gameObject(), 0.25);
        eng::world().destroy(gameObject());
    });
}

// ---- planes -----------------------------------------------------------------

void samoloti_obj::Start() {
    invoke("SuperTimer", 0.1, [this] { Stop = false; });
}

void samoloti_obj::faceHeart() {
    eng::GameObject* h = Ship.get();
    if (!h) return;
    // In local space the angle is measured from the nose, local y: a heart at local (10, 0) gives
    // 90 degrees and a turn by -90, one straight ahead gives no turn.
    eng::Vec2 p = transform().inverseTransformPoint(h->transform.position().xy());
    angle = eng::atan2(p.x, p.y) * eng::kRad2Deg;
    transform().rotateZ(-angle);
}

void samoloti_obj::Update() {
    float dt = eng::world().deltaTime();
    // While Stop is set the plane homes at three quarters of its speed, 150 for a Speed of 200;
    // afterwards it flies straight along its nose.
    if (Stop) {
        eng::GameObject* h = heartObj();
        Ship = h ? h->ref() : eng::ObjRef();
        if (h) {
            eng::Vec3 p = transform().position();
            eng::Vec2 np = moveTowards(p.xy(), h->transform.position().xy(), 0.75f * float(Speed) * dt);
            transform().setPosition({np.x, np.y, p.z});
            faceHeart();
        }
    } else {
        transform().translateLocal({0, float(Speed) * dt});
    }
    if (Speed == 0 && !IsForg) faceHeart();
}

void samoloti_obj::Revenge(float delay, int newSpeedValue) {
    newSpeed = newSpeedValue;
    // newSpeed is read when the delay runs out, so a second call before then also changes what the
    // first one sets.
    invoke("Poehali", delay, [this] { Speed = newSpeed; });
}

void plane3_obj::Start() {
    moving = 0;
    // Fifty ticks a second, so moving grows by 132.5 units a second once the first second is over.
    invokeRepeating("AngleBost", 1.0, 0.02, [this] {
        angle += Dangle;
        moving += 2.65f;
        moving2 += Deltamoving;
    });
}

void plane3_obj::Update() {
    transform().setPosition({pos0.x + moving * float(minus) + radius * eng::cos(angle),
                             pos0.y + moving2 + radius * eng::sin(angle), 0});
}

// ---- drops and birds ----------------------------------------------------------

void Tea_caplya::Start() {
    // From a Y_speed of 100 the ticks give 60, 20 and -20, so the sprite flips at 1.5 s, as the
    // fall begins.
    invokeRepeating("Psevdo_Gtrav", 0.5, 0.5, [this] {
        Y_speed -= 40;
        if (Y_speed < 0)
            if (auto* r = gameObject().get<eng::SpriteRenderer>()) r->flipY = true;
    });
}

void Tea_caplya::Update() {
    float dt = eng::world().deltaTime();
    transform().translateLocal({X_speed * dt, Y_speed * dt});
}

void Bird::Start() {
    // Drawn once per bird, so its drops are evenly spaced; the first comes without delay.
    float period = eng::world().random().range(MinDel, MaxDel);
    invokeRepeating("Doing", 0, period, [this] {
        eng::GameObject* t = Hleb.get();
        if (!t) return;
        eng::GameObject& b = eng::world().instantiate(*t, transform().position(), eng::Orient::identity());
        if (auto* m = b.get<Moving>()) {
            m->VerhNiz = true;
            m->speed = 150;
        }
    });
}

}  // namespace game
