#!/usr/bin/env bash
# The settled cost of canopy with a device present and its arrival chime
# played, against a bare QMainWindow with a menu bar, a toolbar and a status
# bar (bench/bare_mainwindow), under Xvfb: the CPU time and the peak memory
# of each process from its start until it has been idle for a while after
# its first paint. Each run is ended then (SIGKILL, so that no shutdown work
# counts) and its figures are the kernel's own for the whole process
# (wait4: user + system time of every thread, ru_maxrss as VmHWM). The chime
# plays at its real pace into the stand-in output, never the machine's
# output; each canopy run must show the chime accepted in its log. Medians
# over the runs, taken in turns after one run of each that is not counted.
#   bench/settled.sh [build folder] [runs] [seconds to settle]
set -euo pipefail
build=${1:-build}
runs=${2:-9}
settle=${3:-3}
app="$build/app/canopy"
bare="$build/bench/bare_mainwindow"
[ -x "$app" ] && [ -x "$bare" ] || { echo "build first: $app and $bare"; exit 1; }

. "$(dirname "$0")/own_xvfb.sh" "$0" "$@"
export CANOPY_SOUND_OUTPUT=standin
# The demo's user data: its simulated modem, present from the start.
export CANOPY_USER_DATA="$tmp/userdata"
mkdir -p "$CANOPY_USER_DATA"
cp "$(dirname "$0")/../scripts/demo-devices.conf" "$CANOPY_USER_DATA/devices.conf"

# Runs a program until it has reported its first paint (its "CPU time"
# line), lets it settle, ends it and prints "<CPU ms> <peak MiB>"; its
# standard error goes to the file given first.
measure() {  # stderr file, command...
  python3 - "$settle" "$@" <<'EOF'
import os, signal, subprocess, sys, time
settle, errfile, command = float(sys.argv[1]), sys.argv[2], sys.argv[3:]
with open(errfile, "wb") as err:
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=err)
    deadline = time.monotonic() + 60
    for line in child.stdout:
        if line.startswith(b"CPU time ") or time.monotonic() > deadline:
            break
    time.sleep(settle)
    os.kill(child.pid, signal.SIGKILL)
    _, _, usage = os.wait4(child.pid, 0)
    child.returncode = -signal.SIGKILL  # reaped by wait4
print("%.1f %.1f" % ((usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024))
EOF
}

# The chime was opened and its play accepted, and nothing failed.
chime_played() {  # stderr file
  [ "$(grep -c 'KwSoundWin: sendString: Play Return = 0' "$1")" -ge 2 ] &&
    ! grep -q 'KwSoundWin: sendString: err(' "$1"
}

bare_run() { measure "$tmp/bare.err" "$bare" >> "$tmp/bare.txt"; }
# The sound's lines alone reach standard error, as the host sends the debug
# lines a logging rule switched on: --verbose would have every category's
# debug lines formatted and written twice, a cost no user's run has.
canopy_run() {
  QT_LOGGING_RULES="canopy.sound.debug=true" measure "$tmp/canopy.err" "$app" --quiet --profile >> "$tmp/canopy.txt"
  chime_played "$tmp/canopy.err" || { echo "canopy: the chime did not play; its log:"; cat "$tmp/canopy.err"; exit 1; }
}

. "$(dirname "$0")/medians.sh"
in_turns "$runs" bare_run canopy_run

bare_cpu=$(col bare 1); bare_peak=$(col bare 2)
app_cpu=$(col canopy 1); app_peak=$(col canopy 2)

echo "Medians of $runs runs each, ${settle} s settled after the first paint, Xvfb 1280x800x24:"
printf '%-22s %12s %12s\n' "" "CPU time" "peak memory"
printf '%-22s %9s ms %8s MiB\n' "bare QMainWindow" "$bare_cpu" "$bare_peak"
printf '%-22s %9s ms %8s MiB\n' "canopy, chime played" "$app_cpu" "$app_peak"
printf '%-22s %12s %12s\n' "canopy / bare" "$(ratio "$app_cpu" "$bare_cpu")" "$(ratio "$app_peak" "$bare_peak")"
echo "Goals: CPU time at most 2x: $(goal "$app_cpu" "$bare_cpu" 2);" \
     "peak memory at most 1.5x: $(goal "$app_peak" "$bare_peak" 1.5)"
