// The platform of the POSIX back ends (desktop and headless).
#include "engine/platform.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log.h"

// POSIX leaves this declaration to the program; openUrl passes it on so the child gets the game's
// environment.
extern char** environ;

namespace eng {

namespace {

std::string errnoText(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

// One write may take only part of the buffer, so p and left advance by what was accepted: of 100
// bytes, a write of 60 leaves 40 for the next round. EINTR means a signal came before any byte was
// written, so the call is repeated.
bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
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

// Owns the descriptor that holds the flock. Closing it drops the lock, so the lock lasts as long
// as this object.
class PosixLock : public FileLock {
public:
    explicit PosixLock(int fd) : fd_(fd) {}
    ~PosixLock() override { ::close(fd_); }

private:
    int fd_;
};

class PosixPlatform : public Platform {
public:
    std::string replaceFile(const std::string& path, const std::string& bytes) override {
        std::string tmp = path + ".tmp";
        // Whatever sits at the temporary name (a file left by a kill, or a link
        // planted there) goes; O_EXCL then refuses anything that appears meanwhile.
        if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return errnoText("cannot remove the old temporary file");
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return errnoText("cannot create temporary file");
        std::string err;
        // The sync comes before the rename; otherwise a crash could leave the final name on data
        // that never reached the disk. The first failure is the one reported.
        if (!writeAll(fd, bytes)) err = errnoText("write failed");
        else if (::fsync(fd) != 0) err = errnoText("sync failed");
        // close is the left operand so that it runs even after a failed write.
        if (::close(fd) != 0 && err.empty()) err = errnoText("close failed");
        if (err.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) err = errnoText("rename failed");
        if (!err.empty()) {
            ::unlink(tmp.c_str());
            return err;
        }
        // The new name is an entry in the folder, which needs its own sync to survive a power cut.
        syncFolder(std::filesystem::path(path).parent_path().string());
        return {};
    }

    void syncFolder(const std::string& dir) override {
        int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }

    // Returns null in two cases: another open descriptor holds the lock (busy set, err untouched),
    // or a call failed (err filled). O_CLOEXEC matters here, since a spawned child that inherited
    // the descriptor would keep the lock after the game ends.
    std::unique_ptr<FileLock> lockFile(const std::string& path, bool& busy, std::string& err) override {
        busy = false;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            err = errnoText("cannot open the lock file");
            return nullptr;
        }
        // flock: the kernel drops it when the process ends, even by a kill.
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            busy = errno == EWOULDBLOCK;
            if (!busy) err = errnoText("cannot lock");
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<PosixLock>(fd);
    }

    bool openUrl(const std::string& url) override {
        std::string prog = "xdg-open";
        std::string arg = url;
        char* argv[] = {prog.data(), arg.data(), nullptr};
        pid_t pid = 0;
        // Success means only that the program was started, not that a page opened.
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
            logLine("cannot start xdg-open for " + url);
            return false;
        }
        // xdg-open hands the address over and exits; reap it off the game thread.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
        return true;
    }
};

}  // namespace

Platform& nativePlatform() {
    static PosixPlatform p;
    return p;
}

}  // namespace eng
