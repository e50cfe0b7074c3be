#!/usr/bin/env bash
# Makes sure the Debian packages Finwhirl builds with (scripts/packages.txt) are present, then configures
# and builds, through ccache when it is installed.
# Usage: scripts/setup.sh BUILD_DIR [--target TARGET]... [extra cmake arguments...]
# With --target only those targets are built (./run.sh builds just the game); without, everything.
# FINWHIRL_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) caps the jobs the build runs at once; default: every core.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mapfile -t packages < <("$root/scripts/packages.sh")
[ ${#packages[@]} -gt 0 ] || { echo "scripts/packages.txt lists no packages" >&2; exit 1; }

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}" >&2
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
    else
        echo "Finwhirl needs these Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
fi

jobs=$("$root/scripts/jobs.sh")
build=${1:?build directory}
shift
targets=()
while [ $# -gt 1 ] && [ "$1" = "--target" ]; do
    targets+=(--target "$2")
    shift 2
done
# A build folder configured before keeps its launcher; a new one compiles through ccache when it is there.
if command -v ccache >/dev/null 2>&1; then
    export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
    export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
fi
cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" --parallel "$jobs" "${targets[@]}" >&2
