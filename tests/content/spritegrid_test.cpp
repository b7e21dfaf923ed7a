/*
 * Feeds the sprite text parser literal inputs, then runs the directory loader over files written
 * to a scratch folder. Malformed text goes through one table of cases that pins the failure flag,
 * the line number and part of the message, while good text is checked down to its packed pixels.
 * The directory tests look their results up in the global asset store and count lines in the
 * global debug log, so they use their own name prefix and compare the log with its earlier size.
 */
#include "engine/spritegrid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace {

struct BadCase {
    const char* what;
    const char* text;
    // Counted from 1 over the whole text; 0 marks an error that belongs to no single line, and the
    // prefix check is then skipped.
    int line;
    const char* message;  // part of the error text
};

class SpriteGridBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(SpriteGridBad, ReportsTheLine) {
    const BadCase& c = GetParam();
    eng::SpriteGridResult r = eng::parseSpriteGrid(c.text, "x");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, c.line) << r.error;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    if (c.line > 0) {
        EXPECT_EQ(r.error.rfind("line " + std::to_string(c.line) + ":", 0), 0u) << r.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpriteGridBad,
    ::testing::Values(
        BadCase{"colour missing", "palette\n. transparent\nR\ngrid\nR\n", 3, "palette entry"},
        BadCase{"colour not hex", "palette\nR #12345g\ngrid\nR\n", 2, "bad colour"},
        BadCase{"colour too short", "palette\nR #1234\ngrid\nR\n", 2, "bad colour"},
        BadCase{"two characters", "palette\nRR #ffffff\ngrid\nRR\n", 2, "palette entry"},
        BadCase{"defined twice", "palette\nR #ffffff\nR #000000\ngrid\nR\n", 3, "twice"},
        BadCase{"unknown grid character", "# a\npalette\n. transparent\nR #ff0000\ngrid\n.R.\nRQR\n",
                7, "unknown grid character 'Q'"},
        BadCase{"ragged row", "palette\nR #ff0000\ngrid\nRRR\nRRR\nRR\n", 6, "wide"},
        BadCase{"blank line inside grid", "palette\nR #ff0000\ngrid\nRR\n\nRR\n", 5, "blank"},
        BadCase{"unknown directive", "ppu 1\nsize 3 3\npalette\nR #ff0000\ngrid\nR\n", 2,
                "unknown directive"},
        BadCase{"ppu zero", "ppu 0\npalette\nR #ff0000\ngrid\nR\n", 1, "ppu"},
        BadCase{"ppu not a number", "ppu fast\npalette\nR #ff0000\ngrid\nR\n", 1, "ppu"},
        BadCase{"pivot one number", "pivot 0.5\npalette\nR #ff0000\ngrid\nR\n", 1, "pivot"},
        BadCase{"no grid", "palette\nR #ff0000\n", 0, "no grid"},
        BadCase{"empty grid", "palette\nR #ff0000\ngrid\n\n", 3, "empty"}),
    [](const ::testing::TestParamInfo<BadCase>& i) {
        // gtest wants unique names without spaces or punctuation, so "ppu zero" becomes
        // "ppu_zero". Two descriptions that differ only in punctuation would collide.
        std::string n = i.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(SpriteGrid, HashIsNeverAPaletteCharacterSoItReadsAsAComment) {
    // "# #ffffff" is a comment line, so 'W' below stays unknown.
    eng::SpriteGridResult r = eng::parseSpriteGrid("palette\n# #ffffff\ngrid\nW\n", "x");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, 4);
}

TEST(SpriteGrid, ParsesPixelsTopRowFirst) {
    const char* text =
        "# a two by three test card\n"
        "ppu 100\n"
        "pivot 0 1\n"
        "palette\n"
        ". transparent\n"
        "R #d01818\n"
        "w #ffffff80\n"
        "grid\n"
        "R.\n"
        ".w\n"
        "Rw\n";
    eng::SpriteGridResult r = eng::parseSpriteGrid(text, "card");
    ASSERT_TRUE(r.ok) << r.error;
    const eng::SpriteAsset& s = r.sprite;
    EXPECT_EQ(s.name, "card");
    EXPECT_EQ(s.w, 2);
    EXPECT_EQ(s.h, 3);
    EXPECT_FLOAT_EQ(s.ppu, 100);
    EXPECT_FLOAT_EQ(s.pivot.x, 0);
    EXPECT_FLOAT_EQ(s.pivot.y, 1);
    // Pixels are packed as 0xRRGGBBAA, row after row: column x of row y sits at y * 2 + x.
    // "#d01818" has no alpha digits and gets ff, "#ffffff80" brings its own 80, and transparent is
    // 0 in every channel.
    std::vector<uint32_t> want = {0xd01818ffu, 0,           0,
                                  0xffffff80u, 0xd01818ffu, 0xffffff80u};
    EXPECT_EQ(s.rgba, want);
}

TEST(SpriteGrid, DefaultsAndForgivingWhitespace) {
    // CRLF endings, trailing blanks, indented header lines, a comment inside the grid
    // and blank lines after it are all fine.
    eng::SpriteGridResult r =
        eng::parseSpriteGrid("  palette \r\n  A #0000FF\r\n\r\ngrid\r\nAA  \r\n# mid\r\nAA\r\n\r\n\r\n", "x");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FLOAT_EQ(r.sprite.ppu, 1);
    EXPECT_FLOAT_EQ(r.sprite.pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(r.sprite.pivot.y, 0.5f);
    EXPECT_EQ(r.sprite.w, 2);
    EXPECT_EQ(r.sprite.h, 2);
    // Index 3 is the last pixel of the 2 by 2 grid, so it came from the row after the comment.
    EXPECT_EQ(r.sprite.rgba[3], 0x0000ffffu);
}

class SpriteDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed is the same for every test of one pass, so the fixture's address is added to
        // tell the folders apart.
        dir = std::filesystem::temp_directory_path() /
              ("hb_spritedir_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir);
        // The echo flag is shared by the whole process; without the restore in TearDown later
        // tests would run with it off.
        echo = eng::debugLog().echo;
        eng::debugLog().echo = false;
    }
    void TearDown() override {
        eng::debugLog().echo = echo;
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the loader reads it.
        std::ofstream(dir / file) << text;
    }
    std::filesystem::path dir;
    bool echo = true;
};

TEST_F(SpriteDir, RegistersGoodFilesByStemAndSkipsBrokenOnesWithOneLine) {
    write("hb_dirtest_good.txt", "palette\nR #ff0000\ngrid\nRR\n");
    write("hb_dirtest_broken.txt", "palette\nR #ff0000\ngrid\nRX\n");
    write("hb_dirtest_notes.md", "not a sprite");
    // Earlier tests may have left lines in the log, so only the growth from here is checked.
    size_t before = eng::debugLog().lines().size();

    eng::SpriteDirReport rep = eng::loadSpriteDir(dir.string());

    EXPECT_EQ(rep.loaded, 1);
    EXPECT_EQ(rep.failed, 1);
    eng::SpriteId id = eng::assets().findSprite("hb_dirtest_good");
    ASSERT_GE(id, 0);
    EXPECT_EQ(eng::assets().sprite(id)->w, 2);
    // A negative id means not found: a file that fails to parse must leave nothing registered
    // under its stem.
    EXPECT_LT(eng::assets().findSprite("hb_dirtest_broken"), 0);
    const auto& lines = eng::debugLog().lines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NE(lines.back().find("hb_dirtest_broken.txt"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("line 4"), std::string::npos) << lines.back();
}

// A path that does not exist counts as no files, not as a failed one.
TEST_F(SpriteDir, MissingDirectoryLoadsNothing) {
    eng::SpriteDirReport rep = eng::loadSpriteDir((dir / "nowhere").string());
    EXPECT_EQ(rep.loaded, 0);
    EXPECT_EQ(rep.failed, 0);
}

}  // namespace
