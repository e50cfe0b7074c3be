#!/usr/bin/env bash
# Builds Finwhirl if needed and plays it. With no arguments: in a window when a display is present,
# else headless with the bot playing from launch to the end of a race. Any arguments go to `finwhirl`
# itself (try `./run.sh --help`).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh" "$root/build" --target finwhirl -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ $# -eq 0 ]; then
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        echo "Playing in a window (display ${DISPLAY:-$WAYLAND_DISPLAY}); './run.sh run --autoplay' plays headless."
        exec "$root/build/finwhirl" play
    fi
    echo "No display: playing headless, the bot races ('./run.sh play' opens a window where there is one)."
    exec "$root/build/finwhirl" run --autoplay
fi
exec "$root/build/finwhirl" "$@"
