#!/usr/bin/env bash
# Builds the browser version of Finwhirl into build-web/web/ (or the folder given): index.html, its
# script, the WebAssembly module and the packed content. Serve that folder and open it in a browser:
#   scripts/web.sh && python3 -m http.server -d build-web/web 8000
# The libraries it links are built once per version by scripts/web/deps.sh into a cache outside the
# clone ($FINWHIRL_WEB_CACHE, default ~/.cache/finwhirl-web). Arguments after the folder go to CMake.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-web}
shift $(($# > 0 ? 1 : 0))
jobs=${FINWHIRL_JOBS:-$(nproc)}
"$root/scripts/web/install.sh"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
prefixes=$("$root/scripts/web/deps.sh" | paste -sd';')
# ccache takes Emscripten's compiler as it takes the desktop's (its folder: CCACHE_DIR, as CI sets it).
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFINWHIRL_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_FIND_ROOT_PATH="$prefixes" "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "$jobs" --target finwhirl_web >&2
echo "$build/web"
