#pragma once
// Every run kept: each battle, arena and practice run's input is held in
// memory while it plays and written at its end into the data folder's
// replays/, where the last runs and the best of each mode stay.
#include <string>
#include <vector>

#include "app/replay.h"
#include "engine/world.h"

namespace app {

inline constexpr size_t kKeptRecent = 20;
inline constexpr const char* kReplayExtension = ".hbr";

// One kept run as the list shows it.
struct KeptRun {
    std::string path;
    ReplayHeader header;  // its info is always there
};

// The kept runs in `folder`, newest first. Files that cannot be read as a
// kept run are left out (and left alone).
std::vector<KeptRun> listKept(const std::string& folder);

// Runs shared by others: every .hbr file in `folder` whose header reads as a
// kept run's, by name. Nothing there is ever removed by the game.
std::vector<KeptRun> listShared(const std::string& folder);

// Removes what `folder` keeps beyond the last `recent` runs and the best of
// each mode: the highest score, the longest time and the latest run of each
// ending. Returns how many files it removed.
int pruneKept(const std::string& folder, size_t recent = kKeptRecent);

// Copies the kept run `path` into `folder` (made when missing) as one .hbr
// file through the durable write. Returns its path, or "" with `err` set.
std::string exportKept(const std::string& path, const std::string& folder, std::string& err);

// Holds the run in play, if any.
class RunKeeper {
public:
    // `folder` empty: nothing is kept.
    void setFolder(std::string folder) { folder_ = std::move(folder); }
    // Runs without a person date their kept runs at one fixed moment, so the
    // same seed and script give the same dump whenever and wherever they run.
    void setFixedClock(bool on) { fixedClock_ = on; }
    bool enabled() const { return !folder_.empty(); }
    bool running() const { return recorder_.isOpen(); }

    // A run of `mode` begins: the scene `scene` is about to be built in `w`.
    void begin(eng::World& w, const std::string& mode, const std::string& scene, ReplayHeader base);
    // Input of one tick of the run, before it is played.
    void frame(uint64_t tick, const eng::InputFrame& f) { recorder_.frame(tick, f); }
    // What the run came to so far (the last scene's result stands).
    void result(const std::string& kind, const std::string& value);
    // The run ended after tick `lastTick`: writes it and prunes the folder.
    // A failure costs only this record; it is logged, never thrown.
    void end(uint64_t lastTick);

    // The file the last end wrote ("" when none).
    const std::string& lastWritten() const { return lastWritten_; }

private:
    std::string folder_;
    Recorder recorder_;
    std::string path_;
    std::string lastWritten_;
    std::string lastStamp_;  // the names of runs begun in the same second count on
    int lastSeq_ = 0;
    bool fixedClock_ = false;
};

}  // namespace app
