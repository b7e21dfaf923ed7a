/*
 * Builds screens out of game objects. node() makes the placed rectangle, fill() adds a plain image
 * to it, and frame(), button(), outline() and shield() are put together from fill(). Positions are
 * world positions even for children, so a child is given its place on the screen, not an offset
 * from its parent. The lookup helpers take object references and do nothing, or return an empty
 * result, when the object or its text is gone.
 */
#include "game/frontend/ui_kit.h"

#include "engine/assets.h"
#include "engine/world.h"
#include "game/content.h"
#include "game/frontend/prefs.h"
#include "game/text.h"

namespace game::ui {

eng::GameObject& node(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                      eng::Vec2 size, int order) {
    eng::GameObject& o = w.create(name, parent);
    o.transform.setPosition({pos.x, pos.y, 0});
    auto& r = o.add<eng::UIRect>();
    r.size = size;
    r.canvasOrder = order;
    return o;
}

eng::Image& addImage(eng::GameObject& o, const std::string& spriteName, eng::Color c) {
    auto& img = o.add<eng::Image>();
    img.sprite = spriteName.empty() ? -1 : sprite(spriteName);
    img.color = c;
    return img;
}

eng::Text& addText(eng::GameObject& o, const std::string& s, int fontSize, eng::Color c, int halign, int valign) {
    auto& t = o.add<eng::Text>();
    t.text = s;
    t.fontSize = fontSize;
    t.color = c;
    t.halign = halign;
    t.valign = valign;
    return t;
}

eng::Vec2 spriteSize(eng::SpriteId id, float scale) {
    if (const eng::SpriteAsset* a = eng::assets().sprite(id)) return {float(a->w) * scale, float(a->h) * scale};
    return {8 * scale, 8 * scale};
}

eng::GameObject& picture(eng::World& w, const std::string& name, eng::GameObject* parent, const std::string& spr,
                         eng::Vec2 pos, float scale, int order, eng::Color c) {
    eng::SpriteId id = sprite(spr);
    eng::GameObject& o = node(w, name, parent, pos, spriteSize(id, scale), order);
    auto& img = o.add<eng::Image>();
    img.sprite = id;
    img.color = c;
    return o;
}

eng::GameObject& fill(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                      eng::Vec2 size, int order, eng::Color c) {
    eng::GameObject& o = node(w, name, parent, pos, size, order);
    o.add<eng::Image>().color = c;
    return o;
}

eng::GameObject& frame(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                       eng::Vec2 size, int order, int border) {
    eng::GameObject& outer = fill(w, name, parent, pos, size, order, kWhite);
    // The border is taken from both sides: a 404 x 314 frame with border 2 leaves a 400 x 310
    // black face around the same centre.
    float b = float(2 * border);
    fill(w, name + "Fill", &outer, pos, {size.x - b, size.y - b}, order, kBlack);
    return outer;
}

eng::GameObject& menuPanel(eng::World& w, const std::string& name, const std::string& title, int order) {
    eng::GameObject& p = frame(w, name, nullptr, {432, 185}, {404, 314}, order, 2);
    label(w, name + "Title", &p, {432, 322}, {380, 24}, order, title, 16, kYellow);
    // The empty handler lets the panel take a press without effect, and clearing focusable keeps
    // the keyboard from landing on the panel itself.
    auto& hold = p.add<eng::Button>();
    hold.focusable = false;
    hold.onClick = [] {};
    return p;
}

eng::Text& label(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                 eng::Vec2 size, int order, const std::string& text, int fontSize, eng::Color c,
                 int halign) {
    eng::GameObject& o = node(w, name, parent, pos, size, order);
    auto& t = o.add<eng::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = c;
    t.halign = halign;
    return t;
}

eng::Button& button(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                    eng::Vec2 size, int order, const std::string& caption, int fontSize,
                    std::function<void()> onClick) {
    // The frame first, so the button's own caption draws over its black face.
    eng::GameObject& border = fill(w, name + "Frame", parent, pos, size, order, kWhite);
    // Two units less in each direction leave a white edge one unit wide. The face is a child of
    // the frame, which setButtonEnabled() relies on to find the frame.
    eng::GameObject& o = fill(w, name, &border, pos, {size.x - 2, size.y - 2}, order, kBlack);
    auto& t = o.add<eng::Text>();
    t.text = caption;
    t.fontSize = fontSize;
    t.color = kOrange;
    auto& b = o.add<eng::Button>();
    b.onClick = std::move(onClick);
    return b;
}

void outline(eng::World& w, eng::GameObject& parent, eng::Vec2 size, float thick, int order, eng::Color c) {
    eng::Vec3 p = parent.transform.position();
    // Bar centres are moved inwards by half the thickness, so the outer edges meet the
    // rectangle's: with width 100 and thick 2 around x 0, the right bar sits at 49 and covers 48
    // to 50.
    eng::Vec2 at[4] = {{p.x, p.y + size.y / 2 - thick / 2}, {p.x, p.y - size.y / 2 + thick / 2},
                       {p.x - size.x / 2 + thick / 2, p.y}, {p.x + size.x / 2 - thick / 2, p.y}};
    eng::Vec2 sz[4] = {{size.x, thick}, {size.x, thick}, {thick, size.y}, {thick, size.y}};
    for (int i = 0; i < 4; ++i) fill(w, "frame", &parent, at[i], sz[i], order, c);
}

void setButtonEnabled(eng::Button& b, bool on) {
    b.interactable = on;
    eng::GameObject& o = b.gameObject();
    if (auto* t = o.get<eng::Text>()) t->color = on ? kOrange : kGrey;
    // The parent is taken to be the white frame from button(); a button built another way gets its
    // parent's image recoloured, if it has one.
    if (eng::GameObject* f = o.transform.parent())
        if (auto* img = f->get<eng::Image>()) img->color = on ? kWhite : kDim;
}

eng::GameObject& shield(eng::World& w, const std::string& name, eng::GameObject* parent, int order,
                        eng::Color c) {
    eng::GameObject& o = fill(w, name, parent, {320, 180}, {640, 360}, order, c);
    auto& b = o.add<eng::Button>();
    b.onClick = [] {};
    b.focusable = false;
    o.add<eng::InputBlocker>();
    o.add<eng::FocusScope>();
    return o;
}

// Replaces whatever text the object held; a later change of the language flag doesn't reach a text
// that has already started.
void LocalText::Start() {
    if (auto* t = gameObject().get<eng::Text>()) t->text = line(table, key, Variant{keys::rus()});
}

eng::Text& localText(eng::GameObject& o, const std::string& table, const std::string& key, int fontSize,
                     eng::Color c, int halign, int valign) {
    // Empty until LocalText::Start() fills it in, so table and key have to be set before then.
    eng::Text& t = addText(o, "", fontSize, c, halign, valign);
    auto& l = o.add<LocalText>();
    l.table = table;
    l.key = key;
    return t;
}

// Searches depth first: the object's own text wins, then the first child's whole subtree is tried
// before the second child. Null in gives null out, so a child id that resolves to nothing is
// simply passed over.
eng::Text* textOf(eng::GameObject* o) {
    if (!o) return nullptr;
    if (auto* t = o->get<eng::Text>()) return t;
    for (eng::ObjId id : o->children())
        if (eng::Text* t = textOf(eng::world().get(id))) return t;
    return nullptr;
}

void setText(const eng::ObjRef& o, const std::string& s) {
    if (eng::Text* t = textOf(o.get())) t->text = s;
}

// An empty result can mean an empty text, no text at all or a gone object; callers can't tell
// these apart.
std::string textIn(const eng::ObjRef& o) {
    eng::Text* t = textOf(o.get());
    return t ? t->text : std::string();
}

void setActive(const eng::ObjRef& o, bool on) {
    if (eng::GameObject* g = o.get()) g->setActive(on);
}

bool isActive(const eng::ObjRef& o) {
    eng::GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

// The walk up the parents starts at the object itself, so an object is within itself.
bool isWithin(const eng::GameObject& o, const eng::GameObject& root) {
    for (const eng::GameObject* p = &o; p; p = p->transform.parent())
        if (p == &root) return true;
    return false;
}

bool backPressed(const eng::Input& in) {
    return in.keyPressed(eng::Key::X) || in.keyPressed(eng::Key::Escape) || in.keyPressed(eng::Key::PadB) ||
           in.keyPressed(eng::Key::PadBack);
}

}  // namespace game::ui
