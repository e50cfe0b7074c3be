#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "platform/audio/sdl_mixer.h"

namespace fw {
class ContentLibrary;
class MixerOutput;
}  // namespace fw

class GameSession;
class WindowPlay;

// The game on a page: the content packed beside the module, the settings store in the page's
// IndexedDB (mounted by the page before the game starts), the canvas as the window, the browser's
// audio. The browser calls frame() once for each of its animation frames; a hidden tab gets none, and
// its sound is held until the tab shows again.
class WebGame {
public:
    // Null, with what went wrong written to err, when the content cannot be played or no canvas opens.
    static std::unique_ptr<WebGame> start(const std::filesystem::path& contentFolder, std::ostream& err);
    ~WebGame();

    void frame();
    void setHidden(bool hidden);
    // For the page's tests: what a player could tap now (see page_probe.h), and a stored setting
    // (fallback when it is not stored).
    const std::string& describePage();
    int setting(const std::string& key, int fallback);
    // The mean time the game took for a frame (stepping and drawing) since the last call.
    double meanFrameMilliseconds();

private:
    WebGame() = default;

    std::unique_ptr<fw::ContentLibrary> content_;
    fw::SdlMixer mixer_;
    std::unique_ptr<fw::MixerOutput> sound_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<WindowPlay> window_;
    bool hidden_ = false;
    std::string page_;  // the last describePage()
    double frameMilliseconds_ = 0.0;
    long framesTimed_ = 0;
};
