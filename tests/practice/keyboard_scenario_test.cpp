// A keyboard-only run through the program's own runner: the menu, the practice
// panel, the first boss's turn 8 to its end and back, again, and out by the
// back key. Nothing of it is kept but the practice's stats.
#include <gtest/gtest.h>

#include "app/game_host.h"
#include "engine/log.h"
#include "tests/support/scenario.h"

namespace {

class PracticeKeys : public testing_support::ScenarioTest {
protected:
    PracticeKeys() : ScenarioTest("practice_keys") {}
    void SetUp() override {
        eng::debugLog().echo = false;
        ScenarioTest::SetUp();
    }
};

// From the first play button down past the other three to the practice
// button, into the panel (it opens on its first tab), down the first column
// from turn 0 to turn 8.
const char* kToTurn8 =
    "key down\nframes 2\nkey down\nframes 2\nkey down\nframes 2\nkey down\nframes 2\n"
    "key enter\nframes 2\n"
    "key down\nframes 2\nkey down\nframes 2\nkey down\nframes 2\nkey enter\n";

TEST_F(PracticeKeys, OpensPracticePlaysTurn8AndComesBack) {
    app::GameHost host;
    std::string script = "pref int Was 1\npref int Rus 0\nwait 0.5\ndump\n";
    script += kToTurn8;
    // The attack's hits stand on its hit map until the back key.
    script += "wait 1\ndump\nwait 40\nkey x\nwait 0.5\ndump\nkey enter\nwait 1\ndump\nkey x\nwait 0.5\ndump\n";
    std::vector<eng::Json> d = runScript(host, {"--headless", "--scene", "0"}, script);
    ASSERT_EQ(d.size(), 6u);  // and the one at the end
    EXPECT_EQ(d[0]["scene"], "SampleScene");

    ASSERT_EQ(d[1]["scene"], "Practice");
    const eng::Json& run = d[1]["fields"]["PracticeRun"];
    EXPECT_EQ(run["ModeNum"], 0);
    EXPECT_EQ(run["Row"], 8);
    EXPECT_EQ(d[1]["fields"]["Attack10"]["enabled"], true);
    EXPECT_EQ(d[1]["texts"]["PracticeTitle"], "Practice: First boss · 9  Blasters");

    // The attack ran out: back on the panel with its hits.
    ASSERT_EQ(d[2]["scene"], "SampleScene");
    EXPECT_EQ(d[2]["fields"]["MainMenu"]["numed"], 3);
    std::string status = d[2]["texts"]["PracticeStatus"];
    EXPECT_EQ(status.rfind("Last time: First boss · 9  Blasters · Hits: ", 0), 0u) << status;

    // Enter plays it again, X leaves it early.
    ASSERT_EQ(d[3]["scene"], "Practice");
    EXPECT_EQ(d[3]["fields"]["PracticeRun"]["Row"], 8);
    ASSERT_EQ(d[4]["scene"], "SampleScene");
    std::string early = d[4]["texts"]["PracticeStatus"];
    EXPECT_NE(early.find("(left early)"), std::string::npos) << early;

    // Nothing kept: the store, the achievements and the boards are as they
    // were, but for the two tries in the stats.
    ASSERT_TRUE(d[4]["prefs"].contains("PrStats"));
    EXPECT_EQ(eng::Json::parse(std::string(d[4]["prefs"]["PrStats"]))["boss1_8"][0], 2);
    d[4]["prefs"].erase("PrStats");
    for (const char* k : {"prefs", "achievements", "scores"}) EXPECT_EQ(d[4][k], d[0][k]) << k;
}

}  // namespace
