#!/usr/bin/env bash
# Builds Finwhirl and runs every test. FINWHIRL_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) caps the jobs the
# build and the tests run at once; default: every core. Arguments go to CMake (CI's: a unity build).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/setup.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
ctest --test-dir "$root/build" --output-on-failure --parallel "$("$root/scripts/jobs.sh")"
