#include "game/frontend/comfort.h"

#include <algorithm>
#include <cctype>

#include "engine/world.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/text.h"

namespace game::comfort {

namespace {

using eng::Key;

// seen is the key the game's readers test for, and in each row it is also the first default.
struct ActionInfo {
    Key seen;
    std::vector<Key> defaults;
    const char* pref;
    const char* name;
};

const ActionInfo& info(Action a) {
    // Rows follow the order of the Action enum, since the action's number is the index. A new
    // action needs its row in the same place.
    static const ActionInfo t[kActions] = {
        {Key::Z, {Key::Z, Key::Enter, Key::Space}, keys::kKeyConfirm, "key_confirm"},
        {Key::X, {Key::X}, keys::kKeyBack, "key_back"},
        {Key::Escape, {Key::Escape}, keys::kKeyPause, "key_pause"},
        {Key::Left, {Key::Left, Key::A}, keys::kKeyLeft, "key_left"},
        {Key::Right, {Key::Right, Key::D}, keys::kKeyRight, "key_right"},
        {Key::Up, {Key::Up, Key::W}, keys::kKeyUp, "key_up"},
        {Key::Down, {Key::Down, Key::S}, keys::kKeyDown, "key_down"},
    };
    // Clamping keeps a stray value inside the table: Action::Count, 7, gives the last row.
    return t[std::clamp(int(a), 0, kActions - 1)];
}

// Reads the comma-separated names that join writes, dropping reserved keys and repeats but keeping
// the order.
std::vector<Key> parse(const std::string& s) {
    std::vector<Key> out;
    size_t from = 0;
    // The last piece has no comma, so its end is the end of the text; from then becomes size + 1
    // and the loop stops.
    while (from <= s.size()) {
        size_t to = s.find(',', from);
        if (to == std::string::npos) to = s.size();
        Key k = eng::keyFromName(s.substr(from, to - from));
        if (!reserved(k) && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
        from = to + 1;
    }
    return out;
}

std::string join(const std::vector<Key>& keys) {
    std::string s;
    for (Key k : keys) {
        if (!s.empty()) s += ",";
        s += eng::keyName(k);
    }
    return s;
}

// A key as the player reads it: its name in the player's language, or its
// letter or digit as printed on the key.
std::string shown(Key k, bool rus) {
    const std::string& named = line("keys", eng::keyName(k), Variant{rus});
    if (!named.empty()) return named;
    std::string n = eng::keyName(k);
    for (char& c : n) c = char(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

// Writes every action, not just the one being bound, because a bind can also take a key from
// another action.
void store(const Bindings& b) {
    Prefs& p = prefs();
    Prefs::Group together(p);
    for (int i = 0; i < kActions; ++i) p.SetString(info(Action(i)).pref, join(b.keys[i]));
}

}  // namespace

bool reserved(Key k) {
    return k == Key::None || k == Key::F11 || (k >= Key::PadA && k <= Key::PadDown) || k == Key::F12 ||
           k == Key::PadBack || k == Key::PadChanged;
}

eng::Key seenAs(Action a) { return info(a).seen; }
const std::vector<eng::Key>& defaultKeys(Action a) { return info(a).defaults; }
const char* prefKey(Action a) { return info(a).pref; }
const char* nameKey(Action a) { return info(a).name; }

Bindings bindings() {
    Bindings b;
    for (int i = 0; i < kActions; ++i) {
        const ActionInfo& a = info(Action(i));
        b.keys[i] = parse(prefs().GetString(a.pref, ""));
        if (b.keys[i].empty()) b.keys[i] = a.defaults;
    }
    // The settings panel's rule holds for what is loaded too: a key stored
    // under two actions (an edited file) counts for the first only, and an
    // action left without a key gets one of its own defaults back, from an
    // action that can spare it if need be.
    auto holder = [&](Key k, int except) {
        for (int i = 0; i < kActions; ++i)
            if (i != except && std::find(b.keys[i].begin(), b.keys[i].end(), k) != b.keys[i].end()) return i;
        return -1;
    };
    for (int j = 1; j < kActions; ++j) {
        std::vector<Key> kept;
        for (Key k : b.keys[j]) {
            int h = holder(k, j);
            if (h < 0 || h > j) kept.push_back(k);
        }
        b.keys[j] = kept;
    }
    for (int j = 0; j < kActions; ++j) {
        if (!b.keys[j].empty()) continue;
        for (Key k : info(Action(j)).defaults) {
            int h = holder(k, j);
            if (h >= 0 && b.keys[h].size() < 2) continue;
            if (h >= 0) b.keys[h].erase(std::find(b.keys[h].begin(), b.keys[h].end(), k));
            b.keys[j].push_back(k);
        }
    }
    // Every default of an action was the last key of another: nothing can be
    // mended key by key, so today's keys come back whole.
    for (int j = 0; j < kActions; ++j)
        if (b.keys[j].empty()) {
            for (int i = 0; i < kActions; ++i) b.keys[i] = info(Action(i)).defaults;
            break;
        }
    return b;
}

std::string keysText(const std::vector<eng::Key>& keys, bool rus) {
    std::string s;
    for (Key k : keys) {
        if (!s.empty()) s += " / ";
        s += shown(k, rus);
    }
    return s;
}

std::string keysHint(bool rus) {
    Bindings b = bindings();
    bool changed = false;
    for (int i = 0; i < kActions; ++i) changed = changed || b.keys[i] != info(Action(i)).defaults;
    if (!changed) return "";
    std::string s;
    for (int i = 0; i < kActions; ++i) {
        if (!s.empty()) s += " · ";
        s += line("comfort", info(Action(i)).name, Variant{rus}) + " " + keysText(b.keys[i], rus);
    }
    return s;
}

// First blanks every default key, then gives the bound ones their meaning; the other way round
// would wipe them. With Confirm bound to C alone, Z, Enter and Space end as nothing and C is seen
// as Z.
eng::KeyMap keyMap(const Bindings& b) {
    eng::KeyMap m;
    for (int i = 0; i < kActions; ++i)
        for (Key k : info(Action(i)).defaults) m.bind(k, Key::None);
    // Today's keys stay themselves where they still do today's job (WASD
    // steer the stick but do not move the menu's focus as the arrows do); a
    // key of the player's own stands for its action's key.
    for (int i = 0; i < kActions; ++i) {
        const std::vector<Key>& def = info(Action(i)).defaults;
        for (Key k : b.keys[i])
            m.bind(k, std::find(def.begin(), def.end(), k) != def.end() ? k : info(Action(i)).seen);
    }
    return m;
}

// Works on a copy, so an early return leaves the store untouched. From the defaults, binding Enter
// to Back leaves Confirm with Z and Space, while binding X to Confirm gives LastKey, as X is all
// Back has.
BindResult bind(Action a, eng::Key key) {
    if (reserved(key)) return BindResult::Reserved;
    Bindings b = bindings();
    for (int i = 0; i < kActions; ++i) {
        if (i == int(a)) continue;
        auto& other = b.keys[i];
        auto it = std::find(other.begin(), other.end(), key);
        if (it == other.end()) continue;
        if (other.size() == 1) return BindResult::LastKey;
        other.erase(it);
    }
    // Replaces the whole list: the action's earlier keys are dropped, not kept beside the new one.
    b.keys[int(a)] = {key};
    store(b);
    if (eng::World* w = eng::currentWorld()) w->setKeyMap(keyMap(b));
    return BindResult::Bound;
}

// Writes the defaults out as stored bindings rather than removing the entries.
void resetKeys() {
    Bindings b;
    for (int i = 0; i < kActions; ++i) b.keys[i] = info(Action(i)).defaults;
    store(b);
    if (eng::World* w = eng::currentWorld()) w->setKeyMap(keyMap(b));
}

// Just a stored 1 means on; a missing or different number reads as off.
bool reducedFlashing() { return prefs().GetInt(keys::kCalm, 0) == 1; }
void setReducedFlashing(bool on) {
    prefs().SetInt(keys::kCalm, on ? 1 : 0);
    if (eng::World* w = eng::currentWorld()) apply(*w);
}

bool colourBlind() { return prefs().GetInt(keys::kCbPal, 0) == 1; }
void setColourBlind(bool on) {
    prefs().SetInt(keys::kCbPal, on ? 1 : 0);
    if (eng::World* w = eng::currentWorld()) apply(*w);
}

// The usual pair is cyan and orange of nearly one lightness; the colour-blind
// pair is a pale sky blue against a deep vermilion, told apart by lightness
// alone, and the orange kind wears a white rim besides.
eng::Color blue() { return colourBlind() ? eng::Color::rgb(175, 228, 255) : eng::Color::rgb(40, 200, 255); }
eng::Color orange() { return colourBlind() ? eng::Color::rgb(214, 72, 0) : eng::Color::rgb(255, 150, 30); }
eng::Color orangeRim() { return colourBlind() ? eng::Color::rgb(255, 255, 255) : eng::Color{0, 0, 0, 0}; }

// Any stored number other than 50 or 75 plays at full speed.
float practiceSpeed() {
    int p = prefs().GetInt(keys::kPrSpeed, 100);
    return p == 50 ? 0.5f : p == 75 ? 0.75f : 1.0f;
}

// Steps from 1 to 0.5 to 0.75 and back to 1. Comparing floats exactly works because practiceSpeed
// returns these same constants.
float nextPracticeSpeed() {
    float s = practiceSpeed();
    int next = s == 1.0f ? 50 : s == 0.5f ? 75 : 100;
    prefs().SetInt(keys::kPrSpeed, next);
    return practiceSpeed();
}

void apply(eng::World& w) {
    w.setKeyMap(keyMap(bindings()));
    eng::DrawStyle& st = w.drawStyle();
    st.gentleBlink = reducedFlashing();
    // The looks are appended below, so without clearing, a second call would double them and
    // switching the palette off would leave them in place.
    st.tags.clear();
    if (colourBlind()) {
        st.tags.push_back({"BlueAttack", blue(), {0, 0, 0, 0}});
        st.tags.push_back({"OrangeAttack", orange(), orangeRim()});
    }
}

}  // namespace game::comfort
