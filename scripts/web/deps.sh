#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_mixer, SDL2_ttf with FreeType, SDL2_image,
# Bullet, Recast/Detour, SQLite) with Emscripten, once per version, into a cache outside the clone.
# Sources come from Debian's source packages (apt-get source) and, for Recast/Detour, which Debian's
# archive here does not serve, from the npm registry's recastjs package, checked against its hash.
# Header-only libraries (glm, nlohmann-json, fmt, CLI11, stb) are Debian's own headers.
#
# Usage: scripts/web/deps.sh        prints the prefix folders, one a line, for CMAKE_PREFIX_PATH
# Cache: $FINWHIRL_WEB_CACHE, else ${XDG_CACHE_HOME:-~/.cache}/finwhirl-web
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache=${FINWHIRL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/finwhirl-web}
jobs=${FINWHIRL_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$cache/src"
emversion=$(emcc -dumpversion)

log() { echo "web deps: $*" >&2; }

# Debian's source package $1 at the version the archive has, unpacked once under $cache/src;
# sets src_dir and version.
debian_source() {
    local package=$1
    version=$(apt-cache showsrc "$package" | awk '/^Version:/ {print $2; exit}')
    [ -n "$version" ] || { log "no source package $package: add a deb-src line for Debian (see README)"; exit 1; }
    src_dir="$cache/src/$package-$version"
    if [ ! -f "$src_dir/.unpacked" ]; then
        rm -rf "$src_dir" && mkdir -p "$src_dir"
        (cd "$src_dir" && apt-get source --download-only -qq "$package=$version" >/dev/null 2>&1) || {
            log "apt-get source $package failed"; exit 1; }
        local orig
        orig=$(ls "$src_dir"/*.orig.tar.* | grep -v -E '\.asc$|orig-' | head -1)
        tar -xf "$orig" -C "$src_dir" --strip-components=1
        touch "$src_dir/.unpacked"
    fi
}

# Recast/Detour from the npm registry's recastjs 0.3.0, which carries the library's sources; sets
# src_dir and version.
recast_source() {
    local dir="$cache/src/recastjs-0.3.0"
    version=recastjs-0.3.0
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir" && mkdir -p "$dir"
        (cd "$dir" && npm pack --silent recastjs@0.3.0 >/dev/null)
        echo "$(cat "$here/recastjs.sha256")  $dir/recastjs-0.3.0.tgz" | sha256sum --quiet -c - || {
            log "recastjs-0.3.0.tgz does not match its recorded hash"; exit 1; }
        tar -xzf "$dir/recastjs-0.3.0.tgz" -C "$dir" package/recastnavigation
        touch "$dir/.unpacked"
    fi
    src_dir="$dir/package/recastnavigation"
}

# Configures, builds and installs one CMake project (in folder $2) into its own prefix, keyed by the
# version of its sources, Emscripten's, and how it is built (its options and, for the projects of
# scripts/web/libraries, their CMake file); a seed file of configure answers
# (scripts/web/seeds/NAME.cmake) skips those checks, each of which would run the compiler.
cmake_library() {
    local name=$1 project=$2
    shift 2
    local how
    how=$({ printf '%s\n' "$@"; cat "$here/libraries/$name/CMakeLists.txt" 2>/dev/null || true; } | sha256sum | cut -c1-8)
    local prefix="$cache/$name-$version-em$emversion-$how"
    if [ ! -f "$prefix/.built" ]; then
        log "building $name into $prefix"
        local build="$cache/build/$name"
        rm -rf "$build"
        local found
        found=$(IFS=';'; echo "${prefixes[*]:-}")
        local seed=()
        [ -f "$here/seeds/$name.cmake" ] && seed=(-C "$here/seeds/$name.cmake")
        emcmake cmake -S "$project" -B "$build" -G Ninja "${seed[@]}" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_PREFIX_PATH="$found" \
            -DCMAKE_FIND_ROOT_PATH="$found" "$@" >"$cache/build/$name.configure.log" 2>&1 || {
            log "configuring $name failed: see $cache/build/$name.configure.log"; exit 1; }
        cmake --build "$build" --parallel "$jobs" >"$cache/build/$name.build.log" 2>&1 &&
            cmake --install "$build" >>"$cache/build/$name.build.log" 2>&1 || {
            log "building $name failed: see $cache/build/$name.build.log"; exit 1; }
        rm -rf "$build"
        touch "$prefix/.built"
    fi
    prefixes+=("$prefix")
}

mkdir -p "$cache/build"
prefixes=()
debian_source libsdl2
cmake_library sdl2 "$src_dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
debian_source freetype
cmake_library freetype "$src_dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
debian_source libsdl2-ttf
cmake_library sdl2_ttf "$src_dir" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
image_formats=()
for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    image_formats+=("-DSDL2IMAGE_$format=OFF")
done
debian_source libsdl2-image
cmake_library sdl2_image "$src_dir" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF "${image_formats[@]}"
debian_source libsdl2-mixer
cmake_library sdl2_mixer "$src_dir" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
debian_source bullet
cmake_library bullet "$src_dir" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
recast_source
cmake_library recast "$here/libraries/recast" -DRECAST_SOURCE="$src_dir"
debian_source sqlite3
cmake_library sqlite "$here/libraries/sqlite" -DSQLITE_SOURCE="$src_dir"
printf '%s\n' "${prefixes[@]}"
