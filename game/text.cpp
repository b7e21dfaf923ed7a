/*
 * Serves the game's text from JSON tables and measures strings for typing. A table is read on its
 * first lookup and then kept for the whole run, so the references that line and lines return stay
 * valid. Lookups pass through find, which picks the variant, and a miss ends in a shared empty
 * value instead of an error. The cache has no lock, so lookups belong on one thread.
 */
#include "game/text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "game/content.h"

namespace game {

namespace {

const char* const kVariants[] = {"ru", "en", "ru_cult", "ru_crude", "en_cult", "en_crude"};

// `list` keeps "a" apart from ["a"], which hold the same texts but answer to different lookups.
struct Value {
    bool list = false;
    std::vector<std::string> texts;
};
// key -> variant -> value
using Table = std::map<std::string, std::map<std::string, Value>>;

bool knownVariant(const std::string& v) {
    return std::find(std::begin(kVariants), std::end(kVariants), v) != std::end(kVariants);
}

// Reads a table; what does not fit the shape is left out with one log line
// per file, so a slip in one entry does not blank the whole table.
Table load(const std::string& name) {
    Table out;
    const std::string path = assetDir() + "/text/" + name + ".json";
    std::ifstream in(path);
    if (!in) {
        // The empty table returned here is cached too, so a missing file is logged once and each
        // lookup in it comes back empty.
        eng::logLine("text table missing: " + path);
        return out;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        eng::logLine("text table broken: " + path + ": " + e.what());
        return out;
    }
    if (!j.is_object()) {
        eng::logLine("text table broken: " + path + ": not an object");
        return out;
    }
    // Holds the first misfit only; later ones are dropped without being named.
    std::string bad;
    for (auto& [key, entry] : j.items()) {
        if (!entry.is_object()) {
            if (bad.empty()) bad = key;
            continue;
        }
        for (auto& [variant, v] : entry.items()) {
            Value value;
            bool ok = knownVariant(variant);
            if (v.is_string()) {
                value.texts.push_back(v.get<std::string>());
            } else if (v.is_array()) {
                value.list = true;
                for (auto& s : v) {
                    // One element that isn't a string drops the whole list, since a shortened list
                    // would shift the indices of the rest.
                    if (s.is_string()) value.texts.push_back(s.get<std::string>());
                    else ok = false;
                }
            } else {
                ok = false;
            }
            if (ok) out[key][variant] = std::move(value);
            else if (bad.empty()) bad = key + "/" + variant;
        }
    }
    if (!bad.empty()) eng::logLine("text table broken: " + path + ": entry " + bad);
    return out;
}

const Table& table(const std::string& name) {
    // Map nodes don't move when others are added, so references to earlier tables survive later
    // loads.
    static std::map<std::string, Table> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, load(name)).first;
    return it->second;
}

const Value* find(const std::string& name, const std::string& key, Variant v) {
    const Table& t = table(name);
    auto e = t.find(key);
    if (e == t.end()) return nullptr;
    const std::string lang = v.rus ? "ru" : "en";
    // English with cult on tries "en_cult", then "en". A key that holds only "en_crude" gives
    // nullptr: the other culture form is no fallback.
    auto it = e->second.find(lang + (v.cult ? "_cult" : "_crude"));
    if (it == e->second.end()) it = e->second.find(lang);
    return it == e->second.end() ? nullptr : &it->second;
}

const std::string& none() {
    // Static, so that callers can be given a reference to it.
    static const std::string s;
    return s;
}

}  // namespace

const std::string& line(const std::string& table, const std::string& key, Variant v) {
    const Value* value = find(table, key, v);
    return value && !value->list && !value->texts.empty() ? value->texts[0] : none();
}

const std::vector<std::string>& lines(const std::string& table, const std::string& key, Variant v) {
    static const std::vector<std::string> empty;
    const Value* value = find(table, key, v);
    // A plain string isn't wrapped into a list of one, so line with an index gives "" for it even
    // at 0.
    return value && value->list ? value->texts : empty;
}

const std::string& line(const std::string& table, const std::string& key, size_t i, Variant v) {
    const std::vector<std::string>& l = lines(table, key, v);
    return i < l.size() ? l[i] : none();
}

std::vector<TableEntry> tableEntries(const std::string& name) {
    std::vector<TableEntry> out;
    // Both levels are sorted maps, so entries come out by key, then by variant.
    for (const auto& [key, variants] : table(name))
        for (const auto& [variant, value] : variants) out.push_back({key, variant, value.list, value.texts});
    return out;
}

std::vector<std::string> tableNames() {
    std::vector<std::string> out;
    std::error_code ec;
    // With `ec`, a folder that can't be opened gives an empty list instead of an exception.
    for (const auto& f : std::filesystem::directory_iterator(assetDir() + "/text", ec))
        if (f.path().extension() == ".json") out.push_back(f.path().stem().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::string variantKey(Variant v) {
    return std::string(v.rus ? "ru_" : "en_") + (v.cult ? "cult" : "crude");
}

namespace {
// Bytes of the UTF-8 sequence starting with `lead`.
size_t seqLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // stray byte: count it as one unit
}
}  // namespace

int utf16Length(const std::string& s) {
    int units = 0;
    for (size_t i = 0; i < s.size();) {
        size_t n = seqLength(static_cast<unsigned char>(s[i]));
        // Only 4-byte sequences lie outside the basic plane and need a surrogate pair. A Latin
        // letter, a Cyrillic letter and an emoji take 7 bytes and count 4 units.
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

std::string utf16Prefix(const std::string& s, int units) {
    size_t i = 0;
    int used = 0;
    while (i < s.size()) {
        size_t n = seqLength(static_cast<unsigned char>(s[i]));
        int u = n == 4 ? 2 : 1;
        // Stops before a character that doesn't fit whole: with 3 units, those same three
        // characters are cut after the second, as the emoji would bring the count to 4. Zero or
        // fewer units give "".
        if (used + u > units) break;
        used += u;
        i += n;
    }
    // A sequence broken off at the end of `s` can carry i past its size.
    return s.substr(0, std::min(i, s.size()));
}

}  // namespace game
