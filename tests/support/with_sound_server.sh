#!/usr/bin/env bash
# with_sound_server.sh <program> [arguments...]
# Runs the program with a PulseAudio server of its own that plays into a
# null sink, as on a desktop with a sound server: in a throw-away runtime
# folder (XDG_RUNTIME_DIR, PULSE_RUNTIME_PATH) and home, never the user's
# server, configuration or cookie. The program reaches it through
# PULSE_SERVER, which CANOPY_TEST_SOUND_SERVER repeats for tests that look
# at what reached it; the stand-in variable is unset, so sound goes to the
# server for real. The server ends with the program, and also when this
# script is killed: a keeper holds it and ends it, and removes the folder,
# once this script's end of the keeper's input pipe closes. Exits with the
# program's status.
set -u
if [ $# -eq 0 ]; then
  echo "usage: with_sound_server.sh <program> [arguments...]" >&2
  exit 2
fi
for tool in pulseaudio pactl; do
  if ! command -v "$tool" >/dev/null; then
    echo "with_sound_server.sh: $tool is not installed (scripts/bootstrap installs it)" >&2
    exit 1
  fi
done

# mktemp -d makes the folder private (0700), as a runtime folder must be.
scratch=$(mktemp -d)
runtime=$scratch/runtime
mkdir -m 700 "$runtime" "$scratch/home"
log=$scratch/pulseaudio.log

# The server: no configuration file of the machine (-n), only the modules
# named; no session bus (none is there, and none is started for it), no
# display, no real-time scheduling; it never ends on its own.
exec {keep}> >(
  env -u DISPLAY HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" XDG_RUNTIME_DIR="$runtime" \
    PULSE_RUNTIME_PATH="$runtime/pulse" PULSE_STATE_PATH="$scratch/state" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --realtime=no --high-priority=no \
      --log-target="file:$log" -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1" \
      </dev/null >/dev/null 2>&1 &
  daemon=$!
  # Returns once the pipe closes: this script ended, or was killed.
  read -r _
  kill "$daemon" 2>/dev/null
  wait "$daemon" 2>/dev/null
  rm -rf "$scratch"
)
keeper=$!
stop_server() {
  exec {keep}>&-
  wait "$keeper" 2>/dev/null
}
trap stop_server EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

export XDG_RUNTIME_DIR=$runtime
export PULSE_RUNTIME_PATH=$runtime/pulse
export PULSE_SERVER=unix:$runtime/pulse/native
export PULSE_COOKIE=$scratch/cookie
# Clients never start a server of their own (the user's, with the user's
# configuration) should this one go.
printf 'autospawn = no\n' >"$scratch/client.conf"
export PULSE_CLIENTCONFIG=$scratch/client.conf
export CANOPY_TEST_SOUND_SERVER=$PULSE_SERVER
unset CANOPY_SOUND_OUTPUT

# Ready once it answers; bounded, so a server that never comes up fails
# the test.
ready=""
for _ in $(seq 1 200); do
  if pactl info >/dev/null 2>&1; then
    ready=yes
    break
  fi
  sleep 0.05
done
if [ -z "$ready" ]; then
  echo "with_sound_server.sh: the sound server did not come up" >&2
  cat "$log" >&2 2>/dev/null
  exit 1
fi

# The program does not hold the keeper's pipe: the server goes with this script.
"$@" {keep}>&-
status=$?
exit $status
