#!/usr/bin/env bash
# Builds the game (the finwhirl program alone, not the tests) if needed and runs it headless. With no arguments the bot plays from launch to the
# end of a race; any arguments go to `finwhirl` itself (try `./run.sh --help`).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh" "$root/build" --target finwhirl -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ $# -eq 0 ]; then
    exec "$root/build/finwhirl" run --autoplay
fi
exec "$root/build/finwhirl" "$@"
