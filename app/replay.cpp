/*
 * Turns a run's input into lines of JSON and back. Recorder gathers a header and one line per tick
 * with events in memory, and finish hands the whole text to the platform at once. In the other
 * direction loadReplay opens a path and parseReplay checks the header and then the tick lines in
 * order, filling a Replay that is asked tick by tick through at. Writer and reader share one set
 * of event names and header fields, so a change on one side needs its match on the other. When
 * loading fails, the output may be left half filled.
 */
#include "app/replay.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <cmath>
#include <sstream>

#include "app/options.h"
#include "engine/platform.h"

namespace app {

namespace {

// These words are part of the file format: eventsToJson writes them and eventsFromJson matches
// against them, so changing one makes existing records unreadable.
const char* typeName(eng::InputEvent::Type t) {
    switch (t) {
    case eng::InputEvent::PointerDown: return "down";
    case eng::InputEvent::PointerUp: return "up";
    case eng::InputEvent::PointerMove: return "move";
    case eng::InputEvent::KeyDown: return "key";
    case eng::InputEvent::KeyUp: return "keyup";
    case eng::InputEvent::PadAxis: return "stick";
    case eng::InputEvent::TapNoPos: return "tap";
    }
    // A type without a case above would be written as "?". A new event type needs a word here and
    // a place in the list eventsFromJson searches.
    return "?";
}

// Decides the shape of an event for both writer and reader: true means three elements, as in
// ["down", 12.0, 34.0], while the other types carry a key name or nothing.
bool hasPosition(eng::InputEvent::Type t) {
    return t == eng::InputEvent::PointerDown || t == eng::InputEvent::PointerUp ||
           t == eng::InputEvent::PointerMove || t == eng::InputEvent::PadAxis;
}

}  // namespace

eng::Json eventsToJson(const std::vector<eng::InputEvent>& events) {
    eng::Json arr = eng::Json::array();
    for (const eng::InputEvent& e : events) {
        eng::Json one = eng::Json::array({typeName(e.type)});
        if (hasPosition(e.type)) {
            one.push_back(double(e.x));
            one.push_back(double(e.y));
        } else if (e.type == eng::InputEvent::KeyDown || e.type == eng::InputEvent::KeyUp) {
            one.push_back(eng::keyName(e.key));
        }
        arr.push_back(std::move(one));
    }
    return arr;
}

// Appends to `out` without clearing it, so after a refusal the events before the bad one are still
// there; parseReplay passes a fresh vector and discards it on failure. `why` is set only for a
// position out of range, and for other refusals the caller falls back to a plain message.
bool eventsFromJson(const eng::Json& j, std::vector<eng::InputEvent>& out, std::string* why) {
    if (!j.is_array()) return false;
    for (const eng::Json& one : j) {
        if (!one.is_array() || one.empty() || !one[0].is_string()) return false;
        const std::string type = one[0].get<std::string>();
        eng::InputEvent e{eng::InputEvent::TapNoPos};
        bool found = false;
        // Searches by running typeName over the types, so there is no second table of words to
        // keep in step.
        for (auto t : {eng::InputEvent::PointerDown, eng::InputEvent::PointerUp, eng::InputEvent::PointerMove,
                       eng::InputEvent::KeyDown, eng::InputEvent::KeyUp, eng::InputEvent::PadAxis,
                       eng::InputEvent::TapNoPos})
            if (type == typeName(t)) { e.type = t; found = true; }
        if (!found) return false;
        if (hasPosition(e.type)) {
            // The size is tested first, so elements 1 and 2 exist when they are read, and an event
            // with anything extra is refused too.
            if (one.size() != 3 || !one[1].is_number() || !one[2].is_number()) return false;
            // Same bounds as a script's: nothing outside them can come from a player.
            const double limit = e.type == eng::InputEvent::PadAxis ? kMaxStick : kMaxPointer;
            const double x = one[1].get<double>(), y = one[2].get<double>();
            // Phrased as "not within" rather than "outside", because a NaN fails every comparison
            // and so is refused here as well. A position exactly on the limit passes.
            if (!(std::fabs(x) <= limit && std::fabs(y) <= limit)) {
                if (why) *why = type + " position out of range (-" + std::to_string(int(limit)) + " to " +
                                std::to_string(int(limit)) + ")";
                return false;
            }
            e.x = float(x);
            e.y = float(y);
        } else if (e.type == eng::InputEvent::KeyDown || e.type == eng::InputEvent::KeyUp) {
            if (one.size() != 2 || !one[1].is_string()) return false;
            e.key = eng::keyFromName(one[1].get<std::string>());
            if (e.key == eng::Key::None) return false;
        } else if (one.size() != 1) {
            // Only a tap gets this far, and it has nothing after its name: ["tap"] passes, ["tap",
            // 1] does not.
            return false;
        }
        out.push_back(e);
    }
    return true;
}

// Optional parts are left out when unset, and parseHeader leaves their fields at the default when
// they are missing. JSON escapes a line break inside a text, so the header stays a single line
// whatever its strings hold.
std::string headerLine(const ReplayHeader& header) {
    eng::Json prefs = eng::Json::array();
    for (const PrefValue& p : header.prefs) {
        // The tag in front tells parseHeader which type to restore: the number 5 under key "a"
        // becomes ["int","a",5], the text "5" becomes ["str","a","5"].
        if (auto* i = std::get_if<int>(&p.value)) prefs.push_back({"int", p.key, *i});
        else prefs.push_back({"str", p.key, std::get<std::string>(p.value)});
    }
    eng::Json h = {{"format", kReplayFormat}, {"version", kReplayVersion}, {"build", header.build},
                   {"seed", header.seed},     {"scene", header.scene},     {"prefs", prefs}};
    if (const RunStart* s = header.start ? &*header.start : nullptr)
        h["start"] = {{"tick", s->tick},          {"time", s->time},     {"realTime", s->realTime},
                      {"timeScale", s->timeScale}, {"random", s->random}, {"looks", s->looks}};
    if (!header.choice.empty()) h["choice"] = header.choice;
    if (const RunInfo* i = header.info ? &*header.info : nullptr)
        h["info"] = {{"mode", i->mode},   {"date", i->date},    {"result", i->result},
                     {"value", i->value}, {"length", i->length}};
    // By default dump throws on text that is not valid UTF-8. With the replace handler bad bytes
    // become a substitute character, so one odd string cannot stop the record from being written.
    return h.dump(-1, ' ', false, eng::Json::error_handler_t::replace) + '\n';
}

// Touches no file, which is why it has nothing to report in its last parameter. Whatever was
// recorded before and not finished is discarded.
bool Recorder::open(const std::string& path, const ReplayHeader& header, std::string&) {
    path_ = path;
    open_ = true;
    header_ = header;
    text_.clear();
    lineStarts_.clear();
    return true;
}

void Recorder::frame(uint64_t tick, const eng::InputFrame& f) {
    // A tick without events gets no line; on playback Replay::at answers nullptr for it.
    if (!open_ || f.events.empty()) return;
    // The offset is taken before the line is appended, so it marks where this tick's line begins.
    // cutAfter depends on that.
    lineStarts_.push_back({tick, text_.size()});
    eng::Json line = {{"tick", tick}, {"events", eventsToJson(f.events)}};
    text_ += line.dump();
    text_ += '\n';
}

// Works from the back, so it relies on frame having been called with rising ticks. With lines for
// ticks 5, 8 and 9 starting at 0, 40 and 80, cutAfter(7) shrinks the text to 80 and then to 40,
// leaving only tick 5.
void Recorder::cutAfter(uint64_t tick) {
    while (!lineStarts_.empty() && lineStarts_.back().first > tick) {
        text_.resize(lineStarts_.back().second);
        lineStarts_.pop_back();
    }
}

// Once closed, later calls to frame do nothing and finish returns true without writing.
void Recorder::drop() {
    open_ = false;
    text_.clear();
    lineStarts_.clear();
}

bool Recorder::finish(uint64_t endTick, std::string& err) {
    if (!open_) return true;
    // Closed before the write is tried, so a failed record cannot be finished again: its text is
    // gone and a second call just returns true.
    open_ = false;
    // The header is turned into text only now, so changes made through header() during the run are
    // included.
    std::string all = headerLine(header_) + text_ + eng::Json{{"end", endTick}}.dump() + '\n';
    text_.clear();
    lineStarts_.clear();
    // A record past the cap could never be played back.
    std::string problem = all.size() > kMaxReplayBytes
                              ? "longer than the " + std::to_string(kMaxReplayBytes >> 20) + " MB a replay may hold"
                              : eng::platform().replaceFile(path_, all);
    // An empty text means success. For a record past the cap replaceFile is not called, so
    // whatever was at the path stays untouched.
    if (problem.empty()) return true;
    err = "cannot write the record " + path_ + ": " + problem;
    return false;
}

bool replaceableRecord(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link that leads nowhere counts as present. The
    // status call below follows it, finds no regular file and refuses the path.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, ec))) return false;
    std::ifstream in(path, std::ios::binary);
    std::string head(64, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    // Cut to the bytes really read; without this an empty file would look like 64 zero bytes and
    // not like an empty one.
    head.resize(size_t(in.gcount()));
    // The mark is 27 characters, within the 64 read. It matches only if the format is the very
    // first key and no spaces surround it, so the start of headerLine's output must keep that
    // shape.
    const std::string mark = std::string("{\"format\":\"") + kReplayFormat + "\"";
    return head.empty() || head.rfind(mark, 0) == 0;
}

const std::vector<eng::InputEvent>* Replay::at(uint64_t tick) const {
    // The pointer leads into the map, so it holds only while `frames` keeps that entry.
    auto it = frames.find(tick);
    return it == frames.end() ? nullptr : &it->second;
}

namespace {

// Opens `path` for reading as a replay; false with `err` set when it cannot be.
bool openReplay(const std::string& path, std::ifstream& in, std::string& err) {
    if (notReadableAsFile(path)) {
        err = path + ": not a regular file, cannot read it as a replay";
        return false;
    }
    in.open(path, std::ios::binary);
    if (!in) {
        err = path + ": cannot read the replay";
        return false;
    }
    return true;
}

}  // namespace

bool loadReplay(const std::string& path, Replay& out, std::string& err) {
    std::ifstream in;
    // Parsing is skipped when opening fails, which leaves openReplay's message in `err`.
    return openReplay(path, in, err) && parseReplay(in, path, out, err);
}

namespace {

bool isNumber(const eng::Json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

bool allOf(const std::string& s, size_t from, const char* chars) {
    // An empty remainder passes, so callers that need some content test for it themselves.
    return s.find_first_not_of(chars, from) == std::string::npos;
}

// A summary is shown in the game's list: only words and numbers the list knows how to show.
bool sensibleInfo(const RunInfo& i) {
    static const char* const kLower = "abcdefghijklmnopqrstuvwxyz0123456789_";
    // "boss1" passes; "Boss 1" fails for its capital and its space.
    if (i.mode.empty() || i.mode.size() > 16 || !allOf(i.mode, 0, kLower)) return false;
    if (i.date.size() > 32 || !allOf(i.date, 0, "0123456789-: ")) return false;
    if (i.length > kMaxTicks) return false;
    if (i.result == "score" || i.result == "time" || i.result == "hits") {
        // One leading minus is stepped over and not counted as a digit: "-120" has three digits,
        // and "-" alone fails because nothing follows it.
        const size_t from = !i.value.empty() && i.value[0] == '-' ? 1 : 0;
        return i.value.size() > from && i.value.size() - from <= 12 && allOf(i.value, from, "0123456789");
    }
    if (i.result == "ending") return !i.value.empty() && allOf(i.value, 0, kLower);
    // A run without a result, or one that ended in defeat, has no value to show, so one given
    // beside it is refused.
    return (i.result.empty() || i.result == "defeat") && i.value.empty();
}

// The header line: every field known and of its type. A field this build
// does not know means another build's record, which would play a different game.
bool parseHeader(const std::string& line, ReplayHeader& out, std::string& why) {
    auto fail = [&](const std::string& msg) {
        why = msg;
        return false;
    };
    // The last argument turns exceptions off: bad text yields a discarded value, which the next
    // line tests before looking at any field.
    eng::Json h = eng::Json::parse(line, nullptr, false);
    if (h.is_discarded() || !h.is_object() || !h.contains("format") || h["format"] != kReplayFormat)
        return fail(std::string("not a heartbox replay (the first line must name the format \"") + kReplayFormat + "\")");
    if (!h.contains("version") || !h["version"].is_number_integer())
        return fail("the replay header has no version");
    // Read wide on purpose: 4294967297 squeezed into 32 bits would come out as 1 and pass for the
    // supported version.
    if (h["version"].get<int64_t>() != kReplayVersion)
        return fail("replay version " + h["version"].dump() + " is not supported (this build reads version " +
                    std::to_string(kReplayVersion) + ")");
    static const char* const kKnown[] = {"format", "version", "build", "seed", "scene", "prefs", "start", "choice", "info"};
    for (const auto& [key, value] : h.items()) {
        bool known = false;
        for (const char* k : kKnown) known = known || key == k;
        if (!known) return fail("the replay header has a field this build does not know: " + excerpt(key));
    }
    // The unsigned test refuses negative numbers and fractions, so the conversion below cannot
    // wrap or round.
    if (!h.contains("seed") || !h["seed"].is_number_unsigned()) return fail("the replay header has no seed");
    if (!h.contains("scene") || !h["scene"].is_string()) return fail("the replay header has no scene");
    out.seed = h["seed"].get<uint64_t>();
    out.scene = h["scene"].get<std::string>();
    // The build is optional and only stored here; it is not compared with this program's own.
    if (h.contains("build")) {
        if (!h["build"].is_string()) return fail("the replay header's build is not a text");
        out.build = h["build"].get<std::string>();
    }
    if (h.contains("prefs")) {
        if (!h["prefs"].is_array()) return fail("the replay header's prefs are not a list");
        // Prefs are appended, so `out` has to arrive fresh; both callers reset it first.
        for (const eng::Json& p : h["prefs"]) {
            if (!p.is_array() || p.size() != 3 || !p[0].is_string() || !p[1].is_string())
                return fail("bad pref in the replay header");
            if (p[0] == "int" && p[2].is_number_integer()) {
                // Read wide, so a number past int's range is refused, not wrapped.
                const bool fits = p[2].is_number_unsigned() ? p[2].get<uint64_t>() <= uint64_t(INT_MAX)
                                                             : p[2].get<int64_t>() >= INT_MIN &&
                                                                   p[2].get<int64_t>() <= INT_MAX;
                // 2147483647 fits and 2147483648 does not. Values too large for int64_t are held
                // as unsigned, so they need the uint64_t comparison; read as int64_t they could
                // turn negative and slip under the limit.
                if (!fits)
                    return fail("the replay header's pref " + excerpt(p[1].get<std::string>()) + " = " +
                                excerpt(p[2].dump()) + " is out of range for a whole-number pref");
                out.prefs.push_back({p[1].get<std::string>(), int(p[2].get<int64_t>())});
            }
            else if (p[0] == "str" && p[2].is_string())
                out.prefs.push_back({p[1].get<std::string>(), p[2].get<std::string>()});
            else
                return fail("bad pref in the replay header");
        }
    }
    if (h.contains("start")) {
        const eng::Json& s = h["start"];
        // Each contains stands before its [], since reading a missing key from a const Json is
        // undefined. Together with the size of 6, finding all six names also proves there are no
        // others.
        const bool whole = s.is_object() && s.size() == 6 && s.contains("tick") && s["tick"].is_number_unsigned() &&
                           s.contains("time") && isNumber(s["time"]) && s.contains("realTime") &&
                           isNumber(s["realTime"]) && s.contains("timeScale") && isNumber(s["timeScale"]) &&
                           s.contains("random") && s["random"].is_number_unsigned() && s.contains("looks") &&
                           s["looks"].is_number_unsigned();
        if (!whole) return fail("the replay header's start is not a run's start");
        RunStart r;
        r.tick = s["tick"].get<uint64_t>();
        r.time = s["time"].get<double>();
        r.realTime = s["realTime"].get<double>();
        r.timeScale = s["timeScale"].get<float>();
        r.random = s["random"].get<uint64_t>();
        r.looks = s["looks"].get<uint64_t>();
        if (r.tick > kMaxTicks || r.time < 0 || r.realTime < 0 || r.timeScale < 0 || r.timeScale > 100)
            return fail("the replay header's start is out of range");
        out.start = r;
    }
    if (h.contains("choice")) {
        if (!h["choice"].is_string() || h["choice"].get<std::string>().size() > 64)
            return fail("the replay header's choice is not a short text");
        out.choice = h["choice"].get<std::string>();
    }
    if (h.contains("info")) {
        const eng::Json& i = h["info"];
        // Must be called only once `i` is known to be an object, which is why is_object comes
        // first in the condition below.
        auto text = [&](const char* k) { return i.contains(k) && i[k].is_string() && i[k].get<std::string>().size() <= 64; };
        if (!i.is_object() || i.size() != 5 || !text("mode") || !text("date") || !text("result") || !text("value") ||
            !i.contains("length") || !i["length"].is_number_unsigned())
            return fail("the replay header's info is not a run's summary");
        RunInfo info{i["mode"].get<std::string>(), i["date"].get<std::string>(), i["result"].get<std::string>(),
                     i["value"].get<std::string>(), i["length"].get<uint64_t>()};
        if (!sensibleInfo(info)) return fail("the replay header's info is not a run's summary");
        out.info = info;
    }
    return true;
}

}  // namespace

bool parseReplay(std::istream& in, const std::string& path, Replay& out, std::string& err) {
    // Starts from an empty replay, so prefs and frames of an earlier load cannot mix with this
    // one.
    out = Replay();
    std::string line;
    int lineNo = 0;
    size_t total = 0;
    // lineNo is captured by reference, so the message names the line reached when the check
    // failed.
    auto fail = [&](const std::string& msg) {
        err = path + ":" + std::to_string(lineNo) + ": " + msg;
        return false;
    };
    // One line at a time, never longer than the cap: a huge line is refused
    // before anything is parsed or kept of it.
    bool tooLong = false;
    // Returns false only when the input is over and nothing was read, so a last line without a
    // line break still counts. An overlong line returns true with tooLong set, and the caller must
    // test that before using `line`.
    auto next = [&]() {
        line.clear();
        tooLong = false;
        int c;
        while ((c = in.get()) != EOF && c != '\n') {
            // Tested before the character is added: a line of exactly kMaxLineBytes passes, and
            // one more character trips it.
            if (line.size() == kMaxLineBytes) {
                tooLong = true;
                return true;
            }
            line += char(c);
        }
        if (c == EOF && line.empty()) return false;
        // The extra one stands for the line break, so the total matches the file size and a record
        // of exactly kMaxReplayBytes, which finish lets through, can be read.
        total += line.size() + 1;
        return true;
    };
    auto capped = [&]() {
        if (tooLong)
            return fail("line longer than " + std::to_string(kMaxLineBytes >> 10) + " KB, the most a replay line may be");
        return fail("larger than " + std::to_string(kMaxReplayBytes >> 20) + " MB, the most a replay may be");
    };
    if (!next()) {
        lineNo = 1;
        return fail("empty file, not a heartbox replay");
    }
    lineNo = 1;
    if (tooLong || total > kMaxReplayBytes) return capped();
    {
        std::string why;
        if (!parseHeader(line, out.header, why)) return fail(why);
    }
    std::optional<uint64_t> end;
    uint64_t last = 0;
    while (next()) {
        ++lineNo;
        if (tooLong || total > kMaxReplayBytes) return capped();
        // Parsing takes a trailing "\r" as white space, but a line holding nothing else must be
        // skipped here. Blank lines still count in lineNo, and they are allowed after the end line
        // because this comes before that test.
        if (line.empty() || line == "\r") continue;
        if (end) return fail("input after the end of the replay");
        eng::Json j = eng::Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        if (j.contains("end")) {
            if (!j["end"].is_number_unsigned()) return fail("bad end tick");
            end = j["end"].get<uint64_t>();
            if (*end > kMaxTicks) return fail("the end tick is over the limit of " + std::to_string(kMaxTicks));
            continue;
        }
        if (!j.contains("tick") || !j["tick"].is_number_unsigned() || !j.contains("events"))
            return fail("a tick line needs \"tick\" and \"events\"");
        uint64_t t = j["tick"].get<uint64_t>();
        // The first tick a run plays is 1, and each tick has one line: a
        // repeated line would overwrite the input of the earlier one.
        if (t == 0) return fail("tick 0 is never played (the first tick is 1)");
        // The start tick is the state before the first played tick: with a start at 100, the first
        // line can be for tick 101.
        if (out.header.start && t <= out.header.start->tick)
            return fail("tick " + std::to_string(t) + " comes before the run's start at tick " +
                        std::to_string(out.header.start->tick));
        // `last` begins at 0 and tick 0 is refused above, so the first line never counts as a
        // repeat.
        if (t == last) return fail("tick " + std::to_string(t) + " has a line already; ticks must increase");
        if (t < last)
            return fail("tick " + std::to_string(t) + " comes after tick " + std::to_string(last) +
                        "; ticks must increase");
        if (t > kMaxTicks) return fail("tick " + std::to_string(t) + " is over the limit of " + std::to_string(kMaxTicks));
        std::vector<eng::InputEvent> ev;
        std::string why;
        if (!eventsFromJson(j["events"], ev, &why)) return fail(why.empty() ? "bad event list" : "bad event list: " + why);
        out.frames[t] = std::move(ev);
        last = t;
    }
    // Without an end line the run stops at its last input: a start at 100 and a last input at 250
    // give 250, and no input at all gives 100.
    out.endTick = end ? *end : std::max(last, out.header.start ? out.header.start->tick : 0);
    // An end on the same tick as the last input is fine, since the final tick may carry events.
    if (end && *end < last) return fail("the end tick comes before the last input");
    if (end && out.header.start && *end < out.header.start->tick)
        return fail("the end tick comes before the run's start");
    return true;
}

// Stops at the first line break, so a folder can be listed without parsing whole runs. Damage
// further down goes unnoticed here; only parseReplay finds it.
bool loadReplayHeader(const std::string& path, ReplayHeader& out, std::string& err) {
    out = ReplayHeader();
    std::ifstream in;
    if (!openReplay(path, in, err)) return false;
    std::string line;
    int c;
    while ((c = in.get()) != EOF && c != '\n') {
        if (line.size() == kMaxLineBytes) {
            err = path + ":1: line longer than " + std::to_string(kMaxLineBytes >> 10) + " KB, the most a replay line may be";
            return false;
        }
        line += char(c);
    }
    std::string why;
    // An empty file arrives here as an empty line, which parseHeader refuses as not being a
    // replay.
    if (!parseHeader(line, out, why)) {
        err = path + ":1: " + why;
        return false;
    }
    return true;
}

}  // namespace app
