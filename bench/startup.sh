#!/usr/bin/env bash
# Start-up of canopy against a bare Qt program that shows a main window
# with a menu bar, a toolbar and a status bar (bench/bare_mainwindow), under
# Xvfb: the time from the process's start to the first paint of the main
# window (canopy --profile) or of the window, with the CPU time and peak
# memory of the process at that moment, which both programs report
# themselves with the same code; and the time it is fully shown, the last
# drawing before 300 ms in which nothing is drawn, as the X server sees it
# (bench/damage_probe, which starts the program and ends it after that
# quiet). Medians over the runs, taken in turns after one run of each that
# is not counted.
#   bench/startup.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
app="$build/app/canopy"
bare="$build/bench/bare_mainwindow"
probe="$build/bench/damage_probe"
quiet_ms=300
[ -x "$app" ] && [ -x "$bare" ] && [ -x "$probe" ] || { echo "build first: $app, $bare and $probe"; exit 1; }

. "$(dirname "$0")/own_xvfb.sh" "$0" "$@"
# The demo's user data: its simulated modem and SIM.
export CANOPY_USER_DATA="$tmp/userdata"
mkdir -p "$CANOPY_USER_DATA"
cp "$(dirname "$0")/../scripts/demo-devices.conf" "$CANOPY_USER_DATA/devices.conf"

# Runs the program under the probe until the probe has seen it settle,
# prints the program's report and the probe's line, and ends both.
report() {
  local line
  coproc PROGRAM { exec "$probe" "$quiet_ms" "$@" 2>/dev/null; }
  local pid=$PROGRAM_PID
  while IFS= read -r -t 90 line <&"${PROGRAM[0]}"; do
    echo "$line"
    [[ $line == "seen from the X server: "* || $line == "damage_probe: "* ]] && break
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# "<first paint ms> <CPU ms> <peak MiB> <fully shown ms>" from a report;
# the first paint is the line that names it, fully shown the probe's last
# drawing.
figures() {  # pattern of the first-paint line, awk field of its time
  awk -v pattern="$1" -v field="$2" '
    $0 ~ pattern { paint = $field }
    /^CPU time / { cpu = $3; peak = $(NF - 1) }
    /^seen from the X server: / { shown = $(NF - 1) }
    END { if (paint == "" || cpu == "" || shown == "") exit 1; print paint, cpu, peak, shown }'
}

# The figures of each run in $tmp/<name>.txt, its last report in
# $tmp/<name>-last.txt; "<name> <pattern> <field>" describes a program.
run() {  # name, pattern, field, command...
  local name=$1 pattern=$2 field=$3; shift 3
  report "$@" > "$tmp/$name-last.txt"
  figures "$pattern" "$field" < "$tmp/$name-last.txt" >> "$tmp/$name.txt" || {
    echo "$name: no report; its output:"; cat "$tmp/$name-last.txt"; exit 1; }
}
bare_run() { run bare "^first paint of the window:" 6 "$bare"; }
canopy_run() { run canopy " first paint of the main window$" 2 "$app" --quiet --profile; }

. "$(dirname "$0")/medians.sh"
in_turns "$runs" bare_run canopy_run

bare_paint=$(col bare 1); bare_cpu=$(col bare 2); bare_peak=$(col bare 3); bare_shown=$(col bare 4)
app_paint=$(col canopy 1); app_cpu=$(col canopy 2); app_peak=$(col canopy 3); app_shown=$(col canopy 4)

echo "Medians of $runs runs each, Xvfb 1280x800x24, QT_XCB_GL_INTEGRATION=none;"
echo "fully shown: the last drawing the X server saw before $quiet_ms ms without any:"
printf '%-20s %12s %12s %12s %12s\n' "" "first paint" "fully shown" "CPU time" "peak memory"
printf '%-20s %9s ms %9s ms %9s ms %8s MiB\n' "bare QMainWindow" "$bare_paint" "$bare_shown" "$bare_cpu" "$bare_peak"
printf '%-20s %9s ms %9s ms %9s ms %8s MiB\n' "canopy" "$app_paint" "$app_shown" "$app_cpu" "$app_peak"
printf '%-20s %12s %12s %12s %12s\n' "canopy / bare" "$(ratio "$app_paint" "$bare_paint")" \
  "$(ratio "$app_shown" "$bare_shown")" "$(ratio "$app_cpu" "$bare_cpu")" "$(ratio "$app_peak" "$bare_peak")"
echo "Goals: first paint at most 1.3x: $(goal "$app_paint" "$bare_paint" 1.3);" \
     "fully shown at most 1.3x: $(goal "$app_shown" "$bare_shown" 1.3);" \
     "peak memory at most 2x: $(goal "$app_peak" "$bare_peak" 2)"
echo
echo "canopy's last run:"
cat "$tmp/canopy-last.txt"
