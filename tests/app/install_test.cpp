// The build installs like a desktop game: binary, assets, menu entry and icons
// under a prefix, and the installed binary runs from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#ifndef HB_BINARY
#error HB_BINARY must name the game binary
#endif

namespace {

namespace fs = std::filesystem;

int sh(const std::string& cmd) {
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Install, IntoAPrefixAndRunFromThere) {
    const fs::path build = fs::path(HB_BINARY).parent_path();
    const fs::path prefix = fs::temp_directory_path() / ("heartbox_install_" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    ASSERT_EQ(sh("cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "' >/dev/null"), 0);

    for (const char* f : {"bin/heartbox", "share/applications/heartbox.desktop", "share/heartbox/assets/sprites/heart.txt",
                          "share/icons/hicolor/16x16/apps/heartbox.png", "share/icons/hicolor/256x256/apps/heartbox.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
    std::ifstream icon(prefix / "share/icons/hicolor/48x48/apps/heartbox.png", std::ios::binary);
    char sig[8] = {};
    icon.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");

    // Moved away from the build, with no hint in the environment: it must find its own assets.
    const fs::path moved = prefix.string() + "_moved";
    fs::remove_all(moved);
    fs::rename(prefix, moved);
    // A broken sprite planted in the installed copy only: its log line proves which assets were read.
    std::ofstream(moved / "share/heartbox/assets/sprites/zz_install_probe.txt") << "grid\nQQ\n";
    const fs::path data = moved / "data";
    std::string run = "env -u HEARTBOX_ASSETS '" + (moved / "bin/heartbox").string() + "' --headless --seconds 2 --data-dir '" +
                      data.string() + "' >/dev/null 2>'" + (moved / "err.txt").string() + "'";
    EXPECT_EQ(sh(run), 0);
    std::ifstream err(moved / "err.txt");
    std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(errors.find("zz_install_probe"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("content: no"), std::string::npos) << errors;
    fs::remove_all(moved);
}

}  // namespace
