#include "game/arena/wave/wave_text.h"

#include "game/text.h"

namespace game {

namespace {
const nlohmann::json* entry(const std::string& key, int rus) {
    const auto& t = textTable("wave_arena");
    auto it = t.find(key);
    if (it == t.end() || !it->is_object()) return nullptr;
    auto v = it->find(lang(rus));
    return v != it->end() ? &*v : nullptr;
}
}  // namespace

std::string waveText(const std::string& key, int rus) {
    const nlohmann::json* v = entry(key, rus);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

std::vector<std::string> waveLines(const std::string& key, int rus) {
    std::vector<std::string> out;
    const nlohmann::json* v = entry(key, rus);
    if (!v || !v->is_array()) return out;
    for (auto& s : *v)
        if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

}  // namespace game
