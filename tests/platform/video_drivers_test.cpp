/*
 * Checks which video drivers a window asks for, from a table of machines that each pair an
 * environment with two flags. The choice reads variables through a function passed to it, so a
 * case supplies its own without touching the process's environment.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/window/video_drivers.h"

using namespace fw;

namespace {

struct Machine {
    const char* what;
    std::map<std::string, std::string> environment;
    bool waylandHere;
    bool offscreen;
    // Empty where the choice is to be left alone; otherwise the exact driver text expected.
    std::optional<std::string> drivers;
};

TEST(VideoDrivers, WaylandIsLeftOutOnlyWhereTheLinuxDesktopCannotReachIt) {
    const std::string withoutWayland = VideoDrivers::kWithoutWayland;
    const Machine machines[] = {
        {"a server without a session", {}, true, false, withoutWayland},
        {"a desktop session", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, true, false, std::nullopt},
        {"a Wayland socket named by its path",
         {{"WAYLAND_DISPLAY", "/tmp/wayland-0"}},
         true,
         false,
         std::nullopt},
        {"a socket name, which needs the runtime folder",
         {{"WAYLAND_DISPLAY", "wayland-0"}},
         true,
         false,
         withoutWayland},
        {"a driver asked for by name", {{"SDL_VIDEODRIVER", "x11"}}, true, false, std::nullopt},
        {"a browser's page", {}, false, false, std::nullopt},
        {"an off-screen window", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, true, true, "offscreen"},
        {"an off-screen window in a browser's page", {}, false, true, "offscreen"},
    };
    for (const Machine& machine : machines) {
        // Answers null for an unset variable, as getenv does. The pointer returned belongs to the
        // machine's map, so it is good only while the table lives.
        const auto environment = [&](const char* name) -> const char* {
            const auto found = machine.environment.find(name);
            return found == machine.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(VideoDrivers::forWindow(machine.offscreen, environment, machine.waylandHere),
                  machine.drivers)
            << machine.what;
    }
}

}  // namespace
