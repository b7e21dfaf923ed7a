#pragma once
// The second boss's turn table as data: per turn, the builder that adds its
// attack, the box it asks for (none: it keeps the controller's), where it puts
// the heart (from the layout's box centre), its title and its place in the
// endless draw. The story scene and practice add the rows; the attacks read
// their row's box and heart; the tests check them.
#include <span>

#include "engine/world.h"
#include "game/attacks/common/turn_table.h"
#include "game/attacks/story/boss2_attacks.h"

namespace game {

// What a row's builder works with: the world, the attack host, what the
// attacks are wired to, the rows added so far (the quiz's second turn and the
// exam use earlier rows' attacks) and the templates each group of turns
// shares, made by the group's first row.
class Boss2Kit {
public:
    Boss2Kit(eng::World& w, eng::GameObject& host, const Boss2Setup& s, TurnTable& turns)
        : w(w), host(host), s(s), turns(turns) {}
    eng::World& w;
    eng::GameObject& host;
    const Boss2Setup& s;
    TurnTable& turns;
    eng::ObjRef fighter;                // turns 1 to 4
    eng::ObjRef exit, bullet, cup;      // turns 7 to 11 and 18
    eng::ObjRef boom, warning, miniPlane;  // turns 13 to 19
};

using Boss2Row = TurnRow<Boss2Kit>;

// Every row, in the order the scene creates their attacks.
std::span<const Boss2Row> boss2Rows();
// The row of turn `turn`, an empty row (num -1) past the turns.
const Boss2Row& boss2Row(int turn);
// The turn at `slot` of the endless draw (-1 outside it) and how many it has.
int boss2EndlessTurn(int slot);
int boss2EndlessCount();
// A point of the layout given from its box centre (as a row's heart is).
inline eng::Vec3 boss2Point(eng::Vec2 fromCentre) {
    return {kBoss2BoxCentre.x + fromCentre.x, kBoss2BoxCentre.y + fromCentre.y, 0};
}

// The rows' builders, beside their attacks' classes.
Attack& buildTo_ugol(Boss2Kit& k, const Boss2Row& r);
Attack& buildSamolyoti(Boss2Kit& k, const Boss2Row& r);
Attack& buildPlane3(Boss2Kit& k, const Boss2Row& r);
Attack& buildPlane2(Boss2Kit& k, const Boss2Row& r);
Attack& buildKrestNaKrest(Boss2Kit& k, const Boss2Row& r);
Attack& buildShip_obstrel(Boss2Kit& k, const Boss2Row& r);
Attack& buildX_attack(Boss2Kit& k, const Boss2Row& r);
Attack& buildOprosi(Boss2Kit& k, const Boss2Row& r);        // the first quiz's turn
Attack& buildOprosiAgain(Boss2Kit& k, const Boss2Row& r);   // the second: the same quiz
Attack& buildExamen(Boss2Kit& k, const Boss2Row& r);
Attack& buildProriv(Boss2Kit& k, const Boss2Row& r);
Attack& buildProriv2(Boss2Kit& k, const Boss2Row& r);
Attack& buildTea_break(Boss2Kit& k, const Boss2Row& r);
Attack& buildToliet(Boss2Kit& k, const Boss2Row& r);
Attack& buildLyaguha(Boss2Kit& k, const Boss2Row& r);
Attack& buildMassFork(Boss2Kit& k, const Boss2Row& r);
Attack& buildParad(Boss2Kit& k, const Boss2Row& r);
Attack& buildSingSuka(Boss2Kit& k, const Boss2Row& r);
Attack& buildPlaneHard(Boss2Kit& k, const Boss2Row& r);
Attack& buildUndyneStyle(Boss2Kit& k, const Boss2Row& r);

}  // namespace game
