#!/usr/bin/env bash
# Prints how many jobs a build or a test run may start at once: FINWHIRL_JOBS, else
# CMAKE_BUILD_PARALLEL_LEVEL, else every core.
set -euo pipefail
jobs=${FINWHIRL_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
case $jobs in
    '' | *[!0-9]* | 0) echo "the job count must be a whole number above 0, not \"$jobs\"" >&2; exit 2 ;;
esac
echo "$jobs"
