// No include runs from a lower folder of game/ to a higher one: the engine at
// the bottom, then content and texts, the heart, the services and UI kit, the
// battle shell and the quiz parts, the attacks, the modes, practice, and on
// top what starts the game and lists its scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#ifndef HB_SOURCE_DIR
#error HB_SOURCE_DIR must name the source tree
#endif

namespace {

namespace fs = std::filesystem;

struct Level {
    int level;
    const char* prefix;
};

// A path's level is the one of the longest prefix it starts with.
const Level kLevels[] = {
    {0, "engine/"},
    {1, "game/text."}, {1, "game/content."}, {1, "game/sound_recipes."},
    // The list of scene builders: names only, implemented by each mode.
    {1, "game/scenes.h"},
    // The heart and the sound player; the typewriter blips through the latter.
    {2, "game/heart/"},
    // Services, settings, the typewriter and the UI kit; the start-up config beside them.
    {3, "game/frontend/"}, {3, "game/game.h"},
    {4, "game/shell/"}, {4, "game/quiz/"},
    {5, "game/attacks/common/"},
    {6, "game/attacks/story/"}, {6, "game/attacks/wave/"},
    {7, "game/story/"}, {7, "game/arena/"},
    {8, "game/practice/"},
    // What starts the game, lists its scenes and opens on the menu sits above every mode.
    {9, "game/game.cpp"}, {9, "game/scenes.cpp"}, {9, "game/sandbox/"}, {9, "game/menu/"},
};

int levelOf(const std::string& path) {
    int best = -1;
    size_t bestLength = 0;
    for (const Level& l : kLevels) {
        const std::string p = l.prefix;
        if (path.compare(0, p.size(), p) == 0 && p.size() > bestLength) {
            best = l.level;
            bestLength = p.size();
        }
    }
    return best;
}

TEST(Layers, TheLevelsAreKnown) {
    EXPECT_EQ(levelOf("engine/core.h"), 0);
    EXPECT_EQ(levelOf("game/heart/hp_owner.h"), 2);
    EXPECT_EQ(levelOf("game/menu/menu_scene.cpp"), 9);
    EXPECT_EQ(levelOf("game/frontend/main_menu.cpp"), 3);
    EXPECT_EQ(levelOf("game/frontend/prefs.h"), 3);
    EXPECT_EQ(levelOf("game/attacks/wave/wave_0_4.cpp"), 6);
    EXPECT_EQ(levelOf("app/main.cpp"), -1);
}

TEST(Layers, NoIncludeRunsUp) {
    const fs::path root = fs::path(HB_SOURCE_DIR);
    ASSERT_TRUE(fs::is_directory(root / "game"));
    const std::regex include(R"re(^#include "((?:engine|game)/[^"]+)")re");
    std::vector<std::string> up;
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root / "game")) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), root).generic_string();
        const int mine = levelOf(rel);
        if (mine < 0) continue;
        ++files;
        std::ifstream f(e.path());
        std::string line;
        for (int n = 1; std::getline(f, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const int theirs = levelOf(m[1].str());
            if (theirs > mine) up.push_back(rel + ":" + std::to_string(n) + " includes " + m[1].str());
        }
    }
    EXPECT_GT(files, 100u);
    EXPECT_TRUE(up.empty()) << ::testing::PrintToString(up);
}

}  // namespace
