#include "game/text.h"

#include <fstream>
#include <map>

#include "engine/log.h"
#include "game/content.h"

namespace game {

const nlohmann::json& textTable(const std::string& name) {
    static std::map<std::string, nlohmann::json> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    nlohmann::json j = nlohmann::json::object();
    std::string path = assetDir() + "/text/" + name + ".json";
    std::ifstream in(path);
    if (!in) {
        eng::logLine("text table missing: " + path);
    } else {
        try {
            j = nlohmann::json::parse(in);
            if (!j.is_object()) throw std::runtime_error("not an object");
        } catch (const std::exception& e) {
            eng::logLine("text table broken: " + path + ": " + e.what());
            j = nlohmann::json::object();
        }
    }
    return cache.emplace(name, std::move(j)).first->second;
}

std::string text(const std::string& table, const std::string& key) {
    const auto& t = textTable(table);
    auto it = t.find(key);
    return it != t.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> textList(const std::string& table, const std::string& key) {
    std::vector<std::string> out;
    const auto& t = textTable(table);
    auto it = t.find(key);
    if (it == t.end() || !it->is_array()) return out;
    for (auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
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
        if (used + u > units) break;
        used += u;
        i += n;
    }
    return s.substr(0, std::min(i, s.size()));
}

}  // namespace game
