#pragma once
// The preferences store: a persistent map from short keys to integers or
// strings. Every write is on disk at once through one durable replace, so a
// killed game never leaves a half-written file; writes that belong together
// (a record, an ending's trophies) go in one replace. Reads are checked
// against the key catalogue (pref_keys.h): a stored value outside its key's
// domain reads as the caller's default. A file that is not JSON is set aside
// beside the original and the store starts empty; single values of the wrong
// type are dropped on their own.
#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "game/frontend/durable_file.h"
#include "game/text.h"

namespace game {

class Prefs {
public:
    using Value = std::variant<int, std::string>;

    // Longest key and longest string value kept; longer ones are refused with a log line.
    static constexpr size_t kMaxKey = 256;
    static constexpr size_t kMaxString = 4096;

    // Opens (or creates) the store file `path`. Never throws; problems are logged.
    // `readOnly`: the values are read but nothing is ever written back.
    void open(const std::string& path, bool readOnly = false);
    // In-memory only (tests, tools).
    void openMemory();

    // The stored value, or `def` when the key was never written, holds the
    // other type, or holds a value outside the key's domain (logged once).
    int GetInt(const std::string& key, int def) const;
    std::string GetString(const std::string& key, const std::string& def) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    // Adds `delta` to the value read with `def`, staying inside the key's
    // domain (a counter stops at its end instead of overflowing); returns it.
    int AddInt(const std::string& key, int delta, int def);
    // Writes every pair in one durable save.
    void Set(std::initializer_list<std::pair<std::string, Value>> values);
    bool has(const std::string& key) const { return values_.count(key) != 0; }

    // While a Group lives, writes stay in memory; its end saves them at once.
    class Group {
    public:
        explicit Group(Prefs& p) : p_(p) { ++p_.group_; }
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        Prefs& p_;
    };

    // Every stored pair, by key.
    std::map<std::string, Value> all() const;
    const std::string& path() const { return path_; }
    bool readOnly() const { return readOnly_; }

private:
    void put(const std::string& key, Value v);
    void save();
    // True when `v` may be read for `key`; logs once per key otherwise.
    bool readable(const std::string& key, const Value& v) const;

    std::unordered_map<std::string, Value> values_;
    mutable std::unordered_set<std::string> warned_;
    std::string path_;
    DurableFile file_;
    bool readOnly_ = false;
    int group_ = 0;
    bool dirty_ = false;
};

Prefs& prefs();
// The language and culture mode the player chose, as texts are looked up in.
Variant storedVariant();

namespace keys {
struct Key;
// The settings, typed, each read with the catalogue's one default.
bool rus();           // texts in Russian (else English)
// Where a scene leaves the sound when "Snd" was never written: a fresh install
// opens the menu and the wave arena quiet (nothing plays before the player has
// chosen), the story battle and the timed arena with sound.
enum class FreshSound { Quiet, On };
bool soundOn(FreshSound fresh);  // the sound switch is on (master volume 1, else 0)
bool cultured();      // cultured phrases (else crude)
int difficulty();     // 0, 1 or 2
bool staticStick();   // the stick stays where it is (else it follows the finger)
int defeatTaps();     // defeat screen taps since the last video; -1 right after one
}  // namespace keys
// Whether `text` is a clock text as the timed arena shows it ("07:05", "125:00").
bool isClockText(const std::string& text);
// Whether `value` lies in the domain of `key` (any value of the right type for
// a key the catalogue does not know).
bool inDomain(const keys::Key* key, const Prefs::Value& value);

}  // namespace game
