#pragma once
// Every text a player reads comes from a table in assets/text/NAME.json, and
// every table has one shape:
//
//   { "key": { "ru": ..., "en": ... },
//     "other": { "ru_cult": ..., "ru_crude": ..., "en_cult": ..., "en_crude": ... } }
//
// A key holds its variants; a variant is a string or a list of strings. A key
// that reads the same in both culture modes gives only "ru" / "en"; one that
// differs gives the cultured and the crude form. A lookup takes the form of
// the culture mode first, then the plain language, and never the other
// language: a missing English line reads as missing, not as Russian.
#include <string>
#include <vector>

namespace game {

// Language and culture mode of a text.
struct Variant {
    bool rus = true;
    bool cult = false;

    static Variant russian(bool cult = false) { return {true, cult}; }
    static Variant english(bool cult = false) { return {false, cult}; }
};

// The line `key` of `table` in variant `v`; "" when the table has none (or
// holds a list there).
const std::string& line(const std::string& table, const std::string& key, Variant v);
// The list `key` of `table` in variant `v`; empty when the table has none.
const std::vector<std::string>& lines(const std::string& table, const std::string& key, Variant v);
// Entry `i` of that list; "" past its end.
const std::string& line(const std::string& table, const std::string& key, size_t i, Variant v);

// What a table holds, for checks over all of them.
struct TableEntry {
    std::string key;
    std::string variant;  // "ru", "en_cult", ...
    bool list = false;
    std::vector<std::string> texts;  // one element unless `list`
};
std::vector<TableEntry> tableEntries(const std::string& table);
// The names of every table in assets/text, sorted.
std::vector<std::string> tableNames();

// "ru_cult", "ru_crude", "en_cult" or "en_crude".
std::string variantKey(Variant v);

// Typing counts 16-bit text units (the lines' pace and cut points were timed in
// them) and never splits a character: a character outside the basic plane counts
// two, and a cut never lands inside it.
int utf16Length(const std::string& s);
std::string utf16Prefix(const std::string& s, int units);

}  // namespace game
