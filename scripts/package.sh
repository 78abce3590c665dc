#!/usr/bin/env bash
# Builds the Debian package from the normal build (build/, made by
# scripts/test.sh or cmake --build --preset default), unpacks it into a
# scratch root with dpkg -x and checks the installation there.
set -euo pipefail
cd "$(dirname "$0")/.."
(cd build && cpack -G DEB)
deb="$(ls build/truvex_*.deb)"
dpkg-deb --info "$deb" | grep -E 'Package|Version|Installed-Size|Depends|Recommends'
ls -l "$deb"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
packaging/check_installed.sh "$root" build/bin/install_layout_check
