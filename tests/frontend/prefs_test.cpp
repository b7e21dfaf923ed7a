/*
 * Checks the settings store by writing through one Prefs and reading through a second one opened
 * on the same path, so a value that stayed in memory cannot pass as saved. Broken files and
 * unusable folders are made by hand, and the captured log shows that each trouble is reported once
 * while the values live on in memory. The later tests cover the key catalogue, which gives each
 * key its type, default and domain, and the typed readers that look keys up in the process-wide
 * store. Tests that use that store switch it to memory first, because it keeps its values from one
 * test to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "game/frontend/durable_file.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "store_test_util.h"

using namespace storetest;
using game::Prefs;

TEST(Prefs, EveryWriteIsOnDiskAtOnce) {
    TempDir dir;
    std::string path = dir.file("prefs.json");
    Prefs p;
    p.open(path);
    EXPECT_TRUE(p.all().empty());

    p.SetInt("Snd", 1);
    EXPECT_EQ(p.GetInt("Snd", 0), 1);
    {
        // Opened while the first store is still alive, so the value cannot have been saved by a
        // close or a destructor.
        Prefs again;
        again.open(path);
        EXPECT_EQ(again.GetInt("Snd", 0), 1);
    }
    p.SetString("Rec", "02:15");
    p.SetInt("RNS", -40);
    p.SetInt("Snd", 0);
    EXPECT_EQ(p.GetString("Rec", "00:00"), "02:15");

    Prefs reopened;
    reopened.open(path);
    EXPECT_EQ(reopened.GetInt("Snd", 1), 0);
    EXPECT_EQ(reopened.GetInt("RNS", 0), -40);
    EXPECT_EQ(reopened.GetString("Rec", "00:00"), "02:15");
    EXPECT_EQ(reopened.all().size(), 3u);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // The one entry is the store itself: no temporary and no set-aside file is left beside it.
    EXPECT_EQ(entriesStartingWith(dir.path(), "prefs.json").size(), 1u);
}

TEST(Prefs, AKeyHoldsOneType) {
    TempDir dir;
    Prefs p;
    p.open(dir.file("prefs.json"));
    p.SetString("Rec", "01:15");
    p.SetString("x", "5");
    p.SetInt("RNS", 5);
    // Reading with the other type gives the caller's default; nothing is converted, not even the
    // text "5" under "x" below.
    EXPECT_EQ(p.GetInt("Rec", 7), 7);
    EXPECT_EQ(p.GetString("RNS", "none"), "none");

    Prefs reopened;
    reopened.open(dir.file("prefs.json"));
    // The type has to survive the file as well: "5" comes back as text and 5 as a number.
    EXPECT_EQ(reopened.GetInt("x", 0), 0);
    EXPECT_EQ(reopened.GetString("x", ""), "5");
    EXPECT_EQ(reopened.GetString("RNS", "none"), "none");
    EXPECT_EQ(reopened.GetInt("RNS", 0), 5);
}

TEST(Prefs, MissingKeysGiveTheCallersDefault) {
    Prefs p;
    p.openMemory();
    // The same missing key is read with two defaults, so the answer must come from the caller and
    // a read must not store it.
    EXPECT_EQ(p.GetInt("Rus", 1), 1);
    EXPECT_EQ(p.GetInt("Rus", 0), 0);
    EXPECT_EQ(p.GetString("Rec", "00:00"), "00:00");
}

TEST(Prefs, KeepsTextThatIsNotAscii) {
    TempDir dir;
    Prefs p;
    p.open(dir.file("prefs.json"));
    // Quotes and the line break need escaping in JSON, while the other characters need their UTF-8
    // bytes kept.
    p.SetString("name", "Перерыв ▸ \"quoted\"\n");
    Prefs reopened;
    reopened.open(dir.file("prefs.json"));
    EXPECT_EQ(reopened.GetString("name", ""), "Перерыв ▸ \"quoted\"\n");
}

TEST(Prefs, MemoryStoreWritesNoFile) {
    TempDir dir;
    std::string path = dir.file("prefs.json");
    Prefs p;
    p.open(path);
    p.SetInt("Was", 1);
    // Switching to memory forgets the values and the path but leaves the file alone, so "Was" can
    // still be read from it below.
    p.openMemory();
    EXPECT_TRUE(p.all().empty());
    EXPECT_TRUE(p.path().empty());
    p.SetInt("RNS", 2);
    EXPECT_EQ(p.GetInt("RNS", 0), 2);

    Prefs onDisk;
    onDisk.open(path);
    EXPECT_EQ(onDisk.GetInt("Was", 0), 1);
}

TEST(Prefs, CreatesMissingFolders) {
    TempDir dir;
    std::string path = (dir.path() / "a" / "b" / "prefs.json").string();
    LogCapture log;
    Prefs p;
    p.open(path);
    // Both folder levels exist after open, before the first write needs them.
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b"));
    p.SetInt("Df", 2);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(log.lines().empty());

    Prefs reopened;
    reopened.open(path);
    EXPECT_EQ(reopened.GetInt("Df", 0), 2);
}

// The content is a std::string, not a C string, because one case begins with a zero byte.
struct CorruptCase {
    const char* name;
    std::string bytes;
};

class PrefsCorrupt : public ::testing::TestWithParam<CorruptCase> {};

// Runs once for each broken content. The file must be moved and not copied or deleted, since it
// may be all that is left of the player's settings.
TEST_P(PrefsCorrupt, IsSetAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    std::string path = dir.file("prefs.json");
    writeBytes(path, GetParam().bytes);
    LogCapture log;

    Prefs p;
    p.open(path);
    EXPECT_TRUE(p.all().empty());
    // The default comes back as given, although a stored 3 under this key would be refused:
    // domains apply to stored values and not to the caller's default.
    EXPECT_EQ(p.GetInt("Rus", 3), 3);

    auto aside = entriesStartingWith(dir.path(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    std::string asidePath = dir.file(aside[0]);
    EXPECT_EQ(readBytes(asidePath), GetParam().bytes);
    EXPECT_FALSE(fs::exists(path));
    ASSERT_EQ(log.lines().size(), 1u);
    // The message names the old path and the new one, so the user can find the moved file.
    EXPECT_NE(log.lines()[0].find(asidePath), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];

    // The game runs on with a fresh file; the old one stays untouched.
    p.SetInt("Rus", 0);
    Prefs reopened;
    reopened.open(path);
    EXPECT_EQ(reopened.GetInt("Rus", 1), 0);
    // The new save must not touch the set-aside copy, and the reload must find nothing more to
    // report.
    EXPECT_EQ(readBytes(asidePath), GetParam().bytes);
    EXPECT_EQ(log.lines().size(), 1u);
}

// The explicit length in the first case keeps its leading zero byte; without it the string would
// be empty. Array, Number and String are valid JSON but not an object. The last case pairs a
// number that would be dropped alone with a cut-off end, which still condemns the whole file. The
// lambda supplies the test names, which must be unique and may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsCorrupt,
    ::testing::Values(CorruptCase{"Garbage", std::string("\x00\xff{\"Rus\": 1", 12)},
                      CorruptCase{"Empty", ""},
                      CorruptCase{"Truncated", "{\"Rus\": 1, \"Snd\""},
                      CorruptCase{"Array", "[1, 2, 3]"},
                      CorruptCase{"Number", "42"},
                      CorruptCase{"String", "\"Rus\""},
                      CorruptCase{"TrailingGarbage", "{\"Rus\": 1} x"},
                      CorruptCase{"HugeNumberAndBroken", "{\"Rus\": 1e400, \"Snd\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, AnExistingAsideNameGetsACounter) {
    TempDir dir;
    std::string path = dir.file("prefs.json");
    EXPECT_EQ(game::durable::asideName(path, "20261222-203100"), path + ".corrupt-20261222-203100");
    writeBytes(path + ".corrupt-20261222-203100", "x");
    // The plain name counts as the first, so the counter starts at 2. With that taken as well, the
    // search moves on to 3.
    writeBytes(path + ".corrupt-20261222-203100-2", "y");
    EXPECT_EQ(game::durable::asideName(path, "20261222-203100"), path + ".corrupt-20261222-203100-3");
}

TEST(Prefs, TwoCorruptFilesInARowAreBothKept) {
    TempDir dir;
    std::string path = dir.file("prefs.json");
    LogCapture log;
    writeBytes(path, "first");
    // A temporary store is enough, since the file is set aside during open. Both opens can fall
    // within the same second, and then the counter keeps the second file from replacing the first.
    Prefs().open(path);
    writeBytes(path, "second");
    Prefs().open(path);
    auto aside = entriesStartingWith(dir.path(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Compared as sets, because the order of the directory entries does not say which file came
    // first.
    std::set<std::string> contents{readBytes(dir.file(aside[0])), readBytes(dir.file(aside[1]))};
    EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(Prefs, AFolderInPlaceOfTheFileIsSetAside) {
    TempDir dir;
    std::string path = dir.file("prefs.json");
    // The inner folder makes it a directory with content, which must move along whole.
    fs::create_directories(fs::path(path) / "inner");
    LogCapture log;
    Prefs p;
    p.open(path);
    auto aside = entriesStartingWith(dir.path(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_directory(dir.path() / aside[0] / "inner"));
    EXPECT_EQ(log.lines().size(), 1u);
    // With the directory out of the way, the next save can create an ordinary file under that
    // name.
    p.SetInt("Was", 1);
    EXPECT_TRUE(fs::is_regular_file(path));
}

// A folder that cannot be written: the values live on in memory, one line is logged.
TEST(Prefs, UnwritableLocationDoesNotStopTheGame) {
    // Each setup prepares its obstacle inside the given folder and returns a path that cannot be
    // written.
    struct Setup {
        const char* name;
        std::function<std::string(const TempDir&)> make;  // returns the store path
    };
    std::vector<Setup> setups{
        {"parent is a file", [](const TempDir& d) {
             // A regular file stands where the parent folder should be, so creating the folder
             // fails, even for root.
             writeBytes(d.file("blocker"), "not a folder");
             return (d.path() / "blocker" / "prefs.json").string();
         }}};
    if (::geteuid() != 0)  // permissions do not stop root
        setups.push_back({"read-only folder", [](const TempDir& d) {
                              fs::create_directories(d.path() / "ro");
                              // Reading and entering are allowed but creating entries is not, so
                              // the folder exists and it is the save that fails.
                              fs::permissions(d.path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                              return (d.path() / "ro" / "prefs.json").string();
                          }});
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.name);
        TempDir dir;
        std::string path = s.make(dir);
        LogCapture log;
        Prefs p;
        EXPECT_NO_THROW(p.open(path));
        EXPECT_NO_THROW(p.SetInt("Snd", 1));
        EXPECT_NO_THROW(p.SetString("Rec", "01:00"));
        EXPECT_NO_THROW(p.SetInt("Snd", 0));
        EXPECT_EQ(p.GetInt("Snd", 1), 0);
        EXPECT_EQ(p.GetString("Rec", ""), "01:00");
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        // Opening and three failed saves give one line together; a line for each write would flood
        // the log while the game runs.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(Prefs, RecoversWhenTheFolderComesBack) {
    TempDir dir;
    fs::path folder = dir.path() / "data";
    std::string path = (folder / "prefs.json").string();
    Prefs p;
    p.open(path);
    p.SetInt("Was", 1);

    fs::remove_all(folder);
    // A file under the folder's name stops the store from simply creating the folder again.
    writeBytes(folder.string(), "in the way");
    LogCapture log;
    p.SetInt("Df", 2);
    p.SetInt("JH", 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(p.GetInt("Df", 0), 2);

    fs::remove(folder);
    // A save writes the whole store and not just the changed key, so this one also brings back
    // "Df" and "JH", whose own saves had failed.
    p.SetInt("DC", 1);
    Prefs reopened;
    reopened.open(path);
    EXPECT_EQ(reopened.GetInt("Was", 0), 1);
    EXPECT_EQ(reopened.GetInt("Df", 0), 2);
    EXPECT_EQ(reopened.GetInt("JH", 0), 1);
    EXPECT_EQ(reopened.GetInt("DC", 0), 1);

    // A later failure is reported again.
    fs::remove_all(folder);
    writeBytes(folder.string(), "in the way");
    p.SetInt("DC", 2);
    // The successful save in between makes the warning due again: one line for the first outage
    // and one for the second.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(Prefs, ProcessWideStoreIsOneInstance) {
    EXPECT_EQ(&game::prefs(), &game::prefs());
}

TEST(PrefKeys, EveryKeyIsListedOnceWithItsType) {
    std::set<std::string> names;
    // insert reports false for a name that is already in the set, so a key listed twice fails here
    // with its name.
    for (const auto& k : game::keys::kAll) EXPECT_TRUE(names.insert(k.name).second) << k.name;
    // Adding or removing a key in the catalogue means changing this number too.
    EXPECT_EQ(names.size(), 44u);
    ASSERT_NE(game::keys::find("Rec"), nullptr);
    EXPECT_EQ(game::keys::find("Rec")->type, game::keys::Type::String);
    EXPECT_EQ(game::keys::find("m")->type, game::keys::Type::Int);
    // An unknown name gives null, so callers have to check before they use the result.
    EXPECT_EQ(game::keys::find("nope"), nullptr);
    for (const char* t : game::keys::kTrophies) EXPECT_TRUE(names.count(t)) << t;
}

// The desktop program keeps keys of its own; each has one reader and its default here.
TEST(PrefKeys, TheDesktopsOwnKeysCarryTheirDefaults) {
    namespace keys = game::keys;
    // The whole set is compared, so a new desktop key fails this test until it is listed here.
    std::set<std::string> desktop;
    for (const auto& k : keys::kAll)
        if (k.desktop) desktop.insert(k.name);
    EXPECT_EQ(desktop, (std::set<std::string>{"Ads", "font", "WinScale", "Fullscreen", "WinX", "WinY", "WinW", "WinH",
                                              "Renderer", "Vsync", "FrameCap"}));
    EXPECT_EQ(keys::find("Ads")->type, keys::Type::String);
    EXPECT_STREQ(keys::stringDefault("Ads"), "intermission");
    EXPECT_EQ(keys::find("font")->type, keys::Type::String);
    EXPECT_STREQ(keys::stringDefault("font"), "");
    EXPECT_EQ(keys::find("WinScale")->type, keys::Type::Int);
    EXPECT_EQ(keys::intDefault("WinScale"), 2);
    EXPECT_EQ(keys::find("Fullscreen")->type, keys::Type::Int);
    EXPECT_EQ(keys::intDefault("Fullscreen"), 0);
    EXPECT_STREQ(keys::stringDefault("Renderer"), "auto");
    EXPECT_EQ(keys::intDefault("Vsync"), 1);
    EXPECT_EQ(keys::intDefault("FrameCap"), 60);
    // What a hand-edited file may hold for the drawing settings, and what the store takes.
    const struct {
        const char* key;
        game::Prefs::Value value;
        bool taken;
    } drawing[] = {
        {"Renderer", std::string("auto"), true},     {"Renderer", std::string("gl"), true},
        {"Renderer", std::string("software"), true}, {"Renderer", std::string("vulkan"), false},
        {"Renderer", std::string("GL"), false},      {"Renderer", 1, false},
        {"Vsync", 0, true},                          {"Vsync", 2, false},
        {"FrameCap", 30, true},                      {"FrameCap", 240, true},
        {"FrameCap", 29, false},                     {"FrameCap", 0, false},
        {"FrameCap", 241, false},
    };
    // Asks the domain check directly, without a store between, so no fallback to a default can
    // hide the answer.
    for (const auto& d : drawing) EXPECT_EQ(game::inDomain(keys::find(d.key), d.value), d.taken) << d.key;
    // Every default lies in its own key's domain.
    for (const auto& k : keys::kAll) {
        if (!k.desktop) continue;
        game::Prefs::Value def = k.type == keys::Type::Int ? game::Prefs::Value(k.intDefault)
                                                           : game::Prefs::Value(std::string(k.stringDefault));
        EXPECT_TRUE(game::inDomain(&k, def)) << k.name;
    }
}

// The typed readers: a missing key reads as the catalogue's one default (texts in
// Russian; the sound as the scene asks for a fresh install), stored values read as they are, a
// value outside the domain as the default.
TEST(PrefKeys, TypedReadersUseTheCataloguesDefault) {
    namespace keys = game::keys;
    // Sound is read twice because its default depends on what the scene asks for. The two fields
    // differ just when the stored value is missing or outside its domain.
    struct Read {
        int rus, soundQuiet, soundOn, cultured, difficulty, staticStick, defeatTaps;
        bool operator==(const Read&) const = default;
    };
    // The typed readers take no store as argument; they use the process-wide one that each case
    // fills below.
    auto read = [] {
        return Read{keys::rus(), keys::soundOn(keys::FreshSound::Quiet), keys::soundOn(keys::FreshSound::On), keys::cultured(), keys::difficulty(), keys::staticStick(), keys::defeatTaps()};
    };
    // The last row puts every key outside its domain and must give the same result as the first,
    // where nothing is stored. In the rows between, both sound fields follow the stored value.
    const struct {
        std::vector<std::pair<const char*, int>> stored;
        Read want;
    } cases[] = {
        {{}, {1, 0, 1, 0, 0, 0, 0}},
        {{{"Rus", 0}, {"Snd", 0}, {"CulM", 1}, {"Df", 2}, {"JH", 1}, {"DC", -1}}, {0, 0, 0, 1, 2, 1, -1}},
        {{{"Rus", 1}, {"Snd", 1}, {"CulM", 0}, {"Df", 1}, {"JH", 0}, {"DC", 7}}, {1, 1, 1, 0, 1, 0, 7}},
        {{{"Rus", 2}, {"Snd", 2}, {"CulM", -1}, {"Df", 3}, {"JH", 5}, {"DC", -2}}, {1, 0, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Empties the store, so the first case really has no keys and no case sees the values of
        // the one before.
        game::prefs().openMemory();
        for (const auto& [key, value] : c.stored) game::prefs().SetInt(key, value);
        const Read got = read();
        EXPECT_TRUE(got == c.want) << "stored " << c.stored.size() << " keys; rus " << got.rus << " sound " << got.soundQuiet << got.soundOn << " cultured "
                                   << got.cultured << " difficulty " << got.difficulty << " stick "
                                   << got.staticStick << " taps " << got.defeatTaps;
    }
    // Leaves an empty store in memory for the tests that run after this one.
    game::prefs().openMemory();
}

// The set-aside name would be too long for the file system, so the move fails:
// the only copy must then stay as it is, even after writes.
TEST(Prefs, ACorruptFileThatCannotBeMovedIsLeftAlone) {
    TempDir dir;
    // The file name is 240 characters. The set-aside suffix, as in ".corrupt-20261222-203100",
    // adds 24 and makes 264, above the usual limit of 255 bytes for a name. The ".tmp" name needs
    // only 244, so a save would still be possible and has to be held back by the store itself.
    std::string path = dir.file(std::string(240, 'p'));
    writeBytes(path, "{broken");
    LogCapture log;
    Prefs p;
    p.open(path);
    EXPECT_TRUE(p.all().empty());
    // The value is kept in memory only. Saving it would replace the broken file, which is the
    // single copy left.
    p.SetInt("Rus", 0);
    EXPECT_EQ(p.GetInt("Rus", 1), 0);
    EXPECT_EQ(readBytes(path), "{broken");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // The failed move is reported once, and the write that was held back adds no line of its own.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(path), std::string::npos);
}
