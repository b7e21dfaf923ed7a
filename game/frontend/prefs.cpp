#include "game/frontend/prefs.h"

#include <limits>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

bool validPrefs(const Json& doc) {
    if (!doc.is_object()) return false;
    for (const auto& [key, v] : doc.items()) {
        if (v.is_string()) continue;
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) return false;
        } else if (v.is_number_integer()) {
            int64_t i = v.get<int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

void Prefs::open(const std::string& path) {
    values_.clear();
    path_ = path;
    Json doc = file_.open(path, "settings", validPrefs);
    if (!doc.is_object()) return;
    for (const auto& [key, v] : doc.items()) {
        if (v.is_string()) values_[key] = v.get<std::string>();
        else values_[key] = v.get<int>();
    }
}

void Prefs::openMemory() {
    values_.clear();
    path_.clear();
    file_.close();
}

int Prefs::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

void Prefs::SetInt(const std::string& key, int value) {
    values_[key] = value;
    save();
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    save();
}

void Prefs::save() const {
    if (!file_.persistent()) return;
    Json doc = Json::object();
    for (const auto& [key, v] : values_) {
        if (const int* i = std::get_if<int>(&v)) doc[key] = *i;
        else doc[key] = std::get<std::string>(v);
    }
    // Bad UTF-8 must not throw out of a setter; it is stored with replacement characters.
    file_.save(doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n");
}

Prefs& prefs() {
    static Prefs p;
    return p;
}

}  // namespace game
