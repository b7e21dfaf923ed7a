/*
 * Records runs as replay files in one folder and decides which of them stay. RunKeeper::begin
 * snapshots the world's clocks and generators into a header and opens an in-memory recorder,
 * result fills in the outcome, and end trims, writes and then prunes the folder. The file name
 * carries the start time, and listing, pruning and exporting all lean on that. Listing reads
 * headers only, while exporting checks the whole record before copying it.
 */
#include "app/run_keeper.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/build_id.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The local time now, or with `fixed` the start of 1970 in UTC.
std::string localStamp(const char* format, bool fixed) {
    // With `fixed` every call gives the same stamp, so begin tells such runs apart by their
    // sequence number alone.
    const std::time_t t = fixed ? 0 : std::time(nullptr);
    std::tm local{};
    if (fixed) gmtime_r(&t, &local);
    else localtime_r(&t, &local);
    // The result must fit in 39 characters; the two formats used here need 16 and 15.
    char out[40];
    std::strftime(out, sizeof out, format, &local);
    return out;
}

// Our own names: the start time, a number for runs of the same second and
// the mode, so names sort as the runs came.
bool keptName(const std::string& name) {
    // The length test comes first because name[8] and the first eight characters are read without
    // further checks. Stamp, number and dashes take 20 characters, as in "19700101-000000-000-",
    // before the mode begins.
    return name.size() > 20 && name.rfind(kReplayExtension) == name.size() - 4 && name[8] == '-' &&
           std::all_of(name.begin(), name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; });
}

double numberOf(const std::string& v) {
    try {
        return std::stod(v);
    } catch (...) {
        return -1;
    }
}

}  // namespace

std::vector<KeptRun> listKept(const std::string& folder) {
    std::vector<KeptRun> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!keptName(name) || !it->is_regular_file(ec)) continue;
        KeptRun k{it->path().string(), {}};
        std::string why;
        if (loadReplayHeader(k.path, k.header, why) && k.header.info) out.push_back(std::move(k));
    }
    // Directory order is not defined, so this sort is what puts the newest first. pruneKept counts
    // on it.
    std::sort(out.begin(), out.end(), [](const KeptRun& a, const KeptRun& b) {
        return fs::path(a.path).filename() > fs::path(b.path).filename();
    });
    return out;
}

std::vector<KeptRun> listShared(const std::string& folder) {
    std::vector<KeptRun> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != kReplayExtension || !it->is_regular_file(ec)) continue;
        KeptRun k{it->path().string(), {}};
        std::string why;
        // Files here may have any name, so a refused one is logged, where listKept skips it
        // silently.
        if (loadReplayHeader(k.path, k.header, why) && k.header.info) out.push_back(std::move(k));
        else eng::logLine("not listing " + k.path + ": " + why);
    }
    std::sort(out.begin(), out.end(), [](const KeptRun& a, const KeptRun& b) { return a.path < b.path; });
    return out;
}

int pruneKept(const std::string& folder, size_t recent) {
    const std::vector<KeptRun> runs = listKept(folder);
    std::set<std::string> keep;
    for (size_t i = 0; i < runs.size() && i < recent; ++i) keep.insert(runs[i].path);
    // The best of each mode; among equals the earlier stays, so a best is
    // kept until a better one replaces it. Endings: the latest of each.
    std::map<std::string, const KeptRun*> best;
    // Goes from oldest to newest, and the strict comparison keeps the earlier of equals: scores
    // 500, 700, 700 keep the first 700. A higher "time" counts as better too. Endings are simply
    // overwritten, so the latest stays. Other results survive only among the recent runs.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const RunInfo& i = *it->header.info;
        if (i.result == "score" || i.result == "time") {
            const KeptRun*& b = best[i.mode + "/" + i.result];
            if (!b || numberOf(i.value) > numberOf(b->header.info->value)) b = &*it;
        } else if (i.result == "ending") {
            best[i.mode + "/ending/" + i.value] = &*it;
        }
    }
    // The pointers lead into `runs`, which must stay unchanged until here. A run that is both
    // recent and a best is in the set once.
    for (const auto& [key, run] : best) keep.insert(run->path);
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        // Only our own files: a damaged one of ours goes too, anything else stays.
        if (!keptName(it->path().filename().string()) || keep.count(path)) continue;
        std::error_code rm;
        if (fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

std::string exportKept(const std::string& path, const std::string& folder, std::string& err) {
    Replay check;
    // The whole record is checked first, so a damaged one is never exported. What gets written is
    // the file's own bytes, not a new rendering.
    if (!loadReplay(path, check, err)) return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        err = "cannot make " + folder + ": " + ec.message();
        return {};
    }
    // The first 15 characters of a kept name are its start stamp, giving for example
    // "heartbox-boss1-19700101-000000".
    std::string stem = "heartbox-" + (check.header.info ? check.header.info->mode : std::string("run")) + "-" +
                       fs::path(path).stem().string().substr(0, 15);
    fs::path out = fs::path(folder) / (stem + kReplayExtension);
    // A taken name gets "-2", then "-3" and so on, so an earlier export is not overwritten.
    for (int n = 2; fs::exists(out, ec); ++n) out = fs::path(folder) / (stem + "-" + std::to_string(n) + kReplayExtension);
    if (std::string problem = eng::platform().replaceFile(out.string(), bytes); !problem.empty()) {
        err = "cannot write " + out.string() + ": " + problem;
        return {};
    }
    return out.string();
}

void RunKeeper::begin(eng::World& w, const std::string& mode, const std::string& scene, ReplayHeader base) {
    if (!enabled()) return;
    // A run still going ends with the tick before this one. If it began in this same tick, that
    // lies before its start and end drops it.
    if (running()) end(w.tickCount() - 1);
    base.build = buildId();
    base.scene = scene;
    // Has to be taken before the new scene is built, since building it may already use the clocks
    // and generators.
    base.start = RunStart{w.tickCount(), w.time(), w.realTime(), w.timeScale(), w.random().state(), w.looks().state()};
    base.info = RunInfo{mode, localStamp("%Y-%m-%d %H:%M", fixedClock_), "", "", 0};
    std::string ignored;  // opening a record in memory cannot fail
    // The name is settled now: the run's start time.
    const std::string stamp = localStamp("%Y%m%d-%H%M%S", fixedClock_);
    // After every run of the same second, even those pruned since, so names keep their order.
    int next = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // atoi stops at the dash after the number: "-002-boss1" reads as 2, so the next is 3.
        if (name.size() > stamp.size() + 4 && name.compare(0, stamp.size(), stamp) == 0 && name[stamp.size()] == '-')
            next = std::max(next, std::atoi(name.c_str() + stamp.size() + 1) + 1);
    }
    // The folder no longer shows runs that were dropped or pruned, so the last number given out is
    // remembered as well.
    next = std::max(next, stamp == lastStamp_ ? lastSeq_ + 1 : 0);
    lastStamp_ = stamp;
    lastSeq_ = next;
    char seq[16];
    std::snprintf(seq, sizeof seq, "%03d", next);
    const fs::path path = fs::path(folder_) / (stamp + "-" + seq + "-" + mode + kReplayExtension);
    path_ = path.string();
    recorder_.open(path_, base, ignored);
}

void RunKeeper::result(const std::string& kind, const std::string& value) {
    // An empty kind leaves an earlier result in place; otherwise the latest call wins. begin fills
    // `info` before opening the recorder, so it can be used here.
    if (!running() || kind.empty()) return;
    recorder_.header().info->result = kind;
    recorder_.header().info->value = value;
}

void RunKeeper::end(uint64_t lastTick) {
    if (!running()) return;
    ReplayHeader& h = recorder_.header();
    // Cleared first, so a dropped or failed run does not leave the previous run's path behind.
    lastWritten_.clear();
    // A run left in the tick it began played nothing worth keeping.
    if (lastTick <= h.start->tick) {
        recorder_.drop();
        return;
    }
    // Input after the last tick has to go, because parseReplay refuses a record whose end comes
    // before its last input.
    recorder_.cutAfter(lastTick);
    // A run from tick 100 to 160 has length 60; the start tick itself is not played.
    h.info->length = lastTick - h.start->tick;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string err;
    if (ec) {
        eng::logLine("the run is not kept: cannot make " + folder_ + ": " + ec.message());
        recorder_.drop();
        return;
    }
    // finish closes the recorder even on failure, so no drop is needed here.
    if (!recorder_.finish(lastTick, err)) {
        eng::logLine("the run is not kept: " + err);
        return;
    }
    lastWritten_ = path_;
    // Pruned only after a successful write, so a failed one never costs an older run.
    pruneKept(folder_);
}

}  // namespace app
