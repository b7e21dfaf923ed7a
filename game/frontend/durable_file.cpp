/*
 * Loads and saves one JSON document so that a damaged file costs neither the old bytes nor the
 * run. open binds the path, reads a bounded amount, parses it and asks the caller's validator; a
 * file that fails any of these is renamed aside, or left alone in read-only mode, and the caller
 * gets null. save then depends on what open decided: persistent_ says whether the disk may be
 * written, and failing_ keeps repeated failures from filling the log. Filesystem calls use error
 * codes, so failures there come back as values.
 */
#include "game/frontend/durable_file.h"

#include <algorithm>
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

// Finds where a parse failed and whether it failed on a number too large for a double.
struct ErrorProbe : nlohmann::json_sax<nlohmann::json> {
    bool overflow = false;
    size_t position = 0;
    std::string token;
    // The value callbacks accept everything, so the run goes on until parse_error records where it
    // stopped.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t pos, const std::string& last, const nlohmann::detail::exception& ex) override {
        // 406 is the library's out_of_range id for a number that overflows.
        overflow = ex.id == 406;
        position = pos;
        token = last;
        return false;
    }
};

// Parses `bytes`; a number too large for a double ("1e400") reads as null, so
// its owner can drop that one value instead of the whole document.
nlohmann::json parseLenient(std::string bytes) {
    // Each round repairs one number and parses again. Fifteen such numbers can be repaired; a
    // sixteenth is replaced in the last round but not parsed again, so the document is given up.
    for (int tries = 0; tries < 16; ++tries) {
        // With exceptions off, a failure gives a discarded value without position or cause, hence
        // the second pass through the probe.
        nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
        if (!doc.is_discarded()) return doc;
        ErrorProbe probe;
        nlohmann::json::sax_parse(bytes, &probe);
        // Every overflowing literal is longer than "null", so padding keeps the offsets.
        size_t at = probe.token.size() >= 4 ? bytes.rfind(probe.token, probe.position) : std::string::npos;
        // Any other syntax error, or a token that cannot be located, hands back the discarded
        // document.
        if (!probe.overflow || at == std::string::npos) return doc;
        // "1e400" becomes "null" and one space, five bytes as before.
        bytes.replace(at, probe.token.size(), "null" + std::string(probe.token.size() - 4, ' '));
    }
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace

nlohmann::json DurableFile::open(const std::string& path, const std::string& what, const Validator& valid,
                                 bool readOnly) {
    if (path.empty()) {
        close();
        return nullptr;
    }
    // The state is set before the first step that can fail, so save has a path and a mode
    // whichever way open returns.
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
            // persistent_ stays true, so save will try the folder again; failing_ keeps it from
            // logging a second time until a save has worked.
            failing_ = true;
            return nullptr;
        }
    }
    // A kill between creating and renaming the temporary file leaves it behind;
    // the file itself still holds the last complete save.
    if (!readOnly) fs::remove(path + ".tmp", ec);

    // A missing file is the normal first start and is not logged. A dangling link does exist by
    // this test and goes on to the checks below.
    if (!fs::exists(fs::symlink_status(path, ec))) return nullptr;

    std::string problem;
    nlohmann::json doc;
    std::string bytes;
    // status follows links, so a link to a regular file is accepted.
    bool regular = fs::is_regular_file(fs::status(path, ec));
    if (!regular) {
        problem = "is not a regular file";
    } else if (!readCapped(path, kMaxBytes, bytes)) {
        problem = "cannot be read";
    } else if (bytes.size() > kMaxBytes) {
        problem = "is larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    } else {
        doc = parseLenient(std::move(bytes));
        // The validator is called only with a document that parsed.
        if (doc.is_discarded()) problem = "is not valid JSON";
        else if (!valid(doc)) problem = "does not hold the expected data";
    }
    if (problem.empty()) return doc;

    if (readOnly) {
        eng::logLine("The " + what + " file " + path + " " + problem + "; starting empty and leaving it as it is.");
        return nullptr;
    }
    // The new name extends the old path, so the file stays in the same folder.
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
    std::error_code ec;
    fs::path dir = fs::path(path_).parent_path();
    // The folder may have vanished since open. An error here is not examined, because the outcome
    // is judged by replaceFile.
    if (!dir.empty() && !fs::is_directory(dir, ec)) fs::create_directories(dir, ec);
    std::string err = eng::platform().replaceFile(path_, text);
    if (err.empty()) {
        failing_ = false;
        return;
    }
    // Only the first failure in a row is logged; the next success clears the flag and arms the
    // message again.
    if (!failing_)
        eng::logLine("Could not save the " + what_ + " to " + path_ + " (" + err +
                     "); changes are kept in memory.");
    failing_ = true;
}

}  // namespace game
