// Any bytes as the settings file: the store opens it, saves, and a second
// store opening the saved file reads back exactly the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "game/frontend/prefs.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        // tmpfs when there is one: every save syncs, and a disk would make each round slow.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto d = base / ("hb_fuzz_store_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::debugLog().echo = false;
    eng::debugLog().clear();
    // Each input starts from a clean folder: no file set aside by the last one.
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    const std::string path = (folder() / "settings.json").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    game::Prefs first;
    first.open(path);
    for (const auto& [key, value] : first.all()) {
        (void)first.GetInt(key, 0);
        (void)first.GetString(key, "");
    }
    // A write saves everything that was kept.
    first.SetInt("FuzzRound", 1);
    const auto kept = first.all();

    game::Prefs second;
    second.open(path);
    if (second.all() != kept) __builtin_trap();
    return 0;
}
