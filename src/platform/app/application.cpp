#include "platform/app/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <string>
#include <thread>

#include "platform/app/log.h"
#include "platform/app/trace.h"

extern char** environ;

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

// The link goes to the opener as a single argv entry; no shell ever sees it. The opener is reaped
// in the background so that no finished child lingers.
void Application::launchOpener(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log_.warning("Could not start the desktop opener for " + url);
        return;
    }
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace fw
