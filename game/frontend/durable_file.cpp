#include "game/frontend/durable_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/platform.h"

namespace fs = std::filesystem;

namespace game {

namespace durable {

// strftime returns 0 when the result does not fit the 64 bytes, and the function then returns an
// empty string.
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
    // symlink_status looks at the name itself, so even a link that points nowhere counts as taken.
    if (!fs::exists(fs::symlink_status(base, ec))) return base;
    for (int i = 2;; ++i) {
        std::string name = base + "-" + std::to_string(i);
        if (!fs::exists(fs::symlink_status(name, ec))) return name;
    }
}

std::string clip(const std::string& s, size_t max) {
    if (s.size() <= max) return s;
    // Steps back while the first byte to be dropped is a UTF-8 continuation byte. With max 4 and
    // "abcéd", byte 4 is the second half of "é", so n becomes 3 and the result is "abc...". The
    // dots come on top of max.
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n) + "...";
}

}  // namespace durable

namespace {

// Reads at most `cap` + 1 bytes, so a huge file costs nothing to refuse.
bool readCapped(const std::string& path, size_t cap, std::string& out) {
    std::error_code ec;
    uintmax_t size = fs::file_size(path, ec);
    // With no size to go by, the buffer is made for the largest accepted file.
    if (ec) size = cap;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The extra byte tells the cases apart: a file of exactly cap bytes yields cap, a longer one
    // yields cap + 1, which open rejects.
    out.resize(size_t(std::min<uintmax_t>(size, cap)) + 1);
    in.read(out.data(), std::streamsize(out.size()));
    out.resize(size_t(in.gcount()));
    // Asking for one byte more than the file holds ends in eof and fail, which is normal here;
    // only bad() means a real read error.
    return !in.bad();
}

// One pass over the bytes before parsing, so one bad value costs only itself:
// a string that is not valid text (bad UTF-8, a broken escape) becomes the
// marker durable::kBadText, and a number too large for a double ("1e400")
// becomes null. Their owners drop such values one by one.
std::string mendValues(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    const std::string marker = nlohmann::json(durable::kBadText).dump();
    size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        if (c == '"') {
            size_t j = i + 1;
            while (j < in.size() && in[j] != '"') j += in[j] == '\\' ? 2 : 1;
            if (j >= in.size()) {  // unclosed: left for the parser to refuse
                out.append(in, i, std::string::npos);
                break;
            }
            const std::string token = in.substr(i, j + 1 - i);
            if (nlohmann::json::accept(token)) out += token;
            else out += marker;
            i = j + 1;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t j = i + 1;
            while (j < in.size() && (std::isdigit(static_cast<unsigned char>(in[j])) || in[j] == '.' || in[j] == 'e' ||
                                     in[j] == 'E' || in[j] == '+' || in[j] == '-'))
                ++j;
            const std::string token = in.substr(i, j - i);
            const double v = std::strtod(token.c_str(), nullptr);
            if (std::isinf(v)) out += "null";
            else out += token;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

nlohmann::json parseLenient(const std::string& bytes) {
    return nlohmann::json::parse(mendValues(bytes), nullptr, false);
}

}  // namespace

nlohmann::json DurableFile::open(const std::string& path, const std::string& what, const Validator& valid,
                                 bool readOnly) {
    if (path.empty()) {
        close();
        return nullptr;
    }
    path_ = path;
    what_ = what;
    persistent_ = !readOnly;
    failing_ = false;

    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    if (!readOnly && !dir.empty() && !fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            eng::logLine("Cannot create folder " + dir.string() + " for the " + what + " (" + ec.message() +
                         "); keeping them in memory only.");
            failing_ = true;
            return nullptr;
        }
    }
    // A kill between creating and renaming the temporary file leaves it behind;
    // the file itself still holds the last complete save.
    if (!readOnly) fs::remove(path + ".tmp", ec);

    if (!fs::exists(fs::symlink_status(path, ec))) return nullptr;

    std::string problem;
    nlohmann::json doc;
    std::string bytes;
    bool regular = fs::is_regular_file(fs::status(path, ec));
    if (!regular) {
        problem = "is not a regular file";
    } else if (!readCapped(path, kMaxBytes, bytes)) {
        problem = "cannot be read";
    } else if (bytes.size() > kMaxBytes) {
        problem = "is larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    } else {
        doc = parseLenient(bytes);
        if (doc.is_discarded()) problem = "is not valid JSON";
        else if (!valid(doc)) problem = "does not hold the expected data";
    }
    if (problem.empty()) return doc;

    if (readOnly) {
        eng::logLine("The " + what + " file " + path + " " + problem + "; starting empty and leaving it as it is.");
        return nullptr;
    }
    std::string aside = durable::asideName(path, durable::utcNow("%Y%m%d-%H%M%S"));
    fs::rename(path, aside, ec);
    if (ec) {
        // Saving now would overwrite the only copy, so this run stays in memory.
        persistent_ = false;
        eng::logLine("The " + what + " file " + path + " " + problem + " and could not be moved aside (" +
                     ec.message() + "); left it untouched and running in memory only.");
    } else {
        eng::platform().syncFolder(dir.string());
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
    // A file past the read cap would be set aside at the next start: keep the
    // last one that can be read, and this change in memory.
    if (text.size() > kMaxBytes) {
        if (!failing_)
            eng::logLine("Not saving the " + what_ + " to " + path_ + ": they would pass " +
                         std::to_string(kMaxBytes >> 20) + " MB; changes are kept in memory.");
        failing_ = true;
        return;
    }
    std::error_code ec;
    fs::path dir = fs::path(path_).parent_path();
    if (!dir.empty() && !fs::is_directory(dir, ec)) fs::create_directories(dir, ec);
    std::string err = eng::platform().replaceFile(path_, text);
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
