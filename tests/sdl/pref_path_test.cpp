/*
 * Runs prefPath under four settings of XDG_DATA_HOME, with HOME pointed at a scratch folder, and
 * checks both the returned string and the folder on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/sdl/pref_path.h"

namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied at once, since setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Not copied: the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

struct Case {
    const char* xdg;      // nullptr: unset
    const char* expect;   // relative to the temporary folder
};

TEST(PrefPath, DataHomeIsXdgWhenAbsoluteElseTheHomeShare) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("hb_prefpath_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "home");
    // A named string, because the last case keeps its c_str() until the loop ends.
    std::string xdgAbs = (root / "xdg").string();
    EnvVar home("HOME", (root / "home").c_str());
    const Case cases[] = {
        {nullptr, "home/.local/share/org/app/"},
        {"", "home/.local/share/org/app/"},          // empty: ignored, never "/org/app"
        {"relative/dir", "home/.local/share/org/app/"},  // relative: ignored
        {xdgAbs.c_str(), "xdg/org/app/"},
    };
    for (const Case& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        std::string got = eng::sdl::prefPath("org", "app");
        // The trailing slash survives the join, so prefPath must return one too.
        EXPECT_EQ(got, (root / c.expect).string()) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
        // Only "home" was made above, so the rest of the path must come from prefPath.
        EXPECT_TRUE(fs::is_directory(got)) << got;
    }
    fs::remove_all(root);
}

}  // namespace
