/*
 * Keeps the practice statistics as one JSON object in a single preference string, with an entry of
 * three whole numbers per attack: tries, best clean time in tenths of a second, and hits. Reading
 * parses the whole string; adding a try parses it, changes one entry and writes everything back.
 */
#include "game/practice/stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"

namespace game::practice {

namespace {

std::string keyOf(Mode m, int row) { return std::string(modeName(m)) + "_" + std::to_string(row); }

// Parsing with exceptions off yields a discarded value for broken text, which is not an object and
// so becomes an empty one.
eng::Json readAll() {
    const std::string text = prefs().GetString(keys::kPrStats, "");
    if (text.empty()) return eng::Json::object();
    eng::Json j = eng::Json::parse(text, nullptr, false);
    return j.is_object() ? j : eng::Json::object();
}

// An entry as stored; anything else reads as none.
Stats parse(const eng::Json& e) {
    // The upper bound of a billion keeps the numbers within int for the reads below.
    Stats s;
    if (!e.is_array() || e.size() != 3) return s;
    for (const auto& v : e)
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000000) return s;
    s.tries = e[0].get<int>();
    s.bestClean = e[1].get<int>() / 10.0;
    s.hits = e[2].get<int>();
    return s;
}

std::string oneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

Stats statsOf(Mode m, int row) {
    const eng::Json all = readAll();
    auto it = all.find(keyOf(m, row));
    return it == all.end() ? Stats{} : parse(*it);
}

void addTry(Mode m, int row, int hits, double clean) {
    eng::Json all = readAll();
    const std::string k = keyOf(m, row);
    Stats s = all.contains(k) ? parse(all[k]) : Stats{};
    s.tries += 1;
    s.hits += std::max(0, hits);
    // Rounds down to tenths, so 12.37 becomes 12.3. The lround below then stores 123 even if 12.3
    // * 10 falls slightly short of it.
    s.bestClean = std::max(s.bestClean, std::floor(std::max(0.0, clean) * 10) / 10);
    all[k] = eng::Json::array({s.tries, int(std::lround(s.bestClean * 10)), s.hits});
    std::string text = all.dump();
    // The store holds strings up to its cap: past it, what was kept stays.
    if (text.size() > Prefs::kMaxString) return;
    prefs().SetString(keys::kPrStats, text);
}

std::string statsText(const Stats& s, Variant v) {
    if (s.tries == 0) return "";
    return line("practice", "stat_tries", v) + " " + std::to_string(s.tries) + " · " + line("practice", "stat_clean", v) +
           " " + oneDecimal(s.bestClean) + " " + line("hitmap", "seconds", v) + " · " + oneDecimal(s.hitsPerTry()) + " " +
           line("practice", "stat_hits", v);
}

}  // namespace game::practice
