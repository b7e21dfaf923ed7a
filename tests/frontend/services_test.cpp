/*
 * Checks a local store of achievements and score boards: sign-in, unlocks, ranking, the menu hooks
 * and the JSON file behind them. Tests that need no file call openMemory(); the others open a path
 * in a TempDir, report, and read the same path with a second GameServices to see what reached the
 * disk. Replacing the clock with a counter makes a date tell which report it came from, so ties
 * and repeats can be told apart. Damage is tested at two levels: a file unreadable as a whole is
 * moved aside, while a bad entry in a readable file is dropped alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "game/frontend/gpgs_ids.h"
#include "game/frontend/services.h"
#include "store_test_util.h"

using namespace storetest;
using game::GameServices;

namespace {

// Dates "d1", "d2", ... in report order.
void pinClock(GameServices& s) {
    // The lambda outlives this function, so it holds the counter through a shared_ptr; copies of
    // the lambda go on counting together.
    auto n = std::make_shared<int>(0);
    s.clock = [n] { return "d" + std::to_string(++*n); };
}

// Keeps the list's order, so comparing the result checks the ranking as well as the values.
std::vector<int64_t> scores(const std::vector<GameServices::Entry>& list) {
    std::vector<int64_t> out;
    for (const auto& e : list) out.push_back(e.score);
    return out;
}

std::vector<std::string> dates(const std::vector<GameServices::Entry>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.date);
    return out;
}

}  // namespace

TEST(GameServices, SignInAlwaysSucceedsAndAnswersAtOnce) {
    GameServices s;
    s.openMemory();
    s.Activate();
    EXPECT_TRUE(s.activated());
    int calls = 0;
    bool result = false;
    // The answer must come before SignIn returns: calls is checked on the next line, with nothing
    // run in between.
    s.SignIn([&](bool ok) { ++calls; result = ok; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_TRUE(s.signedIn());
    s.SignOut();
    EXPECT_FALSE(s.signedIn());
    // Calling an empty std::function throws bad_function_call, so SignIn has to test for a missing
    // callback first.
    EXPECT_NO_THROW(s.SignIn({}));
}

TEST(GameServices, AnAchievementUnlocksOnceWithItsFirstDate) {
    GameServices s;
    s.openMemory();
    pinClock(s);
    std::vector<bool> answers;
    auto done = [&](bool ok) { answers.push_back(ok); };

    s.ReportProgress(game::GPGSIds::achievement_rat, 100.0, done);
    s.ReportProgress(game::GPGSIds::achievement_rat, 100.0, done);
    // Partial progress is answered with true as well, yet it unlocks nothing.
    s.ReportProgress(game::GPGSIds::achievement_fan, 50.0, done);
    // Reported without a callback, which is why four reports leave only three answers.
    s.ReportProgress(game::GPGSIds::achievement_215, 100.0);

    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    ASSERT_EQ(s.unlocked().size(), 2u);
    EXPECT_EQ(s.unlocked()[0].id, game::GPGSIds::achievement_rat);
    EXPECT_EQ(s.unlocked()[0].date, "d1");
    EXPECT_EQ(s.unlocked()[1].id, game::GPGSIds::achievement_215);
    EXPECT_TRUE(s.isUnlocked(game::GPGSIds::achievement_rat));
    EXPECT_FALSE(s.isUnlocked(game::GPGSIds::achievement_fan));
}

TEST(GameServices, UnknownIdsAreRecordedToo) {
    GameServices s;
    s.openMemory();
    // The id is taken as it comes: being absent from GPGSIds does not turn it away.
    s.ReportProgress("achievement_not_in_the_list", 100.0);
    EXPECT_TRUE(s.isUnlocked("achievement_not_in_the_list"));
}

TEST(GameServices, DefaultDatesAreUtcIso8601) {
    GameServices s;
    s.openMemory();
    s.ReportProgress(game::GPGSIds::achievement_ouch, 100.0);
    s.ReportScore(7, game::GPGSIds::leaderboard_top_of_drelintime);
    // No pinned clock here, so the store's own is used. regex_match needs the whole string to fit:
    // a fraction of a second or an offset in place of Z would fail.
    std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)");
    EXPECT_TRUE(std::regex_match(s.unlocked().at(0).date, iso)) << s.unlocked()[0].date;
    EXPECT_TRUE(std::regex_match(s.board(game::GPGSIds::leaderboard_top_of_drelintime).at(0).date, iso));
}

TEST(GameServices, ABoardKeepsTheTenBestBestFirst) {
    GameServices s;
    s.openMemory();
    pinClock(s);
    const std::string b = game::GPGSIds::leaderboard_top_drelin_nsw_score;
    int answered = 0;
    // d1..d12: the two 50s and the two 30s show which of equal scores stays first.
    for (int64_t v : {50, 10, 30, 90, 50, -40, 70, 30, 20, 60, 80, 0})
        s.ReportScore(v, b, [&](bool ok) { answered += ok; });
    // Adds one per true answer, so even -40 and 0, which do not make the board, are answered with
    // success.
    EXPECT_EQ(answered, 12);
    auto list = s.board(b);
    EXPECT_EQ(scores(list), (std::vector<int64_t>{90, 80, 70, 60, 50, 50, 30, 30, 20, 10}));
    // Twelve reports for ten places: -40 (d6) and 0 (d12) fall out. Of equal scores the earlier
    // stays ahead: d1 before d5 for 50, d3 before d8 for 30.
    EXPECT_EQ(dates(list), (std::vector<std::string>{"d4", "d11", "d7", "d10", "d1", "d5", "d3", "d8", "d9", "d2"}));

    s.ReportScore(10, b);  // ties the last place: later, so it does not get in
    s.ReportScore(5, b);
    EXPECT_EQ(dates(s.board(b)).back(), "d2");
    s.ReportScore(int64_t(1) << 40, b);  // 64-bit scores
    // 2 to the 40th does not fit in 32 bits. It enters at the top and pushes the 10 out, which
    // leaves 20 last and the size at ten.
    EXPECT_EQ(s.board(b).front().score, int64_t(1) << 40);
    EXPECT_EQ(s.board(b).back().score, 20);
    EXPECT_EQ(s.board(b).size(), 10u);
}

TEST(GameServices, BoardsAreSeparate) {
    GameServices s;
    s.openMemory();
    s.ReportScore(3, "b1");
    s.ReportScore(9, "b2");
    EXPECT_EQ(s.boards(), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(scores(s.board("b1")), (std::vector<int64_t>{3}));
    // A board nobody has reported to reads as an empty list, not as an error.
    EXPECT_TRUE(s.board("b3").empty());
}

TEST(GameServices, ViewsCallTheMenuHooks) {
    GameServices s;
    // With no hook set yet, showing a view must do nothing rather than call an empty function.
    EXPECT_NO_THROW(s.ShowAchievementsUI());
    EXPECT_NO_THROW(s.ShowLeaderboardUI());
    int a = 0, l = 0;
    s.onShowAchievements = [&] { ++a; };
    s.onShowLeaderboards = [&] { ++l; };
    s.ShowAchievementsUI();
    s.ShowLeaderboardUI();
    s.ShowLeaderboardUI();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(l, 2);
}

TEST(GameServices, EverythingSurvivesAReopen) {
    TempDir dir;
    // TempDir makes only its own folder, so the store has to create "data" itself before it can
    // write.
    std::string path = (dir.path() / "data" / "services.json").string();
    {
        GameServices s;
        s.open(path);
        pinClock(s);
        s.ReportProgress(game::GPGSIds::achievement_secret_end, 100.0);
        s.ReportProgress(game::GPGSIds::achievement_brain, 100.0);
        s.ReportScore(136, game::GPGSIds::leaderboard_top_of_drelintime);
        s.ReportScore(-5, game::GPGSIds::leaderboard_top_drelin_nsw_score);
        s.ReportScore(200, game::GPGSIds::leaderboard_top_of_drelintime);
    }
    // No temporary file may be left beside the real one after the store is gone.
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    GameServices r;
    r.open(path);
    ASSERT_EQ(r.unlocked().size(), 2u);
    EXPECT_EQ(r.unlocked()[0].id, game::GPGSIds::achievement_secret_end);
    EXPECT_EQ(r.unlocked()[0].date, "d1");
    EXPECT_EQ(r.unlocked()[1].id, game::GPGSIds::achievement_brain);
    // Boards come back in the order of their first report; the later 200 on the first board does
    // not move it.
    EXPECT_EQ(r.boards(), (std::vector<std::string>{game::GPGSIds::leaderboard_top_of_drelintime,
                                                    game::GPGSIds::leaderboard_top_drelin_nsw_score}));
    EXPECT_EQ(scores(r.board(game::GPGSIds::leaderboard_top_of_drelintime)), (std::vector<int64_t>{200, 136}));
    // The clock ran through both kinds of report: two achievements took d1 and d2, so 136 has d3
    // and 200 has d5.
    EXPECT_EQ(dates(r.board(game::GPGSIds::leaderboard_top_of_drelintime)), (std::vector<std::string>{"d5", "d3"}));
    EXPECT_EQ(scores(r.board(game::GPGSIds::leaderboard_top_drelin_nsw_score)), (std::vector<int64_t>{-5}));

    // A re-report after the reopen still keeps the first date.
    r.clock = [] { return std::string("later"); };
    r.ReportProgress(game::GPGSIds::achievement_brain, 100.0);
    GameServices again;
    // r is still alive here, so what is read does not depend on its destructor having run.
    again.open(path);
    EXPECT_EQ(again.unlocked()[1].date, "d2");
}

TEST(GameServices, AHandEditedBoardIsPutInOrder) {
    TempDir dir;
    std::string path = dir.file("services.json");
    std::string board = R"({"id": "b", "scores": [)";
    // Twelve scores in rising order, the reverse of a board's own order and two more than it
    // holds. Opening sorts them and cuts 1 and 2, without a line in the log.
    for (int i = 1; i <= 12; ++i) board += std::string(i > 1 ? "," : "") + R"({"score": )" + std::to_string(i) + R"(, "date": "x"})";
    writeBytes(path, R"({"leaderboards": [)" + board + "]}]}");
    LogCapture log;
    GameServices s;
    s.open(path);
    EXPECT_EQ(scores(s.board("b")), (std::vector<int64_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_TRUE(log.lines().empty());
}

// The parameter is the whole content of the file.
class ServicesCorrupt : public ::testing::TestWithParam<std::string> {};

TEST_P(ServicesCorrupt, IsSetAsideAndServicesStartEmpty) {
    TempDir dir;
    std::string path = dir.file("services.json");
    writeBytes(path, GetParam());
    // Must stand before open(): it counts only the lines logged after its construction.
    LogCapture log;
    GameServices s;
    s.open(path);
    EXPECT_TRUE(s.unlocked().empty());
    EXPECT_TRUE(s.boards().empty());

    // The damaged bytes are kept unchanged under a new name, and the one log line gives that path
    // so a player can find them.
    auto aside = entriesStartingWith(dir.path(), "services.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(dir.file(aside[0])), GetParam());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(dir.file(aside[0])), std::string::npos) << log.lines()[0];

    // Moving the bad file frees its path, so the next report writes a good one. The reopen reads
    // it without a second complaint.
    s.ReportProgress("achievement_rat", 100.0);
    GameServices r;
    r.open(path);
    EXPECT_TRUE(r.isUnlocked("achievement_rat"));
    EXPECT_EQ(log.lines().size(), 1u);
}

// Bytes that are no JSON, valid JSON whose top is not an object, and an object cut short. The
// length 9 is two control bytes plus the seven letters of "garbage".
INSTANTIATE_TEST_SUITE_P(Files, ServicesCorrupt,
                         ::testing::Values(std::string("\x01\x02garbage", 9), "[]", "{\"achievements\": 1"));

// One broken entry costs itself: the good ones around it are kept and the file stays.
class ServicesBadEntry : public ::testing::TestWithParam<std::string> {};

TEST_P(ServicesBadEntry, IsDroppedAndTheRestKept) {
    TempDir dir;
    std::string path = dir.file("services.json");
    // A fourth place: under a key other than the two the tests read, where the entry must not harm
    // its neighbours either.
    const std::string bytes = "{\"achievements\": [{\"id\": \"good\", \"date\": \"d\"}], \"extra\": [" + GetParam() +
                              "], \"leaderboards\": [{\"id\": \"top\", \"scores\": [{\"score\": 7, \"date\": \"d\"}]}]}";
    // The broken part goes in each of the three places a file can hold it.
    for (const std::string& text :
         {std::string("{\"achievements\": [{\"id\": \"good\", \"date\": \"d\"}, ") + GetParam() +
              "], \"leaderboards\": [{\"id\": \"top\", \"scores\": [{\"score\": 7, \"date\": \"d\"}]}]}",
          std::string("{\"achievements\": [{\"id\": \"good\", \"date\": \"d\"}], \"leaderboards\": [") + GetParam() +
              ", {\"id\": \"top\", \"scores\": [{\"score\": 7, \"date\": \"d\"}]}]}",
          std::string("{\"achievements\": [{\"id\": \"good\", \"date\": \"d\"}], \"leaderboards\": [{\"id\": \"top\", "
                      "\"scores\": [") + GetParam() + ", {\"score\": 7, \"date\": \"d\"}]}]}",
          bytes}) {
        // Overwrites the file of the pass before. The folder is shared by the four passes, so a
        // set-aside copy from one would also fail the later ones.
        writeBytes(path, text);
        LogCapture log;
        GameServices s;
        s.open(path);
        EXPECT_TRUE(s.isUnlocked("good")) << text;
        // Exactly {7}: in the scores list, "12" must not be read as 12, nor 1.5 cut to 1.
        EXPECT_EQ(scores(s.board("top")), std::vector<int64_t>{7}) << text;
        EXPECT_TRUE(entriesStartingWith(dir.path(), "services.json.corrupt-").empty()) << text;
        // At most one, not exactly one, so a place where the entry is passed over in silence is
        // accepted too.
        EXPECT_LE(log.lines().size(), 1u) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ServicesBadEntry,
    ::testing::Values("5", R"({"id": 5, "date": "x"})", R"({"id": "a"})", R"({"id": "b"})",
                      R"({"id": "b", "scores": {}})", R"({"score": "12", "date": "x"})", R"({"score": 1.5, "date": "x"})",
                      R"({"score": 1e400, "date": "x"})", R"({"score": -1e400, "date": "x"})",
                      R"({"score": 18446744073709551615, "date": "x"})", "{\"id\": \"bad\xff\", \"date\": \"x\"}",
                      "{\"score\": 3, \"date\": \"\xc3\"}", R"({"id": "\ud800", "date": "x"})"));

namespace {

TEST(GameServices, ABatchKeepsItsReportsInMemoryAndSavesThemTogether) {
    TempDir dir;
    std::string path = dir.file("services.json");
    GameServices s;
    s.open(path);
    {
        // Holds back the file until the end of this block; reads from s see the reports at once.
        GameServices::Batch together(s);
        s.ReportProgress("a", 100);
        s.ReportScore(5, "b");
        EXPECT_TRUE(s.isUnlocked("a"));
        EXPECT_FALSE(fs::exists(path));  // nothing written yet: a kill here loses both or neither
    }
    // s is still open, so the file was written by the end of the batch and not by closing the
    // store.
    GameServices again;
    again.open(path);
    EXPECT_TRUE(again.isUnlocked("a"));
    EXPECT_EQ(scores(again.board("b")), std::vector<int64_t>{5});
}

}  // namespace
