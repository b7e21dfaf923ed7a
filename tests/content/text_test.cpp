// The text tables: one shape, every text in both languages (and both culture
// modes), and the one lookup by table, key and variant.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "game/content.h"
#include "game/text.h"

namespace {

namespace fs = std::filesystem;

// Both languages crossed with both culture modes; true picks the "cult" form. The first one
// doubles as the reference for the others.
const game::Variant kAll[] = {game::Variant::russian(false), game::Variant::russian(true),
                              game::Variant::english(false), game::Variant::english(true)};

// Texts that name both languages on purpose: the first-run question and the
// Russian button of the language choice.
const std::set<std::pair<std::string, std::string>> kBilingual = {{"menu", "language_question"},
                                                                  {"menu", "russian"}};

// Looks at raw UTF-8 bytes without decoding them. They must be read as unsigned: as signed chars,
// bytes from 0x80 up are negative and would never reach 0xD0. Continuation bytes stop at 0xBF, so
// they cannot pass for one of these lead bytes.
bool hasCyrillic(const std::string& s) {
    // Cyrillic letters are U+0400 to U+04FF: lead bytes 0xD0 to 0xD3.
    for (unsigned char c : s)
        if (c >= 0xD0 && c <= 0xD3) return true;
    return false;
}

// tableEntries gives one entry for each key and variant, so the set folds the repeats of a key
// into one.
std::set<std::string> keysOf(const std::string& table) {
    std::set<std::string> out;
    for (const game::TableEntry& e : game::tableEntries(table)) out.insert(e.key);
    return out;
}

TEST(TextTables, EveryFileHasTheOneShape) {
    std::vector<std::string> names = game::tableNames();
    // Without a floor, an asset folder that is not found would let the loops over table names pass
    // with nothing checked.
    EXPECT_GE(names.size(), 6u);
    for (const std::string& t : names) {
        SCOPED_TRACE(t);
        // The file as it is: the loader leaves out what does not fit the shape.
        std::ifstream in(game::assetDir() + "/text/" + t + ".json");
        // If the file cannot be opened there is nothing to parse; parse throws and the test fails
        // here.
        nlohmann::json raw = nlohmann::json::parse(in);
        ASSERT_TRUE(raw.is_object());
        std::set<std::string> rawKeys;
        size_t variants = 0;
        for (auto& [key, entry] : raw.items()) {
            rawKeys.insert(key);
            // Each member of an entry is one variant. An entry that is no object adds nothing to
            // the count, but its key is already in rawKeys, so the key comparison below still
            // catches it.
            if (entry.is_object()) variants += entry.size();
        }
        EXPECT_EQ(keysOf(t), rawKeys);
        EXPECT_EQ(game::tableEntries(t).size(), variants);
    }
}

TEST(TextTables, EveryKeyReadsInEveryLanguageAndCultureMode) {
    for (const std::string& t : game::tableNames())
        for (const std::string& key : keysOf(t)) {
            SCOPED_TRACE(t + "/" + key);
            // The first variant decides whether the key is a list or a single text. A variant of
            // the other kind then fails, because lines() gives nothing for a single text and
            // line() gives "" for a list.
            bool list = !game::lines(t, key, kAll[0]).empty();
            size_t size = game::lines(t, key, kAll[0]).size();
            for (const game::Variant& v : kAll) {
                SCOPED_TRACE(game::variantKey(v));
                if (list) {
                    // The rows of a list line up in every variant.
                    EXPECT_EQ(game::lines(t, key, v).size(), size);
                    for (const std::string& s : game::lines(t, key, v)) EXPECT_FALSE(s.empty());
                } else {
                    EXPECT_FALSE(game::line(t, key, v).empty());
                }
            }
        }
}

TEST(TextTables, NoRussianWhereEnglishIsAsked) {
    for (const std::string& t : game::tableNames())
        for (const std::string& key : keysOf(t)) {
            if (kBilingual.count({t, key})) continue;
            for (bool cult : {false, true}) {
                game::Variant en = game::Variant::english(cult);
                SCOPED_TRACE(t + "/" + key + "/" + game::variantKey(en));
                // Both lookups run without asking which kind the key is: the one that does not fit
                // comes back empty and passes.
                EXPECT_FALSE(hasCyrillic(game::line(t, key, en))) << game::line(t, key, en);
                for (const std::string& s : game::lines(t, key, en)) EXPECT_FALSE(hasCyrillic(s)) << s;
            }
        }
}

// A table of our own in a scratch asset folder, one per test (tables are kept
// once loaded).
class TextLookup : public ::testing::Test {
protected:
    fs::path dir;
    std::string name;
    void SetUp() override {
        // The test's own name goes into the table name. With a shared name a second test would get
        // the table kept from the first, and its load would log nothing.
        name = std::string("probe_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::temp_directory_path() / ("heartbox_" + name);
        fs::create_directories(dir / "text");
        // Each key sets up one situation: "modes" has both Russian culture forms, "russian_only"
        // has no English, "broken" is no object, and "odd" mixes a number and an unknown variant
        // with one usable text.
        std::ofstream(dir / "text" / (name + ".json")) << R"({
  "plain": {"ru": "русский", "en": "english"},
  "modes": {"ru_cult": "вежливо", "ru_crude": "грубо", "ru": "просто", "en": "plainly"},
  "russian_only": {"ru": "только"},
  "rows": {"ru": ["а", "б"], "en": ["a", "b"]},
  "broken": "not an entry",
  "odd": {"ru": 5, "xx": "unknown variant", "en": "kept"}
})";
        const char* was = std::getenv("HEARTBOX_ASSETS");
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        std::string saved = was ? was : "";
        setenv("HEARTBOX_ASSETS", dir.string().c_str(), 1);
        // Cleared just before the load, so that the log then holds only what reading this table
        // wrote.
        eng::debugLog().clear();
        eng::debugLog().echo = false;
        // The variable has to point at the scratch folder only during this first lookup; later
        // ones use the kept table, so the old value can go back at once.
        game::line(name, "plain", game::Variant::russian());  // loads the table
        eng::debugLog().echo = true;
        if (was) setenv("HEARTBOX_ASSETS", saved.c_str(), 1);
        else unsetenv("HEARTBOX_ASSETS");
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(TextLookup, CultureFormFirstThenTheLanguageNeverTheOther) {
    struct Case {
        const char* key;
        game::Variant v;
        const char* want;
    };
    // russian(false) on "modes" picks "ru_crude" ahead of plain "ru", while english(true) finds no
    // culture form and falls back to "en". With no English text the answer is empty, not the
    // Russian one. The number under "odd" was dropped at load, so its Russian reads empty too.
    const Case cases[] = {
        {"plain", game::Variant::russian(true), "русский"},  {"plain", game::Variant::english(false), "english"},
        {"modes", game::Variant::russian(true), "вежливо"},  {"modes", game::Variant::russian(false), "грубо"},
        {"modes", game::Variant::english(true), "plainly"},  {"russian_only", game::Variant::russian(), "только"},
        {"russian_only", game::Variant::english(), ""},      {"missing", game::Variant::russian(), ""},
        {"rows", game::Variant::russian(), ""},  // a list is not a line
        {"odd", game::Variant::english(), "kept"},           {"odd", game::Variant::russian(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::line(name, c.key, c.v), c.want) << c.key << " " << game::variantKey(c.v);
    EXPECT_EQ(game::lines(name, "rows", game::Variant::english()), (std::vector<std::string>{"a", "b"}));
    // Rows count from 0, so 1 is the second of two and 2 is past the end, which reads as empty.
    EXPECT_EQ(game::line(name, "rows", 1, game::Variant::russian()), "б");
    EXPECT_EQ(game::line(name, "rows", 2, game::Variant::russian()), "");
    EXPECT_TRUE(game::lines(name, "plain", game::Variant::russian()).empty());
}

TEST_F(TextLookup, WhatDoesNotFitIsLeftOutWithOneLogLine) {
    // Everything here comes from the load in SetUp. That table has three misfits, the "broken"
    // entry, the number and the unknown variant, and they share one line.
    const auto& lines = eng::debugLog().lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(name + ".json"), std::string::npos) << lines[0];
    std::set<std::string> keys = keysOf(name);
    EXPECT_EQ(keys.count("broken"), 0u);
    EXPECT_EQ(keys.count("plain"), 1u);
    EXPECT_EQ(game::line(name, "broken", game::Variant::russian()), "");
}

TEST(TextTables, MissingTableReadsEmptyAndSaysSoOnce) {
    eng::debugLog().clear();
    eng::debugLog().echo = false;
    // The table name must stay unique to this test: an earlier lookup elsewhere would already have
    // used up the one log line, and the clear above would have removed it.
    EXPECT_EQ(game::line("no_such_table", "x", game::Variant::russian()), "");
    EXPECT_TRUE(game::lines("no_such_table", "x", game::Variant::english()).empty());
    eng::debugLog().echo = true;
    ASSERT_EQ(eng::debugLog().lines().size(), 1u);
    EXPECT_NE(eng::debugLog().lines()[0].find("text table missing"), std::string::npos);
}

}  // namespace
