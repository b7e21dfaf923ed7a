#pragma once
// The timed arena's clock and its only attack: once a second the clock moves on
// and every spawner whose period divides the new count starts.
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/attacks/common/blaster_run.h"
#include "game/frontend/comfort.h"
#include "game/heart/audio_manager.h"

namespace game {

// "mm:ss" with two-digit minutes below 10 and plain minutes from 10 on.
std::string clockText(int minutes, int seconds);

class ArenaS : public eng::ComponentT<ArenaS> {
public:
    int i = 0;
    eng::ObjRef Muhi;
    eng::ObjRef Caplya;
    eng::ObjRef Bird;
    eng::ObjRef Hleb;
    eng::ObjRef Blaster;
    eng::ObjRef Luch;
    eng::ObjRef Srat;
    eng::ObjRef Tarelka;
    eng::ObjRef Cp;
    eng::ObjRef LuchGO;
    eng::Ref<AudioManagare> Sd;
    eng::ObjRef hurt;
    eng::ObjRef BigPlane;
    eng::SpriteId Nt = -1;
    bool Left = false;
    eng::Color Orange = comfort::orange();
    eng::Color Cyan = comfort::blue();
    int counter = 0;
    eng::ObjRef WallRight;
    eng::ObjRef Bl;
    eng::Ref<eng::Text> TimerCount;
    int t = 0;
    int s = 0, m = 0;
    float Mult = 1;
    bool AntiATK = false;

    // Waits for the controller to enable it when the opening is tapped away.
    ArenaS() { enabled = false; }

    void Start() override;
    ENG_FIELDS(ArenaS, ENG_FIELD(enabled), ENG_FIELD(i), ENG_FIELD(Left), ENG_FIELD(counter), ENG_FIELD(t),
               ENG_FIELD(s), ENG_FIELD(m), ENG_FIELD(Mult), ENG_FIELD(AntiATK));

    void Timer();
    // The spawners a tick starts, in the order it starts them: each fires
    // when the counter is a multiple of its period. `pace` is how often a
    // practice of that spawner alone repeats it, in seconds; `title` its key
    // in the practice titles' text table.
    struct Spawner {
        const char* name;
        int period;
        double pace;
        void (*start)(ArenaS&);
        const char* title;
    };
    static const std::vector<Spawner>& spawners();
    void ColTar();
    void CaplyiSpawn();
    // From 250 left of the host or 750 right of it, at 200 units per second.
    static constexpr blaster::Approach kBlasterApproach{-250, 750, 200};
    void BlasterSpawn();
    void EndMoving();
    void Fire();
    void End();
    eng::Routine MuhSpawn();
    eng::Routine Birds();
    eng::Routine Notes();
    void LookAt2D(eng::Vec3 lookTarget, eng::GameObject& Obj);
    void Return();

    // One step of the shared note angle (used before each note).
    void swayNote();

private:
    eng::Vec3 H() const { return transform().position(); }
    eng::Vec3 C() const;
    eng::Vec3 P() const;
    eng::GameObject* copy(const eng::ObjRef& tmpl, eng::Vec3 pos);
    eng::GameObject* copy(const eng::ObjRef& tmpl, eng::Vec3 pos, eng::Orient rot);
    void sound(int index);
};

}  // namespace game
