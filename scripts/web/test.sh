#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium as a phone player would
# (tests/web/phone_play.mjs): launch to a won level 1 by touch, the saves kept across a reload, and
# its pictures beside the desktop's. Pictures and the steps go to build-web/browser-test/. Arguments
# after the build folder go to CMake.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
web=$("$root/scripts/web.sh" "${1:-$root/build-web}" "${@:2}")
out="$(dirname "$web")/browser-test"
mkdir -p "$out"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$root/tests/web/phone_play.mjs" "$out/"
(cd "$out" && npm ci --silent --no-audit --no-fund >/dev/null)
compressed=0
for f in finwhirl.js finwhirl.wasm finwhirl.data index.html; do compressed=$((compressed + $(gzip -9c "$web/$f" | wc -c))); done
echo "web build: $(du -cb "$web"/* | tail -1 | cut -f1) bytes, $compressed bytes compressed (gzip -9)"
node "$out/phone_play.mjs" "$web" "$root/docs/shots" "$out"
