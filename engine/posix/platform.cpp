// The platform on a POSIX file system: the desktop, headless and browser back ends.
#include "engine/posix/platform.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <SDL.h>

#include "engine/log.h"

namespace eng {

namespace {

// Must come straight after the failed call, before another one can change errno.
std::string errnoText(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write() may take less than it was given: of 10 bytes, 4 written leave p 4 further on and
        // 6 to go.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

class PosixLock : public FileLock {
public:
    explicit PosixLock(int fd) : fd_(fd) {}
    // Closing the descriptor is what drops the flock; the lock file itself stays on disk, and its
    // mere existence locks nobody out.
    ~PosixLock() override { ::close(fd_); }

private:
    int fd_;
};

}  // namespace

std::string PosixPlatform::replaceFile(const std::string& path, const std::string& bytes) {
    // Beside the target, so that the rename stays within one file system; across two it would
    // fail.
    std::string tmp = path + ".tmp";
    // Whatever sits at the temporary name (a file left by a kill, or a link
    // planted there) goes; O_EXCL then refuses anything that appears meanwhile.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return errnoText("cannot remove the old temporary file");
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errnoText("cannot create temporary file");
    std::string err;
    // The bytes are flushed before the rename, or a power cut could leave the final name on an
    // empty or partial file.
    if (!writeAll(fd, bytes)) err = errnoText("write failed");
    else if (!flushFile(fd)) err = errnoText("sync failed");
    // Runs after a failed write too, so the descriptor is not leaked; the first error is the one
    // kept.
    if (::close(fd) != 0 && err.empty()) err = errnoText("close failed");
    if (err.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) err = errnoText("rename failed");
    if (!err.empty()) {
        ::unlink(tmp.c_str());
        return err;
    }
    syncFolder(std::filesystem::path(path).parent_path().string());
    return {};
}

bool PosixPlatform::flushFile(int fd) { return ::fsync(fd) == 0; }

void PosixPlatform::syncFolder(const std::string& dir) {
    // A bare file name has an empty parent path, which here means the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::unique_ptr<FileLock> PosixPlatform::lockFile(const std::string& path, bool& busy, std::string& err) {
    busy = false;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errnoText("cannot open the lock file");
        return nullptr;
    }
    // flock: the kernel drops it when the process ends, even by a kill.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // EWOULDBLOCK means another holder has it; for other errors err is filled before close()
        // can change errno.
        busy = errno == EWOULDBLOCK;
        if (!busy) err = errnoText("cannot lock");
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixLock>(fd);
}

bool PosixPlatform::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        logLine("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
