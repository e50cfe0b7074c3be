#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace fw {

class Log;
class Trace;

enum class RuntimePlatform { Android, LinuxPlayer, LinuxEditor };
enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, AutoRotation };

// Services of the running application: quitting, opening links, and what it runs on. Headless worlds
// record what was asked; the desktop player also hands links to the system opener.
class Application {
public:
    Application(Log& log, const Trace& trace) : log_(log), trace_(trace) {}

    RuntimePlatform platform = RuntimePlatform::Android;
    bool isEditor = false;
    // When set, OpenURL starts the desktop opener (xdg-open) with the link as its one argument.
    bool launchExternalOpener = false;
    // The size in pixels of the picture the scene is drawn into (the window's or a shot's); headless,
    // the 1280×720 screen the interface is laid out on.
    glm::vec2 screenSize{1280.0f, 720.0f};

    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Opens https, http and market links; any other scheme is refused with a warning in the log.
    void OpenURL(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    ScreenOrientation orientation() const { return orientation_; }
    void setOrientation(ScreenOrientation orientation) { orientation_ = orientation; }

private:
    void launchOpener(const std::string& url);

    Log& log_;
    const Trace& trace_;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
    ScreenOrientation orientation_ = ScreenOrientation::AutoRotation;
};

}  // namespace fw
