# Sourced by the benchmark scripts with the script's own command line
# (. own_xvfb.sh "$0" "$@"): the script runs again on an Xvfb server of
# its own, whatever display there is, and every program it measures gets
# the same environment on every machine: no desktop's session bus (Qt's
# accessibility bridge looks for one when the first widget gets its text;
# here the programs find the bus that D-Bus starts for the Xvfb display).
# $tmp is a scratch folder, removed when the script ends.
if [ -z "${CANOPY_BENCH_XVFB:-}" ]; then
  CANOPY_BENCH_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$@"
fi
export QT_XCB_GL_INTEGRATION=none QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset QT_LOGGING_RULES DBUS_SESSION_BUS_ADDRESS
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
