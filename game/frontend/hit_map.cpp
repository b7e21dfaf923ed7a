/*
 * Draws where and when the heart was hit: a mark for each hit, a list of times and a legend, all
 * under one "HitMap" object. build() works in two layouts, either over the real box or as a narrow
 * card with a scaled-down box, and it is a one-off drawing that does not follow later hits. On a
 * defeat screen HitMapOnDefeat::Update finds the heart, reads its hit log and rebuilds the whole
 * map when the number of hits changes.
 */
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
// The miniature's room on its card, under the list.
constexpr eng::Vec2 kMiniRoom{70, 44};

// Where the list stands: right of the box in practice; on a defeat screen a
// narrow card at the right edge, below the screen's own lines of text.
struct Layout {
    // The x and titleY place the title, and everything else hangs below it; listed is the most
    // rows shown, and step is the distance from one row to the next.
    float x, titleY, width;
    size_t listed;
    float step;
    int font;
};
constexpr Layout kOverBox{kListX, kTitleY, kRow.x, kListed, kRowStep, 9};
constexpr Layout kCard{594, 196, 80, 4, 14, 8};

// Where a point of the box lands: on the box itself, or in the miniature.
struct Place {
    Box box;
    eng::Vec2 centre{};
    float scale = 1;
    // Over the real box the centres match and the scale is 1, so a point comes back unchanged. In
    // a miniature of scale 0.35, a hit 40 right of the box's centre lands 14 right of the
    // miniature's.
    eng::Vec2 at(eng::Vec2 p) const { return centre + (p - box.centre) * scale; }
};

// Negative times are shown as 0.0.
std::string seconds(double s, bool rus) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", std::max(0.0, s));
    return std::string(buf) + " " + line(kTable, "seconds", Variant{rus});
}

}  // namespace

// Only these two exact tags count; any other tag, the empty one included, is Plain and drawn
// white.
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

// The box is measured between the centres of its four walls. If one is missing the result is an
// empty box, which build() takes as a sign to draw neither outline nor miniature.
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
    // An empty box cannot be scaled, as the fit below divides by its sides, so the map then falls
    // back to the full layout.
    const bool mini = o.miniature && box.size.x > 0 && box.size.y > 0;
    const Layout& L = mini ? kCard : kOverBox;
    const eng::Vec2 row{L.width, L.step - 2};
    const size_t listed = std::min(hits.size(), L.listed);
    // Must agree with the rows laid out below, or the panel will not fit them. Six hits on the
    // card give four rows and a "more" line: 52 + 14 * 5 + 14 = 136 without the watch hint, and
    // 192 with the miniature's 56.
    const float listHeight = 52 + L.step * float(listed + (hits.size() > listed ? 1 : 0)) + (o.onWatch ? 24 : 0) + (mini ? 14 : 0);
    const float height = listHeight + (mini ? kMiniRoom.y + 12 : 0);
    const float top = L.titleY + 10;
    eng::GameObject& card = ui::fill(w, "HitMapPanel", &root, {L.x, top - height / 2}, {L.width + 12, height}, o.order,
                                     mini ? ui::kBlack : kPanel);
    if (mini) ui::outline(w, card, {L.width + 12, height}, 1, o.order, ui::kGrey);

    Place place{box, box.centre, 1};
    if (mini) {
        place.centre = {L.x, top - listHeight - kMiniRoom.y / 2 - 4};
        // The smaller ratio keeps the box's shape and fits both sides: a 200 by 100 box gets
        // min(0.35, 0.44) = 0.35.
        place.scale = std::min(kMiniRoom.x / box.size.x, kMiniRoom.y / box.size.y);
    }
    // A thin dim line where the box is (or its miniature), so the marks read
    // against it.
    if (box.size.x > 0 && box.size.y > 0) {
        // The outline stands 4 units outside the box on each side.
        const eng::Vec2 size = box.size * place.scale + eng::Vec2{8, 8};
        eng::GameObject& area = ui::node(w, "HitMapBox", &root, place.centre, size, o.order);
        ui::outline(w, area, size, 1, o.order, mini ? ui::kWhite : ui::kGrey);
    }
    // Every hit gets a mark, even those past the end of the list. The highlighted one is 9 wide
    // instead of 6, or 7 instead of 4 in the miniature.
    for (size_t i = 0; i < hits.size(); ++i) {
        const HeartHit& h = hits[i];
        const eng::Color c = colourOf(kindOf(h.tag));
        const float side = (int(i) == o.highlight ? 9.f : 6.f) - (mini ? 2.f : 0.f);
        const eng::Vec2 at = place.at(h.at);
        // A dark rim keeps a white or pale mark visible over any projectile.
        eng::GameObject& mark = ui::fill(w, "HitMark" + std::to_string(i), &root, at, {side + 2, side + 2}, o.order,
                                         ui::kBlack);
        ui::fill(w, "HitMarkFill" + std::to_string(i), &mark, at, {side, side}, o.order, c);
        if (i < listed && !mini)
            ui::label(w, "HitNum" + std::to_string(i), &mark, at + eng::Vec2{side / 2 + 5, side / 2 + 4}, {14, 10},
                      o.order, std::to_string(i + 1), 8, c);
    }

    ui::label(w, "HitMapTitle", &root, {L.x, L.titleY}, {L.width, 16}, o.order,
              line(kTable, "title", v) + ": " + std::to_string(hits.size()), L.font + 3, ui::kYellow);
    float y = L.titleY - 19;
    if (hits.empty()) {
        ui::label(w, "HitRow0", &root, {L.x, y}, {L.width, 28}, o.order, line(kTable, "none", v), L.font, ui::kWhite);
        y -= L.step;
    }
    eng::Button* first = nullptr;
    for (size_t i = 0; i < listed; ++i, y -= L.step) {
        const std::string name = "HitRow" + std::to_string(i);
        const std::string caption = rowText(i, hits[i], o.rus);
        const eng::Color c = colourOf(kindOf(hits[i].tag));
        if (o.onWatch) {
            // The callback is copied into the button because the options are only borrowed for
            // this call, while a click comes later.
            std::function<void(int)> watch = o.onWatch;
            const int index = int(i);
            eng::Button& b = ui::button(w, name, &root, {L.x, y}, row, o.order, caption, L.font,
                                        [watch, index] { watch(index); });
            if (eng::Text* t = ui::textOf(&b.gameObject())) t->color = c;
            if (!first) first = &b;
        } else {
            ui::label(w, name, &root, {L.x, y}, row, o.order, caption, L.font, c);
        }
    }
    // With six hits and room for four, this line says 2.
    if (hits.size() > listed) {
        ui::label(w, "HitMapMore", &root, {L.x, y}, row, o.order,
                  line(kTable, "more", v) + " " + std::to_string(hits.size() - listed), L.font, ui::kGrey);
        y -= L.step;
    }
    if (o.onWatch) {
        ui::label(w, "HitMapHint", &root, {L.x, y - 2}, {L.width, 20}, o.order, line(kTable, "watch_hint", v), 7,
                  ui::kGrey);
        y -= kHintStep;
    }
    ui::label(w, "HitMapLegend", &root, {L.x, y - (mini ? 10.f : 2.f)}, {L.width, mini ? 30.f : 20.f}, o.order, line(kTable, "legend", v), 7, ui::kGrey);
    // Only watchable rows are buttons, so a plain list leaves the focus where it was.
    if (first) w.showFocus(first);
    return root;
}

void HitMapOnDefeat::Update() {
    eng::World& w = eng::world();
    // A defeat may hide the heart, so it is looked for among all objects once.
    if (!heart_)
        for (eng::GameObject* o : w.objects())
            if (o->name() == "heart")
                if (HeartController* hc = o->get<HeartController>()) heart_ = hc->ref<HeartController>();
    const HeartController* h = heart_.get();
    // With no heart found the count is 0, and the map is still built, with its "none" line.
    const int n = h ? int(h->HitLog.size()) : 0;
    // The count alone decides whether to redraw, so a log changed without changing its length
    // would not show.
    if (n == Shown && map_) return;
    if (eng::GameObject* old = map_.get()) w.destroy(*old);
    Options o;
    o.order = Order;
    o.rus = keys::rus();
    o.miniature = true;
    // An empty list that outlives the call lets both branches below pass a reference, so the log
    // is not copied.
    static const std::vector<HeartHit> none;
    map_ = build(w, &gameObject(), h ? h->HitLog : none, currentBox(w), o).ref();
    Shown = n;
}

// Draws nothing itself: the order is set here and the component's Update builds the map with it.
void addToDefeatScreen(eng::GameObject& screen, int order) { screen.add<HitMapOnDefeat>().Order = order; }

}  // namespace game::hitmap
