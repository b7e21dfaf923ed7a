// The defeat screen of every battle: which buttons it offers, left to right,
// and where each way out leads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"
#include "game/frontend/prefs.h"
#include "game/game.h"
#include "game/scenes.h"

namespace {

// Builds each battle scene in a world of its own and switches its GameOver object on directly, so
// no battle has to be lost first. The suite runs two checks per scene: the button names sorted by
// x, and the scene reached after clicking Restart or ToMenu. Both go through shownDefeat before
// any lookup, since it sets up the game and loads the scene.
struct DefeatCase {
    const char* scene;
    std::vector<std::string> buttons;  // left to right
};

// Active state is not checked, so a screen still hidden is found; objects being destroyed are
// passed over.
eng::GameObject* named(eng::World& w, const std::string& name) {
    for (eng::GameObject* o : w.objects())
        if (o->name() == name && !o->isDestroying()) return o;
    return nullptr;
}

// The defeat screen of `scene`, shown.
eng::GameObject* shownDefeat(eng::World& w, const char* scene) {
    game::Config cfg;
    game::init(cfg);
    game::registerScenes(w.scenes());
    w.loadSceneNow(scene);
    w.tick();
    eng::GameObject* over = named(w, "GameOver");
    // A scene with no such object yields null, which both tests assert against.
    if (over) over->setActive(true);
    return over;
}

// Depth first, and a button's own children are searched too; the root itself is never added.
void buttonsUnder(eng::World& w, eng::GameObject& o, std::vector<eng::GameObject*>& found) {
    for (eng::ObjId id : o.children())
        if (eng::GameObject* c = w.get(id)) {
            if (c->get<eng::Button>()) found.push_back(c);
            buttonsUnder(w, *c, found);
        }
}

std::vector<std::string> buttonsLeftToRight(eng::World& w, eng::GameObject& over) {
    std::vector<eng::GameObject*> found;
    buttonsUnder(w, over, found);
    // Tree order says nothing about placement, so x decides; buttons sharing an x would come out
    // in unspecified order.
    std::sort(found.begin(), found.end(), [](eng::GameObject* a, eng::GameObject* b) {
        return a->transform.position().x < b->transform.position().x;
    });
    std::vector<std::string> names;
    for (eng::GameObject* o : found) names.push_back(o->name());
    return names;
}

class DefeatScreenOfEachMode : public ::testing::TestWithParam<DefeatCase> {};

TEST_P(DefeatScreenOfEachMode, OffersItsButtons) {
    const DefeatCase& c = GetParam();
    eng::World w(3);
    eng::GameObject* over = shownDefeat(w, c.scene);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(buttonsLeftToRight(w, *over), c.buttons);
}

TEST_P(DefeatScreenOfEachMode, RestartReloadsTheBattleAndToMenuLeavesIt) {
    const DefeatCase& c = GetParam();
    for (const auto& [button, lands] : {std::pair<std::string, std::string>{"Restart", c.scene},
                                        std::pair<std::string, std::string>{"ToMenu", "SampleScene"}}) {
        SCOPED_TRACE(button);
        // A click leaves or reloads the scene, so each button starts from a new world.
        eng::World w(3);
        ASSERT_NE(shownDefeat(w, c.scene), nullptr);
        eng::GameObject* b = w.find(button);
        ASSERT_NE(b, nullptr);
        b->get<eng::Button>()->click();
        w.ticks(3);
        EXPECT_EQ(w.sceneName(), lands);
        // False both when the object is absent and when it is present but hidden, so one check
        // fits either destination.
        EXPECT_EQ(named(w, "GameOver") && named(w, "GameOver")->activeSelf(), false);
    }
}

// The scene name becomes the test name's suffix, so it must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(Modes, DefeatScreenOfEachMode,
                         ::testing::Values(DefeatCase{"Vurdalak", {"ToMenu", "Restart"}},
                                           DefeatCase{"CapitanBattle", {"ToMenu", "Restart"}},
                                           DefeatCase{"TimedArena", {"Restart", "Revive", "ToMenu"}},
                                           DefeatCase{"WaveArena", {"Restart", "Revive", "ToMenu"}}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
