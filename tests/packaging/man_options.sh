#!/usr/bin/env bash
# man_options.sh <program> <manual page> <scratch folder>
# Every option that `<program> --help` lists is described in the OPTIONS
# section of its manual page, and the page renders without warnings.
set -u
program=$1
man=$2
out=$3/man_options/$(basename "$program")
rm -rf "$out"
mkdir -p "$out/userdata"

fail() { echo "FAIL: $*"; exit 1; }

[ -f "$man" ] || fail "no manual page $man"
warnings=$(groff -man -ww -z "$man" 2>&1)
[ -z "$warnings" ] || fail "$man does not render cleanly: $warnings"

# The help needs no display; a user-data folder of its own keeps the log
# it names out of the user's home.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM CANOPY_USER_DATA="$out/userdata" \
  "$program" --help) || fail "$program --help failed"
# Qt's help lists an option a line, "  -h, --help  Text": the names are the
# first column, the text starts after two spaces or more.
options=$(sed -n 's/^  \(-[^ ].*\)$/\1/p' <<<"$help" | sed 's/  .*//' | tr ',' '\n' | sed 's/^ *//; s/ .*//')
[ -n "$options" ] || fail "no options in the help of $program: $help"

# The tags of the OPTIONS section: the line after each .TP, with the font
# macros, quotes and escaped hyphens taken away: .BR \-h ", " \-\-help
# reads "-h , --help".
tags=$(awk '/^\.SH/ { on = ($0 ~ /^\.SH "?OPTIONS"?$/); next }
            on && tag { print; tag = 0; next }
            on && /^\.TP/ { tag = 1 }' "$man" |
       sed 's/^\.[A-Z]* *//; s/\\-/-/g; s/\\f[A-Z]//g; s/"//g')
[ -n "$tags" ] || fail "$man has no options under OPTIONS"
missing=()
for option in $options; do
  grep -qE -- "(^| )${option}( |,|\$)" <<<"$tags" || missing+=("$option")
done
[ ${#missing[@]} -eq 0 ] || fail "$man does not describe ${missing[*]} of $(basename "$program") --help"
echo "PASS: $man describes $(echo $options)"
