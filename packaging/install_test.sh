#!/usr/bin/env bash
# install_test.sh BUILD_DIR SCRATCH LAYOUT_CHECK: installs the build into the
# empty scratch root SCRATCH (DESTDIR, prefix /usr) and checks it there.
set -euo pipefail
build="$1"
scratch="$2"
rm -rf "$scratch"
DESTDIR="$scratch" cmake --install "$build" --prefix /usr >/dev/null
"$(dirname "$0")/check_installed.sh" "$scratch" "$3"
