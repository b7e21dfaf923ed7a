// The store against hostile values, kills and a second copy of the game:
// the checked reader, per-key rejection on load, grouped writes, the
// temporary-file rules, the caps and the data folder's lock.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/game.h"
#include "store_test_util.h"
#include "tests/arena_timed/timed_fixture.h"

using namespace storetest;
using game::Prefs;

namespace {

// The real platform, with every durable replace counted by file.
class CountingPlatform : public eng::Platform {
public:
    // Construction makes this object the process-wide platform and destruction installs null
    // again. A test declares it ahead of the stores it creates, so those stores are destroyed
    // while it is still in place.
    CountingPlatform() { eng::setPlatform(this); }
    ~CountingPlatform() override { eng::setPlatform(nullptr); }
    // Counts the attempt before the real platform runs it, so a failed replace counts too. The map
    // key is the path exactly as the caller gave it, so a test must look it up with the same
    // string it opened the store with.
    std::string replaceFile(const std::string& path, const std::string& bytes) override {
        ++writes[path];
        return eng::nativePlatform().replaceFile(path, bytes);
    }
    void syncFolder(const std::string& dir) override { eng::nativePlatform().syncFolder(dir); }
    std::unique_ptr<eng::FileLock> lockFile(const std::string& path, bool& busy, std::string& err) override {
        return eng::nativePlatform().lockFile(path, busy, err);
    }
    // Reports failure and opens nothing, so no test run can start a browser.
    bool openUrl(const std::string&) override { return false; }
    std::map<std::string, int> writes;
};

// Counts lines, not occurrences: a line that holds the part twice still adds one.
size_t countContaining(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace

// Each row: a stored value, the reader's default and what the reader gets.
TEST(PrefsChecked, ValuesOutsideTheirDomainReadAsTheReadersDefault) {
    // The variants carry the type as well as the value: stored picks the setter and def picks the
    // getter. A row can therefore store text under a key that is read as a number.
    struct Case {
        const char* key;
        Prefs::Value stored;
        Prefs::Value def;
        Prefs::Value read;
    };
    // With ":00" added this makes 4003 characters. The store has to accept that length on write,
    // because the row expects the refusal, and its log line, to come from the read.
    const std::string longText(4000, '9');
    // Several bad values appear with two defaults, which tells a fallback from clamping: 1000
    // under "Snd" reads as 0 with default 0 and as 1 with default 1. The pairs 59 and 60 for "s",
    // and 16 and 17 for "WinScale", mark the last accepted value and the first refused one.
    const Case cases[] = {
        {"Rus", 1, 0, 1},
        {"Rus", 0, 1, 0},
        {"Rus", 2, 1, 1},
        {"Rus", 2, 0, 0},
        {"Rus", INT_MIN, 0, 0},
        {"Rus", INT_MAX, 1, 1},
        {"Was", 7, 0, 0},
        {"Snd", 1000, 0, 0},
        {"Snd", 1000, 1, 1},
        {"Snd", -1, 1, 1},
        {"CulM", 3, 0, 0},
        {"Df", 2, 0, 2},
        {"Df", 99, 0, 0},
        {"Df", 99, 1, 1},
        {"Df", -1, 0, 0},
        {"Df", 3, 0, 0},
        {"JH", 2, 0, 0},
        {"m", 125, 0, 125},
        {"m", -1, 0, 0},
        {"s", 59, 0, 59},
        {"s", 60, 0, 0},
        {"s", -1, 0, 0},
        {"RNS", -40, 0, -40},
        {"RNS", INT_MIN, 0, INT_MIN},
        {"DC", -1, 0, -1},
        {"DC", -2, 0, 0},
        {"DC", INT_MAX, 0, INT_MAX},
        {"Gp", 5, 0, 0},
        {"Pnd", 2, 0, 0},
        {"Ez", 1, 0, 1},
        {"Rec", "00:53", "00:00", "00:53"},
        {"Rec", "10:05", "00:00", "10:05"},
        {"Rec", "125:00", "00:00", "125:00"},
        {"Rec", "1:05", "00:00", "00:00"},
        {"Rec", "007:00", "00:00", "00:00"},
        {"Rec", "01:60", "00:00", "00:00"},
        {"Rec", "01:5", "00:00", "00:00"},
        {"Rec", "ab:cd", "00:00", "00:00"},
        {"Rec", "", "00:00", "00:00"},
        {"Rec", longText + ":00", "00:00", "00:00"},
        {"Ads", "none", "intermission", "none"},
        {"Ads", "casino", "intermission", "intermission"},
        {"font", "/usr/share/fonts/x.ttf", "", "/usr/share/fonts/x.ttf"},
        {"WinScale", 0, 2, 2},
        {"WinScale", 17, 2, 2},
        {"WinScale", 16, 2, 16},
        {"Fullscreen", 2, 0, 0},
        // Keys the catalogue does not know keep any value of their type.
        {"x", INT_MIN, 0, INT_MIN},
        {"x", "anything", "", "anything"},
        // The other type reads as the default too.
        {"Df", "2", 0, 0},
        {"Rec", 53, "00:00", "00:00"},
    };
    for (const Case& c : cases) {
        Prefs p;
        p.openMemory();
        if (auto* i = std::get_if<int>(&c.stored)) p.SetInt(c.key, *i);
        else p.SetString(c.key, std::get<std::string>(c.stored));
        // Capturing starts after the write, so the lines counted below come from the reads alone.
        LogCapture log;
        Prefs::Value got;
        // The second read must give the same value without a second warning.
        for (int twice = 0; twice < 2; ++twice) {
            if (auto* d = std::get_if<int>(&c.def)) got = p.GetInt(c.key, *d);
            else got = p.GetString(c.key, std::get<std::string>(c.def));
        }
        EXPECT_EQ(got, c.read) << c.key;
        // An out-of-domain value of the right type is said once, whoever reads it.
        bool outside = c.stored != c.read && c.stored.index() == c.read.index();
        // A row of the wrong type, such as the text "2" under "Df", differs from its result but
        // also in variant index, so it expects no line. The test for outside needs a default that
        // differs from the stored value; a new row with the two equal would wrongly expect
        // silence.
        EXPECT_EQ(log.lines().size(), outside ? 1u : 0u) << c.key;
        if (outside && !log.lines().empty()) {
            EXPECT_NE(log.lines()[0].find(std::string("\"") + c.key + "\""), std::string::npos) << log.lines()[0];
            // The 4003-character row is the one that would break this limit if the value were
            // logged whole.
            EXPECT_LT(log.lines()[0].size(), 200u) << "the value is echoed cut short";
        }
    }
}

TEST(PrefsChecked, ARewriteMakesAValueReadableAndItsWarningDueAgain) {
    // A memory store is enough here, since the once-only warning is tied to the value held and not
    // to a file.
    Prefs p;
    p.openMemory();
    LogCapture log;
    p.SetInt("Df", 99);
    EXPECT_EQ(p.GetInt("Df", 0), 0);
    p.SetInt("Df", 2);
    EXPECT_EQ(p.GetInt("Df", 0), 2);
    p.SetInt("Df", -5);
    EXPECT_EQ(p.GetInt("Df", 1), 1);
    // One line is for 99 and one for -5. The good write of 2 between them makes the warning due
    // again, and none of the three writes logs anything itself.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(PrefsChecked, CountersSaturateInsteadOfOverflowing) {
    // An empty stored means the key is missing, so counting starts from def.
    struct Case {
        const char* key;
        std::optional<int> stored;
        int delta, def, after;
    };
    // Saturation stops at the ends of the key's domain and not just at those of int: INT_MAX - 1
    // plus 5 gives INT_MAX, while -1 minus 1 under "DC" stays -1. The uncatalogued "x" has the
    // whole int range, so it stops at INT_MIN.
    const Case cases[] = {
        {"DC", std::nullopt, 1, 0, 1},
        {"DC", 2, 1, 0, 3},
        {"DC", INT_MAX, 1, 0, INT_MAX},
        {"DC", INT_MAX - 1, 5, 0, INT_MAX},
        {"DC", -1, -1, 0, -1},      // the domain starts at -1
        {"DC", INT_MIN, 1, 0, 1},   // outside the domain: counts on from the default
        {"x", INT_MAX, 1, 0, INT_MAX},
        {"x", INT_MIN, -1, 0, INT_MIN},
    };
    for (const Case& c : cases) {
        Prefs p;
        p.openMemory();
        // Rows that start outside the domain log a warning. It is captured to keep the test output
        // clear and is not checked here.
        LogCapture quiet;
        if (c.stored) p.SetInt(c.key, *c.stored);
        EXPECT_EQ(p.AddInt(c.key, c.delta, c.def), c.after) << c.key << " " << c.stored.value_or(-99);
        // The returned sum must also be what was stored. No row ends at -99, so that default would
        // show a counter that was returned but never written.
        EXPECT_EQ(p.GetInt(c.key, -99), c.after);
    }
}

// One value of the wrong kind costs that value only; the record stays.
TEST(PrefsChecked, AWriteThatWouldPassTheReadCapIsRefusedAndTheFileKept) {
    TempDir dir;
    std::string path = dir.file("settings.json");
    LogCapture log;
    Prefs p;
    p.open(path);
    // This small value goes in first and is looked up again at the end, to show that the last good
    // file is still readable.
    p.SetInt("Df", 2);
    // Just under the cap, then one more long value.
    const std::string text(Prefs::kMaxString - 10, 'v');
    int i = 0;
    {
        // The group turns the bulk of the filling into one save; without it each added value would
        // rewrite a file that grows to megabytes.
        Prefs::Group oneWrite(p);
        // Each entry is reckoned as its text plus 16 bytes for key and punctuation. The loop stops
        // with room for about two more, so the group's single save stays under the cap and the
        // loop after it can close in one value at a time.
        for (size_t size = 0; size + 2 * (text.size() + 16) < game::DurableFile::kMaxBytes; size += text.size() + 16)
            p.SetString("k" + std::to_string(i++), text);
    }
    while (fs::file_size(path) + text.size() + 20 <= game::DurableFile::kMaxBytes) p.SetString("k" + std::to_string(i++), text);
    // Filling has stopped because one more text plus 20 bytes would pass the cap. The next write
    // is therefore the first that must be refused.
    const std::string before = readBytes(path);
    p.SetString("k" + std::to_string(i++), text);
    // A second refused write, so that the count of one below also proves the message is not
    // repeated.
    p.SetString("k" + std::to_string(i++), text);
    // Comparing inside EXPECT_TRUE keeps long texts out of the failure message; the file
    // comparison below would otherwise print megabytes.
    EXPECT_TRUE(p.GetString("k" + std::to_string(i - 1), "") == text);  // kept in memory
    EXPECT_TRUE(readBytes(path) == before);
    EXPECT_LE(fs::file_size(path), game::DurableFile::kMaxBytes);
    EXPECT_EQ(countContaining(log.lines(), "would pass 4 MB"), 1u);
    Prefs again;
    // Had the larger file been written, this load would find it over the cap and set it aside, and
    // "Df" would be lost with it.
    again.open(path);
    EXPECT_EQ(again.GetInt("Df", 0), 2);
    EXPECT_TRUE(entriesStartingWith(dir.path(), "settings.json.corrupt").empty());
}

// However many values are broken, each costs only itself.
TEST(PrefsChecked, ManyBrokenValuesAreDroppedOneByOne) {
    TempDir dir;
    std::string path = dir.file("settings.json");
    std::string bytes = "{\"Rec\": \"02:15\", ";
    // 1e400 lies beyond the range of a double, so the number fails while it is being parsed,
    // before any check of its type. Odd entries carry a minus sign to cover the other end.
    for (int i = 0; i < 40; ++i) bytes += "\"n" + std::to_string(i) + "\": " + (i % 2 ? "-" : "") + "1e400, ";
    // A lone 0xff byte is never valid UTF-8, so these texts fail on their encoding.
    for (int i = 0; i < 20; ++i) bytes += "\"t" + std::to_string(i) + "\": \"bad\xff\", ";
    // The last bad entry has its fault in the key instead of the value. With "m" placed after it,
    // the load must get past all 61 bad entries to find the second good one.
    bytes += "\"key\xfe\": 1, \"m\": 2}";
    writeBytes(path, bytes);
    LogCapture log;
    Prefs p;
    p.open(path);
    EXPECT_EQ(p.GetString("Rec", ""), "02:15");
    EXPECT_EQ(p.GetInt("m", 0), 2);
    EXPECT_EQ(p.all().size(), 2u);
    EXPECT_TRUE(entriesStartingWith(dir.path(), "settings.json.corrupt").empty());
    // Sixty-one rejections may not give sixty-one lines: the log is limited to a few named values
    // and a summary.
    EXPECT_LE(log.lines().size(), 6u);
}

TEST(PrefsChecked, AWrongValueIsDroppedAloneAndNamed) {
    struct Case {
        const char* name;
        std::string key;
        std::string json;  // the bad value as written in the file
    };
    // Long enough to be refused as a key; its value, 1, would be fine under a shorter name.
    const std::string longKey(300, 'k');
    // The number rows sit just past the int limits or far beyond them: 2147483648 is one above the
    // largest int and -2147483649 one below the smallest. A load that narrowed them would store a
    // wrong number instead of dropping them.
    const Case cases[] = {
        {"float", "Snd", "0.5"},
        {"bool", "Snd", "true"},
        {"null", "Rus", "null"},
        {"object", "Df", "{\"v\": 1}"},
        {"array", "Df", "[1, 2]"},
        {"2^31", "RNS", "2147483648"},
        {"below int", "RNS", "-2147483649"},
        {"2^64", "RNS", "18446744073709551616"},
        {"1e400", "DC", "1e400"},
        {"-1e400", "DC", "-1e400"},
        {"text for an int key", "Df", "\"2\""},
        {"number for a text key", "font", "53"},
        {"over-long text", "font", "\"" + std::string(5000, 'f') + "\""},
        {"over-long key", longKey, "1"},
        {"bad UTF-8", "font", "\"caf\xc3\""},
        {"lone surrogate", "font", "\"\\ud800\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.file("settings.json");
        // The bad entry stands between good ones, so "Was" is found only if loading goes on after
        // the rejection.
        std::string bytes = "{\"Rec\": \"02:15\", \"m\": 2, \"s\": 15, \"" + c.key + "\": " + c.json + ", \"Was\": 1}";
        writeBytes(path, bytes);
        LogCapture log;
        Prefs p;
        p.open(path);
        EXPECT_EQ(p.GetString("Rec", "00:00"), "02:15");
        EXPECT_EQ(p.GetInt("m", 0), 2);
        EXPECT_EQ(p.GetInt("s", 0), 15);
        EXPECT_EQ(p.GetInt("Was", 0), 1);
        EXPECT_FALSE(p.has(c.key));
        // The four are "Rec", "m", "s" and "Was".
        EXPECT_EQ(p.all().size(), 4u);
        ASSERT_EQ(log.lines().size(), 1u);
        // The message must hold at least the first 40 characters of the key after an opening
        // quote. That lets the 300-character key be cut while a short key is still named in full.
        EXPECT_NE(log.lines()[0].find("\"" + c.key.substr(0, 40)), std::string::npos) << log.lines()[0];
        EXPECT_LT(log.lines()[0].size(), 300u);
        // Nothing was set aside; the next save leaves the bad value out.
        EXPECT_TRUE(entriesStartingWith(dir.path(), "settings.json.corrupt").empty());
        // Loading alone does not rewrite the file, even after it dropped something.
        EXPECT_EQ(readBytes(path), bytes);
        p.SetInt("Snd", 1);
        Prefs again;
        again.open(path);
        // Four good values plus "Snd". The count also holds for the rows where "Snd" was the bad
        // key, because the write gives it a valid value.
        EXPECT_EQ(again.all().size(), 5u);
        // The second load adds no line, which shows that the saved file no longer holds the bad
        // value.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(PrefsChecked, ManyWrongValuesAreSummedUpInsteadOfFlooding) {
    TempDir dir;
    std::string path = dir.file("settings.json");
    std::string bytes = "{\"Rus\": 0";
    for (int i = 0; i < 1000; ++i) bytes += ", \"k" + std::to_string(i) + "\": 0.5";
    writeBytes(path, bytes + "}");
    LogCapture log;
    Prefs p;
    p.open(path);
    EXPECT_EQ(p.GetInt("Rus", 1), 0);
    EXPECT_EQ(p.all().size(), 1u);
    // Five values are named and the sixth line sums up the rest: 1000 - 5 = 995. The assertion
    // stops the test before index 5 is read from a shorter log.
    ASSERT_EQ(log.lines().size(), 6u);
    EXPECT_NE(log.lines()[5].find("995 more"), std::string::npos) << log.lines()[5];
}

TEST(PrefsChecked, AGroupIsOneDurableWrite) {
    TempDir dir;
    std::string path = dir.file("settings.json");
    // Declared before the store so that it is installed for every save and outlives the store.
    CountingPlatform platform;
    Prefs p;
    p.open(path);

    // Setting a list of pairs saves once for the whole list, so the text of a record and its
    // minutes and seconds reach the disk together.
    p.Set({{"Rec", std::string("02:15")}, {"m", 2}, {"s", 15}});
    EXPECT_EQ(platform.writes[path], 1);
    {
        // Groups nest: the end of the inner one must not save, because the outer one is still
        // open. The count stays at 1 until the outer scope closes, then rises to 2 for all three
        // values.
        Prefs::Group outer(p);
        p.SetInt("Ez", 1);
        {
            Prefs::Group inner(p);
            p.SetInt("Ph", 1);
            p.SetInt("Pf", 1);
        }
        // Written values are read at once, before the group ends.
        EXPECT_EQ(p.GetInt("Ph", 0), 1);
        EXPECT_EQ(platform.writes[path], 1);
        // A second store sees just what is on disk, so it must not find "Ez" yet.
        Prefs onDisk;
        onDisk.open(path);
        EXPECT_FALSE(onDisk.has("Ez"));
    }
    EXPECT_EQ(platform.writes[path], 2);
    {
        Prefs::Group nothing(p);  // a group without writes saves nothing
    }
    EXPECT_EQ(platform.writes[path], 2);

    Prefs reopened;
    reopened.open(path);
    EXPECT_EQ(reopened.GetString("Rec", ""), "02:15");
    EXPECT_EQ(reopened.GetInt("s", 0), 15);
    for (const char* k : {"Ez", "Ph", "Pf"}) EXPECT_EQ(reopened.GetInt(k, 0), 1) << k;
}

TEST(PrefsChecked, ALinkPlantedAtTheTemporaryNameIsNeverFollowed) {
    TempDir dir;
    std::string path = dir.file("settings.json");
    std::string outside = dir.file("outside.txt");
    writeBytes(outside, "precious");
    Prefs p;
    p.open(path);
    // If saving opened the temporary name and wrote through the link, outside.txt would get the
    // new settings.
    fs::create_symlink(outside, path + ".tmp");
    LogCapture log;
    p.SetInt("Rus", 0);
    EXPECT_EQ(readBytes(outside), "precious");
    EXPECT_TRUE(log.lines().empty());
    // symlink_status looks at the link itself. A plain exists would follow it and could report a
    // dangling link as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
    // Renaming a planted link into place would make the settings file itself a link, so its kind
    // is checked as well as its content.
    EXPECT_FALSE(fs::is_symlink(path));
    Prefs reopened;
    reopened.open(path);
    EXPECT_EQ(reopened.GetInt("Rus", 1), 0);
}

TEST(PrefsChecked, AStaleTemporaryFileGoesWhenTheStoreOpens) {
    // The leftover is once a half-written file, as a kill during a save leaves it, and once a link
    // to another file.
    for (bool asLink : {false, true}) {
        TempDir dir;
        std::string path = dir.file("settings.json");
        writeBytes(path, "{\"Rus\": 0}");
        writeBytes(dir.file("target"), "kept");
        if (asLink) fs::create_symlink(dir.file("target"), path + ".tmp");
        else writeBytes(path + ".tmp", "{\"Rus\": 1, \"Sn");
        Prefs p;
        p.open(path);
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp"))) << asLink;
        // The leftover file says 1 and the settings file says 0, so this shows that nothing was
        // taken over from the leftover.
        EXPECT_EQ(p.GetInt("Rus", 1), 0);
        // Cleaning up must remove the link and not what it points to.
        EXPECT_EQ(readBytes(dir.file("target")), "kept");
    }
}

TEST(PrefsChecked, AFileOverTheCapIsSetAsideUnread) {
    TempDir dir;
    std::string path = dir.file("settings.json");
    // The text alone fills the cap and the JSON around it adds 11 bytes. The content is well
    // formed, so size is the reason for the refusal.
    std::string bytes = "{\"Rec\": \"" + std::string(game::DurableFile::kMaxBytes, '0') + "\"}";
    writeBytes(path, bytes);
    LogCapture log;
    Prefs p;
    p.open(path);
    EXPECT_TRUE(p.all().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("larger than"), std::string::npos) << log.lines()[0];
    auto aside = entriesStartingWith(dir.path(), "settings.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // An equal size shows that the file was moved whole and not cut down to the cap.
    EXPECT_EQ(fs::file_size(dir.file(aside[0])), bytes.size());
}

TEST(PrefsChecked, OverLongTextIsRefusedOnWrite) {
    TempDir dir;
    std::string path = dir.file("settings.json");
    Prefs p;
    p.open(path);
    p.SetString("font", "a.ttf");
    LogCapture log;
    // One character over the limit for text, then one over the limit for keys. Both are refused
    // whole, not shortened: the old font stays and no new key appears.
    p.SetString("font", std::string(Prefs::kMaxString + 1, 'f'));
    p.SetInt(std::string(Prefs::kMaxKey + 1, 'k'), 1);
    EXPECT_EQ(p.GetString("font", ""), "a.ttf");
    EXPECT_EQ(p.all().size(), 1u);
    EXPECT_EQ(log.lines().size(), 2u);
    // The limit itself is allowed, on write and again on load.
    p.SetString("font", std::string(Prefs::kMaxString, 'f'));
    Prefs reopened;
    reopened.open(path);
    EXPECT_EQ(reopened.GetString("font", "").size(), Prefs::kMaxString);
}

TEST(PrefsChecked, ReadOnlyLeavesEveryFileAsItIs) {
    TempDir dir;
    std::string path = dir.file("settings.json");
    writeBytes(path, "{\"Rus\": 0}");
    writeBytes(path + ".tmp", "another copy is writing this");
    Prefs p;
    // The second argument opens the store read-only. Writes then change memory alone, and even the
    // cleanup of the temporary name is skipped, because another running copy may own that file.
    p.open(path, true);
    EXPECT_TRUE(p.readOnly());
    EXPECT_EQ(p.GetInt("Rus", 1), 0);
    p.SetInt("Rus", 1);
    EXPECT_EQ(p.GetInt("Rus", 0), 1);
    EXPECT_EQ(readBytes(path), "{\"Rus\": 0}");
    EXPECT_EQ(readBytes(path + ".tmp"), "another copy is writing this");

    // Even a broken file is left where it is.
    writeBytes(path, "{broken");
    LogCapture log;
    Prefs q;
    q.open(path, true);
    EXPECT_TRUE(q.all().empty());
    EXPECT_EQ(readBytes(path), "{broken");
    EXPECT_TRUE(entriesStartingWith(dir.path(), "settings.json.corrupt").empty());
    // The broken file is still reported, although it is not moved.
    EXPECT_EQ(log.lines().size(), 1u);
}

class DataFolder : public ::testing::Test {
protected:
    // TearDown runs before the fixture's members are destroyed, so the process-wide stores go back
    // to a default configuration while dir still exists and the next test does not inherit this
    // folder.
    void TearDown() override { game::init(game::Config{}); }
    TempDir dir;
};

TEST_F(DataFolder, ASecondCopySaysOnceThatTheFolderIsInUseAndWritesNothing) {
    std::string data = dir.path().string();
    writeBytes(dir.file("settings.json"), "{\"Rus\": 0, \"Was\": 1}");
    bool busy = false;
    std::string err;
    // The other copy of the game holds the folder.
    auto other = eng::platform().lockFile(data + "/heartbox.lock", busy, err);
    // The rest of the test has no meaning without the other holder, so a failed lock ends it here.
    ASSERT_TRUE(other) << err;

    LogCapture log;
    game::init(game::Config{data, "", false});
    EXPECT_TRUE(game::dataFolderBusy());
    EXPECT_EQ(game::prefs().GetInt("Rus", 1), 0);
    // A hundred writes must neither reach the file nor add a log line each.
    for (int i = 0; i < 100; ++i) game::prefs().SetInt("DC", i);
    game::services().ReportProgress(game::GPGSIds::achievement_rat, 100.0);
    // Starting again in the same folder while it is still held must not repeat the message.
    game::init(game::Config{data, "", false});  // a scene reload or a restart of the tools
    EXPECT_EQ(countContaining(log.lines(), "in use"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(readBytes(dir.file("settings.json")), "{\"Rus\": 0, \"Was\": 1}");
    EXPECT_FALSE(fs::exists(dir.file("services.json")));

    // Once the other copy has ended, the folder is this run's.
    other.reset();
    // The lock is tried again at each start, so a folder that was busy can become writable without
    // a new process.
    game::init(game::Config{data, "", false});
    EXPECT_FALSE(game::dataFolderBusy());
    game::prefs().SetInt("DC", 1);
    Prefs onDisk;
    onDisk.open(dir.file("settings.json"));
    EXPECT_EQ(onDisk.GetInt("DC", 0), 1);

    // And now this run holds it against others.
    auto third = eng::platform().lockFile(data + "/heartbox.lock", busy, err);
    // A null lock with busy set means that someone holds the folder. The refusal also works inside
    // one process, which is what lets this test play both copies.
    EXPECT_FALSE(third);
    EXPECT_TRUE(busy);
}

TEST_F(DataFolder, ALockFileThatCannotBeTakenCountsAsInUse) {
    const std::string data = dir.path().string();
    const std::string stored = "{\"Rus\": 0}";
    // Neither form can be locked as an ordinary file: one is a directory, the other a link whose
    // target does not exist.
    for (const char* odd : {"folder", "link"}) {
        fs::remove_all(dir.file("heartbox.lock"));
        if (std::string(odd) == "folder") fs::create_directory(dir.file("heartbox.lock"));
        else fs::create_symlink(dir.file("elsewhere"), dir.file("heartbox.lock"));
        writeBytes(dir.file("settings.json"), stored);
        LogCapture log;
        game::init(game::Config{data, "", false});
        EXPECT_TRUE(game::dataFolderBusy()) << odd;
        game::prefs().SetInt("DC", 3);
        game::services().ReportProgress(game::GPGSIds::achievement_rat, 100.0);
        EXPECT_EQ(game::prefs().GetInt("DC", 0), 3);  // kept in memory for this run
        game::init(game::Config{data, "", false});
        EXPECT_EQ(countContaining(log.lines(), "cannot be locked"), 1u) << odd;
        EXPECT_EQ(log.lines().size(), 1u) << odd;
        EXPECT_EQ(readBytes(dir.file("settings.json")), stored) << odd;
        EXPECT_FALSE(fs::exists(dir.file("services.json"))) << odd;
        // Opening the lock with creation allowed would follow the link and make this file, so its
        // absence shows the link was not followed.
        EXPECT_FALSE(fs::exists(dir.file("elsewhere"))) << odd;
        // Lets go of the folder before the next round removes and replaces the lock entry.
        game::init(game::Config{});
    }
}

// The record is written before its board entry; a kill between the two is
// mended at the next start.
TEST_F(DataFolder, ARecordWithoutItsBoardEntryIsReportedAtTheNextStart) {
    // The scores in boardAfter are in board order, highest first; those in boardBefore are in the
    // order they are reported.
    struct Case {
        std::string settings;
        std::vector<int64_t> boardBefore, boardAfter;
    };
    // The record is turned into seconds: 2 * 60 + 15 = 135. It is added unless the board already
    // holds a score at least that high, so 136 blocks it and 100 does not. In the row with 75
    // seconds that part reads as 0, which leaves 2 * 60 = 120.
    const Case cases[] = {
        {"{\"Rec\": \"02:15\", \"m\": 2, \"s\": 15}", {}, {135}},
        {"{\"Rec\": \"02:15\", \"m\": 2, \"s\": 15}", {100, 50}, {135, 100, 50}},
        {"{\"Rec\": \"02:15\", \"m\": 2, \"s\": 15}", {135}, {135}},
        {"{\"Rec\": \"02:15\", \"m\": 2, \"s\": 15}", {136}, {136}},  // the board may hold the counter
        {"{}", {}, {}},
        {"{\"m\": 2, \"s\": 75}", {}, {120}},  // seconds out of their domain read as 0
        {"{\"RNS\": 500}", {}, {}},  // the wave arena's record goes to its own board (below)
    };
    for (const Case& c : cases) {
        TempDir d;
        writeBytes(d.file("settings.json"), c.settings);
        {
            game::GameServices s;
            // The inner scope ends this object before game::init opens the same file, so the start
            // finds a board that was left by an earlier run.
            s.open(d.file("services.json"));
            for (int64_t v : c.boardBefore) s.ReportScore(v, game::GPGSIds::leaderboard_top_of_drelintime);
        }
        LogCapture quiet;
        game::init(game::Config{d.path().string(), "", false});
        std::vector<int64_t> got;
        for (const auto& e : game::services().board(game::GPGSIds::leaderboard_top_of_drelintime))
            got.push_back(e.score);
        EXPECT_EQ(got, c.boardAfter) << c.settings;
        // A fresh object reads the file, so an entry added in memory but never saved would be
        // noticed.
        game::GameServices onDisk;
        onDisk.open(d.file("services.json"));
        EXPECT_EQ(onDisk.board(game::GPGSIds::leaderboard_top_of_drelintime).size(), c.boardAfter.size());
    }
    // The wave arena's score record and its board, the same way.
    struct WaveCase {
        std::string settings;
        std::vector<int64_t> boardBefore, boardAfter;
    };
    // The score is used as it is, with no conversion. The second row also shows the ordering with
    // negative entries: 500, 20, -40.
    const WaveCase waves[] = {
        {"{\"RNS\": 500}", {}, {500}},
        {"{\"RNS\": 500}", {-40, 20}, {500, 20, -40}},
        {"{\"RNS\": 500}", {500}, {500}},
        {"{\"RNS\": -40}", {}, {}},  // a negative score never became a record
    };
    for (const WaveCase& c : waves) {
        TempDir d;
        writeBytes(d.file("settings.json"), c.settings);
        {
            game::GameServices s;
            s.open(d.file("services.json"));
            for (int64_t v : c.boardBefore) s.ReportScore(v, game::GPGSIds::leaderboard_top_drelin_nsw_score);
        }
        game::init(game::Config{d.path().string(), "", false});
        std::vector<int64_t> got;
        for (const auto& e : game::services().board(game::GPGSIds::leaderboard_top_drelin_nsw_score))
            got.push_back(e.score);
        EXPECT_EQ(got, c.boardAfter) << c.settings;
    }
}

TEST(ServicesLoad, DuplicatesAndOverLongEntriesAreDropped) {
    TempDir dir;
    std::string path = dir.file("services.json");
    std::string longId(5000, 'a');
    // The same achievement appears twice with different dates, one id is far too long, and board
    // "b" is split over two objects. The valid entry after the long id shows that loading
    // continues.
    writeBytes(path, "{\"achievements\": [{\"id\": \"achievement_rat\", \"date\": \"d1\"},"
                     "{\"id\": \"achievement_rat\", \"date\": \"d2\"},"
                     "{\"id\": \"" + longId + "\", \"date\": \"d3\"},"
                     "{\"id\": \"achievement_fan\", \"date\": \"d4\"}],"
                     "\"leaderboards\": [{\"id\": \"b\", \"scores\": [{\"score\": 5, \"date\": \"d\"}]},"
                     "{\"id\": \"b\", \"scores\": [{\"score\": 7, \"date\": \"d\"}]}]}");
    LogCapture log;
    game::GameServices s;
    s.open(path);
    ASSERT_EQ(s.unlocked().size(), 2u);
    // Of two equal achievements the first one read is kept, so its date is d1.
    EXPECT_EQ(s.unlocked()[0].date, "d1");
    EXPECT_EQ(s.unlocked()[1].id, "achievement_fan");
    EXPECT_FALSE(s.isUnlocked(longId));
    EXPECT_EQ(s.boards(), std::vector<std::string>{"b"});
    // The second "b" is merged and not thrown away: both scores end up in one board, with 7 ahead
    // of 5.
    ASSERT_EQ(s.board("b").size(), 2u);
    EXPECT_EQ(s.board("b")[0].score, 7);
    // One line covers the whole file, however many entries were dropped.
    EXPECT_EQ(log.lines().size(), 1u);
}

// The timed arena's record goes to disk as one write, so no kill can tear it.
TEST(PrefsChecked, TheTimedRecordIsOneWrite) {
    TempDir dir;
    std::string path = dir.file("settings.json");
    // Declared before the scene, so the saves made while the scene runs go through the counter.
    CountingPlatform platform;
    // The callback points the process-wide store at the file and gives it a record of 30 seconds
    // for the run to beat.
    timed_support::TimedScene s(5, [&] {
        game::prefs().open(path);
        game::prefs().Set({{"Rec", std::string("00:30")}, {"m", 0}, {"s", 30}});
    });
    s.ar->t = 75;
    s.ar->AntiATK = false;
    s.ar->Timer();
    // Taken after the timer has run, so the difference below holds just the writes of the
    // game-over tick.
    int before = platform.writes[path];
    // With no health left, the next tick ends the game, and that is when the record is stored.
    s.ctl->Hp = 0;
    s.w.tick();
    ASSERT_TRUE(s.ctl->IsGameOver);
    EXPECT_EQ(platform.writes[path] - before, 1);
    Prefs onDisk;
    onDisk.open(path);
    // 75 seconds is 1 * 60 + 15. The text and the two numbers must agree, since a save for each
    // could leave them apart after a kill.
    EXPECT_EQ(onDisk.GetString("Rec", ""), "01:15");
    EXPECT_EQ(onDisk.GetInt("m", -1), 1);
    EXPECT_EQ(onDisk.GetInt("s", -1), 15);
    // Moves the process-wide store off this folder while the folder and the counting platform
    // still exist.
    game::init(game::Config{});
}
