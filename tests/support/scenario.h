#pragma once
// Whole runs of the program in-process: a fresh data folder per test, a
// script written into it, and the dump lines the run printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/runner.h"
#include "engine/audio.h"
#include "engine/core.h"
#include "game/game.h"

namespace testing_support {

class ScenarioTest : public ::testing::Test {
protected:
    // `prefix` names the temporary folder ("hb_<prefix>_<pid>_<test>").
    explicit ScenarioTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("hb_" + prefix_ + "_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        game::init(game::Config{});  // back to the in-memory store for the other suites
        eng::audio().setMasterVolume(1);
        std::filesystem::remove_all(dir_);
    }

    // Runs `args` plus --script (the given text), --dump and --data-dir; the run must exit 0.
    std::vector<eng::Json> runScript(app::Host& host, std::vector<std::string> args, const std::string& script) {
        std::string path = (dir_ / "script.txt").string();
        std::ofstream(path) << script;
        for (const std::string& a : {std::string("--script"), path, std::string("--dump"), std::string("--data-dir"),
                                     (dir_ / "data").string()})
            args.push_back(a);
        std::ostringstream out, err;
        int code = app::runProgram(args, host, out, err);
        EXPECT_EQ(code, 0) << err.str();
        std::vector<eng::Json> dumps;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) dumps.push_back(eng::Json::parse(line));
        return dumps;
    }

    std::filesystem::path dir_;

private:
    std::string prefix_;
};

}  // namespace testing_support
