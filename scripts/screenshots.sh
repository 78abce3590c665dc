#!/usr/bin/env bash
# Saves PNG screenshots of the desktop program into OUTDIR: the real main
# window on a screen of 1280 x 1024 under a virtual X server, every window
# opened by its menu command or tool button at the size it opens with (the
# main window, its menus, after a run, the staged-construction dialog, every
# graph window with its dialogs, the export dialog, the side view, the 3D
# view with the Deformed Shape dialog, every Data dialog and table window,
# the section picker).
# The list of pictures is at the top of frontend/main/tests/main_screenshots.cpp.
# It installs nothing (scripts/install-deps.sh does) and expects the build
# in build/.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: scripts/screenshots.sh OUTDIR" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="$root/build/bin/truvex_screenshots"
if [ ! -x "$tool" ]; then
  echo "$tool is missing: build it with cmake --build --preset default --target truvex_screenshots" >&2
  exit 1
fi
mkdir -p "$1"
# A window that never comes up must not hold the script for ever.
QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$tool" "$1" "$root/examples"
ls "$1"/main-window.png "$1"/data-menu.png "$1"/options-menu.png "$1"/after-run.png \
  "$1"/graph-window.png "$1"/graph-window-zoomed.png "$1"/graph-window-legend-hidden.png \
  "$1"/side-view.png "$1"/view3d-undeformed.png "$1"/view3d-deformed.png "$1"/view3d-rotated.png \
  "$1"/deformed-shape-dialog.png "$1"/soil-layers.png "$1"/py-curve.png "$1"/wall-configuration.png \
  "$1"/stage-dialog.png "$1"/export-dialog.png "$1"/change-line-names.png "$1"/save-attributes.png \
  "$1"/page-setup.png "$1"/design-settings.png "$1"/design-check.png "$1"/section-picker.png > /dev/null
