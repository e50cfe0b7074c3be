/*
 * Picks by precedence: an off-screen request first, then SDL's own choice, then the list without
 * Wayland.
 */
#include "platform/window/video_drivers.h"

namespace fw {

std::optional<std::string> VideoDrivers::forWindow(bool offscreen, const Environment& environment,
                                                   bool waylandHere) {
    if (offscreen) return "offscreen";
    if (environment("SDL_VIDEODRIVER") || !waylandHere) return std::nullopt;
    const char* display = environment("WAYLAND_DISPLAY");
    // A plain socket name needs the runtime folder; an absolute path does without.
    const bool waylandReachable = environment("XDG_RUNTIME_DIR") || (display && display[0] == '/');
    if (waylandReachable) return std::nullopt;
    return kWithoutWayland;
}

}  // namespace fw
