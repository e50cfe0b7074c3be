#!/usr/bin/env bash
# Prints the Debian packages of scripts/packages.txt, one a line, without its comments.
set -euo pipefail
sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$(dirname "${BASH_SOURCE[0]}")/packages.txt"
