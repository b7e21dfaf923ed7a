/*
 * Builds the menu's display page, where each of three buttons changes one stored setting. The
 * current values are read from the preferences every time, by the switches and by refresh() alike,
 * so the panel keeps no copy that could drift from the store. Nothing here applies a setting; the
 * page only stores it and shows it.
 */
#include "game/frontend/display_panel.h"

#include <string>

#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/ui_kit.h"
#include "game/text.h"

namespace game {

namespace {

constexpr int kOrder = 10;
const char* kTable = "display";

const std::string& say(const std::string& key, bool rus) { return line(kTable, key, Variant{rus}); }

std::string renderer() { return prefs().GetString(keys::kRenderer, keys::stringDefault(keys::kRenderer)); }
// Any stored number but 0 counts as on; the switch itself writes just 0 or 1.
bool vsync() { return prefs().GetInt(keys::kVsync, keys::intDefault(keys::kVsync)) != 0; }
int frameCap() { return prefs().GetInt(keys::kFrameCap, keys::intDefault(keys::kFrameCap)); }

}  // namespace

void DisplayPanel::refresh() {
    // The text key is made from the stored name, so each renderer name needs its own "renderer_"
    // line in the display table.
    if (eng::Text* t = Renderer.get()) t->text = say("renderer_" + renderer(), rus);
    if (eng::Text* t = Vsync.get()) t->text = say(vsync() ? "on" : "off", rus);
    if (eng::Text* t = FrameCap.get()) t->text = std::to_string(frameCap());
}

void DisplayPanel::SwitchRenderer() {
    const std::string now = renderer();
    const auto& all = keys::kRenderers;
    size_t i = 0;
    while (i < std::size(all) && now != all[i]) ++i;
    // The remainder wraps the step, so the last renderer is followed by the first.
    prefs().SetString(keys::kRenderer, all[(i + 1) % std::size(all)]);
    refresh();
}

void DisplayPanel::SwitchVsync() {
    prefs().SetInt(keys::kVsync, vsync() ? 0 : 1);
    refresh();
}

void DisplayPanel::SwitchFrameCap() {
    // The next cap up, round to the lowest; a cap set by hand between steps goes to the next step.
    const int now = frameCap();
    // Starting from the lowest cap covers the case where no step is larger. The list must stay
    // ascending for the first larger cap to be the nearest: 90 goes to 120, while 240 finds none
    // and goes to 30.
    int next = kFrameCaps[0];
    for (int c : kFrameCaps)
        if (c > now) {
            next = c;
            break;
        }
    prefs().SetInt(keys::kFrameCap, next);
    refresh();
}

eng::GameObject& buildDisplayPanel(eng::World& w, bool rus) {
    eng::GameObject& p = ui::menuPanel(w, "DisplayPanel", say("display", rus), kOrder);
    auto& panel = p.add<DisplayPanel>();
    panel.rus = rus;
    eng::Ref<DisplayPanel> me = panel.ref<DisplayPanel>();
    const float cap = 350, btn = 556;  // captions clear of the panel's frame
    auto row = [&](const char* name, const char* key, float y, void (DisplayPanel::*op)()) {
        ui::label(w, std::string(name) + "Caption", &p, {cap, y}, {190, 20}, kOrder, say(key, rus), 12, ui::kWhite, 0);
        // The click goes through a Ref, so it does nothing once the panel component is gone.
        eng::Button& b = ui::button(w, name, &p, {btn, y}, {110, 22}, kOrder, "", 12, [me, op] {
            if (DisplayPanel* d = me.get()) (d->*op)();
        });
        return ui::textOf(&b.gameObject())->ref<eng::Text>();
    };
    panel.Renderer = row("Renderer", "renderer", 286, &DisplayPanel::SwitchRenderer);
    ui::label(w, "RendererHint", &p, {432, 258}, {380, 28}, kOrder, say("renderer_hint", rus), 9, ui::kGrey);
    panel.Vsync = row("Vsync", "vsync", 222, &DisplayPanel::SwitchVsync);
    ui::label(w, "VsyncHint", &p, {432, 202}, {380, 12}, kOrder, say("vsync_hint", rus), 9, ui::kGrey);
    panel.FrameCap = row("FrameCap", "frame_cap", 172, &DisplayPanel::SwitchFrameCap);
    // Fills the button texts, which row() created empty.
    panel.refresh();
    p.setActive(false);
    return p;
}

}  // namespace game
