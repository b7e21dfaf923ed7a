// Where a build finds its assets: in place, installed under a prefix, or moved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/content.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a temporary folder of its own, named after the run's seed and the test, so
// tests do not see each other's files.
class AssetDir : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        root = fs::temp_directory_path() / ("heartbox_assetdir_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left under the same name.
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    void TearDown() override { fs::remove_all(root); }
    // The "text" subfolder is what marks a folder as an asset folder in these tests.
    void makeAssets(const fs::path& dir) { fs::create_directories(dir / "text"); }
};

TEST_F(AssetDir, InstalledPrefixBeatsTheSourceTree) {
    makeAssets(root / "share" / "heartbox" / "assets");
    // Both sides are canonical paths, so a symbolic link in the temporary path makes no
    // difference.
    EXPECT_EQ(game::findAssetDir("", (root / "bin").string(), "/src/assets"),
              fs::weakly_canonical(root / "share" / "heartbox" / "assets").string());
}

TEST_F(AssetDir, AssetsCopiedBesideTheBinary) {
    makeAssets(root / "bin" / "assets");
    EXPECT_EQ(game::findAssetDir("", (root / "bin").string(), "/src/assets"),
              fs::weakly_canonical(root / "bin" / "assets").string());
}

TEST_F(AssetDir, TheEnvironmentWinsAndTheSourceTreeIsTheLastResort) {
    makeAssets(root / "share" / "heartbox" / "assets");
    // The first argument is returned as given, ahead of the installed assets.
    EXPECT_EQ(game::findAssetDir("/chosen", (root / "bin").string(), "/src/assets"), "/chosen");
    // A folder without texts is not an asset folder (a stray "assets" beside the binary).
    fs::remove_all(root / "share");
    fs::create_directories(root / "bin" / "assets");
    EXPECT_EQ(game::findAssetDir("", (root / "bin").string(), "/src/assets"), "/src/assets");
    // With no binary folder known, the source tree is the answer.
    EXPECT_EQ(game::findAssetDir("", "", "/src/assets"), "/src/assets");
}

}  // namespace
