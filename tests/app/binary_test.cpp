#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    int code;
    std::string output;
};

// `env` goes before the program: variables to set or "-u NAME" to drop. The
// timeout only keeps a broken run from hanging the suite.
Outcome runBinary(const std::string& args, const std::string& env = "") {
    // Under the sanitizers the list of known leak suppressions would join the output.
    std::string cmd = "env " + env + " LSAN_OPTIONS=print_suppressions=0 timeout 120 '" + std::string(HB_BINARY) +
                      "' " + args + " 2>&1";
    Outcome o{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return o;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) o.output.append(buf, n);
    int status = ::pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

TEST(AppBinary, HelpExitsZero) {
    Outcome o = runBinary("--help");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_NE(o.output.find("usage: heartbox"), std::string::npos);
}

TEST(AppBinary, ShortHelpAndVersionExitZero) {
    const Outcome help = runBinary("--help");
    Outcome o = runBinary("-h");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output, help.output);
    o = runBinary("--version");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output.rfind("heartbox " HB_VERSION " (build ", 0), 0u) << o.output;
    EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
    EXPECT_EQ(runBinary("-x").code, 2);
}

// Without --data-dir a headless run says where its fresh folder is, and the folder is gone after.
TEST(AppBinary, HeadlessRunWithoutDataDirUsesAFreshFolder) {
    Outcome o = runBinary("--headless --seconds 1", "-u HEARTBOX_ASSETS HOME=/nonexistent/home XDG_DATA_HOME=");
    EXPECT_EQ(o.code, 0) << o.output;
    const std::string lead = "heartbox: headless run without --data-dir: settings kept in ";
    const size_t at = o.output.find(lead);
    ASSERT_NE(at, std::string::npos) << o.output;
    const size_t end = o.output.find(" (removed at exit)\n", at);
    ASSERT_NE(end, std::string::npos) << o.output;
    const std::string dir = o.output.substr(at + lead.size(), end - at - lead.size());
    EXPECT_NE(dir.find("heartbox-headless-"), std::string::npos) << dir;
    EXPECT_FALSE(std::filesystem::exists(dir)) << dir;
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/home"));
}

TEST(AppBinary, BadOptionExitsTwoNamingIt) {
    Outcome o = runBinary("--headless --warp 9");
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.output.find("unknown option --warp"), std::string::npos) << o.output;
}

// A machine with no display: nothing that SDL could reach.
const char* kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

class AppBinaryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("hb_app_binary_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    bool dataEmpty() const { return std::filesystem::is_empty(dir_ / "data"); }

    std::filesystem::path dir_;
};

TEST_F(AppBinaryFiles, AWindowWithoutADisplaySaysSoAndExitsOne) {
    Outcome o = runBinary("--data-dir '" + path("data") + "'", kNoDisplay);
    EXPECT_EQ(o.code, 1) << o.output;
    EXPECT_EQ(o.output.rfind("heartbox: no display (", 0), 0u) << o.output;
    EXPECT_NE(o.output.find("use --headless to run without a window\n"), std::string::npos) << o.output;
    EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
    // Nothing was stored: the next start with a display is still a first start.
    EXPECT_TRUE(dataEmpty());
}

TEST_F(AppBinaryFiles, AScreenshotRunEndsAfterTheShot) {
    struct Case {
        const char* what;
        std::string options, env;
    };
    const Case cases[] = {
        {"headless", "--headless", ""},
        {"no display", "", kNoDisplay},
        // A real window, on SDL's offscreen driver asked for by name; no audio device. SDL's video
        // drivers leave a few allocations in the modules they unload: not ours to check for leaks.
        {"window", "", "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=none ASAN_OPTIONS=detect_leaks=0"},
    };
    for (const Case& c : cases) {
        const std::string shot = path(std::string(c.what) + ".png");
        Outcome o = runBinary(c.options + " --data-dir '" + path("data") + "' --scene Sandbox --screenshot '" + shot +
                                  "' --at 0.5 --dump",
                              c.env);
        EXPECT_EQ(o.code, 0) << c.what << ": " << o.output;
        EXPECT_GT(std::filesystem::file_size(shot), 1000u) << c.what;
        // The final dump shows where the run stopped: right at the shot.
        EXPECT_NE(o.output.find("{\"tick\":30,"), std::string::npos) << c.what << ": " << o.output.substr(0, 300);
        // Beside the dump, only the window's one line about the missing sound.
        const size_t lines = size_t(std::count(o.output.begin(), o.output.end(), '\n'));
        if (c.what == std::string("window")) {
            EXPECT_EQ(o.output.rfind("No audio device (", 0), 0u) << o.output;
            EXPECT_NE(o.output.find("): playing without sound\n{"), std::string::npos) << o.output;
            EXPECT_EQ(lines, 2u) << o.output;
        } else {
            EXPECT_EQ(lines, 1u) << o.output;
        }
    }
}

}  // namespace
