#pragma once
// A small JSON file that survives a kill at any moment: each save replaces the
// whole file through the platform's durable replace (temporary file, sync,
// rename, folder sync). A file that cannot be read back is moved aside (never
// deleted) and the owner starts empty. Problems are logged in one line and
// never thrown.
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

class DurableFile {
public:
    using Validator = std::function<bool(const nlohmann::json&)>;

    // Bigger files are set aside unread: no save of ours comes near this.
    static constexpr size_t kMaxBytes = size_t(4) << 20;

    // Binds to `path` (creating its folder) and returns what it holds: null when
    // the file is missing or had to be set aside. `what` names the data in log
    // lines ("settings"); `valid` says whether a parsed document is usable as a
    // whole. A temporary file left by an interrupted save is removed.
    // `readOnly`: another copy of the game owns the folder, so nothing on disk
    // is touched: no save, no setting aside, no clean-up.
    nlohmann::json open(const std::string& path, const std::string& what, const Validator& valid,
                        bool readOnly = false);
    // Memory only: saves do nothing.
    void close();
    // Writes `text` durably; text past kMaxBytes is refused, so a save never
    // makes a file the next start would set aside. A failure is logged once
    // until a save works again.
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

// What a stored string that is not valid text reads as; its owner drops it.
inline constexpr const char* kBadText = "\x01heartbox: not valid text\x01";

// The first free name "<path>.corrupt-<stamp>", "<path>.corrupt-<stamp>-2", ...
std::string asideName(const std::string& path, const std::string& stamp);
// Current UTC time through strftime, e.g. "%Y%m%d-%H%M%S".
std::string utcNow(const char* format);
// `s` cut to `max` bytes (never inside a UTF-8 character) with "..." when cut:
// for echoing stored text in log lines.
std::string clip(const std::string& s, size_t max = 40);

}  // namespace durable
}  // namespace game
