#pragma once
// Text tables in assets/text/*.json: one file per use, holding the variants
// ("ru", "en", and where a line has them "ru_cult", "ru_crude", "en_cult",
// "en_crude") as strings or arrays of strings.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// The whole table (cached); an empty object when the file is missing or broken
// (one log line says which).
const nlohmann::json& textTable(const std::string& name);
// table[key] as a string ("" when missing).
std::string text(const std::string& table, const std::string& key);
// table[key] as a list of strings (empty when missing).
std::vector<std::string> textList(const std::string& table, const std::string& key);
// Typing counts 16-bit text units (the lines' pace and cut points were timed in them) and never
// splits a character: a character outside the basic plane counts two.
int utf16Length(const std::string& s);
std::string utf16Prefix(const std::string& s, int units);
// The language key: "ru" when rus is 1, else "en".
inline const char* lang(int rus) { return rus == 1 ? "ru" : "en"; }

}  // namespace game
