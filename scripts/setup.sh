#!/usr/bin/env bash
# Makes sure the Debian packages Finwhirl builds with are present, then configures and builds.
# Usage: scripts/setup.sh BUILD_DIR [--target TARGET]... [extra cmake arguments...]
# With --target only those targets are built (./run.sh builds just the game); without, everything.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libsqlite3-dev libbullet-dev libglm-dev libfmt-dev
          libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libtinygltf-dev python3
          libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev libegl-dev
          libgles-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth librecast-dev libstb-dev)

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

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?build directory}
shift
targets=()
while [ $# -gt 1 ] && [ "$1" = "--target" ]; do
    targets+=(--target "$2")
    shift 2
done
cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" --parallel "${targets[@]}" >&2
