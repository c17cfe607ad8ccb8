#!/usr/bin/env bash
# installed_tree.sh <build folder> <scratch folder> <application id>
# Installs the build into a scratch prefix and checks what the desktop reads
# there: the desktop file and the AppStream metainfo pass their validators
# and are translated, the icon the desktop file names is there at every size,
# the manual pages render and are of this version, the licence is there, and
# the installed program answers without a display.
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
# Even the pedantic checks of the whole tree find nothing but the
# application id: a name under the reserved test domain, capitalised as
# desktop ids are.
appstreamcli validate-tree --pedantic --no-net "$prefix" > "$out/validate-tree.txt" 2>&1
issues=$(sed -n 's/^ *[EWIP]: [^ ]* \([^ ]*\).*/\1/p' "$out/validate-tree.txt" |
         grep -vx -e cid-maybe-not-rdns -e cid-contains-uppercase-letter)
[ -z "$issues" ] || fail "appstreamcli finds $(echo $issues): $(cat "$out/validate-tree.txt")"
grep -qF '<project_license>LGPL-2.1-or-later</project_license>' "$metainfo" || fail "the metainfo names no licence"
grep -qF '<content_rating type="oars-1.1"' "$metainfo" || fail "the metainfo has no content rating"
grep -qx "<id>$id</id>" <(sed 's/^ *//' "$metainfo") || fail "the metainfo id is not $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches another desktop file"

# The names and texts a German or Arabic desktop shows, and the window the
# launcher waits for (packaging_wm_class checks it against the window).
for key in Name GenericName Comment Keywords; do
  for lang in de ar; do
    grep -q "^$key\[$lang\]=." "$desktop" || fail "the desktop file has no $key[$lang]"
  done
done
grep -qx 'StartupWMClass=canopy' "$desktop" || fail "the desktop file names no StartupWMClass=canopy"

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

version=$("$prefix/bin/canopy" --version) || fail "the installed canopy does not start"
version=${version#canopy }
# Manual pages are installed compressed, as Debian has them.
for page in canopy canopy-check; do
  man="$prefix/share/man/man1/$page.1.gz"
  [ -f "$man" ] || fail "no manual page $page.1.gz"
  warnings=$(zcat "$man" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "the manual page $page.1 does not render cleanly: $warnings"
  zcat "$man" | grep -qF "\"Canopy $version\"" || fail "the manual page $page.1 is not of version $version"
done
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$prefix/share/doc/canopy/LICENSE" 2>/dev/null ||
  fail "no licence in share/doc/canopy"

# The installed program answers its options without a display.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM CANOPY_USER_DATA="$out/userdata" \
  "$prefix/bin/canopy" --help) || fail "canopy --help failed"
grep -qF "Log file: $out/userdata/canopy.log" <<<"$help" || fail "the help does not name the log file: $help"
echo "PASS: $prefix"
