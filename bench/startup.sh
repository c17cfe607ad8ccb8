#!/usr/bin/env bash
# Whole-process time of `canopy --screenshot` from start to exit, against a
# bare Qt program that shows one window and exits the same way (both wait
# for their window to be shown and painted, then save it).
#   bench/startup.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-10}
app="$build/app/canopy"
bare="$build/bench/bare_window"
[ -x "$app" ] && [ -x "$bare" ] || { echo "build first: $app and $bare"; exit 1; }

export QT_XCB_GL_INTEGRATION=none
unset QT_QPA_PLATFORM
tmp=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
display=:97
Xvfb $display -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display

measure() {  # label, command...
  local label=$1; shift
  local total=0
  for i in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    total=$((total + (end - start) / 1000000))
  done
  echo "$label: $((total / runs)) ms per run ($runs runs)"
}

export CANOPY_USER_DATA="$tmp/userdata"
mkdir -p "$CANOPY_USER_DATA"
measure "bare Qt window" "$bare" "$tmp/bare.png"
measure "canopy --screenshot" "$app" --quiet --screenshot "$tmp/canopy.png"
