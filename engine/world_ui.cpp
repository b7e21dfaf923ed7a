// UI: buttons fire on release inside the button they were pressed on; arrow
// keys move the keyboard focus across interactable buttons.
#include <algorithm>
#include <cmath>

#include <typeindex>
#include <unordered_map>

#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world_state.h"

namespace eng {

using detail::WorldState;

namespace {
bool buttonLive(Button* b) {
    return b && b->enabled && b->interactable && b->gameObject().activeInHierarchy();
}
bool inside(GameObject& o, Vec2 p) {
    // Without a UIRect the size is zero and only the exact centre hits. Otherwise a width of 100
    // at scale 2 reaches 100 to each side, edges included; the absolute value keeps mirrored
    // objects clickable. Rotation plays no part.
    UIRect* r = o.get<UIRect>();
    Vec2 size = r ? r->size : Vec2{0, 0};
    Vec3 s = o.transform.lossyScale();
    Vec3 c = o.transform.position();
    return std::fabs(p.x - c.x) <= size.x * std::fabs(s.x) / 2 && std::fabs(p.y - c.y) <= size.y * std::fabs(s.y) / 2;
}
int canvasOrder(GameObject& o) {
    UIRect* r = o.get<UIRect>();
    return r ? r->canvasOrder : 0;
}
}  // namespace

// Focus is kept as object id and component index, not as a pointer, and checked anew on each call.
// A disabled button reads as no focus, but the stored focus remains and counts again once the
// button is live.
Button* World::focusedButton() const {
    GameObject* o = resolveObject(st_->focusObj);
    if (!o || st_->focusComp < 0 || size_t(st_->focusComp) >= o->components().size()) return nullptr;
    auto* b = dynamic_cast<Button*>(o->components()[size_t(st_->focusComp)].get());
    return buttonLive(b) ? b : nullptr;
}

// Takes the button as given, live or not, and leaves the visibility of the focus alone; showFocus
// sets both.
void World::setFocus(Button* b) {
    if (!b) { st_->focusObj = {}; st_->focusComp = -1; return; }
    st_->focusObj = b->gameObject().id();
    st_->focusComp = b->index();
}

bool World::focusVisible() const { return st_->focusVisible; }
bool World::inputBlocked() const { return st_->blocked; }

bool World::takeKey(Key k) {
    if (!input_.keyPressed(k)) return false;
    input_.takeKey(k);
    return true;
}

void World::showFocus(Button* b) {
    setFocus(b);
    st_->focusVisible = b != nullptr;
}

namespace {
// Where an arrow may take the focus without a link leading there.
bool freeStop(Button* b) { return b->focusable && !b->linkedOnly; }

Button* linkFor(const Button& from, Vec2 dir) {
    // Horizontal is tested before vertical, and whatever remains means down, so callers pass a
    // nonzero direction.
    const Ref<Button>& l = dir.x < 0 ? from.links.left : dir.x > 0 ? from.links.right
                           : dir.y > 0 ? from.links.up : from.links.down;
    Button* to = l.get();
    // A link to a dead or unfocusable button counts as no link, and runUi then searches by
    // position unless linksOnly is set. linkedOnly is not checked, as this is the way to reach
    // such buttons.
    return buttonLive(to) && to->focusable ? to : nullptr;
}
}  // namespace

uint8_t detail::rolesOf(const Component& c) {
    // The last few classes by the address of their type record: every copy made
    // and ended asks this, and the map below hashes the class's whole name.
    // (One class may have two records across libraries: that only misses here.)
    constexpr size_t kRecent = 8;
    static const std::type_info* recentType[kRecent] = {};
    static uint8_t recentRoles[kRecent] = {};
    static size_t recentNext = 0;
    const std::type_info* type = &typeid(c);
    for (size_t k = 0; k < kRecent; ++k)
        if (recentType[k] == type) return recentRoles[k];
    // One look at the class per kind of component, not a cast per copy made.
    static std::unordered_map<std::type_index, uint8_t> known;
    auto [it, fresh] = known.try_emplace(std::type_index(*type), 0);
    if (fresh) {
        const Component* p = &c;
        if (dynamic_cast<const Collider*>(p)) it->second |= kColliderRole;
        if (dynamic_cast<const Button*>(p) || dynamic_cast<const AnalogStick*>(p) || dynamic_cast<const InputBlocker*>(p) ||
            dynamic_cast<const FocusScope*>(p))
            it->second |= kUiRole;
    }
    recentType[recentNext] = type;
    recentRoles[recentNext] = it->second;
    recentNext = (recentNext + 1) % kRecent;
    return it->second;
}

void WorldState::forgetUi(GameObject& o, bool hasUi) {
    if (pressedButtonObj == o.id()) pressedButtonObj = {};
    if (hasUi) std::erase_if(uiComponents, [&](Component* u) { return u->owner_ == &o; });
}

namespace {
bool within(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->transform.parent())
        if (p == &root) return true;
    return false;
}

// The top-left-most of `buttons` the arrows may stop at freely.
Button* topLeft(const std::vector<Button*>& buttons) {
    Button* best = nullptr;
    for (Button* b : buttons) {
        if (!freeStop(b)) continue;
        Vec3 p = b->gameObject().transform.position();
        if (!best) { best = b; continue; }
        Vec3 q = best->gameObject().transform.position();
        if (p.y > q.y + 1 || (std::fabs(p.y - q.y) <= 1 && p.x < q.x)) best = b;
    }
    return best;
}

bool above(const Component& a, const Component& b) {
    int oa = canvasOrder(a.gameObject()), ob = canvasOrder(b.gameObject());
    return oa != ob ? oa > ob : a.gameObject().serial() > b.gameObject().serial();
}

// The button a screen opens on: its own choice, else its top-left button.
Button* defaultOf(const FocusScope& s, const std::vector<Button*>& own) {
    Button* first = s.first.get();
    if (buttonLive(first) && first->focusable && within(first->gameObject(), s.gameObject())) return first;
    return topLeft(own);
}
}  // namespace

namespace {
// What of the UI is shown at one moment of a tick.
struct UiScan {
    std::vector<Button*> buttons;  // in creation order
    std::vector<Button*> own;      // those on the screen in use
    bool stickShown = false, blocked = false;
    FocusScope* scope = nullptr;   // the screen the keyboard works on
    std::vector<ObjId> scopes;     // every shown one
    // Where the arrows may go: a modal screen keeps them on its own buttons.
    const std::vector<Button*>& stops() const { return scope && scope->modal ? own : buttons; }
};

UiScan scanUi(const std::vector<Component*>& ui) {
    UiScan s;
    for (Component* c : ui) {
        if (!c->gameObject().activeInHierarchy()) continue;
        if (auto* b = dynamic_cast<Button*>(c); buttonLive(b)) s.buttons.push_back(b);
        else if (auto* k = dynamic_cast<AnalogStick*>(c); k && k->enabled) s.stickShown = true;
        else if (dynamic_cast<InputBlocker*>(c) && c->enabled) s.blocked = true;
        else if (auto* fs = dynamic_cast<FocusScope*>(c); fs && fs->enabled) {
            s.scopes.push_back(fs->gameObject().id());
            if (!s.scope || above(*fs, *s.scope)) s.scope = fs;
        }
    }
    // Creation order, so ties on the canvas go to the later (upper) button.
    std::sort(s.buttons.begin(), s.buttons.end(),
              [](Button* a, Button* b) { return a->gameObject().serial() < b->gameObject().serial(); });
    if (s.scope)
        for (Button* b : s.buttons)
            if (within(b->gameObject(), s.scope->gameObject())) s.own.push_back(b);
    return s;
}

// A screen that opens takes the focus to its default button, outlined; one
// in use gets it back when it is lost.
void settleFocus(WorldState& st, const UiScan& s) {
    World& w = st.w;
    std::vector<ObjId>& openScopes = st.openScopes;
    bool& focusVisible = st.focusVisible;
    if (FocusScope* scope = s.scope) {
        bool opened = std::find(openScopes.begin(), openScopes.end(), scope->gameObject().id()) == openScopes.end();
        Button* f = w.focusedButton();
        bool inScope = f && f->focusable && within(f->gameObject(), scope->gameObject());
        bool usable = inScope || (f && f->focusable && !scope->modal);
        if ((opened && !inScope) || !usable) {
            // A screen without a button of its own leaves a usable focus where it is.
            Button* d = defaultOf(*scope, s.own);
            if (!d && !usable) d = topLeft(s.stops());
            // Nothing to press on a modal screen yet: no focus left behind it either.
            if (d || (scope->modal && !inScope)) w.setFocus(d);
        }
        if (opened || !usable) focusVisible = w.focusedButton() != nullptr;
    } else if (!openScopes.empty()) {
        // The last screen closed: the game has the keys again, the outline goes.
        focusVisible = false;
    }
    openScopes = s.scopes;
}
}  // namespace

void WorldState::runUi() {
    Input& input = w.input_;
    UiScan ui = scanUi(uiComponents);
    blocked = ui.blocked;
    // A modal overlay, or a press that a button takes, keeps this tick's tap
    // from the components.
    struct BlockAtEnd {
        Input& in;
        bool on;
        ~BlockAtEnd() { if (on) in.blockTaps(); }
    } blockAtEnd{input, ui.blocked};
    settleFocus(*this, ui);
    // A click may open or close a screen: the focus follows at once.
    auto clicked = [&] {
        ui = scanUi(uiComponents);
        settleFocus(*this, ui);
    };
    if (input.pointerDown()) {
        Button* top = nullptr;
        for (Button* b : ui.buttons)
            if (inside(b->gameObject(), input.pointer()) &&
                (!top || canvasOrder(b->gameObject()) >= canvasOrder(top->gameObject())))
                top = b;
        pressedButtonObj = top ? top->gameObject().id() : ObjId{};
        pressedButtonComp = top ? top->index() : -1;
        if (top) {
            // On a screen the keyboard works on, the pressed button keeps the
            // outline, so Enter goes on from there; elsewhere the press hides it.
            if (top->focusable) w.setFocus(top);
            if (!ui.scope) focusVisible = false;
            if (!top->leavesTap) blockAtEnd.on = true;
        }
    }
    if (input.pointerUp()) {
        GameObject* o = resolveObject(pressedButtonObj);
        pressedButtonObj = {};
        if (o && size_t(pressedButtonComp) < o->components().size()) {
            auto* b = dynamic_cast<Button*>(o->components()[size_t(pressedButtonComp)].get());
            if (buttonLive(b) && inside(*o, input.pointer())) {
                b->click();
                clicked();
            }
        }
    }
    // A shown stick takes the arrows, unless a screen over it wants them.
    const std::vector<Button*>& stops = ui.stops();
    if ((ui.stickShown && !ui.blocked && !ui.scope) || stops.empty()) return;
    Vec2 dir{};
    if (input.keyPressed(Key::Left) || input.keyPressed(Key::PadLeft)) dir = {-1, 0};
    if (input.keyPressed(Key::Right) || input.keyPressed(Key::PadRight)) dir = {1, 0};
    if (input.keyPressed(Key::Up) || input.keyPressed(Key::PadUp)) dir = {0, 1};
    if (input.keyPressed(Key::Down) || input.keyPressed(Key::PadDown)) dir = {0, -1};
    Button* f = w.focusedButton();
    if (f && !f->focusable) f = nullptr;
    if (dir.x != 0 || dir.y != 0) {
        focusVisible = true;
        if (!f) {
            w.setFocus(topLeft(stops));
        } else if (Button* to = linkFor(*f, dir)) {
            w.setFocus(to);
        } else if (!f->linksOnly) {
            Vec3 from = f->gameObject().transform.position();
            Button* best = nullptr;
            float bestScore = 1e30f;
            for (Button* b : stops) {
                if (b == f || !freeStop(b)) continue;
                Vec3 p = b->gameObject().transform.position();
                Vec2 d{p.x - from.x, p.y - from.y};
                float along = d.dot(dir);
                if (along <= 1) continue;
                float across = std::fabs(d.x * dir.y - d.y * dir.x);
                float score = along + across * 2;
                if (score < bestScore) { bestScore = score; best = b; }
            }
            if (best) w.setFocus(best);
        }
    }
    f = w.focusedButton();
    if (f && focusVisible &&
        (input.keyPressed(Key::Enter) || input.keyPressed(Key::Z) || input.keyPressed(Key::PadA))) {
        blockAtEnd.on = true;
        f->click();
        clicked();
    }
}

void WorldState::clearUi() {
    uiComponents.clear();
    focusObj = {};
    pressedButtonObj = {};
    focusVisible = false;
    blocked = false;
    openScopes.clear();
}

}  // namespace eng
