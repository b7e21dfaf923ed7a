/*
 * Softens blackouts and beams when reduced flashing is on, and leaves them untouched otherwise.
 * `calmCover` hands the cover's picture to a separate shade whose alpha follows the cover's active
 * state, while `calmBeam` puts a timed fade on the beam template for its copies to carry.
 */
#include "game/attacks/common/calm.h"

#include <algorithm>

#include "engine/render.h"
#include "game/frontend/comfort.h"

namespace game {

void GentleShade::Update() {
    eng::GameObject* c = cover.get();
    const bool shown = c && c->activeSelf();
    const float step = perSecond * float(eng::World::kTickSeconds);
    // Uses the fixed tick length, not `deltaTime()`. At the default 2.5 per second, reaching 0.8
    // takes 0.32 s.
    alpha = shown ? std::min(most, alpha + step) : std::max(0.0f, alpha - step);
    if (auto* r = gameObject().get<eng::SpriteRenderer>()) r->color.a = alpha;
}

void SoftAppear::Update() {
    auto* r = gameObject().get<eng::SpriteRenderer>();
    if (!r) return;
    eng::World& w = eng::world();
    since += w.deltaTime();
    float up = rise > 0 ? since / rise : 1.0f;
    float down = rise > 0 ? float(gameObject().destroyAt() - w.time()) / rise : 1.0f;
    // The smaller ramp wins, so a beam living less than twice `rise` turns back before its peak.
    // With the defaults, 0.05 s after appearing gives 0.25 * 0.6 = 0.15.
    r->color.a = full * most * std::clamp(std::min(up, down), 0.0f, 1.0f);
}

void calmCover(eng::World& w, eng::GameObject& cover) {
    if (!comfort::reducedFlashing()) return;
    auto* own = cover.get<eng::SpriteRenderer>();
    if (!own) return;
    // Only the renderer is switched off: the cover object must stay usable as the shown-or-hidden
    // signal that `GentleShade` reads.
    own->enabled = false;
    eng::GameObject& shade = w.create(cover.name() + "Calm");
    shade.transform.localPosition = cover.transform.localPosition;
    shade.transform.localScale = cover.transform.localScale;
    auto& r = shade.add<eng::SpriteRenderer>();
    r.sprite = own->sprite;
    r.size = own->size;
    r.sortingOrder = own->sortingOrder;
    r.color = own->color;
    r.color.a = 0;
    shade.add<GentleShade>().cover = cover.ref();
}

void calmBeam(eng::GameObject& beam) {
    auto* r = beam.get<eng::SpriteRenderer>();
    // A second pass would take the alpha already set to 0 as `full` and leave the beam invisible,
    // hence the check for an existing `SoftAppear`.
    if (!comfort::reducedFlashing() || !r || beam.get<SoftAppear>()) return;
    beam.add<SoftAppear>().full = r->color.a;
    r->color.a = 0;
}

}  // namespace game
