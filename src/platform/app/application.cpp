#include "platform/app/application.h"

#include <SDL.h>

#include "platform/app/log.h"
#include "platform/app/trace.h"

namespace fw {

void Application::Quit() {
    quitRequested_ = true;
    trace_.emit("quit", {});
}

void Application::OpenURL(std::string_view url) {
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
