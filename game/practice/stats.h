#pragma once
// What practice keeps of each attack for the player to learn by: how often it
// was tried, the longest stretch from a try's start to its first hit (the
// whole try when nothing hit), and the hits over all tries. Kept with the
// saves; a damaged value reads as no stats and is written afresh.
#include <string>

#include "game/practice/practice.h"
#include "game/text.h"

namespace game::practice {

struct Stats {
    int tries = 0;
    double bestClean = 0;  // seconds of the attack's own time
    int hits = 0;
    double hitsPerTry() const { return tries ? double(hits) / tries : 0; }
    bool operator==(const Stats&) const = default;
};

Stats statsOf(Mode m, int row);
// One more try of (m, row) with `hits` hits and `clean` seconds before the first.
void addTry(Mode m, int row, int hits, double clean);
// "Tries 4 · best clean 12.3 s · 1.5 hits a try"; "" before the first try.
std::string statsText(const Stats& s, Variant v);

}  // namespace game::practice
