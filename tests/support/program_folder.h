#pragma once
// A whole-program test's own folder: a fresh temporary folder per test with an
// empty data folder in it, removed afterwards, and the program's configuration
// and volume put back; plus the looks at a folder such tests compare.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio.h"
#include "engine/dump.h"
#include "engine/log.h"
#include "game/game.h"
#include "tests/support/program_run.h"

namespace programrun {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every file under `dir` with its bytes, folders marked: equal snapshots, an untouched folder.
inline std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        files[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? readFile(e.path()) : "(folder)";
    return files;
}

// The state a replay must reproduce: the clocks, the scene and every object.
inline eng::Json playState(const eng::Json& d) {
    eng::Json out;
    for (const char* k : {"tick", "time", "realTime", "scene", "fields", "texts", "objects"}) out[k] = d[k];
    return out;
}

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        eng::debugLog().echo = false;
        const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("hb_" + std::string(t->test_suite_name()) + "_" + std::to_string(::getpid()) + "_" + t->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        game::init(game::Config{});
        eng::audio().setMasterVolume(1);
        eng::debugLog().echo = true;
        fs::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Writes `text` to `name` in the folder (its folders made) and gives its path.
    std::string file(const std::string& name, const std::string& text) {
        fs::create_directories(fs::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    fs::path dir_;
};

}  // namespace programrun
