// The test program's entry: log lines are kept, not printed, so a green run
// shows only results; a failing test gets the lines it logged printed after it.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/log.h"

namespace {

class LogOnFailure : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        eng::debugLog().echo = false;
        start_ = eng::debugLog().lines().size();
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        const auto& lines = eng::debugLog().lines();
        // The log drops its oldest half when it grows long; then show what is left.
        if (start_ > lines.size()) start_ = 0;
        if (info.result() && info.result()->Failed() && start_ < lines.size()) {
            std::fprintf(stderr, "-- log of %s.%s:\n", info.test_suite_name(), info.name());
            for (size_t i = start_; i < lines.size(); ++i) std::fprintf(stderr, "   %s\n", lines[i].c_str());
        }
        eng::debugLog().echo = false;
    }

private:
    size_t start_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    eng::debugLog().echo = false;
    ::testing::UnitTest::GetInstance()->listeners().Append(new LogOnFailure);
    return RUN_ALL_TESTS();
}
