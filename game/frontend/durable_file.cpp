#include "game/frontend/durable_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace game {

namespace durable {

std::string utcNow(const char* format) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

std::string asideName(const std::string& path, const std::string& stamp) {
    std::string base = path + ".corrupt-" + stamp;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(base, ec))) return base;
    for (int i = 2;; ++i) {
        std::string name = base + "-" + std::to_string(i);
        if (!fs::exists(fs::symlink_status(name, ec))) return name;
    }
}

namespace {

std::string errnoText(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

// Best effort: makes the rename itself survive a power cut.
void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string writeAtomically(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return errnoText("cannot create temporary file");
    std::string err;
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) err = errnoText("write failed");
    else if (std::fflush(f) != 0) err = errnoText("flush failed");
    else if (::fsync(fileno(f)) != 0) err = errnoText("sync failed");
    if (std::fclose(f) != 0 && err.empty()) err = errnoText("close failed");
    if (err.empty() && std::rename(tmp.c_str(), path.c_str()) != 0) err = errnoText("rename failed");
    if (!err.empty()) {
        std::remove(tmp.c_str());
        return err;
    }
    syncFolder(fs::path(path).parent_path());
    return {};
}

}  // namespace durable

nlohmann::ordered_json DurableFile::open(const std::string& path, const std::string& what,
                                         const Validator& valid) {
    if (path.empty()) {
        close();
        return nullptr;
    }
    path_ = path;
    what_ = what;
    persistent_ = true;
    failing_ = false;

    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    if (!dir.empty() && !fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            eng::logLine("Cannot create folder " + dir.string() + " for the " + what + " (" + ec.message() +
                         "); keeping them in memory only.");
            failing_ = true;
            return nullptr;
        }
    }

    if (!fs::exists(fs::symlink_status(path, ec))) return nullptr;

    std::string problem;
    nlohmann::ordered_json doc;
    std::ifstream in;
    bool regular = fs::is_regular_file(fs::status(path, ec));
    if (regular) in.open(path, std::ios::binary);
    if (!regular) {
        problem = "is not a regular file";
    } else if (!in) {
        problem = "cannot be read";
    } else {
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        doc = nlohmann::ordered_json::parse(bytes, nullptr, false);
        if (doc.is_discarded()) problem = "is not valid JSON";
        else if (!valid(doc)) problem = "does not hold the expected data";
    }
    in.close();
    if (problem.empty()) return doc;

    std::string aside = durable::asideName(path, durable::utcNow("%Y%m%d-%H%M%S"));
    fs::rename(path, aside, ec);
    if (ec) {
        // Saving now would overwrite the only copy, so this run stays in memory.
        persistent_ = false;
        eng::logLine("The " + what + " file " + path + " " + problem + " and could not be moved aside (" +
                     ec.message() + "); left it untouched and running in memory only.");
    } else {
        eng::logLine("The " + what + " file " + path + " " + problem + "; moved it to " + aside +
                     " and started empty.");
    }
    return nullptr;
}

void DurableFile::close() {
    path_.clear();
    persistent_ = false;
    failing_ = false;
}

void DurableFile::save(const std::string& text) {
    if (!persistent_) return;
    std::error_code ec;
    fs::path dir = fs::path(path_).parent_path();
    if (!dir.empty() && !fs::is_directory(dir, ec)) fs::create_directories(dir, ec);
    std::string err = durable::writeAtomically(path_, text);
    if (err.empty()) {
        failing_ = false;
        return;
    }
    if (!failing_)
        eng::logLine("Could not save the " + what_ + " to " + path_ + " (" + err +
                     "); changes are kept in memory.");
    failing_ = true;
}

}  // namespace game
