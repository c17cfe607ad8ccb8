#!/usr/bin/env bash
# screenshot.sh <application folder> <scratch folder>
# Runs canopy --screenshot under Xvfb with a fresh user-data folder and checks
# the picture, its line on standard error and the start-up lines of the log
# file (in the user-data folder, as CANOPY_USER_DATA is set).
set -u
app=$1
out=$2/e2e
rm -rf "$out"
mkdir -p "$out/userdata"
export CANOPY_USER_DATA="$out/userdata"
export QT_XCB_GL_INTEGRATION=none
unset QT_QPA_PLATFORM
# The framework's debug lines, which this checks, in the log file.
export QT_LOGGING_RULES="canopy.*.debug=true"
# A devices file stands in for the modem.
printf 'device=E3372\n' > "$CANOPY_USER_DATA/devices.conf"

xvfb-run -a -s "-screen 0 1280x800x24" "$app/canopy" --quiet --screenshot "$out/shot.png" > "$out/log.txt" 2>&1
rc=$?

log="$CANOPY_USER_DATA/canopy.log"
fail() { echo "FAIL: $*"; echo "--- output:"; tail -20 "$out/log.txt"; echo "--- log file:"; tail -40 "$log"; exit 1; }
[ "$rc" -eq 0 ] || fail "canopy exited with $rc"
[ -s "$out/shot.png" ] || fail "no picture was saved"
head -c 8 "$out/shot.png" | od -An -tx1 | grep -q '89 50 4e 47' || fail "the picture is not a PNG"
grep -q 'src/core/PluginContainer/PluginContainer: PluginContainer: entered' "$log" || fail "no container line"
grep -q 'base IBasePlugin load success, init=1, DeviceMgr init: elapsed=' "$log" || fail "no device manager Init timing line"
grep -q 'base IBasePlugin load success, CanopyPlugin init: Start' "$log" || fail "no main frame Init line"
grep -q 'saved the main window to' "$out/log.txt" || fail "no screenshot line"
echo "PASS: $out/shot.png"
