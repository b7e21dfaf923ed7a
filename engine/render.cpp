/*
 * Gathers what the active objects show into one sorted list of draw items, and tells when that
 * list needs painting. buildDrawList() walks the world's objects, asks an enabled Animator for an
 * alpha factor and a shift, and makes keyed Pending entries for the sprite and the UI parts; a
 * sort by those keys then fixes the painting order. Animator::Update() moves the clocks of the set
 * flags on by a tick, and look() reads them. FrameGate compares a finished list with the last one
 * it let through.
 */
#include "engine/render.h"

#include <algorithm>
#include <cmath>

#include "engine/ui.h"
#include "engine/world.h"

namespace eng {

void Animator::setBool(const std::string& name, bool v) {
    for (auto& f : flags)
        if (f.name == name) {
            // Only a change from false to true restarts the clock, so setting a flag true on each
            // tick does not hold a fade at its start.
            if (v && !f.value) f.since = 0;
            f.value = v;
            return;
        }
    // An unknown name becomes a new flag without a look; define() does not check for duplicates,
    // and the first flag of a name is the one found.
    flags.push_back({name, v, Effect::None, 0});
}

bool Animator::getBool(const std::string& name) const {
    for (auto& f : flags)
        if (f.name == name) return f.value;
    return false;
}

void Animator::Update() {
    for (auto& f : flags)
        if (f.value) f.since += World::kTickSeconds;
}

void Animator::look(float& alpha, Vec2& offset) const {
    for (auto& f : flags) {
        if (!f.value) continue;
        switch (f.effect) {
        case Effect::Blink:
            // Gentle is a one-second wave between 1 and 0.4. Otherwise there are twelve steps a
            // second, the odd ones dimmed to a quarter: since 0.1 gives 1.2, so step 1, dimmed.
            if (world().drawStyle().gentleBlink)
                alpha *= float(0.7 + 0.3 * std::cos(2 * 3.14159265358979 * f.since));
            else if (int(f.since * 12) % 2 == 1)
                alpha *= 0.25f;
            break;
        case Effect::Shake: {
            Random& r = world().looks();
            offset += Vec2{r.range(-2.0f, 2.0f), r.range(-2.0f, 2.0f)};
            break;
        }
        // Gone after one second and held at zero from then on: since 0.25 leaves 0.75 of the
        // alpha.
        case Effect::Fade: alpha *= float(std::max(0.0, 1.0 - f.since / 1.0)); break;
        case Effect::None: break;
        }
    }
}

namespace {

struct Pending {
    int layer;      // 0 world, 1 UI
    int order;      // sorting or canvas order
    uint64_t serial;
    int sub;
    DrawItem item;
};

void quadFromAffine(const Affine& m, float w, float h, Vec2 pivot, DrawItem& it) {
    // The pivot is a fraction of the size and lands on the local origin: width 4 and pivot 0.25
    // run from -1 to 3.
    float x0 = -w * pivot.x, x1 = w * (1 - pivot.x);
    float y0 = -h * pivot.y, y1 = h * (1 - pivot.y);
    it.corners[0] = m.apply({x0, y0});
    it.corners[1] = m.apply({x1, y0});
    it.corners[2] = m.apply({x1, y1});
    it.corners[3] = m.apply({x0, y1});
}

void rectItem(Vec2 c, Vec2 size, DrawItem& it) {
    it.corners[0] = {c.x - size.x / 2, c.y - size.y / 2};
    it.corners[1] = {c.x + size.x / 2, c.y - size.y / 2};
    it.corners[2] = {c.x + size.x / 2, c.y + size.y / 2};
    it.corners[3] = {c.x - size.x / 2, c.y + size.y / 2};
}

}  // namespace

void buildDrawList(World& w, DrawList& out) {
    out.items.clear();
    std::vector<Pending> items;
    Button* focus = w.focusVisible() ? w.focusedButton() : nullptr;
    const DrawStyle& style = w.drawStyle();
    for (GameObject* o : w.objects()) {
        if (!o->activeInHierarchy()) continue;
        float alpha = 1;
        Vec2 shake;
        if (auto* an = o->get<Animator>(); an && an->enabled) an->look(alpha, shake);
        if (auto* sr = o->get<SpriteRenderer>(); sr && sr->enabled) {
            Pending p{0, sr->sortingOrder, o->serial(), 0, {}};
            DrawItem& it = p.item;
            it.color = sr->color;
            const DrawStyle::TagLook* tagLook = nullptr;
            // No break, so the last matching entry wins.
            for (const DrawStyle::TagLook& t : style.tags)
                if (o->tag == t.tag) tagLook = &t;
            if (tagLook) it.color = {tagLook->color.r, tagLook->color.g, tagLook->color.b, sr->color.a};
            it.color.a *= alpha;
            Affine m = o->transform.localToWorld();
            // Added to the translation, so the shake is in world units whatever the object's scale
            // or rotation.
            m.tx += shake.x; m.ty += shake.y;
            const SpriteAsset* a = assets().sprite(sr->sprite);
            if (a) {
                it.sprite = sr->sprite;
                quadFromAffine(m, a->w / a->ppu, a->h / a->ppu, a->pivot, it);
            } else {
                // With no asset found it.sprite stays -1, which gives a solid rectangle centred on
                // the object.
                quadFromAffine(m, sr->size.x, sr->size.y, {0.5f, 0.5f}, it);
            }
            // Swapping texture coordinates mirrors the picture and leaves the corners, and so the
            // pivot, in place.
            if (sr->flipX) std::swap(it.u0, it.u1);
            if (sr->flipY) std::swap(it.v0, it.v1);
            if (tagLook && tagLook->outline.a > 0) {
                // The rim: the shape in the outline colour, shifted round it
                // underneath the sprite itself.
                static const Vec2 kRim[8] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {1.5f, 1.5f}, {-1.5f, 1.5f},
                                             {1.5f, -1.5f}, {-1.5f, -1.5f}};
                for (const Vec2& d : kRim) {
                    // Copied from the finished item, flips and shake included, so this must come
                    // before p is moved away; sub -1 sorts the rim under the sprite's 0.
                    Pending rim{0, sr->sortingOrder, o->serial(), -1, it};
                    rim.item.color = tagLook->outline;
                    rim.item.color.a *= it.color.a;
                    for (Vec2& c : rim.item.corners) c = {c.x + d.x, c.y + d.y};
                    items.push_back(std::move(rim));
                }
            }
            items.push_back(std::move(p));
        }
        UIRect* rect = o->get<UIRect>();
        Vec2 size = rect ? rect->size : Vec2{100, 30};
        int corder = rect ? rect->canvasOrder : 0;
        Vec3 sc = o->transform.lossyScale();
        size = {size.x * std::fabs(sc.x), size.y * std::fabs(sc.y)};
        Vec2 c = o->transform.position().xy() + shake;
        // Counts up with each part added, so image, slider, text and focus outline stack in that
        // order.
        int sub = 0;
        if (auto* img = o->get<Image>(); img && img->enabled) {
            Pending p{1, corder, o->serial(), sub++, {}};
            p.item.sprite = img->sprite;
            p.item.color = img->color;
            p.item.color.a *= alpha;
            rectItem(c, size, p.item);
            items.push_back(std::move(p));
        }
        if (auto* sl = o->get<Slider>(); sl && sl->enabled) {
            Pending bg{1, corder, o->serial(), sub++, {}};
            bg.item.color = sl->background;
            rectItem(c, size, bg.item);
            items.push_back(std::move(bg));
            float f = sl->fraction();
            if (f > 0) {
                Pending fg{1, corder, o->serial(), sub++, {}};
                fg.item.color = sl->fill;
                float fw = size.x * f;
                // The fill keeps to its starting edge: centre 50, width 100 and fraction 0.25 give
                // a bar 25 wide centred on 12.5, or on 87.5 from the right.
                float cx = sl->direction == Slider::Direction::LeftToRight ? c.x - size.x / 2 + fw / 2
                                                                             : c.x + size.x / 2 - fw / 2;
                rectItem({cx, c.y}, {fw, size.y}, fg.item);
                items.push_back(std::move(fg));
            }
        }
        if (auto* tx = o->get<Text>(); tx && tx->enabled && !tx->text.empty()) {
            Pending p{1, corder, o->serial(), sub++, {}};
            p.item.kind = DrawItem::Text;
            p.item.text = tx->text;
            p.item.fontSize = tx->fontSize;
            p.item.color = tx->color;
            p.item.color.a *= alpha;
            p.item.halign = tx->halign;
            p.item.valign = tx->valign;
            p.item.wrap = tx->wrap;
            rectItem(c, size, p.item);
            items.push_back(std::move(p));
        }
        if (focus && &focus->gameObject() == o) {
            Pending p{1, corder, o->serial(), sub++, {}};
            p.item.kind = DrawItem::Outline;
            p.item.color = Color::rgb(255, 230, 60);
            // Clear of the button on every side, so it never cuts its caption.
            rectItem(c, {size.x + 12, size.y + 8}, p.item);
            items.push_back(std::move(p));
        }
    }
    // The eight rim pieces of a sprite share all four keys; a stable sort keeps them in the order
    // they were made.
    std::stable_sort(items.begin(), items.end(), [](const Pending& a, const Pending& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.sub < b.sub;
    });
    out.items.reserve(items.size());
    for (auto& p : items) out.items.push_back(std::move(p.item));
}

bool FrameGate::needsDrawing(const DrawList& list) {
    // stale_ starts true, so the first list is drawn even when it equals the empty shown_.
    if (!stale_ && list == shown_) return false;
    shown_ = list;
    stale_ = false;
    return true;
}

}  // namespace eng
