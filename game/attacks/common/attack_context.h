#pragma once
// What a controller hands an attack when it starts it, and what the story
// attacks may ask of the battle controller that runs them. Attacks see a
// controller only through these, never through its own header.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/core.h"
#include "engine/math.h"
#include "game/heart/audio_manager.h"

namespace eng {
class AudioSource;
}

namespace game {

class Attack;

// What a turn asks of the battle around its attack: the box it runs in, where
// it puts the heart and how long it lasts. Each mode's turn table holds one
// per row; the scene hands it to the row's attack.
struct AttackEnvelope {
    eng::Vec2 box{};           // the box's size while it runs
    eng::Vec2 heart{};         // where the heart is put, from the box centre, at the start
    bool placesHeart = false;  // the attack puts the heart there (otherwise it stays as it is)
    double seconds = 0;        // its length; 0: its own goal or rule ends it
};

struct AttackContext {
    eng::Ref<eng::Component> host;   // the controller that started the attack
    eng::ObjRef box;                 // box background: scale = box size, position = box centre
    eng::ObjRef heart;
    eng::ObjRef stick;
    eng::Ref<AudioManagare> sound;
    std::vector<eng::ObjRef> hide;   // the host's menu, hidden while the attack runs
    std::function<void()> handBack;  // called once when the attack is over
};

// A hand-back that calls `op` on `owner` when the attack ends, if the owner
// is still there by then.
template <class T>
std::function<void()> handBackTo(const T& owner, void (T::*op)()) {
    eng::Ref<T> self = owner.template ref<T>();
    return [self, op] {
        if (T* o = self.get()) (o->*op)();
    };
}

// A mode's attacks by turn number, filled by its scene builder.
using TurnTable = std::vector<eng::Ref<Attack>>;

// What story attacks need of the battle controller.
class StoryHost {
public:
    virtual ~StoryHost() = default;
    // The boss says `line` during the attack.
    virtual void SpecQwote(const std::string& line) = 0;
    // Resets the text state, so the next line is typed from its start.
    virtual void DSkip3() = 0;
    // The first boss's end.
    virtual void End1() = 0;
    // Whether the boss's turns are running (the feint of turn 15 stops them).
    virtual void setWasAttacked(bool on) = 0;
    virtual eng::Color orangeColour() const = 0;
    virtual eng::Color cyanColour() const = 0;
    // The boss's figure and its pictures.
    virtual eng::GameObject* bossFigure() const = 0;
    virtual const std::vector<eng::SpriteId>& bossSkins() const = 0;
    virtual eng::AudioSource* battleMusic() const = 0;
    // The second figure some turns show beside the boss (nullptr when the scene has none).
    virtual eng::GameObject* extraFigure() const = 0;
    // A quiz's wrong answer: the player's HP drops by `n`, which may end in defeat.
    virtual void loseHp(int n) = 0;
    // The quiz answers won the battle: the good ending starts.
    virtual void winNow() = 0;
};

}  // namespace game
