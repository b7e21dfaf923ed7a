#pragma once
// The preferences store: a persistent map from short keys to integers or
// strings. Every write is on disk at once (temporary file, flush, rename), so
// a killed game never leaves a half-written file. A corrupt file is set aside
// beside the original and the store starts empty.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "game/frontend/durable_file.h"

namespace game {

class Prefs {
public:
    // Opens (or creates) the store file `path`. Never throws; problems are logged.
    void open(const std::string& path);
    // In-memory only (tests, tools).
    void openMemory();

    int GetInt(const std::string& key, int def) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& def) const;
    void SetString(const std::string& key, const std::string& value);

    const std::map<std::string, std::variant<int, std::string>>& all() const { return values_; }
    const std::string& path() const { return path_; }

private:
    void save() const;
    std::map<std::string, std::variant<int, std::string>> values_;
    std::string path_;
    mutable DurableFile file_;
};

Prefs& prefs();

}  // namespace game
