#include "game/frontend/intermission.h"

#include <cmath>

#include "engine/world.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/ui_kit.h"
#include "game/text.h"

namespace game {

namespace {

// Real time advances in sums of 1/60; keeps the thresholds on their tick.
constexpr double kEps = 1e-6;
constexpr int kCanvasOrder = 1000;

std::string countdownText(bool rus, int seconds) {
    return line("menu", "intermission_back_in", Variant{rus}) + std::to_string(seconds);
}

}  // namespace

eng::GameObject& Intermission::begin(eng::World& w) {
    if (eng::GameObject* running = w.find("Intermission"); running && running->get<Intermission>())
        return *running;

    // Takes every press that lands on the screen, so nothing underneath reacts.
    eng::GameObject& root = ui::shield(w, "Intermission", nullptr, kCanvasOrder, eng::Color::rgb(8, 8, 14, 240));

    auto& self = root.add<Intermission>();
    self.startedAt = w.realTime();
    // A revive granted before the video must not be spent while the player watches it.
    self.heldScale = w.timeScale();
    w.setTimeScale(0);
    self.rus = keys::rus();

    eng::GameObject& title = ui::node(w, "IntermissionTitle", &root, {320, 230}, {600, 60}, kCanvasOrder + 1);
    ui::addText(title, line("menu", "intermission", Variant{self.rus}), 32, ui::kWhite);

    eng::GameObject& count = ui::node(w, "IntermissionCountdown", &root, {320, 170}, {600, 40}, kCanvasOrder + 1);
    self.countdown = ui::addText(count, countdownText(self.rus, int(kLength)), 18, eng::Color::rgb(180, 180, 190))
                         .ref<eng::Text>();

    eng::GameObject& skipObj = ui::fill(w, "AdSkip", &root, {540, 50}, {170, 36}, kCanvasOrder + 1,
                                        eng::Color::rgb(60, 60, 72));
    ui::addText(skipObj, line("menu", "intermission_skip", Variant{self.rus}), 16, ui::kWhite);
    auto& skipButton = skipObj.add<eng::Button>();
    skipButton.interactable = false;
    eng::Ref<Intermission> me = self.ref<Intermission>();
    skipButton.onClick = [me] {
        if (me) me->finish();
    };
    self.skip = skipButton.ref<eng::Button>();
    return root;
}

double Intermission::elapsed() const { return eng::world().realTime() - startedAt; }

bool Intermission::skippable() const { return elapsed() + kEps >= kSkippableAfter; }

void Intermission::Update() {
    double t = elapsed();
    if (t + kEps >= kLength) {
        finish();
        return;
    }
    if (countdown) countdown->text = countdownText(rus, int(std::ceil(kLength - t - kEps)));
    if (!skip) return;
    bool ready = skippable();
    skip->interactable = ready;
    // Keyboard focus must not wander to the buttons underneath.
    eng::World& w = eng::world();
    if (eng::Button* f = w.focusedButton(); f && f != skip.get()) w.setFocus(ready ? skip.get() : nullptr);
    else if (!f && ready) w.setFocus(skip.get());
}

void Intermission::finish() {
    eng::GameObject& o = gameObject();
    if (o.isDestroying()) return;
    // Hidden at once so the scene is usable again in this very tick.
    o.setActive(false);
    eng::World& w = eng::world();
    if (w.timeScale() == 0) w.setTimeScale(heldScale);
    w.destroy(o);
}

}  // namespace game
