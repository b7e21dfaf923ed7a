// The wave arena's pause panel on the keyboard alone, through the program's
// own runner: it opens on Resume, the arrows walk it while the stick is
// shown, and it leads back to the menu like every other battle's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_host.h"
#include "tests/support/scenario.h"

namespace {

class WavePauseKeys : public testing_support::ScenarioTest {
protected:
    WavePauseKeys() : ScenarioTest("wave_pause") {}
    std::vector<eng::Json> run(const std::string& script) {
        app::GameHost host;
        return runScript(host, {"--headless", "--seed", "3", "--scene", "WaveArena"},
                         "pref int Rus 0\npref int Was 1\n" + script);
    }
};

TEST_F(WavePauseKeys, PauseThenBackToTheMenu) {
    // Esc pauses; down twice (Sound, then the way to the menu); Enter.
    std::vector<eng::Json> d = run("wait 1\nkey escape\nframes 3\ndump\nkey down\nframes 2\nkey down\nframes 2\n"
                                   "dump\nkey enter\nframes 3\ndump\nwait 0.5\ndump\n");
    ASSERT_EQ(d.size(), 5u);
    const eng::Json& paused = d[0];
    EXPECT_EQ(paused["scene"], "WaveArena");
    EXPECT_EQ(paused["timeScale"].dump(), "2e-05");
    for (const char* b : {"Resume", "Sound", "ToMenu"}) EXPECT_TRUE(paused["texts"].contains(b)) << b;
    EXPECT_EQ(paused["texts"]["ToMenu"], "To the menu");
    // The arrows moved the focus, not the heart: still where the wave put it.
    EXPECT_EQ(d[1]["objects"], paused["objects"]);
    EXPECT_EQ(d[2]["scene"], "SampleScene");
    EXPECT_EQ(d[3]["timeScale"], 1);
}

TEST_F(WavePauseKeys, EnterResumesAndEscapeUnpausesToo) {
    struct Case { const char* how; const char* keys; };
    const Case cases[] = {{"enter on Resume", "key enter\n"}, {"z on Resume", "key z\n"}, {"escape", "key escape\n"}};
    for (const Case& c : cases) {
        std::vector<eng::Json> d = run(std::string("wait 1\nkey escape\nframes 3\n") + c.keys + "frames 3\ndump\n");
        ASSERT_EQ(d.size(), 2u) << c.how;
        EXPECT_EQ(d[0]["scene"], "WaveArena") << c.how;
        EXPECT_EQ(d[0]["timeScale"], 1) << c.how;
        EXPECT_FALSE(d[0]["texts"].contains("Resume")) << c.how;
    }
}

TEST_F(WavePauseKeys, TheSoundSwitchShowsItsState) {
    std::vector<eng::Json> d = run("pref int Snd 0\nwait 1\nkey escape\nframes 3\ndump\nkey down\nframes 2\n"
                                   "key enter\nframes 3\ndump\n");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["texts"]["Sound"], "Sound: off");
    EXPECT_EQ(d[1]["texts"]["Sound"], "Sound: on");
    EXPECT_EQ(d[1]["prefs"]["Snd"], 1);
    EXPECT_EQ(d[1]["timeScale"].dump(), "2e-05") << "still paused";
}

}  // namespace
