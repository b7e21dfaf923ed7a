#pragma once
// Opens a web address in the system browser. The opener is swappable so that
// tests (and headless tools) never start a real browser.
#include <functional>
#include <string>

namespace game {

using UrlOpener = std::function<bool(const std::string&)>;

// Runs the current opener; true when the browser was started.
bool openUrl(const std::string& url);
// Replaces the opener; an empty function restores the system one.
void setUrlOpener(UrlOpener opener);
// The platform's opener (the system browser).
bool openUrlWithSystem(const std::string& url);

}  // namespace game
