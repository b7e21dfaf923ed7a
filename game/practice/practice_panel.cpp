/*
 * Lays out the menu's practice buttons by mode and page, and keeps the shown tab, page, focus and
 * stats line in step. `buildPracticePanel` fills parallel lists, one slot per mode in `kModes`
 * order, and the methods index them by the mode's number, so the enum and `kModes` must keep the
 * same order. A tab press goes to `show`, a page's last button to `turnPage`, and an entry's
 * button straight to `start`. After a practice, `Start` uses `Last` to turn to the attack just
 * played and focus it, while `Update` follows the focus to fill in the stats.
 */
#include "game/practice/practice_panel.h"

#include <cctype>
#include <iterator>
#include <string>

#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/ui_kit.h"
#include "game/practice/stats.h"
#include "game/text.h"

namespace game::practice {

namespace {

constexpr int kOrder = 10;
// Also the places of the mode tabs, one column each, so a fifth mode would need a fifth column.
constexpr float kColumns[4] = {282, 382, 482, 582};
// Place 5 lands at 382, 234 and place 19, the last, at 582, 150. A sixth line would fall at 122,
// onto the stats and status labels.
constexpr float kFirstRow = 262, kRowStep = 28;
// An entry's button, 3 units apart from the next; its label keeps 4 units
// from the frame on either side.
constexpr eng::Vec2 kEntry{97, 24};
// 97 - 2 - 8 leaves 87 units for the text.
constexpr float kEntryText = kEntry.x - 2 - 8;
constexpr size_t kPerMode = 20;  // five lines of four, a page

// Where the entry in `place` (from 0) of a page stands.
eng::Vec2 slotAt(size_t place) { return {kColumns[place % 4], kFirstRow - kRowStep * float(place / 4)}; }

std::string capitalised(const char* s) {
    std::string n = s;
    // The cast matters: `toupper` is undefined for a negative `char`, which a non-ASCII byte can
    // be.
    if (!n.empty()) n[0] = char(std::toupper(static_cast<unsigned char>(n[0])));
    return n;
}

const eng::Color kTabOn = ui::kYellow;

}  // namespace

// With 20 entries, `k` = 19 takes place 19 of page 0. With 21, `k` = 18 is the last on page 0 and
// `k` = 19 opens page 1 at place 0, which keeps place 19 free for the turn button.
EntryPlace entryPlace(size_t k, size_t count) {
    if (count <= kPerMode) return {0, k};
    // The last place of each page is its turn to the next.
    return {k / (kPerMode - 1), k % (kPerMode - 1)};
}

// Rounds up to whole pages of 19: 21 entries give 39 / 19 = 2, 38 still give 2, and 39 give 57 /
// 19 = 3. It must split at the same count as `entryPlace`.
size_t pageCount(size_t count) { return count <= kPerMode ? 0 : (count + kPerMode - 2) / (kPerMode - 1); }

float lineWidth(const std::string& text, int fontSize) {
    // Advances in ems, a little over the font's own: a space, a digit, a
    // capital or small Latin letter, and a Cyrillic or other letter.
    float ems = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // In UTF-8 only the first byte of a character is counted, so a two-byte Cyrillic letter
        // adds 0.66 once, not twice.
        if ((c & 0xC0) == 0x80) continue;  // inside a multi-byte character
        if (c == ' ') ems += 0.32f;
        else if (std::isdigit(c)) ems += 0.64f;
        else if (c < 0x80) ems += std::isupper(c) ? 0.7f : 0.58f;
        else ems += 0.66f;
    }
    return ems * float(fontSize);
}

// Tries each size downwards. A text of 10 ems in 87 units fails at 9 (90) and fits at 8 (80). At 7
// it stops even if the text is still too wide, and a `largest` below 7 comes back unchanged.
int fittedFontSize(const std::string& text, float width, int largest) {
    int size = largest;
    while (size > 7 && lineWidth(text, size) > width) --size;
    return size;
}

// Changes the visible group and the tab colours only; each mode keeps the page it was on, and the
// focus is not moved.
void PracticePanel::show(Mode m) {
    Shown = int(m);
    for (size_t i = 0; i < Groups.size(); ++i) {
        if (eng::GameObject* g = Groups[i].get()) g->setActive(int(i) == Shown);
        if (eng::Button* t = i < Tabs.size() ? Tabs[i].get() : nullptr)
            if (eng::Text* tx = ui::textOf(&t->gameObject())) tx->color = int(i) == Shown ? kTabOn : ui::kWhite;
    }
}

void PracticePanel::turnPage(Mode m) {
    const size_t i = size_t(m);
    // A mode without pages leaves here, which also keeps the remainder below from dividing by
    // zero.
    if (i >= Pages.size() || Pages[i].empty()) return;
    // Of three pages, 2 leads back to 0. This has to come before the focus step, because
    // `showPage` updates `Page[i]`, which picks the new page's button; the one just pressed is on
    // a page now hidden.
    showPage(m, (Page[i] + 1) % int(Pages[i].size()));
    // The focus stays in its place: on the shown page's own turn.
    if (eng::Button* b = Turns[i][size_t(Page[i])].get()) eng::world().showFocus(b);
}

void PracticePanel::showPage(Mode m, int page) {
    const size_t i = size_t(m);
    // A page out of range changes nothing, so `Page` always holds an index that `Turns` can be
    // read with once a mode has pages.
    if (i >= Pages.size() || page < 0 || page >= int(Pages[i].size())) return;
    Page[i] = page;
    for (size_t k = 0; k < Pages[i].size(); ++k)
        if (eng::GameObject* pg = Pages[i][k].get()) pg->setActive(int(k) == page);
}

// Searches by row because empty rows are left out of the catalogue: with rows 0, 2 and 3, row 2 is
// the button at index 1.
eng::Button* PracticePanel::entry(Mode m, int row) const {
    size_t i = size_t(m);
    if (i >= Entries.size()) return nullptr;
    for (size_t k = 0; k < Entries[i].size() && k < Rows[i].size(); ++k)
        if (Rows[i][k] == row) return Entries[i][k].get();
    return nullptr;
}

void PracticePanel::Start() {
    if (!Last) return;
    // Straight back on the attack just played, so Enter plays it again.
    const Mode m = Last->choice.mode;
    // The page must be turned before the focus is set, or the focus would go to a button on a
    // hidden page. Modes without pages skip the loop, and a row no longer listed leaves page and
    // focus alone.
    const size_t i = size_t(m);
    // On the page that holds it.
    for (size_t k = 0; i < Pages.size() && !Pages[i].empty() && k < Rows[i].size(); ++k)
        if (Rows[i][k] == Last->choice.row) showPage(m, int(entryPlace(k, Rows[i].size()).page));
    if (eng::Button* b = entry(m, Last->choice.row)) eng::world().showFocus(b);
}

// The stats of the attack under the focus, as the focus moves.
void PracticePanel::Update() {
    const eng::Button* f = eng::world().focusedButton();
    // The stats are looked up only when the focus changes, not each frame.
    if (f == statsOf_) return;
    statsOf_ = f;
    eng::Text* t = StatsLine.get();
    if (!t) return;
    // Cleared first, so the line stays blank while the focus is on a tab or a page's turn.
    t->text.clear();
    const Variant v{keys::rus()};
    for (size_t mi = 0; mi < Entries.size(); ++mi)
        for (size_t k = 0; k < Entries[mi].size() && k < Rows[mi].size(); ++k)
            if (Entries[mi][k].get() == f) {
                const Stats s = statsOf(kModes[mi], Rows[mi][k]);
                t->text = s.tries ? statsText(s, v) : line("practice", "stat_none", v);
            }
}

eng::GameObject& buildPracticePanel(eng::World& w, bool rus, std::optional<Result> last) {
    const Variant v{rus};
    // Only the hint below is read with this second setting; the other texts use `v`.
    const Variant vc{rus, keys::cultured()};
    eng::GameObject& p = ui::frame(w, "PracticePanel", nullptr, {432, 185}, {404, 314}, kOrder, 2);
    ui::label(w, "PracticePanelTitle", &p, {432, 322}, {380, 24}, kOrder, line("practice", "practice", v), 16,
              ui::kYellow);
    p.add<eng::Button>().focusable = false;  // presses on the panel stay on it
    p.get<eng::Button>()->onClick = [] {};
    auto& panel = p.add<PracticePanel>();
    eng::Ref<PracticePanel> me = panel.ref<PracticePanel>();

    // Each pass adds one slot to every per-mode list, even for a mode with no entries. Skipping
    // one would shift the later modes' indexes.
    for (size_t mi = 0; mi < std::size(kModes); ++mi) {
        const Mode m = kModes[mi];
        const std::string name = capitalised(modeName(m));
        eng::Button& tab = ui::button(w, "Practice" + name, &p, {kColumns[mi], 294}, {94, 22}, kOrder,
                                      line("practice", std::string("mode_") + modeName(m), v), 9, [me, m] {
                                          if (PracticePanel* pp = me.get()) pp->show(m);
                                      });
        panel.Tabs.push_back(tab.ref<eng::Button>());
        eng::GameObject& group = w.create("PracticeGroup" + name, &p);
        panel.Groups.push_back(group.ref());
        panel.Entries.emplace_back();
        panel.Rows.emplace_back();
        std::vector<Entry> entries = entriesOf(m);
        if (entries.empty())
            ui::label(w, "PracticeEmpty" + name, &group, {432, 206}, {370, 40}, kOrder, line("practice", "empty", v), 11,
                      ui::kGrey);
        panel.Pages.emplace_back();
        panel.Turns.emplace_back();
        panel.Page.push_back(0);
        // Up to a page's worth the entries sit in the group itself; more take
        // pages, each with its last place turning to the next.
        const bool paged = pageCount(entries.size()) > 0;
        // Without pages this stays the group itself, so the entries become its direct children.
        eng::GameObject* page = &group;
        for (size_t k = 0; k < entries.size(); ++k) {
            const EntryPlace at = entryPlace(k, entries.size());
            if (paged && at.place == 0) {
                const size_t n = at.page;
                page = &w.create("PracticePage" + name + "_" + std::to_string(n + 1), &group);
                // Only the first page starts visible, to match the 0 put in `Page`.
                page->setActive(n == 0);
                panel.Pages.back().push_back(page->ref());
                const std::string more = line("practice", "more", v);
                // Place 19 is never given to an entry when there are pages. The callback needs no
                // page number, since `turnPage` goes on from the page shown.
                eng::Button& turn = ui::button(w, "PracticeMore" + name + "_" + std::to_string(n + 1), page,
                                               slotAt(kPerMode - 1), kEntry, kOrder, more,
                                               fittedFontSize(more, kEntryText), [me, m] {
                                                   if (PracticePanel* pp = me.get()) pp->turnPage(m);
                                               });
                panel.Turns.back().push_back(turn.ref<eng::Button>());
            }
            const Entry& e = entries[k];
            // Captured by value in the callback, because `e` belongs to a local list that is gone
            // by the time the button is pressed.
            const Choice c{m, e.row};
            const std::string caption = label(e, v);
            eng::Button& b = ui::button(w, "Practice" + name + "_" + std::to_string(e.row), page, slotAt(at.place),
                                        kEntry, kOrder, caption, fittedFontSize(caption, kEntryText),
                                        [c] { start(c); });
            // Button and row are added together, as `entry`, `Start` and `Update` pair them by
            // index.
            panel.Entries.back().push_back(b.ref<eng::Button>());
            panel.Rows.back().push_back(e.row);
        }
    }

    std::string status;
    if (last) {
        // Null if the catalogue lacks that row; the status then shows just its number, counted
        // from 1.
        const Entry* e = find(last->choice.mode, last->choice.row);
        status = line("practice", "last", v) + ": " + line("practice", std::string("mode_") + modeName(last->choice.mode), v) +
                 " · " + (e ? label(*e, v) : std::to_string(last->choice.row + 1)) + " · " +
                 line("practice", "hits", v) + " " + std::to_string(last->hits);
        if (!last->finished) status += " (" + line("practice", "left_early", v) + ")";
        panel.Last = last;
        // Set before the `show` call below, which opens this tab. With no last result, `Shown`
        // stays 0, the first mode.
        panel.Shown = int(last->choice.mode);
    }
    panel.Status = ui::label(w, "PracticeStatus", &p, {432, 112}, {380, 16}, kOrder, status, 10, ui::kOrange)
                       .ref<eng::Text>();
    panel.StatsLine = ui::label(w, "PracticeStats", &p, {432, 127}, {380, 13}, kOrder, "", 9, ui::kWhite)
                          .ref<eng::Text>();
    ui::label(w, "PracticeHint", &p, {432, 84}, {380, 30}, kOrder, line("practice", "hint", vc), 9, ui::kGrey);
    ui::label(w, "PracticeKeys", &p, {432, 52}, {380, 14}, kOrder, line("practice", "keys_hint", v), 8, ui::kDim);
    // Needs the tabs and groups built above: until now no group has been hidden.
    panel.show(Mode(panel.Shown));
    p.setActive(false);
    return p;
}

}  // namespace game::practice
