/*
 * Draws the menu's list of kept runs and passes the player's requests to the registered library.
 * The panel reads the list once, when built, and its buttons look the library up again when
 * pressed. Answers come back two ways: an export returns its path at once, while a refused watch
 * is picked up later by the panel's Update. Without a library the panel still builds, showing no
 * runs.
 */
#include "game/replays/replays.h"

#include <cctype>
#include <cstdio>
#include <iterator>

#include "engine/fields.h"

#include "game/frontend/pref_keys.h"
#include "game/frontend/ui_kit.h"
#include "game/text.h"

namespace game::replays {

namespace {

// Holds a plain pointer and never deletes it: whoever registers a library keeps ownership and must
// clear the slot before destroying it.
Library*& slot() {
    static Library* l = nullptr;
    return l;
}

bool& returning() {
    static bool r = false;
    return r;
}

constexpr int kOrder = 10;  // the menu's panels
constexpr size_t kRows = 7;

const std::string& text(const std::string& key, bool rus) { return line("replays", key, Variant{rus}); }

// Minutes are not split into hours, and seconds get two digits: 125 gives "2:05", 3600 gives
// "60:00".
std::string clock(uint64_t seconds) {
    char out[32];
    std::snprintf(out, sizeof out, "%llu:%02llu", (unsigned long long)(seconds / 60), (unsigned long long)(seconds % 60));
    return out;
}

// Shows what the program said of the last request, once.
class ReplaysPanel : public eng::ComponentT<ReplaysPanel> {
public:
    eng::Ref<eng::Text> Message;
    bool rus = false;

    void Update() override {
        // Asking for the refusal also clears it in the library, so it is fetched once per tick and
        // kept in a local for the message.
        Library* l = library();
        if (!l) return;
        if (std::string why = l->takeRefusal(); !why.empty())
            if (eng::Text* t = Message.get()) t->text = text("refused", rus) + " " + text(why, rus);
    }
    void say(const std::string& s) {
        if (eng::Text* t = Message.get()) t->text = s;
    }
    ENG_FIELDS(ReplaysPanel, ENG_FIELD(rus));
};

// Whole seconds written as digits; anything else reads as none.
uint64_t secondsIn(const std::string& v) {
    uint64_t n = 0;
    for (char c : v) {
        // The size check comes before the multiplication, so n is at most a billion when it grows
        // tenfold, far inside 64 bits. Empty text gives 0.
        if (c < '0' || c > '9' || n > 1'000'000'000) return 0;
        n = n * 10 + uint64_t(c - '0');
    }
    return n;
}

// An ending by its trophy's name; the few the trophies do not name by their own words.
std::string endingName(const std::string& v, bool rus) {
    // The index of the matching key also picks the name, so kTrophies and the "trophy_names" list
    // must keep the same order. Keys are lowercased for the comparison; the value is taken as it
    // is.
    for (size_t i = 0; i < std::size(keys::kTrophies); ++i) {
        std::string key = keys::kTrophies[i];
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (key == v) return line("menu", "trophy_names", i, Variant{rus});
    }
    return text("ending_" + v, rus);
}

}  // namespace

void setLibrary(Library* l) { slot() = l; }
Library* library() { return slot(); }

void markReturn() { returning() = true; }
// Reading the mark clears it, so a second call gives false until markReturn is called again.
bool takeReturn() {
    const bool r = returning();
    returning() = false;
    return r;
}

std::string describe(const Entry& e, bool rus) {
    std::string out = (e.shared ? text("shared", rus) + "  " : std::string()) + text("mode_" + e.mode, rus) + "  " +
                      e.date + "  ";
    if (e.result == "time") out += text("result_time", rus) + " " + clock(secondsIn(e.value));
    else if (e.result == "ending") out += endingName(e.value, rus);
    else if (e.result == "defeat") out += text("result_defeat", rus);
    else if (!e.result.empty()) out += text("result_" + e.result, rus) + " " + e.value;
    // Length is in ticks, 60 to the second: 5400 ticks make 90 seconds, shown as "1:30".
    return out + "  " + clock(e.length / 60);
}

eng::GameObject& buildReplaysPanel(eng::World& w, bool rus) {
    eng::GameObject& p = ui::frame(w, "ReplaysPanel", nullptr, {432, 185}, {404, 314}, kOrder, 2);
    ui::label(w, "ReplaysPanelTitle", &p, {432, 322}, {380, 24}, kOrder, text("title", rus), 16, ui::kYellow);
    p.add<eng::Button>().focusable = false;  // presses on the panel stay on it
    p.get<eng::Button>()->onClick = [] {};
    ReplaysPanel& panel = p.add<ReplaysPanel>();
    panel.rus = rus;
    panel.Message = ui::label(w, "ReplaysMessage", &p, {432, 66}, {380, 30}, kOrder, "", 9, ui::kGrey).ref<eng::Text>();
    // The export buttons outlive this function, so they hold a reference they can check when
    // pressed, not the address of the panel.
    eng::Ref<ReplaysPanel> me = panel.ref<ReplaysPanel>();
    const std::vector<Entry> runs = library() ? library()->list() : std::vector<Entry>{};
    if (const std::string folder = library() ? library()->sharedFolder() : std::string(); !folder.empty())
        ui::label(w, "ReplaysShared", &p, {432, 40}, {380, 14}, kOrder, text("shared_hint", rus) + " " + folder, 8,
                  ui::kDim);
    if (runs.empty())
        ui::label(w, "ReplaysNone", &p, {432, 206}, {370, 40}, kOrder, text("none", rus), 11, ui::kGrey);
    // Stops after kRows rows. The list comes newest first, so older runs are the ones left out;
    // rows go down 30 units at a time, from 290 to 110.
    for (size_t i = 0; i < runs.size() && i < kRows; ++i) {
        const Entry& e = runs[i];
        const float y = 290.0f - 30.0f * float(i);
        const std::string n = std::to_string(i);
        // The id is copied into the handler because runs, and e with it, is gone by the time of a
        // press.
        ui::button(w, "ReplayRow" + n, &p, {393, y}, {294, 24}, kOrder, describe(e, rus), 9, [id = e.id] {
            if (Library* l = library()) l->watch(id);
        });
        ui::button(w, "ReplayExport" + n, &p, {582, y}, {76, 24}, kOrder, text("export", rus), 9, [me, id = e.id, rus] {
            Library* l = library();
            ReplaysPanel* pp = me.get();
            if (!l || !pp) return;
            const std::string path = l->exportRun(id);
            pp->say(path.empty() ? text("export_failed", rus) : text("exported", rus) + " " + path);
        });
    }
    return p;
}

}  // namespace game::replays
