/*
 * Builds two modal overlays, one for achievements and one for high scores, from what services()
 * holds at that moment; an open screen is not refreshed by later reports. Both builders begin with
 * screenRoot(), which clears away an open screen and attaches a ServiceScreen to the new root, and
 * end with backButton(). That component closes the screen on a back press or the button and
 * returns focus to its Opener. hookServiceViews() has to run before the services' show calls can
 * reach these builders, as those calls do nothing while their callbacks are empty.
 */
#include "game/frontend/service_views.h"

#include <vector>

#include "engine/world.h"
#include "game/content.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/ui_kit.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/heart/audio_manager.h"
#include "game/text.h"

namespace game {

namespace {

constexpr int kOrder = 600;

// Story endings first, then the two arenas.
const char* const kShownOrder[] = {
    GPGSIds::achievement_beast_not_human, GPGSIds::achievement_rat,
    GPGSIds::achievement_fufel,           GPGSIds::achievement_bratok,
    GPGSIds::achievement_buyvol,          GPGSIds::achievement_xl_too_many,
    GPGSIds::achievement_look_how_i_can,  GPGSIds::achievement_secret_end,
    GPGSIds::achievement_brain,           GPGSIds::achievement_retirement,
    GPGSIds::achievement_parade_canceled, GPGSIds::achievement_so_it_was_in_the_movie,
    GPGSIds::achievement_feel_until_the_end, GPGSIds::achievement_215,
    GPGSIds::achievement_10_lvl,          GPGSIds::achievement_15_lvl,
    GPGSIds::achievement_20_lvl,          GPGSIds::achievement_fan,
    GPGSIds::achievement_ouch};
// Compares only the counts, so an achievement added to the catalogue but not here stops the build.
// A duplicate or swapped id would still pass.
static_assert(std::size(kShownOrder) == std::size(GPGSIds::kAchievements));

bool rusNow() { return keys::rus(); }

// The name and the one-line description of an achievement.
std::pair<std::string, std::string> achievementText(const std::string& id, bool rus) {
    const std::vector<std::string>& v = lines("menu", id, Variant{rus});
    // The text entry must hold exactly two lines, name then description; otherwise the raw id is
    // shown as the name, with no description.
    if (v.size() != 2) return {id, ""};
    return {v[0], v[1]};
}

// The first ten characters of an ISO 8601 time are the YYYY-MM-DD part. Shorter text comes back
// whole, since substr from 0 does not throw.
std::string dateOf(const std::string& iso) { return iso.substr(0, 10); }

std::string unlockDate(const std::string& id) {
    for (const auto& u : services().unlocked())
        if (u.id == id) return dateOf(u.date);
    return {};
}

void playSound(int n) {
    // Both lookups may fail; a scene without the audio object just stays silent.
    if (eng::GameObject* o = eng::world().find("AudioManagare"))
        if (auto* sd = o->get<AudioManagare>()) sd->SoundPlay(n);
}

eng::GameObject& screenRoot(eng::World& w, const char* name) {
    eng::Button* f = w.focusedButton();
    // Taken before anything is built or destroyed, while the focus is still on the button that led
    // here. It stays empty when nothing has the focus.
    eng::Ref<eng::Button> opener = f ? f->ref<eng::Button>() : eng::Ref<eng::Button>();
    if (eng::GameObject* open = openServiceScreen(w)) {
        // When one screen replaces another, the focused button may belong to the old screen, which
        // is about to go. Its Opener is inherited instead, so closing the new one still leads back
        // to the scene's button.
        if (auto* s = open->get<ServiceScreen>()) opener = s->Opener;
        open->setActive(false);
        w.destroy(*open);
    }
    eng::GameObject& root = ui::shield(w, name, nullptr, kOrder, eng::Color::rgb(0, 0, 0, 250));
    root.add<ServiceScreen>().Opener = opener;
    ui::frame(w, std::string(name) + "Frame", &root, {320, 180}, {632, 352}, kOrder, 2);
    return root;
}

void backButton(eng::World& w, eng::GameObject& root, bool rus) {
    // The callback holds a Ref and tests it, because the component may be gone by the time the
    // button fires.
    eng::Ref<ServiceScreen> me = root.getRef<ServiceScreen>();
    ui::button(w, "ScreenBack", &root, {320, 22}, {130, 22}, kOrder, line("menu", "back", Variant{rus}), 12, [me] {
        playSound(4);
        if (me) me->Close();
    });
}

}  // namespace

void ServiceScreen::Update() {
    eng::World& w = eng::world();
    if (ui::backPressed(w.input())) {
        playSound(4);
        Close();
    }
}

void ServiceScreen::Close() {
    eng::GameObject& o = gameObject();
    // Close() can be reached from both Update() and the back button; a second call before the
    // object is gone must not move the focus again.
    if (o.isDestroying()) return;
    // Hidden at once so the scene underneath takes the very next press.
    o.setActive(false);
    eng::world().destroy(o);
    eng::world().setFocus(Opener.get());
}

eng::GameObject* openServiceScreen(eng::World& w) {
    // screenRoot() removes the open screen before building the next, so the order of these two
    // lookups does not decide between live screens.
    if (eng::GameObject* o = w.find(kAchievementsScreen)) return o;
    return w.find(kLeaderboardsScreen);
}

eng::GameObject& showAchievementsScreen(eng::World& w) {
    bool rus = rusNow();
    eng::GameObject& root = screenRoot(w, kAchievementsScreen);
    // Counts only ids in the shown list, so an unlocked id from outside it cannot push the figure
    // past the total.
    int got = 0;
    for (const char* id : kShownOrder)
        if (services().isUnlocked(id)) ++got;
    ui::label(w, "AchievementsTitle", &root, {320, 336}, {400, 22}, kOrder, line("menu", "achievements", Variant{rus}), 16);
    ui::label(w, "AchievementsCount", &root, {560, 336}, {120, 22}, kOrder,
              std::to_string(got) + " / " + std::to_string(std::size(kShownOrder)), 12, ui::kGoldText, 2);

    eng::SpriteId cup = sprite("trophy");
    constexpr int kPerColumn = 10;
    constexpr float kRowH = 28;
    for (size_t i = 0; i < std::size(kShownOrder); ++i) {
        std::string id = kShownOrder[i];
        // Indexes 0 to 9 fill the left column and 10 onwards the right. Index 12 lands at x 476, y
        // 308 - 28 * 2 = 252. Two columns hold 20 rows; index 20 would be drawn over index 10.
        float cx = i < kPerColumn ? 164.0f : 476.0f;
        float cy = 308.0f - kRowH * float(i % kPerColumn);
        auto [name, desc] = achievementText(id, rus);
        std::string date = unlockDate(id);
        bool done = !date.empty();
        eng::GameObject& row = ui::node(w, id, &root, {cx, cy}, {304, kRowH - 2}, kOrder);
        row.add<eng::Image>().color = done ? eng::Color::rgb(40, 30, 8) : eng::Color::rgb(16, 16, 22);
        // Children use the same screen coordinates as their row, not offsets from it: in the left
        // column the icon sits at x 164 - 140 = 24.
        eng::GameObject& icon = ui::node(w, id + "_Icon", &row, {cx - 140, cy}, {16, 18}, kOrder);
        auto& img = icon.add<eng::Image>();
        img.sprite = cup;
        img.color = done ? eng::Color::rgb(255, 200, 40) : ui::kDim;
        ui::label(w, id + "_Name", &row, {cx, cy + 6}, {256, 14}, kOrder, name, 11,
                  done ? ui::kGoldText : ui::kWhite, 0);
        ui::label(w, id + "_Desc", &row, {cx + 10, cy - 6}, {276, 12}, kOrder, desc, 9, ui::kGrey, 0);
        if (done) ui::label(w, id + "_Date", &row, {cx + 100, cy + 6}, {96, 14}, kOrder, date, 9, ui::kGoldText, 2);
    }
    backButton(w, root, rus);
    return root;
}

std::string boardScoreText(const std::string& board, int64_t score) {
    // Negative scores stay plain, because division and remainder would both carry the minus sign
    // into the clock text.
    if (board != GPGSIds::leaderboard_top_of_drelintime || score < 0) return std::to_string(score);
    // 425 gives 7 and 5, shown as "07:05"; 7500 gives 125 and 0, shown as "125:00".
    int64_t m = score / 60, s = score % 60;
    return (m < 10 ? "0" : "") + std::to_string(m) + ":" + (s <= 9 ? "0" : "") + std::to_string(s);
}

eng::GameObject& showLeaderboardsScreen(eng::World& w) {
    bool rus = rusNow();
    eng::GameObject& root = screenRoot(w, kLeaderboardsScreen);
    ui::label(w, "LeaderboardsTitle", &root, {320, 336}, {400, 22}, kOrder, line("menu", "leaderboards", Variant{rus}), 16);
    // The timed arena's board on the left, as in the menu's records.
    const char* const boards[] = {GPGSIds::leaderboard_top_of_drelintime, GPGSIds::leaderboard_top_drelin_nsw_score};
    for (size_t b = 0; b < 2; ++b) {
        std::string id = boards[b];
        float cx = b == 0 ? 170.0f : 470.0f;
        eng::GameObject& col = ui::node(w, id, &root, {cx, 170}, {280, 280}, kOrder);
        ui::label(w, id + "_Title", &col, {cx, 302}, {280, 20}, kOrder, line("menu", id, Variant{rus}), 13, ui::kYellow);
        // board() returns a copy, and an empty list for a board with no reports yet.
        std::vector<GameServices::Entry> list = services().board(id);
        // Ten rows are laid out however short the list is; missing ranks show a dimmed number and
        // a dash, and no date.
        for (size_t r = 0; r < 10; ++r) {
            float y = 274.0f - 22.0f * float(r);
            std::string rank = std::to_string(r + 1);
            std::string base = id + "_" + rank;
            bool has = r < list.size();
            // Gold needs an actual entry, so first place on an empty board is dimmed like the
            // rest.
            eng::Color c = r == 0 && has ? ui::kGoldText : has ? ui::kWhite : ui::kDim;
            ui::label(w, base + "_Rank", &col, {cx - 120, y}, {30, 18}, kOrder, rank + ".", 12, c, 2);
            ui::label(w, base, &col, {cx - 40, y}, {100, 18}, kOrder,
                      has ? boardScoreText(id, list[r].score) : "—", 12, c, 0);
            if (has) ui::label(w, base + "_Date", &col, {cx + 60, y}, {120, 18}, kOrder, dateOf(list[r].date), 10, ui::kGrey, 2);
        }
    }
    backButton(w, root, rus);
    return root;
}

void hookServiceViews() {
    // The world is looked up when the callback runs, not captured here. Calling the hook again
    // just replaces both callbacks.
    services().onShowAchievements = [] { showAchievementsScreen(eng::world()); };
    services().onShowLeaderboards = [] { showLeaderboardsScreen(eng::world()); };
}

}  // namespace game
