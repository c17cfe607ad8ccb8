#!/usr/bin/env bash
# A modem's arrival: from ModemManager's InterfacesAdded on a private bus
# (the tests' fake service) to the painting of the modem's model, in
# canopy's status bar (the demo's main window with the host's log) against
# a bare QLabel fed by the same signal (bench/arrival_probe, a fresh
# process for each arrival, settled before it), under Xvfb. Medians over
# the runs, taken in turns after one run of each that is not counted.
#   bench/arrival.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
probe="$build/bench/arrival_probe"
[ -x "$probe" ] || { echo "build first: $probe"; exit 1; }

. "$(dirname "$0")/own_xvfb.sh" "$0" "$@"
export CANOPY_SOUND_OUTPUT=standin

# One arrival; its time in ms appended to $tmp/<name>.txt.
run() {  # name
  "$probe" "$1" > "$tmp/$1-last.txt" 2> "$tmp/$1.err" || true
  awk '/^arrival drawn: / { print $3; found = 1 } END { exit !found }' "$tmp/$1-last.txt" >> "$tmp/$1.txt" || {
    echo "$1: no arrival drawn; its output:"; cat "$tmp/$1-last.txt" "$tmp/$1.err"; exit 1; }
}
bare_run() { run bare; }
canopy_run() { run canopy; }

. "$(dirname "$0")/medians.sh"
in_turns "$runs" bare_run canopy_run

bare_ms=$(col bare 1); app_ms=$(col canopy 1)
echo "Medians of $runs arrivals each, Xvfb 1280x800x24, from InterfacesAdded to the model painted:"
printf '%-22s %10s ms\n' "bare QLabel" "$bare_ms" "canopy status bar" "$app_ms"
printf '%-22s %13s\n' "canopy / bare" "$(ratio "$app_ms" "$bare_ms")"
echo "Goal: at most 2x: $(goal "$app_ms" "$bare_ms" 2)"
