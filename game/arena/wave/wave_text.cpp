#include "game/arena/wave/wave_text.h"

#include "game/text.h"

namespace game {

std::string waveText(const std::string& key, int rus) { return line("wave_arena", key, Variant{rus == 1}); }

std::vector<std::string> waveLines(const std::string& key, int rus) {
    return lines("wave_arena", key, Variant{rus == 1});
}

}  // namespace game
