#include "game/frontend/url_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/log.h"

extern char** environ;

namespace game {

namespace {
UrlOpener& current() {
    static UrlOpener o;
    return o;
}
}  // namespace

bool openUrlWithSystem(const std::string& url) {
    std::string prog = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        eng::logLine("cannot start xdg-open for " + url);
        return false;
    }
    // xdg-open hands the address over and exits; reap it off the game thread.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool openUrl(const std::string& url) {
    const UrlOpener& o = current();
    return o ? o(url) : openUrlWithSystem(url);
}

void setUrlOpener(UrlOpener opener) { current() = std::move(opener); }

}  // namespace game
