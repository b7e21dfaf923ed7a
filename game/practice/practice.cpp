/*
 * Gathers the attacks that can be practised, takes a choice into the practice scene and brings its
 * result back to the menu. The list is read once from stages built in scratch worlds, and
 * `entriesOf` and `find` search that kept copy. `start` stores the choice before it loads the
 * scene, and `buildPractice` reads it there; `back` stores the result, which `takeResult` hands
 * out once. Both stores are function-local statics, so they last across scene loads.
 * `buildPractice` creates the run and HUD first, since the stage takes references to them, then
 * gives the run its references to the stage's parts.
 */
#include "game/practice/practice.h"

#include "engine/audio.h"
#include "engine/render.h"
#include "game/arena/timed/arena_s.h"
#include "game/arena/wave/wave_table.h"
#include "game/attacks/common/attack_base.h"
#include "game/attacks/story/boss1_table.h"
#include "game/attacks/story/boss2_table.h"
#include "game/content.h"
#include "game/frontend/comfort.h"
#include "game/frontend/pause.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/ui_kit.h"
#include "game/practice/practice_panel.h"
#include "game/practice/practice_run.h"
#include "game/practice/stage.h"
#include "game/practice/tape.h"
#include "game/text.h"

namespace game::practice {

namespace {

// Reading the choice does not clear it: it stays until the next `start` replaces it.
std::optional<Choice>& choiceSlot() {
    static std::optional<Choice> c;
    return c;
}

std::optional<Result>& resultSlot() {
    static std::optional<Result> r;
    return r;
}

// The attacks a mode's table holds, read off a stage built in a world of its
// own that lives only for the reading.
void readTable(Mode m, std::vector<Entry>& out) {
    eng::World scratch;
    eng::GameObject& canvas = scratch.create("Canvas");
    auto& run = canvas.add<PracticeRun>();
    run.enabled = false;
    // Declared after `scratch`, so the stage is destroyed before the world it was built in. The
    // entries outlive both because they hold their names and titles as strings of their own.
    Stage s = buildStage(scratch, m, run.ref<eng::Component>(), {});
    // Timed rows are indexes into the spawner list, not into the stage's table;
    // `PracticeRun::drill` looks the row up in the same list.
    if (m == Mode::Timed) {
        const auto& all = ArenaS::spawners();
        for (size_t i = 0; i < all.size(); ++i) out.push_back({m, int(i), all[i].name, titleKey(m, int(i))});
        return;
    }
    for (size_t i = 0; i < s.table.size(); ++i)
        if (Attack* a = s.table[i].get()) out.push_back({m, int(i), a->typeName(), titleKey(m, int(i))});
}

}  // namespace

const char* modeName(Mode m) {
    switch (m) {
    case Mode::Boss1: return "boss1";
    case Mode::Timed: return "timed";
    case Mode::Wave: return "wave";
    case Mode::Boss2: return "boss2";
    }
    // Reached only by a value outside the enum, such as one cast from a stray number.
    return "boss1";
}

const std::vector<Entry>& catalogue() {
    static const std::vector<Entry> all = [] {
        std::vector<Entry> out;
        for (Mode m : kModes) readTable(m, out);
        return out;
    }();
    return all;
}

std::vector<Entry> entriesOf(Mode m) {
    std::vector<Entry> out;
    for (const Entry& e : catalogue())
        if (e.mode == m) out.push_back(e);
    return out;
}

// The pointer stays good for the rest of the program, since the catalogue is never changed once
// built. It is null for a row that was left out as empty, so callers must test it.
const Entry* find(Mode m, int row) {
    for (const Entry& e : catalogue())
        if (e.mode == m && e.row == row) return &e;
    return nullptr;
}

std::optional<Choice> chosen() { return choiceSlot(); }

void start(Choice c) {
    choiceSlot() = c;
    eng::world().loadScene("Practice");
}

void back(const Result& r) {
    resultSlot() = r;
    // The run may have slowed time to the practice speed, and the hit map stops it at 0; the menu
    // must not inherit either.
    eng::world().setTimeScale(1);
    eng::world().loadScene(0);
}

std::optional<Result> takeResult() {
    // Copied out before the reset, so a second call gets nothing until another practice ends.
    std::optional<Result> r = resultSlot();
    resultSlot().reset();
    return r;
}

std::string titleKey(Mode m, int row) {
    switch (m) {
    case Mode::Boss1: return boss1Row(row).title;
    case Mode::Boss2: return boss2Row(row).title;
    case Mode::Wave: return waveRow(row).title;
    // The timed arena's spawners are its rows.
    case Mode::Timed: return row >= 0 && size_t(row) < ArenaS::spawners().size() ? ArenaS::spawners()[size_t(row)].title : "";
    }
    return "";
}

std::string label(const Entry& e, Variant v) {
    // Both branches give a temporary, which this reference keeps alive to the end of the function.
    // Row 0 with no written title and the attack `Foo` gives "1  Foo".
    const std::string& written = e.title.empty() ? std::string() : line("practice_titles", e.title, v);
    return std::to_string(e.row + 1) + "  " + (written.empty() ? e.attack : written);
}

void buildPractice(eng::World& w) {
    // With nothing chosen the scene still builds, on the first row of Boss1.
    const Choice c = chosen().value_or(Choice{});
    prepareTape(w, c);
    const Variant v{keys::rus()};
    const Entry* entry = find(c.mode, c.row);

    eng::GameObject& canvas = w.create("Canvas");
    auto& run = canvas.add<PracticeRun>();
    auto& music = canvas.add<eng::AudioSource>();
    music.clip = game::music(c.mode == Mode::Timed ? "arena" : "battle");
    music.loop = true;
    music.volume = 0.6f;
    music.playOnStart = true;

    // The HUD: what is practised along the top, HP and hits below the box.
    std::string title = line("practice", "title", v) + ": " + line("practice", std::string("mode_") + modeName(c.mode), v);
    if (entry) title += " · " + label(*entry, v);
    // Only two slow speeds have a text: 0.5 shows as such, and any other value but 1 shows as
    // 0.75. A further speed needs its own text here.
    if (comfort::practiceSpeed() != 1.0f)
        title += " · " + line("practice", "speed", v) + " " + (comfort::practiceSpeed() == 0.5f ? "0.5" : "0.75");
    // Along the top left, ending before the figures begin.
    constexpr eng::Vec2 kTitleAt{132, 346}, kTitleSize{240, 16};
    ui::label(w, "PracticeTitle", nullptr, kTitleAt, kTitleSize, 5, title, fittedFontSize(title, kTitleSize.x, 11),
              ui::kYellow, 0);
    eng::Text& hp = ui::label(w, "HpScore", nullptr, {250, 14}, {160, 18}, 5, "", 13, ui::kWhite);
    eng::Text& hits = ui::label(w, "Hits", nullptr, {400, 14}, {140, 18}, 5, "", 13, ui::kOrange);
    // What the boss says, right of where the figures stand (as the battle's
    // bubble is), in two lines at most: never across a face.
    eng::Text& said = ui::label(w, "DialogText", nullptr, {500, 304}, {256, 36}, 5, "", 11, ui::kWhite, 0);
    // The button callbacks hold this reference and test it at each press, so they do nothing once
    // the run is gone.
    eng::Ref<PracticeRun> me = run.ref<PracticeRun>();
    ui::button(w, "Restart", nullptr, {516, 342}, {76, 20}, 6, line("practice", "restart", v), 10, [me] {
        if (PracticeRun* p = me.get()) p->Restart();
    }).focusable = false;
    ui::button(w, "Back", nullptr, {580, 342}, {48, 20}, 6, line("practice", "back", v), 10, [me] {
        if (PracticeRun* p = me.get()) p->Back();
    }).focusable = false;

    Stage s = buildStage(w, c.mode, run.ref<eng::Component>(), hp.gameObject().getRef<eng::UIRect>());
    run.ModeNum = int(c.mode);
    run.Row = c.row;
    run.Speed = comfort::practiceSpeed();
    // A row outside the table leaves `Chosen` unset. With no spawner either, `PracticeRun::begin`
    // then finishes at once instead of waiting for an attack.
    if (c.mode != Mode::Timed && c.row >= 0 && size_t(c.row) < s.table.size()) run.Chosen = s.table[size_t(c.row)];
    if (c.mode == Mode::Timed && s.spawner) run.Spawner = s.spawner->ref<ArenaS>();
    run.Box = s.box.plane->ref();
    run.Heart = s.heart->gameObject().ref();
    run.Stick = s.stick.object->ref();
    run.Knob = s.stick.stick->ref<eng::AnalogStick>();
    // A stage may come without a figure or an extra object. The box, heart, stick and sound are
    // used untested above and below, so each stage must supply them.
    if (s.figure) run.Figure = s.figure->ref();
    if (s.extra) run.Extra = s.extra->ref();
    run.Skins = s.skins;
    run.BoxSize = s.boxSize;
    run.Sd = s.sd->ref<AudioManagare>();
    run.HpLabel = hp.ref<eng::Text>();
    run.HitsLabel = hits.ref<eng::Text>();
    run.LineLabel = said.ref<eng::Text>();
    // `watched` counts from 0, so hit 0 reads as 1. `PracticeRun::showMap` finds this label by its
    // name to hide it, so the two names must stay the same.
    if (tape().state == Tape::State::Watching)
        ui::label(w, "WatchNote", nullptr, {320, 30}, {300, 14}, 5,
                  line("hitmap", "watching", v) + " " + std::to_string(tape().watched + 1) + " · " +
                      line("hitmap", "watch_keys", v),
                  10, ui::kYellow);
    addPauseOverlay(w);
}

}  // namespace game::practice
