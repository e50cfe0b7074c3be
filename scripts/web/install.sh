#!/usr/bin/env bash
# Makes sure what the browser build needs is on the machine: Debian's Emscripten, the tools that write
# SQLite's amalgamation, and a deb-src entry for Debian's archive (the libraries are built from
# Debian's source packages). Installs them as root; otherwise prints the commands.
set -euo pipefail
packages=(emscripten tcl make gcc dpkg-dev chromium)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# npm fetches Recast/Detour's sources and the browser test's driver; any npm will do.
command -v npm >/dev/null || missing+=(npm)
sources=/etc/apt/sources.list.d/finwhirl-debian-src.sources
need_sources=false
apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' || need_sources=true
if [ ${#missing[@]} -eq 0 ] && ! $need_sources; then exit 0; fi
if [ "$(id -u)" -ne 0 ]; then
    echo "The browser build needs Debian source packages and these packages. As root:" >&2
    $need_sources && echo "  printf 'Types: deb-src\\nURIs: http://deb.debian.org/debian\\nSuites: $(. /etc/os-release; echo "$VERSION_CODENAME")\\nComponents: main\\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\\n' > $sources" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
fi
if $need_sources; then
    codename=$(. /etc/os-release; echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$codename" >"$sources"
fi
apt-get update -qq
[ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
