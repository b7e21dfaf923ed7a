/*
 * Freezes a battle by setting the world's time scale to 0 and gives the earlier scale back on
 * resume. Update turns keys and gamepad changes into Toggle, Open or Resume, and the on-screen
 * button goes through Toggle too. When a scene supplies its own pause function, the keys and
 * button are passed on to it, and this overlay never opens or touches the time scale for a pause.
 * Open and Resume work as a pair around PrevScale and Sticks, so what one saves the other must
 * restore.
 */
#include "game/frontend/pause.h"

#include <cmath>

#include "engine/audio.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/frontend/ui_kit.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/text.h"

namespace game {

namespace {

// Below the Intermission's 1000, so a video break covers the pause menu.
constexpr int kOrder = 900;

bool soundOn() { return eng::audio().masterVolume() == 1.0f; }

std::string soundCaption(bool rus) {
    return line("menu", "pause_sound", Variant{rus}) + ": " + line("menu", soundOn() ? "on" : "off", Variant{rus});
}

// The scene's own sound button shows the state too; keep it in step.
void recolourZvuk() {
    eng::GameObject* z = eng::world().find("Zvuk");
    if (!z) return;
    if (auto* img = z->get<eng::Image>()) img->color = soundOn() ? ui::kWhite : ui::kGrey;
    if (auto* sr = z->get<eng::SpriteRenderer>()) sr->color = soundOn() ? ui::kWhite : ui::kGrey;
}

// The sound switch's face follows the sound, whichever switch changed it.
class SoundCaption : public eng::ComponentT<SoundCaption> {
public:
    bool rus = true;
    void Update() override {
        if (auto* t = gameObject().get<eng::Text>()) t->text = soundCaption(rus);
    }
};

}  // namespace

bool switchSound() {
    if (eng::audio().masterVolume() != 1.0f) {
        // The stored value and the live volume change together, so the next menu start applies
        // what the player last heard.
        prefs().SetInt(keys::kSnd, 1);
        eng::audio().setMasterVolume(1);
        return true;
    }
    prefs().SetInt(keys::kSnd, 0);
    eng::audio().setMasterVolume(0);
    return false;
}

// The Intermission also holds the time scale at 0. A pause opened over it would save that 0 as
// PrevScale, and resuming would leave the game frozen. The screens are found by object name, so
// renaming one lifts its block.
bool PauseOverlay::canPause() const {
    eng::World& w = eng::world();
    return !w.find("GameOver") && !w.find("Intermission") && !w.sceneLoadPending();
}

void PauseOverlay::Update() {
    const eng::Input& in = eng::world().input();
    if (in.keyPressed(eng::Key::Escape) || in.keyPressed(eng::Key::PadStart) || in.keyPressed(eng::Key::PadBack)) {
        Toggle();
        return;
    }
    // A gamepad plugged in or pulled out mid-battle: the game waits for the player.
    // A scene's own pause is a switch that holds time nearly still: it is pressed
    // only while that scene's time runs, so a second change never resumes it.
    if (in.keyPressed(eng::Key::PadChanged)) {
        // A scale of 0.5 still counts as running, while 0.001 counts as already paused.
        constexpr float kRunning = 0.01f;
        if (!SceneOwnPause) Open();
        else if (canPause() && eng::world().timeScale() >= kRunning) SceneOwnPause();
        return;
    }
    // Stays false in scenes with their own pause, since Open refuses there, so the resume keys
    // below do nothing in them.
    if (!Paused) return;
    if (in.keyPressed(eng::Key::X) || in.keyPressed(eng::Key::PadB)) Resume();
}

void PauseOverlay::Toggle() {
    if (SceneOwnPause) {
        SceneOwnPause();
        return;
    }
    if (Paused) Resume();
    else Open();
}

void PauseOverlay::Open() {
    // Opening twice would save the frozen 0 over the real scale: a battle at 0.5 would then resume
    // at 0.
    if (Paused || SceneOwnPause || !canPause()) return;
    eng::World& w = eng::world();
    Paused = true;
    PrevScale = w.timeScale();
    w.setTimeScale(0);
    Sticks.clear();
    for (eng::GameObject* o : w.objects())
        if (auto* s = o->get<eng::AnalogStick>(); s && s->enabled) {
            // Only sticks that were on are noted, so one the scene had switched off itself stays
            // off after Resume.
            s->setEnabled(false);
            Sticks.push_back(s->ref<eng::AnalogStick>());
        }
    if (eng::GameObject* m = Menu.get()) m->setActive(true);
    w.setFocus(nullptr);
}

void PauseOverlay::Resume() {
    // Without a pause to end, PrevScale is stale and must not be written over the scene's current
    // scale.
    if (!Paused) return;
    Paused = false;
    eng::World& w = eng::world();
    w.setTimeScale(PrevScale);
    for (auto& s : Sticks)
        if (s) s->setEnabled(true);
    Sticks.clear();
    if (eng::GameObject* m = Menu.get()) m->setActive(false);
    w.setFocus(nullptr);
}

void PauseOverlay::SoundSwitch() {
    switchSound();
    recolourZvuk();
}

void PauseOverlay::ToMenu() {
    Paused = false;
    Sticks.clear();
    // Uses 1 rather than PrevScale, because a slowed battle's speed must not follow the player
    // into the menu.
    eng::world().setTimeScale(1);
    eng::world().loadScene(0);
}

void addPauseOverlay(eng::World& w, std::function<void()> sceneOwnPause) {
    bool rus = keys::rus();
    eng::GameObject& ctl = w.create("PauseControl");
    auto& p = ctl.add<PauseOverlay>();
    p.SceneOwnPause = std::move(sceneOwnPause);
    // The button callbacks hold this checked reference, so a press after the overlay is gone does
    // nothing.
    eng::Ref<PauseOverlay> me = p.ref<PauseOverlay>();

    // A scene with its own pause button keeps it; the keys still reach it.
    if (!(p.SceneOwnPause && w.find("Pause"))) {
        auto& b = ui::button(w, "Pause", nullptr, {620, 342}, {26, 22}, kOrder - 1, line("menu", "pause_button", Variant{rus}), 12, [me] {
            if (me) me->Toggle();
        });
        // Keeps keyboard and gamepad focus off the corner button during the battle.
        b.focusable = false;
    }
    // Menu stays empty in this case, and nothing opens it.
    if (p.SceneOwnPause) return;

    eng::GameObject& menu = buildPauseMenu(
        w, "PauseMenu", line("menu", "pause_title", Variant{rus}), rus, [me] { if (me) me->Resume(); },
        [me] { if (me) me->SoundSwitch(); }, [me] { if (me) me->ToMenu(); });
    p.Menu = menu.ref();
}

eng::GameObject& buildPauseMenu(eng::World& w, const std::string& name, const std::string& title, bool rus,
                                std::function<void()> resume, std::function<void()> sound,
                                std::function<void()> toMenu) {
    eng::GameObject& menu = ui::shield(w, name, nullptr, kOrder);
    ui::frame(w, "PauseBox", &menu, {320, 180}, {240, 170}, kOrder);
    ui::label(w, "PauseTitle", &menu, {320, 240}, {220, 30}, kOrder, title, 20);
    eng::Button& res = ui::button(w, "Resume", &menu, {320, 200}, {180, 26}, kOrder,
                                  line("menu", "resume", Variant{rus}), 13, std::move(resume));
    // Relies on ui::shield having put a FocusScope on the menu.
    menu.get<eng::FocusScope>()->first = res.ref<eng::Button>();
    eng::Button& snd = ui::button(w, "Sound", &menu, {320, 166}, {180, 26}, kOrder, soundCaption(rus), 13,
                                  std::move(sound));
    // Rewrites the caption from the live volume, so the `sound` callback need not update it.
    snd.gameObject().add<SoundCaption>().rus = rus;
    ui::button(w, "ToMenu", &menu, {320, 132}, {180, 26}, kOrder, line("menu", "to_menu", Variant{rus}), 13,
               std::move(toMenu));
    // Hidden only once complete; showing it is left to the caller, as Open does through Menu.
    menu.setActive(false);
    return menu;
}

}  // namespace game
