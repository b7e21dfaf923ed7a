/*
 * Holds settings as integers or text in memory and rewrites the whole file after a change. Loading
 * takes a JSON object and leaves out entries that judge() refuses; domain checks wait until a
 * value is read, so an odd value stays stored while the getters give the caller's default. The
 * setters all pass through put() to save(). A live Group turns save() into a mere dirty flag, and
 * the end of the last Group does the real write. The typed readers in keys go through the single
 * prefs() instance.
 */
#include "game/frontend/prefs.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/log.h"
#include "game/frontend/pref_keys.h"

namespace game {

namespace {

using Json = nlohmann::json;

// At most this many dropped values are named one by one when a file is read.
constexpr int kNamedDrops = 5;

std::string quoted(const std::string& key) { return "\"" + durable::clip(key) + "\""; }

std::string describe(const Prefs::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    return "\"" + durable::clip(std::get<std::string>(v)) + "\"";
}

// Why the stored `v` cannot be kept under `key`, or "" when it can.
std::string judge(const std::string& key, const Json& v, Prefs::Value& out) {
    if (key == durable::kBadText) return "its name is not valid text";
    if (key.size() > Prefs::kMaxKey) return "its name is longer than " + std::to_string(Prefs::kMaxKey) + " bytes";
    // A key the catalogue does not know gives null, and then either type is accepted.
    const keys::Key* k = keys::find(key);
    if (v.is_string()) {
        if (k && k->type == keys::Type::Int) return "text where a whole number belongs";
        const std::string& s = v.get_ref<const std::string&>();
        if (s == durable::kBadText) return "text that is not valid UTF-8";
        if (s.size() > Prefs::kMaxString) return "text longer than " + std::to_string(Prefs::kMaxString) + " bytes";
        out = s;
        return {};
    }
    if (v.is_number_integer()) {
        // The JSON library keeps non-negative parsed integers as unsigned, so each form is
        // compared in its own type; a huge unsigned number read as signed could wrap and seem to
        // fit. 2147483647 is kept, 2147483648 is refused.
        bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(INT_MAX)
                                           : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
        if (!fits) return "a number outside the integer range";
        if (k && k->type == keys::Type::String) return "a number where text belongs";
        out = v.get<int>();
        return {};
    }
    // The test is on how the number was written: 5.0 is parsed as a float and is refused like 5.5.
    if (v.is_number_float()) return "a fractional number";
    if (v.is_boolean()) return "true or false";
    if (v.is_null()) return "null";
    return std::string("a nested ") + (v.is_array() ? "array" : "object");
}

}  // namespace

bool isClockText(const std::string& text) {
    size_t colon = text.find(':');
    // Two to ten minute digits, then exactly two characters after the colon. The size test makes
    // the seconds lookups below stay in bounds, and ten digits cannot overflow `m`. "125:00" has
    // its colon at 3 and size 6.
    if (colon == std::string::npos || colon < 2 || colon > 10 || text.size() != colon + 3) return false;
    long long m = 0;
    for (size_t i = 0; i < colon; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        m = m * 10 + (text[i] - '0');
    }
    if (colon > 2 && text[0] == '0') return false;  // "007:00" is not how the clock writes 7
    if (colon == 2 && m >= 10 && text[0] == '0') return false;
    if (text[colon + 1] < '0' || text[colon + 1] > '5' || text[colon + 2] < '0' || text[colon + 2] > '9')
        return false;
    // Ten digits can still exceed an int: 2147483647 minutes pass, 2147483648 do not.
    return m <= INT_MAX;
}

bool inDomain(const keys::Key* k, const Prefs::Value& v) {
    if (!k) return true;
    // An integer under a text key fails here on the type alone, before its range counts.
    if (const int* i = std::get_if<int>(&v)) return k->type == keys::Type::Int && *i >= k->min && *i <= k->max;
    if (k->type != keys::Type::String) return false;
    const std::string& s = std::get<std::string>(v);
    switch (k->text) {
    case keys::Text::Any: return true;
    case keys::Text::Clock: return isClockText(s);
    case keys::Text::Choice:
        for (const char* c : k->choices)
            if (s == c) return true;
        return false;
    }
    return false;
}

void Prefs::open(const std::string& path, bool readOnly) {
    values_.clear();
    warned_.clear();
    path_ = path;
    readOnly_ = readOnly;
    // Unsaved grouped writes go with the values just cleared. `group_` is left alone because
    // Groups still alive will decrement it later.
    dirty_ = false;
    Json doc = file_.open(path, "settings", [](const Json& d) { return d.is_object(); }, readOnly);
    // The store was emptied above, so a file without a usable object leaves an empty store, not
    // the previous file's values.
    if (!doc.is_object()) return;
    values_.reserve(doc.size());
    int dropped = 0;
    for (const auto& [key, v] : doc.items()) {
        Value value;
        // `value` is filled only when judge() returns "", so it may be moved from only in that
        // branch.
        std::string why = judge(key, v, value);
        if (why.empty()) {
            values_.emplace(key, std::move(value));
            continue;
        }
        if (++dropped <= kNamedDrops)
            eng::logLine("Settings " + path + ": dropped " + quoted(key) + " (" + why + "); the rest is kept.");
    }
    // With 8 dropped entries, five were named above and this line reports the other 3.
    if (dropped > kNamedDrops)
        eng::logLine("Settings " + path + ": dropped " + std::to_string(dropped - kNamedDrops) +
                     " more values of the wrong kind.");
}

void Prefs::openMemory() {
    values_.clear();
    warned_.clear();
    path_.clear();
    readOnly_ = false;
    dirty_ = false;
    file_.close();
}

bool Prefs::readable(const std::string& key, const Value& v) const {
    const keys::Key* k = keys::find(key);
    if (inDomain(k, v)) return true;
    // insert() reports true only the first time, so a setting read every frame logs once. put()
    // forgets the key, which lets a newly written bad value be logged again.
    if (warned_.insert(key).second)
        eng::logLine("Setting " + quoted(key) + " holds " + describe(v) +
                     ", which the game does not know; it reads as the default.");
    return false;
}

int Prefs::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    // A value of the other type gives the default without a log line; only a domain failure in
    // readable() is logged.
    if (!v) return def;
    return readable(key, it->second) ? *v : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    if (!v) return def;
    return readable(key, it->second) ? *v : def;
}

// Only lengths are checked here, not the domain. A refused write leaves the earlier value in place
// and saves nothing.
void Prefs::put(const std::string& key, Value v) {
    if (key.size() > kMaxKey) {
        eng::logLine("Setting " + quoted(key) + " not stored: its name is longer than " + std::to_string(kMaxKey) +
                     " bytes.");
        return;
    }
    if (const std::string* s = std::get_if<std::string>(&v); s && s->size() > kMaxString) {
        eng::logLine("Setting " + quoted(key) + " not stored: its text is longer than " +
                     std::to_string(kMaxString) + " bytes.");
        return;
    }
    warned_.erase(key);
    values_[key] = std::move(v);
    save();
}

void Prefs::SetInt(const std::string& key, int value) { put(key, value); }

void Prefs::SetString(const std::string& key, const std::string& value) { put(key, value); }

int Prefs::AddInt(const std::string& key, int delta, int def) {
    const keys::Key* k = keys::find(key);
    long long lo = k && k->type == keys::Type::Int ? k->min : INT_MIN;
    long long hi = k && k->type == keys::Type::Int ? k->max : INT_MAX;
    // Summed in long long so the addition cannot overflow before the clamp: INT_MAX plus 1 becomes
    // 2147483648 and is cut back to INT_MAX. For a key with domain 0 to 2, 2 plus 1 stays 2. An
    // unreadable stored value counts as `def`.
    long long v = (long long)GetInt(key, def) + delta;
    int out = int(std::clamp(v, lo, hi));
    SetInt(key, out);
    return out;
}

void Prefs::Set(std::initializer_list<std::pair<std::string, Value>> values) {
    // Each put() only marks the store dirty while `g` lives. Inside an outer Group the write waits
    // for that one to end.
    Group g(*this);
    for (const auto& [key, v] : values) put(key, v);
}

Prefs::Group::~Group() {
    // The count must drop before save() runs, since save() defers while it is above zero.
    if (--p_.group_ == 0 && p_.dirty_) p_.save();
}

// Copies the raw values, including those the getters would replace with a default.
std::map<std::string, Prefs::Value> Prefs::all() const { return {values_.begin(), values_.end()}; }

void Prefs::save() {
    if (group_ > 0) {
        dirty_ = true;
        return;
    }
    dirty_ = false;
    if (!file_.persistent()) return;
    // A std::map object: sorted keys, so the same values always make the same file.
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

Variant storedVariant() { return Variant{keys::rus(), keys::cultured()}; }

namespace keys {
namespace {
int read(const char* key) { return prefs().GetInt(key, intDefault(key)); }
}  // namespace
bool rus() { return read(kRus) == 1; }
// The fallback depends on the calling scene, so this passes its own default instead of going
// through read(). A stored 0 or 1 overrides `fresh`.
bool soundOn(FreshSound fresh) { return prefs().GetInt(kSnd, fresh == FreshSound::On ? 1 : 0) == 1; }
bool cultured() { return read(kCulM) == 1; }
int difficulty() { return read(kDf); }
bool staticStick() { return read(kJH) == 1; }
int defeatTaps() { return read(kDC); }
}  // namespace keys

}  // namespace game
