#include "game/story/battle_keys.h"

#include <vector>

#include "engine/world.h"
#include "game/story/global_controller.h"

namespace game {

namespace {
// X, Esc, B or the pad's Back, used up so that Esc does not also open the pause.
bool backPressed(eng::World& w) {
    bool x = w.takeKey(eng::Key::X), esc = w.takeKey(eng::Key::Escape), b = w.takeKey(eng::Key::PadB);
    bool back = w.takeKey(eng::Key::PadBack);
    return x || esc || b || back;
}

bool usable(const eng::Button* b) {
    return b && b->enabled && b->interactable && b->gameObject().activeInHierarchy();
}
}  // namespace

eng::Button* BattleKeys::command(size_t i) const { return i < Commands.size() ? Commands[i].get() : nullptr; }

bool BattleKeys::owns(const eng::Button* b) const {
    for (const auto* list : {&Commands, &Panel})
        for (const auto& r : *list)
            if (r.get() == b) return true;
    return Sound.get() == b;
}

eng::Button* BattleKeys::firstOfPanel() const {
    for (const auto& r : Panel)
        if (eng::Button* b = r.get(); usable(b)) return b;
    return nullptr;
}

void BattleKeys::wire() {
    const size_t n = Commands.size();
    eng::Ref<BattleKeys> me = ref<BattleKeys>();
    for (size_t i = 0; i < n; ++i) {
        eng::Button* b = command(i);
        if (!b) continue;
        b->links.left = Commands[(i + n - 1) % n];
        b->links.right = Commands[(i + 1) % n];
        b->links.up = Sound;
        std::function<void()> inner = b->onClick;
        b->onClick = [me, i, inner] {
            if (BattleKeys* k = me.get()) k->last_ = i;
            if (inner) inner();
        };
    }
    if (eng::Button* s = Sound.get()) {
        s->linkedOnly = true;
        s->linksOnly = true;
        if (n) s->links.down = Commands[0];
    }
}

void BattleKeys::Update() {
    eng::World& w = eng::world();
    GlobalController* c = Can.get();
    eng::Button* first = command(0);
    if (!c || !first) return;
    const bool live = usable(first) && c->phase() != StoryPhase::Defeat && c->phase() != StoryPhase::Ending;
    if (!live) {
        // Enter and Z belong to the text on screen then, not to a command left focused.
        if (eng::Button* f = w.focusedButton(); f && owns(f)) w.setFocus(nullptr);
        menuWas_ = panelWas_ = false;
        return;
    }
    eng::Button* panel = firstOfPanel();
    const bool menu = c->isMenu() && !panel;

    // Left and right go round what the open panel shows, in reading order.
    std::vector<eng::Button*> shown;
    for (const auto& r : Panel)
        if (eng::Button* b = r.get(); usable(b)) shown.push_back(b);
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->links.left = shown[(i + shown.size() - 1) % shown.size()]->ref<eng::Button>();
        shown[i]->links.right = shown[(i + 1) % shown.size()]->ref<eng::Button>();
    }
    // The way down from the sound switch and up from the four follows what is shown.
    if (eng::Button* s = Sound.get()) s->links.down = Commands[last_ < Commands.size() ? last_ : 0];
    for (const auto& r : Commands)
        if (eng::Button* b = r.get()) b->links.up = panel ? panel->ref<eng::Button>() : Sound;

    if (w.inputBlocked()) {
        // A pause or a video holds the keys; the focus comes back when it goes.
        menuWas_ = panelWas_ = false;
        return;
    }
    if (menu && !menuWas_) {
        if (eng::Button* b = command(last_); usable(b)) w.showFocus(b);
    } else if (panel && !panelWas_) {
        w.setFocus(panel);
    } else if (panel && backPressed(w)) {
        bool shown = w.focusVisible();
        c->MainMenu();
        if (eng::Button* b = command(last_)) shown ? w.showFocus(b) : w.setFocus(b);
        menuWas_ = true;
        panelWas_ = false;
        return;
    }
    menuWas_ = menu;
    panelWas_ = panel != nullptr;
}

}  // namespace game
