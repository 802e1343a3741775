#!/usr/bin/env bash
# Builds the Debian package kelvane_<version>_amd64.deb from a build (build/ or
# $1; configured and built first when needed) and prints its path on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
scripts/build.sh "$dir" >&2
rm -f "$dir"/package/kelvane_*.deb
(cd "$dir" && cpack -G DEB >&2)
deb=$(ls "$dir"/package/kelvane_*.deb)
realpath "$deb"
