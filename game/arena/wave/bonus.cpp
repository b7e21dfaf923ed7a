/*
 * Handles bonus items from drop to pickup. A generator routine waits, places a random item within
 * its bounds and starts itself again; touching the heart makes an item charge its cost, apply its
 * effect and switch itself off. A taken item stays in the world for a while, so the generator
 * tells it from one still lying by its taken flag.
 */
#include "game/arena/wave/bonus.h"

#include <string>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/arena/wave/new_arena_contr.h"
#include "game/arena/wave/score_counter.h"
#include "game/frontend/ui_kit.h"

namespace game {

namespace {
const eng::World::Name kCanvas("Canvas"), kHeart("heart");
}

// The object and its other components live on, which lets a routine on the item keep running
// unseen.
void disarm(eng::GameObject* o) {
    if (!o) return;
    if (auto* c = o->get<eng::BoxCollider>()) c->setEnabled(false);
    if (auto* r = o->get<eng::SpriteRenderer>()) r->setEnabled(false);
}

void Bonus::Start() {
    eng::GameObject* canvas = eng::world().find(kCanvas);
    if (!canvas) return;
    AC = canvas->getRef<NewArenaContr>();
    SC = canvas->getRef<ScoreContrl>();
}

// The heart is recognised by its object name, so renaming that object would make the items
// impossible to pick up.
void Bonus::OnCollisionEnter(eng::ObjRef other) {
    eng::GameObject* o = other.get();
    if (o && o->name() == kHeart.text) collect();
}

// The cost goes first, then the effect: a "Point" item costing 200 passes -200 and then 350 to the
// score, 150 in all.
void Bonus::collect() {
    ScoreContrl* sc = SC.get();
    if (sc) sc->add(-Cost);  // buying into a negative score is allowed
    NewArenaContr* ac = AC.get();
    if (BonusName == "Point") {
        if (sc) sc->add(kPointBonus);
    } else if (BonusName == "Heal") {
        if (ac) {
            ac->Hp += kHeal;
            ac->HpChanged();
        }
    } else if (BonusName == "SlowMode") {
        // Runs on this item, so it ends with it.
        if (ac) startRoutine("TimeConfuze", ac->TimeConfuze());
    }
    showPrice();
    taken_ = true;
    disarm(&gameObject());
    // The delay also bounds the slow mode, whose routine lives on this item and would be cut off
    // by an earlier removal.
    eng::world().destroy(gameObject(), kGone);
}

// A negative cost is a gain and shows with a plus: -50 gives "+50". A free item shows nothing.
void Bonus::showPrice() {
    if (Cost == 0) return;
    eng::World& w = eng::world();
    const eng::Vec3 at = transform().position();
    eng::Text& tag = ui::label(w, "CostTag", nullptr, {at.x, at.y + 14}, {60, 16}, 6,
                               (Cost > 0 ? "-" : "+") + std::to_string(Cost > 0 ? Cost : -Cost), 12,
                               eng::Color::rgb(255, 110, 90));
    w.destroy(tag.gameObject(), kTagFor);
}

// Reads the bounds once, so points moved later have no effect until the next start. A missing
// point counts as 0.
void BonusGenerator::GeneratorStart() {
    auto axis = [this](size_t k, bool x) {
        eng::GameObject* p = k < Points4.size() ? Points4[k].get() : nullptr;
        if (!p) return 0.0f;
        return x ? p->transform.position().x : p->transform.position().y;
    };
    Xmax = axis(0, true);
    Xmin = axis(1, true);
    Ymax = axis(2, false);
    Ymin = axis(3, false);
    Generator = startRoutine("Generator", generate());
}

void BonusGenerator::StopGenerate() { stopRoutine(Generator); }

// Forgets removed and taken items while counting, which also keeps the list from growing over a
// long run.
int BonusGenerator::lying() {
    std::erase_if(dropped_, [](const eng::ObjRef& r) {
        eng::GameObject* o = r.get();
        const Bonus* b = o ? o->get<Bonus>() : nullptr;
        return !b || b->taken();
    });
    return int(dropped_.size());
}

eng::Routine BonusGenerator::generate() {
    eng::World& w = eng::world();
    co_await eng::wait(w.random().range(15, 34));
    // Holds the drop back until a wave is running and there is room, so an item can come later
    // than the random wait.
    co_await eng::until([this] {
        ScoreContrl* sc = SC.get();
        return sc && sc->IsAttack && lying() < kMaxLying;
    });
    float x = w.random().range(Xmin, Xmax);
    float y = w.random().range(Ymin, Ymax);
    ScoreContrl* sc = SC.get();
    if (sc && sc->IsAttack && !Bonuses.empty()) {
        const eng::ObjRef& pick = Bonuses[size_t(w.random().range(0, int(Bonuses.size()) - 1))];
        if (eng::GameObject* t = pick.get()) dropped_.push_back(w.instantiate(*t, {x, y, 0}, transform().rotation()).ref());
    }
    // Starts a fresh round even when nothing was dropped. The new handle must replace the old one,
    // or StopGenerate would stop a finished routine.
    Generator = startRoutine("Generator", generate());
}

}  // namespace game
