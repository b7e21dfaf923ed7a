#pragma once
// What the engine needs of the operating system besides the window and the
// sound: replacing a file so that a crash at any moment leaves either its old
// or its new bytes, holding a folder against a second copy of the program, and
// handing a web address to the browser. Each back end provides its own
// (nativePlatform); tests may install a fake with setPlatform.
#include <memory>
#include <string>

namespace eng {

// Held while it lives; the lock ends with it (and with the process, however it ends).
class FileLock {
public:
    virtual ~FileLock() = default;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Replaces the file `path` with `bytes`. The bytes go to "<path>.tmp",
    // created afresh (a stale one is removed first, and a link planted there is
    // never followed), flushed to the disk, renamed over `path`, and the folder
    // is synced. Returns "" or what went wrong; on failure `path` is unchanged.
    virtual std::string replaceFile(const std::string& path, const std::string& bytes) = 0;
    // Makes the renames and removals made in `dir` survive a power cut. Best effort.
    virtual void syncFolder(const std::string& dir) = 0;
    // Takes the lock file `path` (created when missing) for this process.
    // Returns null with `busy` set when another holder has it, or with `err`
    // filled when it cannot be taken at all.
    virtual std::unique_ptr<FileLock> lockFile(const std::string& path, bool& busy, std::string& err) = 0;
    // Hands `url` to the system's browser; true when the browser was started.
    virtual bool openUrl(const std::string& url) = 0;
};

// The platform in use: the installed one, else the back end's own.
Platform& platform();
// Installs `p` (not owned); nullptr goes back to the back end's own.
void setPlatform(Platform* p);
// The back end's own platform; each back end defines it.
Platform& nativePlatform();

}  // namespace eng
