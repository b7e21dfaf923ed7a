#include "game/attacks/story/boss1_templates_0_7.h"

#include "engine/physics.h"
#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/content.h"

namespace game::boss1 {

namespace {
// Both figures are drawn 75 units right of their origin, so that the offsets
// the attack places them at frame the box from either side.
constexpr float kFigureShift = 75;

eng::SpriteRenderer& look(eng::GameObject& t, const char* spriteName, int order) {
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite(spriteName);
    r.sortingOrder = order;
    return r;
}
}  // namespace

eng::GameObject& breadSack(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Srat");
    look(t, "bread_sack", 18);
    t.transform.localScale = {1.5f, 1.5f, 1};
    t.add<Destroyer>();
    return t;
}

eng::GameObject& warningFigure(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Vurdal1");
    look(t, "figure_warning", 22);
    t.transform.localScale = {1.5f, 1.5f, 1};
    return t;
}

eng::GameObject& strikingFigure(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Vurdal2");
    // Under the heart and the bread, over the box background.
    look(t, "figure_strike", 15);
    constexpr float scale = 4;
    t.transform.localScale = {scale, scale, 1};
    auto& c = t.add<eng::BoxCollider>();
    // A little more than the widest box the blow is used in (90 x 90).
    c.setSize(eng::Vec2{92, 92} / scale);
    c.setOffset({kFigureShift / scale, 0});
    c.isTrigger = true;
    t.tag = "enemy";
    return t;
}

eng::GameObject& tinted(eng::GameObject& figure, eng::Color c, const std::string& tag) {
    if (auto* r = figure.get<eng::SpriteRenderer>()) r->color = c;
    figure.tag = tag;
    return figure;
}

}  // namespace game::boss1
