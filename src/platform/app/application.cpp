#include "platform/app/application.h"

#include <cctype>
#include <string>

#include <SDL.h>

#include "platform/app/log.h"
#include "platform/app/trace.h"

namespace fw {

void Application::Quit() {
    quitRequested_ = true;
    trace_.emit("quit", {});
}

namespace {

// The schemes of the game's own links: web pages and the store.
bool opensAsLink(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https" || scheme == "http" || scheme == "market";
}

}  // namespace

// Content names the links, so anything else (file:, javascript:, a program's own scheme) stays shut.
void Application::OpenURL(std::string_view url) {
    if (!opensAsLink(url)) {
        log_.warning("Refused to open \"" + std::string(url) + "\": only https, http and market links open.");
        return;
    }
    openedUrls_.emplace_back(url);
    trace_.emit("open_url", {{"url", url}});
    if (launchExternalOpener) launchOpener(openedUrls_.back());
}

// SDL hands the link to the platform's opener as one argument, never through a shell: xdg-open on
// the desktop, a new tab in a browser.
void Application::launchOpener(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) log_.warning("Could not start the desktop opener for " + url);
}

}  // namespace fw
