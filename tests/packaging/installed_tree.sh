#!/usr/bin/env bash
# installed_tree.sh <build folder> <scratch folder> <application id>
# Installs the build into a scratch prefix and checks what the desktop reads
# there: the desktop file and the AppStream metainfo pass their validators,
# the icon the desktop file names is there at every size, the manual page
# renders, and the installed program answers without a display.
set -u
build=$1
out=$2/installed_tree
id=$3
prefix="$out/prefix"
rm -rf "$out"
mkdir -p "$out"

fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$out/install.txt" 2>&1 || { cat "$out/install.txt"; fail "cmake --install failed"; }

desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop file $desktop"
[ -f "$metainfo" ] || fail "no metainfo file $metainfo"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
grep -qx "<id>$id</id>" <(sed 's/^ *//' "$metainfo") || fail "the metainfo id is not $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches another desktop file"

icon=$(sed -n 's/^Icon=//p' "$desktop")
[ "$icon" = canopy ] || fail "Icon=$icon, not canopy"
icons="$prefix/share/icons/hicolor"
grep -q '<svg' "$icons/scalable/apps/$icon.svg" 2>/dev/null || fail "no scalable icon"
for size in 48 256; do
  png="$icons/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no $png"
  # The PNG signature, then the header chunk's width and height.
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | xargs)" = "$size $size" ] || fail "$png is not $size x $size"
done

man="$prefix/share/man/man1/canopy.1"
[ -f "$man" ] || fail "no manual page"
warnings=$(groff -man -ww -z "$man" 2>&1)
[ -z "$warnings" ] || fail "the manual page does not render cleanly: $warnings"
version=$("$prefix/bin/canopy" --version) || fail "the installed canopy does not start"
grep -qF "\"Canopy ${version#canopy }\"" "$man" || fail "the manual page is not of version $version"

# The installed program answers its options without a display.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM CANOPY_USER_DATA="$out/userdata" \
  "$prefix/bin/canopy" --help) || fail "canopy --help failed"
grep -qF "Log file: $out/userdata/canopy.log" <<<"$help" || fail "the help does not name the log file: $help"
echo "PASS: $prefix"
