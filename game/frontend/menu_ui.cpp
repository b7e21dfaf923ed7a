/*
 * Builds the canvas objects the menus are made of and keeps the keyboard or gamepad focus inside
 * an open one. Each builder rests on node(), which places an object by its centre in canvas
 * coordinates even when it has a parent; fill() adds a colour, and frame(), button() and shield()
 * are made of fills. The text helpers search an object and its children, and FocusTrap::keep is
 * meant to run on every update while a menu is open.
 */
#include "game/frontend/menu_ui.h"

#include "engine/world.h"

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

eng::GameObject& fill(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                      eng::Vec2 size, int order, eng::Color c) {
    eng::GameObject& o = node(w, name, parent, pos, size, order);
    o.add<eng::Image>().color = c;
    return o;
}

eng::GameObject& frame(eng::World& w, const std::string& name, eng::GameObject* parent, eng::Vec2 pos,
                       eng::Vec2 size, int order, int border) {
    eng::GameObject& outer = fill(w, name, parent, pos, size, order, kWhite);
    // The border is taken off both sides: a 250 by 150 frame with border 3 gets a 244 by 144 black
    // middle.
    float b = float(2 * border);
    fill(w, name + "Fill", &outer, pos, {size.x - b, size.y - b}, order, kBlack);
    return outer;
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
    // The button's object is the child of its border, so hiding only the returned button's object
    // leaves the white frame on screen.
    eng::GameObject& o = fill(w, name, &border, pos, {size.x - 2, size.y - 2}, order, kBlack);
    auto& t = o.add<eng::Text>();
    t.text = caption;
    t.fontSize = fontSize;
    t.color = kOrange;
    auto& b = o.add<eng::Button>();
    b.onClick = std::move(onClick);
    return b;
}

void setButtonEnabled(eng::Button& b, bool on) {
    b.interactable = on;
    eng::GameObject& o = b.gameObject();
    if (auto* t = o.get<eng::Text>()) t->color = on ? kOrange : kGrey;
    // The parent is taken to be the border made by button(), so b should come from there.
    if (eng::GameObject* f = o.transform.parent())
        if (auto* img = f->get<eng::Image>()) img->color = on ? kWhite : kDim;
}

eng::GameObject& shield(eng::World& w, const std::string& name, eng::GameObject* parent, int order,
                        eng::Color c) {
    eng::GameObject& o = fill(w, name, parent, {320, 180}, {640, 360}, order, c);
    auto& b = o.add<eng::Button>();
    b.onClick = [] {};
    // Keeps the focus search from stopping at the shield itself; it goes on to the buttons inside.
    b.focusable = false;
    o.add<eng::InputBlocker>();
    return o;
}

// Depth first, the object's own text before its children's. A null object, or a child id that no
// longer resolves, simply yields nullptr.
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

std::string textIn(const eng::ObjRef& o) {
    eng::Text* t = textOf(o.get());
    return t ? t->text : std::string();
}

bool isWithin(const eng::GameObject& o, const eng::GameObject& root) {
    for (const eng::GameObject* p = &o; p; p = p->transform.parent())
        if (p == &root) return true;
    return false;
}

namespace {
eng::Button* firstIn(const eng::GameObject& o) {
    // An inactive object rules out its whole subtree. Parents above the starting object are not
    // checked.
    if (o.activeSelf()) {
        if (auto* b = o.get<eng::Button>(); b && b->enabled && b->interactable && b->focusable) return b;
        for (eng::ObjId id : o.children())
            if (eng::GameObject* c = eng::world().get(id))
                if (eng::Button* b = firstIn(*c)) return b;
    }
    return nullptr;
}
}  // namespace

eng::Button* firstButton(const eng::GameObject& root) { return firstIn(root); }

// Focus inside root is just remembered. When it has strayed, the last button is used again if it
// is still enabled, visible and within root, otherwise the first usable one.
void FocusTrap::keep(eng::World& w, const eng::GameObject& root) {
    eng::Button* f = w.focusedButton();
    if (f && isWithin(f->gameObject(), root)) {
        last_ = f->ref<eng::Button>();
        return;
    }
    eng::Button* back = last_.get();
    if (back && !(back->interactable && back->gameObject().activeInHierarchy() && isWithin(back->gameObject(), root)))
        back = nullptr;
    if (!back) back = firstButton(root);
    // With no focus, or one that is not being shown, the focus is cleared, so a menu does not
    // highlight a button unasked.
    w.setFocus(f && w.focusVisible() ? back : nullptr);
    if (w.focusedButton()) last_ = w.focusedButton()->ref<eng::Button>();
}

bool backPressed(const eng::Input& in) {
    return in.keyPressed(eng::Key::X) || in.keyPressed(eng::Key::Escape) || in.keyPressed(eng::Key::PadB);
}

}  // namespace game::ui
