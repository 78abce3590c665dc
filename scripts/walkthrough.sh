#!/usr/bin/env bash
# A user's walk through the desktop program, driven from outside by keys and
# mouse clicks (xdotool) on a virtual screen of 1280 x 1024, and checked by
# the files it writes: an example copied into a scratch folder is opened
# with File > Open; the wall's free height is changed in Wall Properties and
# a soil layer's depth typed into the Soil Layers table, and the Run
# Analysis tool button is clicked while that cell is still being edited;
# the project is saved with Ctrl+S, the units switched to English and back
# and saved again; every view and graph is opened, and the Deformed Shape
# dialog closed with its Close button; a section is picked, a factor of
# safety set, the analysis run again and the design checked, its report
# saved and compared with truvex-run --design --json. The checks: the saved project holds
# the two edited values and every other line as before, the report was
# computed with them, and the program is still running until File > Exit.
# Exit status 0 when every check passed, 1 otherwise. Needs build/bin/truvex,
# xvfb-run and xdotool (scripts/install-deps.sh).
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$root/build/bin/truvex"
example="$root/examples/anchored-sheet-pile-sand-over-silt-si.tx5d"

if [ "${TRUVEX_WALKTHROUGH_DISPLAY:-}" != 1 ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh)"; exit 1; }
  done
  [ -x "$program" ] || { echo "FAIL: $program is missing: build it first"; exit 1; }
  TRUVEX_WALKTHROUGH_DISPLAY=1 exec timeout 170 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

scratch="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
project="$scratch/wall.tx5d"
cp "$example" "$project"

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Stops the walk: what follows depends on the step that failed.
abort() { fail "$*"; echo "walkthrough stopped"; exit 1; }

# The top-level window whose title matches, waited for up to 20 s.
window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1; }
# Waits until no window with that title is shown (up to 20 s).
gone() {
  local i
  for i in $(seq 200); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# The main window, found again each time: Qt makes its native window anew
# when the first OpenGL view joins it.
main_window() { window '^TRUVEX 2015\.5\.17 - '; }
# Keys to the main window (or the window given), which takes the focus.
keys() {
  local target
  if [ "$1" = --to ]; then target="$2"; shift 2; else target="$(main_window)"; fi
  xdotool windowfocus --sync "$target" key --delay 60 "$@" 2>/dev/null
}
type_text() { xdotool type --delay 30 "$1"; }
# A click at a point of the main window.
click() { xdotool mousemove --window "$(main_window)" --sync "$1" "$2" click 1 2>/dev/null; }
# Answers the information box that comes up with Enter.
acknowledge() {
  local box
  box="$(window '^Information$')" || return 1
  [ -n "$box" ] || return 1
  keys --to "$box" Return
  gone '^Information$'
}

# Places on the main window, which opens at the top left of the screen at
# its own size: the tool buttons and the first data cell of a table window
# at the work area's top left.
run_button=(275 38)
soil_profile_button=(405 38)
view3d_button=(438 38)
deformed_shape_button=(953 38)
soil_depth_cell=(290 133)

"$program" >"$scratch/program.log" 2>&1 &
pid=$!
[ -n "$(main_window)" ] || abort "the main window did not come up"
pass "the program started"

# File > Open, the example's path typed into the dialog.
keys ctrl+o
dialog="$(window '^Open$')"
[ -n "$dialog" ] || abort "Ctrl+O showed no Open dialog"
xdotool windowfocus --sync "$dialog"
type_text "$project"
for attempt in 1 2 3; do
  xdotool key Return
  gone '^Open$' && break
done
acknowledge || abort "no message that the file has been read"
[ -n "$(window '^TRUVEX 2015\.5\.17 - Wall')" ] && pass "the example is open" || abort "the example did not open"

# Data > Soil Layer Data (the window opens at the empty work area's top
# left): the first layer's depth from 6 to 6.5 m typed into its cell, then
# Run Analysis clicked with the cell still being edited.
keys alt+t s
click "${soil_depth_cell[@]}"
keys ctrl+a
type_text "6.5"
click "${run_button[@]}"
acknowledge && pass "Run Analysis from the table reported its end" || fail "no message at the end of the run"
# Data > Wall Properties: the free height (fifth field) from 4 to 4.5 m,
# then Run Analysis clicked with the field still being edited.
keys alt+t p
keys Tab Tab Tab Tab ctrl+a
type_text "4.5"
click "${run_button[@]}"
acknowledge && pass "Run Analysis from the dialog reported its end" || fail "no message at the end of the run"
keys ctrl+s

saved_values() { sed -n '3p;12p' "$project" | tr -d '\r'; }
expected_values=$'40 0.25\t0.2\t1E-5\t4.5\t1\n4 6.5 '
if [ "$(saved_values)" = "$expected_values" ]; then
  pass "the saved project holds the free height 4.5 and the layer depth 6.5"
else
  fail "the saved project holds $(saved_values | tr '\n\t' '|,') instead of the edited values"
fi
# Every value of the project as in the example, compared as numbers where
# both are numbers, but for the two edited ones and the copy of the free
# height that the excavation line carries (line 8, first value).
unchanged() {
  awk 'NR == FNR { for (i = 1; i <= NF; ++i) was[FNR, i] = $i; count[FNR] = NF; next }
       { if (NF != count[FNR]) bad = 1
         for (i = 1; i <= NF; ++i) {
           if ((FNR == 3 && i == 5) || (FNR == 8 && i == 1) || (FNR == 12 && i == 2)) continue
           a = was[FNR, i]; b = $i
           if (a == b) continue
           if (a ~ /^[-+0-9.eE]+$/ && b ~ /^[-+0-9.eE]+$/ && a + 0 == b + 0) continue
           bad = 1 } }
       END { exit bad }' <(tr -d '\r' < "$example") <(tr -d '\r' < "$project")
}
unchanged && pass "every other line of the project is as before" || fail "other lines of the project changed"
report="$scratch/wall.tx5o"
if grep -Eq 'FREE HEIGHT OF WALL +=  +4\.500  M' "$report" 2>/dev/null &&
   sed -n '/SOIL INFORMATION/,/OVERBURDEN/p' "$report" | grep -Eq ' 6\.500$'; then
  pass "the report was computed with the edited values"
else
  fail "the report does not show the free height 4.5 and the layer top at 6.5"
fi

# Options > Units: English, then SI again; saved, the values are back.
keys alt+o u e
keys alt+o u s
keys ctrl+s
if [ "$(saved_values)" = "$expected_values" ] && unchanged; then
  pass "after the units went to English and back the saved project is unchanged"
else
  fail "after the unit switch the saved project changed: $(saved_values | tr '\n\t' '|,')"
fi

# Every view and graph: the side view and 3D view from their tool buttons,
# the eight graphs from the Graphics menu.
click "${soil_profile_button[@]}"
click "${view3d_button[@]}"
for item in $(seq 0 7); do
  downs=()
  for _ in $(seq "$item"); do downs+=(Down); done
  keys alt+g "${downs[@]}" Return
done
kill -0 "$pid" 2>/dev/null && pass "every view and graph opened" || abort "the program ended while opening the views"

# The Deformed Shape dialog from its tool button; its Close button pressed
# from the keyboard (Tab from "Show Deformed Shape", then Space).
click "${deformed_shape_button[@]}"
sleep 0.5
keys Tab space
sleep 1
if kill -0 "$pid" 2>/dev/null && [ -n "$(main_window)" ] &&
   ! xdotool search --onlyvisible --name '^Confirm|save' >/dev/null 2>&1; then
  pass "after Close on the Deformed Shape dialog the program is still running"
else
  fail "Close on the Deformed Shape dialog ended the program"
fi

# The design: in Wall Properties "Section..." (Alt+E) opens the picker,
# where the search narrows the list to AZ 18-700 and Enter takes it; Data >
# Design Settings (Alt+T, G) gets a factor on passive resistance of 2; Run
# Analysis; Computation > Design Check (Alt+C, D) and its Save Report
# (Alt+R) write the report. The checks: the design file holds the section
# and the factor, and the report is the one truvex-run --design writes for
# the same files (date masked), whose JSON verdict it states.
keys alt+t p
keys alt+e
picker="$(window '^Wall Section$')"
[ -n "$picker" ] || abort "Alt+E in Wall Properties showed no section picker"
keys --to "$picker" alt+r
type_text "AZ 18-700"
keys --to "$picker" Return
gone '^Wall Section$' || abort "Enter did not close the section picker"
keys alt+t g
settings="$(window '^Design Settings$')"
[ -n "$settings" ] || abort "Alt+T, G showed no Design Settings dialog"
keys --to "$settings" alt+r ctrl+a
type_text "2"
# Enter in a number field works its entry out; from the next field it
# presses OK.
keys --to "$settings" Tab Return
gone '^Design Settings$' || abort "Enter did not close the Design Settings dialog"
click "${run_button[@]}"
acknowledge || fail "no message at the end of the run with the section"
design_file="$scratch/wall.tx5design"
if grep -qx 'section = AZ 18-700' "$design_file" 2>/dev/null && grep -qx 'passive_factor = 2' "$design_file"; then
  pass "the design file holds the section picked and the factor typed"
else
  fail "the design file does not hold section AZ 18-700 and passive factor 2"
fi
keys alt+c d
window '^Design Check' >/dev/null
keys alt+r
save_dialog="$(window '^Save Report$')"
[ -n "$save_dialog" ] || abort "Alt+R in the Design Check window showed no Save Report dialog"
xdotool windowfocus --sync "$save_dialog"
desktop_report="$scratch/desktop-report.html"
type_text "$desktop_report"
for attempt in 1 2 3; do
  xdotool key Return
  gone '^Save Report$' && break
done
mkdir -p "$scratch/cli"
cp "$project" "$design_file" "$scratch/cli/"
"$root/build/bin/truvex-run" --design --json "$scratch/cli/wall.tx5d" >/dev/null
masked() { sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2} UTC/DATE/' "$1"; }
if [ -s "$desktop_report" ] && diff -q <(masked "$desktop_report") <(masked "$scratch/cli/wall-design.html") >/dev/null; then
  pass "the report saved from the Design Check window is truvex-run's report of the same project"
else
  fail "the saved report is missing or differs from truvex-run --design's"
fi
verdict="$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["design"]["verdict"])' "$scratch/cli/wall.json")"
if [ "$verdict" = passes ] && grep -q 'The wall passes' "$desktop_report"; then
  pass "the report's verdict is the JSON's: the wall passes"
else
  fail "the JSON verdict ($verdict) and the saved report's verdict disagree"
fi

# File > Exit: the program ends by itself.
keys alt+f x
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  fail "File > Exit left the program running"
else
  wait "$pid" && pass "File > Exit ended the program" || fail "the program ended with an error"
fi

if [ "$failures" -eq 0 ]; then
  echo "walkthrough passed"
  exit 0
fi
echo "walkthrough: $failures check(s) failed"
exit 1
