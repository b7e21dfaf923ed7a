// An ending's trophies and achievements survive a kill at any of its saves:
// every state the files pass through, once started again, holds each trophy
// with its achievement and no achievement without its trophy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/game_host.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/game.h"
#include "tests/story/story_fixture.h"
#include "tests/support/scenario.h"

namespace {

namespace fs = std::filesystem;

// SampleScene is registered empty because the ending must have a scene to load when it finishes;
// nothing is played there.
class StoryHost : public app::GameHost {
public:
    void registerScenes(eng::SceneRegistry& reg) override {
        reg.add(0, "SampleScene", [](eng::World&) {});
        reg.add(1, "Vurdalak", [](eng::World& w) { story_test::addFakes(game::buildStoryBoss1With(w, {false}), 2); });
    }
    std::string defaultScene() override { return "Vurdalak"; }
};

// The native platform, keeping what the data folder holds after every rename.
class Recording : public eng::Platform {
public:
    using Files = std::map<std::string, std::string>;
    std::vector<Files> states;
    fs::path dir;

    // The real replacement runs first, so states[i] is the folder as a kill right after call i
    // would leave it. Both files are read each time, whichever was replaced; one that does not
    // exist yet stays out of the map, so it is missing again when that state is replayed.
    std::string replaceFile(const std::string& path, const std::string& bytes) override {
        std::string err = eng::nativePlatform().replaceFile(path, bytes);
        Files now;
        for (const char* name : {"settings.json", "services.json"}) {
            std::ifstream in(dir / name, std::ios::binary);
            if (in) now[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        states.push_back(std::move(now));
        return err;
    }
    void syncFolder(const std::string& d) override { eng::nativePlatform().syncFolder(d); }
    std::unique_ptr<eng::FileLock> lockFile(const std::string& path, bool& busy, std::string& err) override {
        return eng::nativePlatform().lockFile(path, busy, err);
    }
    bool openUrl(const std::string&) override { return false; }
};

class EndingDurable : public testing_support::ScenarioTest {
protected:
    EndingDurable() : ScenarioTest("ending_durable") {}
    void SetUp() override {
        eng::debugLog().echo = false;
        ScenarioTest::SetUp();
    }
    void TearDown() override {
        // The recorder is a local of the test body and is gone by now, so the platform must not
        // keep pointing at it if the body left early.
        eng::setPlatform(nullptr);
        ScenarioTest::TearDown();
    }
};

TEST_F(EndingDurable, EveryRenameOfTheBeastEndingLeavesTrophiesAndAchievementsTogether) {
    Recording rec;
    rec.dir = dir_ / "data";
    eng::setPlatform(&rec);
    std::string s = "pref int Df 2\nwait 1\n";
    const char* turn = "click FIGHT\nwait 0.9\ntap\nwait 6\ntap\nwait 4\ntap\nwait 3.5\n";
    // Sixteen whole turns; the FIGHT after them has only its hit, since that one kills the boss
    // and the ending follows instead of an attack.
    for (int i = 0; i <= 15; ++i) s += turn;
    s += "click FIGHT\nwait 0.9\ntap\n";
    // Eight taps carry the ending from step 0 to the next scene; ten leave two to spare.
    for (int i = 0; i < 10; ++i) s += "wait 5\ntap\n";
    s += "wait 2\ndump\n";
    StoryHost host;
    std::vector<eng::Json> d = runScript(host, {"--headless", "--ads", "none", "--scene", "Vurdalak"}, s);
    // Recording stops before the replays: a save made while starting again would add to states,
    // and the loop below, which runs up to states.size(), would chase its own writes.
    eng::setPlatform(nullptr);
    ASSERT_FALSE(d.empty());
    ASSERT_EQ(d.back()["prefs"]["Ez"], 1);

    using namespace game::GPGSIds;
    // Pnd is left out because no achievement goes with it.
    const std::pair<const char*, const char*> pairs[] = {{"Ez", achievement_beast_not_human},
                                                         {"Ph", achievement_buyvol},
                                                         {"Pf", achievement_xl_too_many},
                                                         {"Pnf", achievement_look_how_i_can}};
    int withTrophies = 0;
    for (size_t i = 0; i < rec.states.size(); ++i) {
        // Started again on what a kill right after this rename would have left.
        const fs::path copy = dir_ / ("state" + std::to_string(i));
        fs::create_directories(copy);
        // Each temporary stream closes at the end of its statement, so the bytes are written
        // before game::init reads the folder.
        for (const auto& [name, bytes] : rec.states[i]) std::ofstream(copy / name, std::ios::binary) << bytes;
        game::Config cfg;
        cfg.dataDir = copy.string();
        game::init(cfg);
        for (const auto& [trophy, achievement] : pairs) {
            const bool has = game::prefs().GetInt(trophy, 0) == 1;
            withTrophies += has;
            // Equality fails both ways: a trophy without its achievement, and an achievement
            // without its trophy.
            EXPECT_EQ(has, game::services().isUnlocked(achievement)) << "after rename " << i << ": " << trophy;
        }
        game::init(game::Config{});
    }
    // The ending's saves were among those seen.
    EXPECT_GT(withTrophies, 0);
}

}  // namespace
