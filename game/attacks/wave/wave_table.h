#pragma once
// The wave arena's turn table as data: per attack number, the box it asks
// for, where it puts the heart, how long it runs where that is fixed, and its
// place in the endless cycle. The attacks, the arena's sequencer, practice and
// the tests read these rows.
#include "engine/math.h"

namespace game {

struct WaveEnvelope {
    int num = -1;          // the attack's number (its row in the arena's table)
    eng::Vec2 box{};       // the box's size while it runs
    eng::Vec2 heart{};     // where the heart is put, from the box centre, at the start
    bool placesHeart = false;  // the attack puts the heart there (otherwise it stays as it is)
    double seconds = 0;    // its length; 0: its own goal or rule ends it
    int endlessSlot = -1;  // its place in the endless cycle, -1 when not in it
};

// The row of attack `num`; an empty row (num -1) for a number without one.
const WaveEnvelope& waveEnvelope(int num);
// How many places the endless cycle has.
int waveEndlessCycleLength();
// The attack number at `slot` of the endless cycle, -1 outside it.
int waveEndlessAttack(int slot);

}  // namespace game
