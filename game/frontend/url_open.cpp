/*
 * Sends each address to a replaceable opener held in one function-local static, and to the
 * platform's own opener while that one is empty.
 */
#include "game/frontend/url_open.h"

#include "engine/platform.h"

namespace game {

namespace {
UrlOpener& current() {
    static UrlOpener o;
    return o;
}
}  // namespace

bool openUrlWithSystem(const std::string& url) { return eng::platform().openUrl(url); }

bool openUrl(const std::string& url) {
    const UrlOpener& o = current();
    return o ? o(url) : openUrlWithSystem(url);
}

void setUrlOpener(UrlOpener opener) { current() = std::move(opener); }

}  // namespace game
