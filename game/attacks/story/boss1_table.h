#pragma once
// The first boss's turn table as data: per turn, the builder that adds its
// attack, the box it asks for, where it puts the heart and its title. The
// story scene and practice add the rows; the attacks read their row's box and
// heart; the tests check them.
#include <span>

#include "engine/world.h"
#include "game/attacks/common/turn_table.h"
#include "game/attacks/story/boss1_attacks.h"

namespace game {

// What a row's builder works with: the world, the attack host, what the
// attacks are wired to, and the templates several attacks copy (the sack and
// the heron made before any attack; the lane blaster and its beam the first
// time a turn asks).
class Boss1Kit {
public:
    Boss1Kit(eng::World& w, eng::GameObject& host, const Boss1Setup& s);
    eng::World& w;
    eng::GameObject& host;
    const Boss1Setup& s;
    eng::ObjRef sack, heron;
    eng::ObjRef laneBlaster();
    eng::ObjRef laneBeam();

private:
    eng::ObjRef blaster_, beam_;
    void makeLane();
};

using Boss1Row = TurnRow<Boss1Kit>;

// Every row, in turn order (the order the scene creates them in).
std::span<const Boss1Row> boss1Rows();
// The row of turn `turn`, an empty row (num -1) past the turns.
const Boss1Row& boss1Row(int turn);

}  // namespace game
