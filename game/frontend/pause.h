#pragma once
// The pause overlay of the battle scenes: a "Pause" button in the corner, and
// Esc or the gamepad's start button, freeze the scene behind a small menu
// ("Resume", "Sound", "ToMenu").
#include <functional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/frontend/ui_kit.h"

namespace eng { class World; }

namespace game {

// The one sound-switch rule of every scene: a master volume that is not exactly
// 1 becomes 1 and "Snd" 1, otherwise both become 0. Returns true when sound is now on.
bool switchSound();

class PauseOverlay : public eng::ComponentT<PauseOverlay> {
public:
    bool Paused = false;
    float PrevScale = 1;  // the time scale to give back on resume
    eng::ObjRef Menu;     // the overlay, hidden while the scene runs
    // Set in scenes that pause themselves (the wave arena): the button and the
    // keys call it and this overlay stays out of the way.
    std::function<void()> SceneOwnPause;
    // Sticks switched off while paused, so the arrows move the focus instead.
    std::vector<eng::Ref<eng::AnalogStick>> Sticks;

    void Update() override;
    ENG_FIELDS(PauseOverlay, ENG_FIELD(Paused), ENG_FIELD(PrevScale));

    void Toggle();
    void Open();
    void Resume();
    void SoundSwitch();
    void ToMenu();
    // False while the scene shows its defeat screen or a video break.
    bool canPause() const;
};

// The pause panel every battle shows, hidden: a title, "Resume", the sound
// switch with its state (kept up to date after `sound`) and "ToMenu". It opens
// with Resume focused.
eng::GameObject& buildPauseMenu(eng::World& w, const std::string& name, const std::string& title, bool rus,
                                std::function<void()> resume, std::function<void()> sound,
                                std::function<void()> toMenu);

// Call it at the end of a battle scene's builder: a scene that passes its own
// pause keeps its own "Pause" button when it already made one.
void addPauseOverlay(eng::World& w, std::function<void()> sceneOwnPause = {});

}  // namespace game
