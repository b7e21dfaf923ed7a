#pragma once
// The attack lifecycle shared by every projectile pattern: a controller enables
// the component and calls StartAttack; the attack spawns copies of templates on
// schedules and routines; EndAttack hands control back and disables it.
// Three lifecycles differ only in preparation and hand-back, so each attack
// class writes just its own pattern.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/world.h"
#include "game/heart/audio_managare.h"

namespace game {

// What attacks need of the story battle controller.
class StoryHost {
public:
    std::vector<eng::ObjRef> FDisable;
    eng::ObjRef Hurt, Jostik, BigPlane;
    eng::Ref<AudioManagare> Sd;
    eng::Color Orange = eng::Color::rgb(255, 150, 30), Cyan = eng::Color::rgb(40, 200, 255);

    virtual ~StoryHost() = default;
    virtual void MainMenu() = 0;
    virtual void SpecQwote(const std::string& line) = 0;
    virtual void DSkip3() = 0;
    virtual void End1() = 0;
};

// The exam runs second-boss attacks as its stages.
class ExamHost {
public:
    virtual ~ExamHost() = default;
    virtual void Smichka() = 0;
};

// The wave arena controller.
class WaveHost {
public:
    virtual ~WaveHost() = default;
    virtual void MainMenu() = 0;
};

class Attack : public eng::Component {
public:
    bool Atk = false;
    eng::Ref<AudioManagare> Sd;
    eng::ObjRef Cp;       // the copy spawned last
    eng::ObjRef BigPlane; // box background: scale = box size, position = box centre
    eng::ObjRef Hurt;     // the heart

    Attack() { enabled = false; }
    virtual void StartAttack() = 0;
    virtual void EndAttack() = 0;
    void fields(eng::Json& out) const override;

protected:
    // Reference points: attack host, box centre, heart.
    eng::Vec3 H() const { return transform().position(); }
    eng::Vec3 C() const;
    eng::Vec3 P() const;
    // A copy of `tmpl` at `pos` with the host's rotation (or `rot`); becomes Cp.
    eng::GameObject* spawn(const eng::ObjRef& tmpl, eng::Vec3 pos);
    eng::GameObject* spawn(const eng::ObjRef& tmpl, eng::Vec3 pos, eng::Orient rot);
    void sound(int index);
    // Box size (scale of the background) and, optionally, the heart at the centre plus an offset.
    void setBox(eng::Vec2 size);
    void centreHeart(eng::Vec2 offset = {});
};

// The first boss's numbered attacks.
class BossOneAttack : public Attack {
public:
    eng::Ref<eng::Component> Canvas;  // the story battle controller
    std::vector<eng::ObjRef> FDisable;
    eng::ObjRef Jostik;

    void EndAttack() override;
    void fields(eng::Json& out) const override;

protected:
    StoryHost* host() const { return dynamic_cast<StoryHost*>(Canvas.get()); }
    // Copies the controller's references, hides the menu, shows box and heart,
    // sizes the box, places the heart, shows the stick and sets Atk.
    void prepare(eng::Vec2 boxSize, eng::Vec2 heartOffset = {});
    // Attacks that showed a boss line reset the text state first.
    virtual bool showsBossLine() const { return false; }
};

// The second boss's attacks, also run as stages of the exam.
class BossTwoAttack : public Attack {
public:
    eng::Ref<eng::Component> Canvas;
    bool FromCap = false;
    float CapMult = 1;

    void EndAttack() override;
    void fields(eng::Json& out) const override;

protected:
    StoryHost* host() const { return dynamic_cast<StoryHost*>(Canvas.get()); }
    virtual bool showsBossLine() const { return false; }
};

// The wave arena's attacks.
class WaveAttack : public Attack {
public:
    eng::Ref<eng::Component> Can;  // the wave arena controller

    void EndAttack() override;

protected:
    // What the attack changed that must be put back when it ends.
    virtual void undo() {}
};

// Enables `attack` and starts it in the same step, as every controller does.
void launchAttack(Attack& attack);

}  // namespace game
