#pragma once
// Gentler looks for players who chose reduced flashing: a blackout darkens
// and clears over a moment instead of cutting, a beam comes up softly and
// dimmer. Nothing here changes what hurts or when.
#include "engine/core.h"
#include "engine/world.h"

namespace game {

// Follows a cover that attacks show and hide: its own picture darkens
// towards `most` while the cover is shown and clears while it is hidden.
class GentleShade : public eng::ComponentT<GentleShade> {
public:
    eng::ObjRef cover;
    float most = 0.8f;
    float perSecond = 2.5f;  // alpha per real second
    float alpha = 0;
    void Update() override;
};

// Comes up from nothing to `most` of its colour's alpha `full` over `rise`
// seconds, and goes down again over the same before its timed end. The
// template already starts at nothing, so a fresh copy never shows whole for a
// frame before its first update.
class SoftAppear : public eng::ComponentT<SoftAppear> {
public:
    float most = 0.6f;
    float rise = 0.2f;
    float full = 1;
    float since = 0;
    void Update() override;
};

// With reduced flashing on: `cover` draws nothing itself and a shade beside
// it darkens gently while it is shown.
void calmCover(eng::World& w, eng::GameObject& cover);
// With reduced flashing on: copies of `beam` come up softly.
void calmBeam(eng::GameObject& beam);

}  // namespace game
