#pragma once
// A small JSON file that survives a kill at any moment: each save goes to a
// temporary file that is flushed to disk and renamed over the old one. A file
// that cannot be read back is moved aside (never deleted) and the owner starts
// empty. Problems are logged in one line and never thrown.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

class DurableFile {
public:
    using Validator = std::function<bool(const nlohmann::ordered_json&)>;

    // Binds to `path` (creating its folder) and returns what it holds: null when
    // the file is missing or had to be set aside. `what` names the data in log
    // lines ("settings"); `valid` says whether a parsed document is usable.
    nlohmann::ordered_json open(const std::string& path, const std::string& what, const Validator& valid);
    // Memory only: saves do nothing.
    void close();
    // Writes `text` durably. A failure is logged once until a save works again.
    void save(const std::string& text);

    const std::string& path() const { return path_; }
    bool persistent() const { return persistent_; }
    bool failing() const { return failing_; }

private:
    std::string path_, what_;
    bool persistent_ = false;
    bool failing_ = false;
};

namespace durable {

// Writes `text` to "<path>.tmp", flushes and syncs it, renames it over `path`
// and syncs the folder. Returns an empty string or what went wrong.
std::string writeAtomically(const std::string& path, const std::string& text);
// The first free name "<path>.corrupt-<stamp>", "<path>.corrupt-<stamp>-2", ...
std::string asideName(const std::string& path, const std::string& stamp);
// Current UTC time through strftime, e.g. "%Y%m%d-%H%M%S".
std::string utcNow(const char* format);

}  // namespace durable
}  // namespace game
