#include "game/attacks/story/boss2_table.h"

namespace game {

namespace {

// Turn, builder, {box ({}: the controller's), heart from the layout's box
// centre, placed, seconds (0: its own rule ends it; as an exam stage an attack
// keeps its own, shorter length)}, title, endless slot. Listed in the order the scene creates them: turns 0 to 6 and 12, the
// quiz (5 and 8) and the exam, then 7 to 11 and 18, then 13 to 19.
constexpr Boss2Row kRows[] = {
    {0, buildTo_ugol, {{20, 75}, {}, true, 20}, "boss2_0"},
    {1, buildSamolyoti, {{}, {}, false, 15}, "boss2_1"},
    {2, buildPlane3, {{}, {}, false, 23}, "boss2_2"},
    {3, buildPlane2, {{}, {}, false, 22}, "boss2_3"},
    {4, buildKrestNaKrest, {{43, 78}, {}, false, 20}, "boss2_4"},
    {6, buildShip_obstrel, {{}, {}, false, 20}, "boss2_6"},
    {12, buildX_attack, {{14, 56}, {-58, -53}, true, 20}, "boss2_12"},
    {5, buildOprosi, {{40, 53}, {}, true, 0}, "boss2_5"},
    {8, buildOprosiAgain, {{40, 53}, {}, true, 0}, "boss2_8"},
    {15, buildExamen, {{14, 40}, {}, false, 0}, "boss2_15"},
    {7, buildProriv, {{46, 32}, {-191, 8}, true, 20}, "boss2_7"},
    {9, buildProriv2, {{48, 30}, {-191, 8}, true, 0}, "boss2_9"},
    {10, buildTea_break, {{}, {}, true, 10}, "boss2_10"},
    {11, buildToliet, {{14.5f, 40}, {}, true, 20}, "boss2_11"},
    {18, buildLyaguha, {{32, 64}, {-127, -70}, true, 0}, "boss2_18", 2},
    {13, buildMassFork, {{20, 55}, {}, false, 20}, "boss2_13"},
    {14, buildParad, {{22, 53}, {}, false, 20}, "boss2_14"},
    {16, buildSingSuka, {{20, 72}, {}, false, 0}, "boss2_16"},
    {17, buildPlaneHard, {{20, 50}, {}, false, 20}, "boss2_17", 0},
    {19, buildUndyneStyle, {{18, 50}, {}, false, 15}, "boss2_19", 1},
};

}  // namespace

std::span<const Boss2Row> boss2Rows() { return kRows; }

const Boss2Row& boss2Row(int turn) { return rowOf(boss2Rows(), turn); }

int boss2EndlessTurn(int slot) { return endlessAttack(boss2Rows(), slot); }

int boss2EndlessCount() { return endlessCycleLength(boss2Rows()); }

void addBoss2Attacks(eng::World& w, eng::GameObject& host, const Boss2Setup& s, TurnTable& turns) {
    if (turns.size() < size_t(kBoss2Turns)) turns.resize(size_t(kBoss2Turns));
    Boss2Kit kit(w, host, s, turns);
    addRows(boss2Rows(), kit, turns, [&s](Attack& a) {
        a.attach(s.canvas, s.bigPlane, s.heart);
        a.Sd = s.sd;
    });
}

}  // namespace game
