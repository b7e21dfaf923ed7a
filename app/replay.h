#pragma once
// Recorded input: a header line, then one line per tick that had events, then
// the tick the run ended at.
#include <cstdint>
#include <fstream>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/build_id.h"
#include "engine/core.h"
#include "engine/input.h"

namespace app {

inline constexpr const char* kReplayFormat = "heartbox-replay";
inline constexpr int kReplayVersion = 1;

struct PrefValue {
    std::string key;
    std::variant<int, std::string> value;
};

// Where a run taken from the middle of a session began: the clocks and both
// generators as they were just before its scene was built.
struct RunStart {
    uint64_t tick = 0;
    double time = 0, realTime = 0;
    float timeScale = 1;
    uint64_t random = 0, looks = 0;
};

// What a kept run's list shows of it; never read by the replay itself.
struct RunInfo {
    std::string mode;    // "boss1", "boss2", "timed", "wave" or "practice"
    std::string date;    // local time the run began, "YYYY-MM-DD HH:MM" (headless: 1970-01-01 00:00 UTC)
    std::string result;  // "score", "time", "ending" or "hits"; "" when none
    std::string value;   // the score or hits as digits, seconds, or the ending's name
    uint64_t length = 0; // ticks
};

struct ReplayHeader {
    std::string build;
    uint64_t seed = 1;
    std::string scene;
    std::vector<PrefValue> prefs;  // written to the store before the scene starts
    std::optional<RunStart> start;
    std::string choice;  // what the scene plays that its name does not say (a practice's attack)
    std::optional<RunInfo> info;
};


eng::Json eventsToJson(const std::vector<eng::InputEvent>& events);
// `why`, when given, gets the reason for some refusals.
bool eventsFromJson(const eng::Json& j, std::vector<eng::InputEvent>& out, std::string* why = nullptr);

// Kept in memory and written whole at the end through the platform's durable
// replace, so a full disk or a kill never leaves a cut record behind.
class Recorder {
public:
    bool open(const std::string& path, const ReplayHeader& header, std::string& err);
    bool isOpen() const { return open_; }
    void frame(uint64_t tick, const eng::InputFrame& f);
    // Writes the record; false with `err` naming the file when that fails.
    bool finish(uint64_t endTick, std::string& err);
    // The header as it will be written (a kept run adds its result at the end).
    ReplayHeader& header() { return header_; }
    // Drops the lines of ticks after `tick`.
    void cutAfter(uint64_t tick);
    // Forgets the record without writing it.
    void drop();

private:
    ReplayHeader header_;
    std::string text_;  // the tick lines
    std::vector<std::pair<uint64_t, size_t>> lineStarts_;  // tick, offset in text_
    std::string path_;
    bool open_ = false;
};

// The header line of a record.
std::string headerLine(const ReplayHeader& h);

// Whether `path` holds something a new record may replace: nothing, an empty
// file or an earlier record.
bool replaceableRecord(const std::string& path);

struct Replay {
    ReplayHeader header;
    std::map<uint64_t, std::vector<eng::InputEvent>> frames;
    uint64_t endTick = 0;  // the recorded end, or the last tick with events
    const std::vector<eng::InputEvent>* at(uint64_t tick) const;
};

// Messages name the file (and line); wrong format or version are refused.
bool loadReplay(const std::string& path, Replay& out, std::string& err);
// The same from an open stream; `path` names it in messages.
bool parseReplay(std::istream& in, const std::string& path, Replay& out, std::string& err);
// Only the header of a record (its first line), checked as a whole record's is.
bool loadReplayHeader(const std::string& path, ReplayHeader& out, std::string& err);

}  // namespace app
