#!/usr/bin/env bash
# wm_class.sh <application folder> <desktop file> <scratch folder>
# On an X server: the windows canopy shows carry the WM_CLASS that the
# desktop file's StartupWMClass names, so the launcher and the task bar
# match them to the desktop file.
set -u
app=$1
desktop=$2
out=$3/wm_class
rm -rf "$out"
mkdir -p "$out/userdata" "$out/runtime"
chmod 700 "$out/runtime"
export CANOPY_USER_DATA="$out/userdata" XDG_RUNTIME_DIR="$out/runtime"

fail() { echo "FAIL: $*"; echo "--- standard error:"; tail -20 "$out/stderr.txt"; exit 1; }

wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wanted" ] || fail "$desktop names no StartupWMClass"

# --profile prints its table once the main window has been painted; its
# last line says the windows are there.
mkfifo "$out/profile"
"$app/canopy" --quiet --profile > "$out/profile" 2> "$out/stderr.txt" &
pid=$!
# The pipe stays open until canopy has ended, so that nothing it prints
# later meets a closed pipe.
exec 3< "$out/profile"
painted=
while IFS= read -r line <&3; do
  case $line in "CPU time "*) painted=1; break ;; esac
done
[ -n "$painted" ] || fail "canopy ended before its main window was painted"

windows=$(xdotool search --onlyvisible --pid "$pid")
classes=$(for w in $windows; do xprop -id "$w" WM_CLASS; done)
kill -TERM "$pid"
cat <&3 > /dev/null
wait "$pid"
exec 3<&-
[ -n "$classes" ] || fail "no window of canopy (process $pid) is shown"
# WM_CLASS(STRING) = "instance", "class": the class is what is matched.
while IFS= read -r line; do
  class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$line")
  [ "$class" = "$wanted" ] || fail "a window's $line, but the desktop file says StartupWMClass=$wanted"
done <<<"$classes"
echo "PASS: $(wc -l <<<"$classes") windows of class $wanted"
