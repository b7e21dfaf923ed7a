#pragma once
// Practice: any attack of any built mode alone, in its own box and scene,
// with an HP counter that never ends the run. It gives no record, trophy or
// achievement; it keeps only its own stats per attack (stats.h).
#include <optional>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/text.h"

namespace game::practice {

enum class Mode { Boss1, Timed, Wave, Boss2 };
inline constexpr Mode kModes[] = {Mode::Boss1, Mode::Timed, Mode::Wave, Mode::Boss2};

// "boss1", "timed", "wave", "boss2": names its buttons and its text keys.
const char* modeName(Mode m);

// One attack a player may practise: its mode, its row in that mode's table
// (turn, attack number or spawner), the class or spawner that runs it and
// its row's title (a key of the practice titles' text table).
struct Entry {
    Mode mode;
    int row;
    std::string attack;
    std::string title;
};

// The title key of row `row` of mode `m`'s turn table ("" for none).
std::string titleKey(Mode m, int row);

// What the list and the practice's title call an entry: its turn counted from
// 1 and its written title (the class name if the titles table lacks one).
std::string label(const Entry& e, Variant v);

// Every attack of every mode this build holds, mode by mode, row by row; rows
// a mode has not filled yet are left out. Read off the modes' own tables the
// first time and kept.
const std::vector<Entry>& catalogue();
// The entries of one mode.
std::vector<Entry> entriesOf(Mode m);
const Entry* find(Mode m, int row);

// What the practice scene plays next; kept in memory, never stored.
struct Choice {
    Mode mode = Mode::Boss1;
    int row = 0;
};
std::optional<Choice> chosen();
// Loads the practice scene for `c`.
void start(Choice c);

// How the last practice went, for the panel to show when the menu comes back.
struct Result {
    Choice choice;
    int hits = 0;
    bool finished = false;  // the attack ran to its end (not left early)
};
// Ends a practice: the menu opens again on the practice panel.
void back(const Result& r);
// The result the menu should show once, then forgets.
std::optional<Result> takeResult();

// The scene "Practice".
void buildPractice(eng::World& w);

}  // namespace game::practice
