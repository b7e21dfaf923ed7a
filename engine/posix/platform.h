#pragma once
// The platform on a POSIX file system, shared by the desktop, headless and
// browser back ends (the browser's differs only in where its files persist).
#include "engine/platform.h"

namespace eng {

class PosixPlatform : public Platform {
public:
    std::string replaceFile(const std::string& path, const std::string& bytes) override;
    void syncFolder(const std::string& dir) override;
    std::unique_ptr<FileLock> lockFile(const std::string& path, bool& busy, std::string& err) override;
    // Through SDL: xdg-open or the desktop's own way on Linux, a new tab in a browser.
    bool openUrl(const std::string& url) override;

protected:
    // Puts the file's bytes on the disk; false (errno set) on failure.
    virtual bool flushFile(int fd);
};

}  // namespace eng
