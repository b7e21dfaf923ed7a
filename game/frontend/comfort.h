#pragma once
// Comfort options: gentle flashing, the colour-blind palette, the player's
// own keys and the practice speed. They live in the preferences store with
// the other settings; every scene applies them when it is built.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/input.h"

namespace eng {
class World;
}

namespace game::comfort {

// What a rebindable key does. Each stands for one key the game reads.
enum class Action { Confirm, Back, Pause, Left, Right, Up, Down, Count };
inline constexpr int kActions = int(Action::Count);

// The key the game's readers know the action by.
eng::Key seenAs(Action a);
// Today's keys of each action.
const std::vector<eng::Key>& defaultKeys(Action a);
// Keys no binding may take: the window's own, the pad's and none.
bool reserved(eng::Key k);
// The store key of an action's binding.
const char* prefKey(Action a);
// The text key of an action's name in the "comfort" table.
const char* nameKey(Action a);

// The keys of every action, as stored (the defaults where nothing is).
struct Bindings {
    std::vector<eng::Key> keys[kActions];
    const std::vector<eng::Key>& of(Action a) const { return keys[int(a)]; }
};
Bindings bindings();
// "Z / Enter / Space", with the key names in the player's language.
std::string keysText(const std::vector<eng::Key>& keys, bool rus);
// What the game sees for each key with these bindings: one of today's keys
// still in its action is itself, another bound key stands for its action's
// key, a default key bound elsewhere or nowhere stands for nothing, any other
// key (and every gamepad button) for itself.
eng::KeyMap keyMap(const Bindings& b);

// The keys as a line for the menu's controls hint: each action and its
// keys; "" while every action has today's keys.
std::string keysHint(bool rus);

enum class BindResult { Bound, Reserved, LastKey };
// Binds `key` alone to `a` and stores it. The key leaves any other action it
// belonged to, unless that would leave the other action with no key at all
// (LastKey, nothing changes). F11, the gamepad and None are Reserved.
BindResult bind(Action a, eng::Key key);
// Back to today's keys.
void resetKeys();

bool reducedFlashing();
void setReducedFlashing(bool on);
bool colourBlind();
void setColourBlind(bool on);
// The colours of the two rule-bearing kinds: blue hurts while moving, orange
// while still. The colour-blind pair differs in lightness as well as hue.
eng::Color blue();
eng::Color orange();
// The colour-blind palette's rim round orange projectiles (alpha 0: none).
eng::Color orangeRim();

// Practice speed: 0.5, 0.75 or 1 (stored in percent).
float practiceSpeed();
// The next of the three speeds, stored; returns it.
float nextPracticeSpeed();

// Puts the stored options into effect for the scene being built: the key
// map, the gentle blink and the palette's looks by tag.
void apply(eng::World& w);

}  // namespace game::comfort
