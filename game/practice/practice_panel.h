#pragma once
// The menu's practice panel: a tab per mode, and every attack of the shown
// mode by its row; choosing one starts it. When the menu comes back from a
// practice the panel is open on that mode, the attack focused and its hits
// shown.
#include <optional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/practice/practice.h"

namespace game::practice {

class PracticePanel : public eng::ComponentT<PracticePanel> {
public:
    int Shown = 0;  // the Mode whose attacks are listed
    std::vector<eng::ObjRef> Groups;               // one per mode, in kModes order
    std::vector<eng::Ref<eng::Button>> Tabs;       // likewise
    std::vector<std::vector<eng::Ref<eng::Button>>> Entries;  // per mode, in row order
    std::vector<std::vector<int>> Rows;            // the row of each entry
    // A mode with more entries than a page holds lists them on pages (none
    // otherwise), and shows one at a time.
    std::vector<std::vector<eng::ObjRef>> Pages;   // per mode
    std::vector<std::vector<eng::Ref<eng::Button>>> Turns;  // each page's turn to the next
    std::vector<int> Page;                         // the page shown, per mode
    eng::Ref<eng::Text> Status;
    eng::Ref<eng::Text> StatsLine;  // the focused attack's stats
    std::optional<Result> Last;  // from the practice the menu came back from

    void Start() override;
    void Update() override;
    ENG_FIELDS(PracticePanel, ENG_FIELD(Shown));

    void show(Mode m);
    // Mode `m`'s next page (from the last, the first), its turn focused.
    void turnPage(Mode m);
    void showPage(Mode m, int page);
    // The entry button of `row` in mode `m`, or nullptr.
    eng::Button* entry(Mode m, int row) const;

private:
    const eng::Button* statsOf_ = nullptr;
};

// Where entry `k` of a mode's `count` stands: its page and its place on it
// (from 0, four to a line). Up to 20 entries need no pages (0 of them); more
// take pages of 19, the twentieth place turning to the next page.
struct EntryPlace {
    size_t page = 0, place = 0;
    bool operator==(const EntryPlace&) const = default;
};
EntryPlace entryPlace(size_t k, size_t count);
size_t pageCount(size_t count);

// The width a label takes on one line at `fontSize`, by the UI font's usual
// advances (the panel lays its entries out before anything is drawn), and
// the largest size from `largest` down to 7 at which it fits `width`.
float lineWidth(const std::string& text, int fontSize);
int fittedFontSize(const std::string& text, float width, int largest = 9);

// Builds the panel (hidden) as a child-free object named "PracticePanel" at the
// menu's panel place; `rus` picks the language.
eng::GameObject& buildPracticePanel(eng::World& w, bool rus, std::optional<Result> last);

}  // namespace game::practice
