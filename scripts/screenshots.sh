#!/usr/bin/env bash
# Saves PNG screenshots of the desktop program into OUTDIR: the main window
# on a bundled example, then with the Data and the Options menu open, then
# after Run Analysis with its completion message, then the soil layers with
# a layer's parameters, an external p-y curve with its chart, the wall
# configuration dialog and the staged-construction dialog; then an anchored
# wall's side view and 3D view (undeformed, deformed, turned). It
# runs the real main window under a virtual X server; it installs nothing
# (scripts/install-deps.sh does) and expects the build in build/.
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
# The screen of the main window's pictures is the window's size (1100x760),
# so they show the window and nothing around it.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1100x760x24" \
  "$tool" "$1" "$root/examples/basement-three-stages-si.tx5d"
# A graph window: zoomed in, its legend dragged, a stage hidden.
graphs="$root/build/bin/graph_screenshots"
if [ ! -x "$graphs" ]; then
  echo "$graphs is missing: build it with cmake --build --preset default --target graph_screenshots" >&2
  exit 1
fi
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$graphs" "$1"
# The model views of an anchored wall after its run.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1100x760x24" \
  "$tool" "$1" "$root/examples/anchored-sheet-pile-sand-over-silt-si.tx5d" views
ls "$1"/main-window.png "$1"/data-menu.png "$1"/options-menu.png "$1"/after-run.png \
  "$1"/graph-window.png "$1"/graph-window-zoomed.png "$1"/graph-window-legend-hidden.png \
  "$1"/side-view.png "$1"/view3d-undeformed.png "$1"/view3d-deformed.png "$1"/view3d-rotated.png \
  "$1"/soil-layers.png "$1"/py-curve.png "$1"/wall-configuration.png "$1"/stage-dialog.png
