#!/usr/bin/env bash
# first_start_language.sh <application folder> <scratch folder>
# The very first start of canopy for a user with a German locale and a fresh
# user-data folder: the main window comes up with the German title of the
# main frame's language file, and no failed load of the main frame's texts is
# logged.
set -u
app=$1
out=$2/first_start_language
rm -rf "$out"
mkdir -p "$out/userdata" "$out/state" "$out/config"
export CANOPY_USER_DATA="$out/userdata"
export XDG_STATE_HOME="$out/state"
export XDG_CONFIG_HOME="$out/config"
export LANG=de_DE.UTF-8
unset LC_ALL LC_MESSAGES LANGUAGE QT_QPA_PLATFORM
export QT_XCB_GL_INTEGRATION=none
# The framework's debug lines, which this checks, in the log file.
export QT_LOGGING_RULES="canopy.*.debug=true"
export CANOPY_E2E_APP="$app" CANOPY_E2E_OUT="$out"

fail() { echo "FAIL: $*"; echo "--- log:"; tail -40 "$out/log.txt"; exit 1; }

title=$(sed -n 's:.*name="IDS_CANOPY_TITLE">\([^<]*\)</item>.*:\1:p' "$app/plugins/CanopyPlugin/CanopyPlugin_de-de.lang")
[ -n "$title" ] || fail "no German title in the main frame's language file"
export CANOPY_E2E_TITLE="$title"

# Inside the X server: start canopy, wait (at most 30 s) for a window with the
# German title, list the windows, then end canopy.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$CANOPY_E2E_APP/canopy" --quiet > "$CANOPY_E2E_OUT/log.txt" 2>&1 &
  pid=$!
  found=1
  for _ in $(seq 300); do
    xwininfo -root -tree > "$CANOPY_E2E_OUT/windows.txt" 2>/dev/null
    if grep -qF "\"$CANOPY_E2E_TITLE\"" "$CANOPY_E2E_OUT/windows.txt"; then found=0; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit $found
'
rc=$?

[ "$rc" -eq 0 ] || { echo "--- windows:"; grep '"' "$out/windows.txt"; fail "no window titled \"$title\""; }
# Every line canopy logged: its output and any log file it wrote.
logs=()
while IFS= read -r -d '' f; do logs+=("$f"); done < <(find "$out" -type f ! -name windows.txt -print0)
grep -qF "loading $app/plugins/CanopyPlugin/CanopyPlugin_de-de.lang" "${logs[@]}" \
  || fail "the main frame's German texts were not loaded"
if grep -qF "load CanopyPlugin lan file failed" "${logs[@]}"; then
  fail "a failed load of the main frame's texts was logged"
fi
echo "PASS: the first start shows \"$title\""
