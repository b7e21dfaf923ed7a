#pragma once
// The wave arena's lines from assets/text/wave_arena.json.
#include <string>
#include <vector>

namespace game {

// `key` in Russian when `rus` is 1, else in English ("" when missing).
std::string waveText(const std::string& key, int rus);
std::vector<std::string> waveLines(const std::string& key, int rus);

}  // namespace game
