#pragma once
// The wave arena's turn table as data: per attack number, the builder that
// adds its attack, the box it asks for, where it puts the heart, how long it
// runs where that is fixed, its title and its place in the endless cycle. The
// scene adds the rows' attacks in order; the sequencer, practice, the debug
// skip and the tests read the same rows.
#include <span>

#include "engine/world.h"
#include "game/arena/wave/scene.h"
#include "game/attacks/common/turn_table.h"

namespace game {

// What a row's builder works with: the world, the attack host, what the
// attacks are wired to, and the templates more than one attack copies (made
// the first time one asks, so the first user's place in the rows decides
// where they are created).
class WaveKit {
public:
    WaveKit(eng::World& w, eng::GameObject& host, const WaveAttackSetup& s) : w(w), host(host), s(s) {}
    eng::World& w;
    eng::GameObject& host;
    const WaveAttackSetup& s;

    eng::GameObject& blackFon();     // the blackout cover
    eng::GameObject& caply();        // a heron flying straight
    eng::GameObject& runnerPlane();  // a plane
    eng::GameObject& ringPlane();    // a circling plane facing its path
    eng::GameObject& fork();         // the fork
    eng::GameObject& aiming();       // a blaster that aims at the heart
    eng::GameObject& reaching();     // its beam

private:
    eng::GameObject *blackFon_ = nullptr, *caply_ = nullptr, *runnerPlane_ = nullptr, *ringPlane_ = nullptr;
    eng::GameObject *fork_ = nullptr, *aiming_ = nullptr, *reaching_ = nullptr;
};

using WaveRow = TurnRow<WaveKit>;

// Every row, in the order the scene creates their attacks.
std::span<const WaveRow> waveRows();
// The row of attack `num`; an empty row (num -1) for a number without one.
const WaveRow& waveRow(int num);
// How many numbered attacks run before the endless cycle (one past the highest number).
int waveFixedCount();
// How many places the endless cycle has.
int waveEndlessCycleLength();
// The attack number at `slot` of the endless cycle, -1 outside it.
int waveEndlessAttack(int slot);

}  // namespace game
