/*
 * Builds the volume panel and keeps its bars, percentages and mute line in step with the stored
 * levels. The levels live in game::volume, not in the panel: a press goes through Change() or
 * SetTo(), which store and apply the level, and refresh() then redraws everything from the store.
 * Update() also calls refresh() when the mute state no longer matches the status line.
 */
#include "game/frontend/volume_panel.h"

#include <string>

#include "engine/audio.h"
#include "game/frontend/ui_kit.h"
#include "game/text.h"

namespace game {

namespace {

constexpr int kOrder = 10;
constexpr int kClick = 16;  // the buttons' click: heard at the effects' new level
const char* kTable = "volume";

const std::string& say(const char* key, bool rus) { return line(kTable, key, Variant{rus}); }

size_t rowOf(volume::Kind k) { return k == volume::Kind::Music ? 0 : 1; }

}  // namespace

void VolumePanel::Change(volume::Kind k, int direction) {
    volume::step(k, direction);
    refresh();
    if (sound) sound(kClick);
}

void VolumePanel::SetTo(volume::Kind k, int percent) {
    volume::setLevel(k, percent);
    refresh();
    if (sound) sound(kClick);
}

// The sound switch on the main screen can change under the open panel.
void VolumePanel::Update() {
    if (eng::Text* t = Status.get()) {
        const bool muted = eng::audio().masterVolume() != 1.0f;
        // An empty status line stands for not muted, so a redraw happens only when the line and
        // the master volume disagree, not on every update.
        if (muted != !t->text.empty()) refresh();
    }
}

void VolumePanel::refresh() {
    for (volume::Kind k : {volume::Kind::Music, volume::Kind::Effects}) {
        Row& r = rows[rowOf(k)];
        const int level = volume::level(k);
        // Bar i stands for level (i + 1) * 10: at 30 the bars 0, 1 and 2 light up, and bar 3,
        // which stands for 40, stays dim.
        for (size_t i = 0; i < r.bars.size(); ++i)
            if (eng::Image* img = r.bars[i].get())
                img->color = int(i + 1) * volume::kStep <= level ? ui::kOrange : ui::kDim;
        if (eng::Text* t = r.value.get()) t->text = std::to_string(level) + "%";
    }
    if (eng::Text* t = Status.get()) t->text = eng::audio().masterVolume() == 1.0f ? "" : say("muted", rus);
}

eng::GameObject& buildVolumePanel(eng::World& w, bool rus, std::function<void(int)> sound) {
    eng::GameObject& p = ui::menuPanel(w, "VolumePanel", say("volume", rus), kOrder);
    auto& panel = p.add<VolumePanel>();
    panel.rus = rus;
    panel.sound = std::move(sound);
    // The handlers keep this reference rather than the component's address, so a press after the
    // panel is gone does nothing.
    eng::Ref<VolumePanel> me = panel.ref<VolumePanel>();

    auto row = [&](volume::Kind k, const std::string& name, const char* key, float y) {
        VolumePanel::Row& r = panel.rows[rowOf(k)];
        ui::label(w, name + "Caption", &p, {300, y}, {110, 20}, kOrder, say(key, rus), 12, ui::kWhite, 0);
        ui::button(w, name + "Down", &p, {376, y}, {24, 22}, kOrder, "−", 12, [me, k] {
            if (VolumePanel* v = me.get()) v->Change(k, -1);
        });
        for (int i = 0; i < volume::kMax / volume::kStep; ++i) {
            // Bars 10 wide every 12 units run from 399 to 517, between the − button ending at 388
            // and the + button starting at 528.
            eng::GameObject& bar = ui::fill(w, name + "Bar" + std::to_string(i), &p,
                                            {404.0f + 12.0f * float(i), y}, {10, 18}, kOrder, ui::kDim);
            // A step is a mouse target only; the keys and the pad use − and +.
            ui::onClick(bar, me, [k, i](VolumePanel& v) { v.SetTo(k, (i + 1) * volume::kStep); }).focusable = false;
            r.bars.push_back(bar.getRef<eng::Image>());
        }
        ui::button(w, name + "Up", &p, {540, y}, {24, 22}, kOrder, "+", 12, [me, k] {
            if (VolumePanel* v = me.get()) v->Change(k, 1);
        });
        r.value = ui::label(w, name + "Value", &p, {590, y}, {50, 20}, kOrder, "", 12, ui::kOrange).ref<eng::Text>();
    };
    row(volume::Kind::Music, "MusicVolume", "music", 262);
    row(volume::Kind::Effects, "EffectsVolume", "effects", 222);
    ui::label(w, "VolumeHint", &p, {432, 184}, {380, 24}, kOrder, say("hint", rus), 9, ui::kGrey);
    panel.Status = ui::label(w, "VolumeStatus", &p, {432, 150}, {380, 14}, kOrder, "", 9, ui::kOrange).ref<eng::Text>();
    // The value texts were created empty and the bars dim, so this has to come after both rows and
    // Status are in place.
    panel.refresh();
    p.setActive(false);
    return p;
}

}  // namespace game
