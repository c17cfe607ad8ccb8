#!/usr/bin/env bash
# with_wm.sh <program> [arguments...]
# Runs the program under a window manager of its own on the X display in
# $DISPLAY (an Xvfb server started for the test): openbox with the minimal
# configuration below, never the user's (HOME and XDG_CONFIG_HOME point into
# a temporary folder for it). Waits until openbox manages the screen, runs
# the program, stops openbox and exits with the program's status.
set -u
if [ -z "${DISPLAY:-}" ]; then
  echo "with_wm.sh: no DISPLAY" >&2
  exit 1
fi
wmhome=$(mktemp -d)
wmpid=""
stop_wm() {
  if [ -n "$wmpid" ]; then
    kill "$wmpid" 2>/dev/null
    wait "$wmpid" 2>/dev/null
  fi
  rm -rf "$wmhome"
}
trap stop_wm EXIT

# New windows take the focus, focus does not follow the mouse, Alt+F4 closes
# the focused window; no menus, no desktops beyond one.
cat >"$wmhome/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus>
    <focusNew>yes</focusNew>
    <followMouse>no</followMouse>
  </focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <mouse>
    <context name="Frame">
      <mousebind button="A-Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Titlebar">
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Close">
      <mousebind button="Left" action="Click"><action name="Close"/></mousebind>
    </context>
  </mouse>
</openbox_config>
XML
mkdir -p "$wmhome/config"
HOME="$wmhome" XDG_CONFIG_HOME="$wmhome/config" XDG_CONFIG_DIRS="$wmhome/config" \
  openbox --sm-disable --config-file "$wmhome/rc.xml" >"$wmhome/openbox.log" 2>&1 &
wmpid=$!

# Managing once the root window names the window manager's check window;
# bounded, so a window manager that never comes up fails the test.
managing=""
for _ in $(seq 1 200); do
  if ! kill -0 "$wmpid" 2>/dev/null; then
    break
  fi
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    managing=yes
    break
  fi
  sleep 0.05
done
if [ -z "$managing" ]; then
  echo "with_wm.sh: openbox did not start managing the display" >&2
  cat "$wmhome/openbox.log" >&2
  exit 1
fi

"$@"
status=$?
exit $status
