#pragma once

#include <functional>
#include <optional>
#include <string>

namespace fw {

// Which of SDL's video drivers a window may be opened on.
//
// Wayland needs its runtime folder (or a socket path) to connect; SDL would try it anyway and the
// Wayland library print its complaint, on every server without a session. Such a machine tries the
// other drivers in SDL's own order. Only the Linux desktop has Wayland: a browser's page keeps its
// own driver.
class VideoDrivers {
public:
    // An environment variable's value, or null when it is not set.
    using Environment = std::function<const char*(const char*)>;
    static constexpr const char* kWithoutWayland = "x11,kmsdrm,offscreen,dummy";
#ifdef __linux__
    static constexpr bool kWaylandHere = true;
#else
    static constexpr bool kWaylandHere = false;
#endif

    // The drivers to try in order, comma-separated (SDL's video driver hint); nothing leaves the
    // choice to SDL, which follows SDL_VIDEODRIVER where it is set.
    static std::optional<std::string> forWindow(bool offscreen, const Environment& environment,
                                                bool waylandHere = kWaylandHere);
};

}  // namespace fw
