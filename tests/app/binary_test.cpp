#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    int code;
    std::string output;
};

Outcome runBinary(const std::string& args) {
    std::string cmd = std::string("'") + HB_BINARY + "' " + args + " 2>&1";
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

TEST(AppBinary, BadOptionExitsTwoNamingIt) {
    Outcome o = runBinary("--headless --warp 9");
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.output.find("unknown option --warp"), std::string::npos) << o.output;
}

}  // namespace
