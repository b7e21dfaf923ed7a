#include "game/frontend/hit_map.h"

#include <algorithm>
#include <cstdio>

#include "engine/world.h"
#include "game/frontend/comfort.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/ui_kit.h"
#include "game/text.h"

namespace game::hitmap {

namespace {

constexpr const char* kTable = "hitmap";
// The list stands right of every mode's box, under the practice's HUD.
constexpr float kListX = 572, kTitleY = 286, kRowStep = 17, kHintStep = 24;
constexpr eng::Vec2 kRow{120, 15};
constexpr eng::Color kPanel = eng::Color::rgb(0, 0, 0, 200);

std::string seconds(double s, bool rus) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", std::max(0.0, s));
    return std::string(buf) + " " + line(kTable, "seconds", Variant{rus});
}

}  // namespace

Kind kindOf(const std::string& tag) {
    if (tag == "BlueAttack") return Kind::Blue;
    if (tag == "OrangeAttack") return Kind::Orange;
    return Kind::Plain;
}

eng::Color colourOf(Kind k) {
    switch (k) {
    case Kind::Blue: return comfort::blue();
    case Kind::Orange: return comfort::orange();
    case Kind::Plain: break;
    }
    return ui::kWhite;
}

Box currentBox(const eng::World& w) {
    const eng::GameObject *top = w.find("1st"), *left = w.find("2st"), *bottom = w.find("3st"), *right = w.find("4st");
    if (!top || !left || !bottom || !right) return {};
    const float t = top->transform.position().y, b = bottom->transform.position().y;
    const float l = left->transform.position().x, r = right->transform.position().x;
    return {{(l + r) / 2, (t + b) / 2}, {std::abs(r - l), std::abs(t - b)}};
}

std::string rowText(size_t index, const HeartHit& h, bool rus) {
    return std::to_string(index + 1) + "   " + seconds(h.time, rus);
}

eng::GameObject& build(eng::World& w, eng::GameObject* parent, const std::vector<HeartHit>& hits, Box box,
                       const Options& o) {
    const Variant v{o.rus};
    eng::GameObject& root = w.create("HitMap", parent);
    // A thin dim line where the box is, so the marks read against it even
    // when a defeat screen covers the box itself.
    if (box.size.x > 0 && box.size.y > 0) {
        eng::GameObject& area = ui::node(w, "HitMapBox", &root, box.centre, box.size, o.order);
        ui::outline(w, area, box.size + eng::Vec2{8, 8}, 1, o.order, ui::kGrey);
    }
    for (size_t i = 0; i < hits.size(); ++i) {
        const HeartHit& h = hits[i];
        const eng::Color c = colourOf(kindOf(h.tag));
        const float side = int(i) == o.highlight ? 9 : 6;
        // A dark rim keeps a white or pale mark visible over any projectile.
        eng::GameObject& mark = ui::fill(w, "HitMark" + std::to_string(i), &root, h.at, {side + 2, side + 2}, o.order,
                                         ui::kBlack);
        ui::fill(w, "HitMarkFill" + std::to_string(i), &mark, h.at, {side, side}, o.order, c);
        if (i < kListed)
            ui::label(w, "HitNum" + std::to_string(i), &mark, h.at + eng::Vec2{side / 2 + 5, side / 2 + 4}, {14, 10},
                      o.order, std::to_string(i + 1), 8, c);
    }

    const size_t listed = std::min(hits.size(), kListed);
    const float height = 52 + kRowStep * float(listed + (hits.size() > listed ? 1 : 0)) + (o.onWatch ? 24 : 0);
    const float top = kTitleY + 10;
    ui::fill(w, "HitMapPanel", &root, {kListX, top - height / 2}, {kRow.x + 12, height}, o.order, kPanel);
    ui::label(w, "HitMapTitle", &root, {kListX, kTitleY}, {kRow.x, 16}, o.order,
              line(kTable, "title", v) + ": " + std::to_string(hits.size()), 12, ui::kYellow);
    float y = kTitleY - 19;
    if (hits.empty()) {
        ui::label(w, "HitRow0", &root, {kListX, y}, {kRow.x, 28}, o.order, line(kTable, "none", v), 9, ui::kWhite);
        y -= kRowStep;
    }
    eng::Button* first = nullptr;
    for (size_t i = 0; i < listed; ++i, y -= kRowStep) {
        const std::string name = "HitRow" + std::to_string(i);
        const std::string caption = rowText(i, hits[i], o.rus);
        const eng::Color c = colourOf(kindOf(hits[i].tag));
        if (o.onWatch) {
            std::function<void(int)> watch = o.onWatch;
            const int index = int(i);
            eng::Button& b = ui::button(w, name, &root, {kListX, y}, kRow, o.order, caption, 9,
                                        [watch, index] { watch(index); });
            if (eng::Text* t = ui::textOf(&b.gameObject())) t->color = c;
            if (!first) first = &b;
        } else {
            ui::label(w, name, &root, {kListX, y}, kRow, o.order, caption, 9, c);
        }
    }
    if (hits.size() > listed) {
        ui::label(w, "HitMapMore", &root, {kListX, y}, kRow, o.order,
                  line(kTable, "more", v) + " " + std::to_string(hits.size() - listed), 9, ui::kGrey);
        y -= kRowStep;
    }
    if (o.onWatch) {
        ui::label(w, "HitMapHint", &root, {kListX, y - 2}, {kRow.x, 20}, o.order, line(kTable, "watch_hint", v), 7,
                  ui::kGrey);
        y -= kHintStep;
    }
    ui::label(w, "HitMapLegend", &root, {kListX, y - 2}, {kRow.x, 20}, o.order, line(kTable, "legend", v), 7, ui::kGrey);
    if (first) w.showFocus(first);
    return root;
}

void HitMapOnDefeat::Update() {
    eng::World& w = eng::world();
    const eng::GameObject* heart = w.find("heart");
    const HeartController* h = heart ? heart->get<HeartController>() : nullptr;
    const int n = h ? int(h->HitLog.size()) : 0;
    if (n == Shown && map_) return;
    if (eng::GameObject* old = map_.get()) w.destroy(*old);
    Options o;
    o.order = Order;
    o.rus = prefs().GetInt(keys::kRus, 1) == 1;
    static const std::vector<HeartHit> none;
    map_ = build(w, &gameObject(), h ? h->HitLog : none, currentBox(w), o).ref();
    Shown = n;
}

void addToDefeatScreen(eng::GameObject& screen, int order) { screen.add<HitMapOnDefeat>().Order = order; }

}  // namespace game::hitmap
