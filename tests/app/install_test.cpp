// The build installs like a desktop game: binary, assets, menu entry, metadata,
// icons, manual page and package documents under a prefix, and the installed
// binary runs from there; the Debian package passes the packagers' checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#ifndef HB_BINARY
#error HB_BINARY must name the game binary
#endif
#ifndef HB_SOURCE_DIR
#error HB_SOURCE_DIR must name the source tree
#endif

namespace {

namespace fs = std::filesystem;

int sh(const std::string& cmd) {
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool have(const char* tool) { return sh(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0; }

const fs::path kBuild = fs::path(HB_BINARY).parent_path();
constexpr const char* kAppId = "io.github.heartbox.Heartbox";

class Install : public ::testing::Test {
protected:
    fs::path prefix = fs::temp_directory_path() / ("heartbox_install_" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(prefix); }
    void TearDown() override { fs::remove_all(prefix); }
    // Runs the installed binary with `args`; returns the exit code, stderr in `err`.
    int runInstalled(const std::string& args, std::string& err) {
        const fs::path errFile = prefix / "err.txt";
        int rc = sh("env -u HEARTBOX_ASSETS '" + (prefix / "games/heartbox").string() + "' " + args + " >/dev/null 2>'" +
                    errFile.string() + "'");
        err = slurp(errFile);
        return rc;
    }
};

TEST_F(Install, IntoAPrefixAndRunFromThere) {
    ASSERT_EQ(sh("cmake --install '" + kBuild.string() + "' --strip --prefix '" + prefix.string() + "' >/dev/null"), 0);

    const std::string desktop = std::string("share/applications/") + kAppId + ".desktop";
    const std::string metainfo = std::string("share/metainfo/") + kAppId + ".metainfo.xml";
    for (const std::string& f : {std::string("games/heartbox"), desktop, metainfo,
                                 std::string("share/games/heartbox/assets/sprites/heart.txt"),
                                 std::string("share/icons/hicolor/16x16/apps/heartbox.png"),
                                 std::string("share/icons/hicolor/256x256/apps/heartbox.png"),
                                 std::string("share/icons/hicolor/scalable/apps/heartbox.svg"),
                                 std::string("share/man/man6/heartbox.6.gz"), std::string("share/doc/heartbox/copyright"),
                                 std::string("share/doc/heartbox/changelog.gz")})
        EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
    const std::string icon = slurp(prefix / "share/icons/hicolor/256x256/apps/heartbox.png");
    ASSERT_GE(icon.size(), 8u);
    EXPECT_EQ(icon.substr(1, 3), "PNG");
    // Compressed: the 256 px heart is a few flat colours, far below its 262 KB of raw pixels.
    EXPECT_LT(icon.size(), 4096u);
    EXPECT_NE(slurp(prefix / "share/icons/hicolor/scalable/apps/heartbox.svg").find("<svg"), std::string::npos);

    // The installed binary knows nothing of the sources it was built from (a sanitizer
    // build names its source files in its reports, and is never packaged).
#ifdef HB_PACKAGE_BUILD
    EXPECT_EQ(slurp(prefix / "games/heartbox").find(HB_SOURCE_DIR), std::string::npos);
#endif

    // The packagers' validators, where installed (./test.sh installs them).
    if (have("desktop-file-validate")) {
        EXPECT_EQ(sh("desktop-file-validate '" + (prefix / desktop).string() + "'"), 0);
    }
    if (have("appstreamcli")) {
        EXPECT_EQ(sh("appstreamcli validate --no-net '" + (prefix / metainfo).string() + "' >/dev/null"), 0);
    }
    if (have("man")) {
        EXPECT_EQ(sh("man -l '" + (prefix / "share/man/man6/heartbox.6.gz").string() + "' 2>&1 | grep -q -- --version"), 0);
    }

    // Moved away from the build, with no hint in the environment: it must find its own assets.
    const fs::path installed = prefix;
    prefix = installed.string() + "_moved";
    fs::remove_all(prefix);
    fs::rename(installed, prefix);
    // A broken sprite planted in the installed copy only: its log line proves which assets were read.
    std::ofstream(prefix / "share/games/heartbox/assets/sprites/zz_install_probe.txt") << "grid\nQQ\n";
    std::string err;
    EXPECT_EQ(runInstalled("--headless --seconds 2 --data-dir '" + (prefix / "data").string() + "'", err), 0);
    EXPECT_NE(err.find("zz_install_probe"), std::string::npos) << err;
    EXPECT_EQ(err.find("content: no"), std::string::npos) << err;

    // Without its assets it says where it looked, in one line, and fails before writing anything.
    fs::rename(prefix / "share/games/heartbox/assets", prefix / "share/games/heartbox/elsewhere");
    EXPECT_EQ(runInstalled("--headless --seconds 2 --data-dir '" + (prefix / "data2").string() + "'", err), 1);
    EXPECT_EQ(err.find("heartbox: no asset folder found; looked in "), 0u) << err;
    EXPECT_NE(err.find((prefix / "games/../share/games/heartbox/assets").string()), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(fs::exists(prefix / "data2"));
}

// The Debian package names its library dependencies and passes lintian cleanly.
TEST_F(Install, DebianPackageHasItsLibrariesAndPassesLintian) {
#ifndef HB_PACKAGE_BUILD
    GTEST_SKIP() << "packages are made from optimised builds without sanitizers";
#endif
    if (!have("dpkg-shlibdeps") || !have("file")) GTEST_SKIP() << "file and dpkg-dev are not installed";
    fs::create_directories(prefix);
    ASSERT_EQ(sh("cd '" + kBuild.string() + "' && cpack -G DEB -B '" + prefix.string() + "' >'" +
                 (prefix / "cpack.txt").string() + "' 2>&1"),
              0)
        << slurp(prefix / "cpack.txt");
    fs::path deb;
    for (const auto& e : fs::directory_iterator(prefix))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty()) << slurp(prefix / "cpack.txt");
    ASSERT_EQ(sh("dpkg-deb --field '" + deb.string() + "' Depends >'" + (prefix / "depends.txt").string() + "'"), 0);
    const std::string depends = slurp(prefix / "depends.txt");
    for (const char* lib : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-image-2.0-0",
                            "fonts-dejavu-core"})
        EXPECT_NE(depends.find(lib), std::string::npos) << lib << " missing from: " << depends;
    if (!have("lintian")) GTEST_SKIP() << "lintian is not installed";
    const fs::path out = prefix / "lintian.txt";
    EXPECT_EQ(sh("lintian --allow-root '" + deb.string() + "' >'" + out.string() + "' 2>&1"), 0);
    EXPECT_EQ(slurp(out), "");
}

}  // namespace
