#pragma once
// The menu with the game's own scenes behind it, and a way through the
// practice panel to any listed attack.
#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/services.h"
#include "game/practice/practice.h"
#include "game/practice/practice_run.h"
#include "tests/frontend/menu_test_util.h"

namespace practicetest {

namespace practice = game::practice;

class PracticeWorld : public menutest::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        eng::debugLog().echo = false;
        // The game's own registry alone, as the program builds it.
        w.scenes() = eng::SceneRegistry{};
        game::registerAllScenes(w.scenes());
        game::prefs().SetInt("Was", 1);
    }

public:
    static std::string tab(practice::Mode m) {
        std::string n = practice::modeName(m);
        n[0] = char(std::toupper(static_cast<unsigned char>(n[0])));
        return "Practice" + n;
    }
    static std::string button(const practice::Entry& e) { return tab(e.mode) + "_" + std::to_string(e.row); }

    practice::PracticeRun* run() {
        eng::GameObject* o = w.find("Canvas");
        return o ? o->get<practice::PracticeRun>() : nullptr;
    }
    // From the menu into the practice of `e`, through the panel.
    void open(const practice::Entry& e) {
        if (w.sceneName() != "SampleScene") start();
        if (!shown("PracticePanel")) click("Practice");
        click(tab(e.mode));
        turnTo(e);
        click(button(e));
        settle();
    }
    // Turns the shown mode's pages (where it has them) to the one listing `e`.
    void turnTo(const practice::Entry& e) {
        const std::string more = "PracticeMore" + tab(e.mode).substr(8) + "_";
        for (size_t turns = 0; !shown(button(e)) && turns < practice::catalogue().size(); ++turns)
            for (int page = 1; page <= int(practice::catalogue().size()); ++page)
                if (shown(more + std::to_string(page))) {
                    click(more + std::to_string(page));
                    break;
                }
    }
    // Ticks until the menu is back (or `seconds` of ticks have gone).
    bool untilMenu(double seconds) {
        for (int i = 0; i < int(seconds * 60) && w.sceneName() != "SampleScene"; ++i) {
            // A run that took hits stands under its hit map until the back key.
            if (practice::PracticeRun* r = run(); r && r->mapShown()) key(eng::Key::X);
            else w.tick();
        }
        if (w.sceneName() != "SampleScene") return false;
        w.tick();
        return true;
    }
    // Everything kept across runs: the store, the unlocked achievements and the boards.
    struct Kept {
        std::map<std::string, game::Prefs::Value> prefs;
        std::vector<std::string> unlocked;
        std::map<std::string, size_t> boards;
        bool operator==(const Kept&) const = default;
    };
    static Kept kept() {
        Kept k;
        k.prefs = game::prefs().all();
        k.prefs.erase(game::keys::kPrStats);  // practice keeps its stats, and only them
        for (const auto& u : game::services().unlocked()) k.unlocked.push_back(u.id);
        for (const std::string& b : game::services().boards()) k.boards[b] = game::services().board(b).size();
        return k;
    }
};

}  // namespace practicetest
