#!/usr/bin/env bash
# lang_names.sh <cmake> <generator> <build folder> <source folder> <scratch folder>
# canopy_add_plugin's check of a plug-in's language files, as an author meets
# it: the build is installed into a fresh prefix and lang_names/ configured
# against it with different LANG_DIR folders. A file for a language the
# installation does not offer, or named for another plug-in, is a configure
# warning; files for the languages it offers configure without one. The
# plug-in is named by the first argument, and a second name is an error.
set -u
cmake=$1
generator=$2
build=$3
src=$4
out=$5
rm -rf "$out"
mkdir -p "$out"
prefix="$out/prefix"

fail() { echo "FAIL: $*"; exit 1; }
failLog() { echo "FAIL: $2"; echo "--- $1:"; tail -40 "$1"; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" > "$out/install.txt" 2>&1 || failLog "$out/install.txt" "cmake --install failed"
app="$prefix/lib/canopy"

# configure <case> <language file>...: its output, with CMake's line breaks
# taken out, in $out/<case>.txt; the exit code is configure's.
configure() {
  local case=$1
  shift
  local dir="$out/$case"
  mkdir -p "$dir/lang"
  local f
  for f in "$@"; do echo '<language/>' > "$dir/lang/$f"; done
  "$cmake" -S "$src/tests/install/lang_names" -B "$dir/build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
    -DLANG_DIR="$dir/lang" ${NAMES:+-DNAMES="$NAMES"} > "$dir/configure.txt" 2>&1
  local rc=$?
  tr -s '[:space:]' ' ' < "$dir/configure.txt" > "$out/$case.txt"
  return $rc
}
warned() { grep -qF "$2" "$out/$1.txt"; }

configure good LangNames_en-us.lang LangNames_de-de.lang LangNames_ar-sa.lang || failLog "$out/good/configure.txt" "good names did not configure"
! grep -q 'CMake Warning' "$out/good.txt" || failLog "$out/good/configure.txt" "a warning for good names"

configure other LangNames_en-us.lang LangNames_fr-fr.lang LangNames_EN-US.lang Hello_de-de.lang \
  || failLog "$out/other/configure.txt" "misnamed files failed to configure"
warned other "lang/LangNames_fr-fr.lang is for fr-fr, which the installation in $app does not offer" \
  || failLog "$out/other/configure.txt" "no warning for a language not offered"
warned other "lang/LangNames_EN-US.lang is for EN-US, which the installation" \
  || failLog "$out/other/configure.txt" "no warning for a language code in capitals"
warned other "lang/Hello_de-de.lang is never read: language files are named LangNames_<language>.lang" \
  || failLog "$out/other/configure.txt" "no warning for another plug-in's file name"
! warned other "LangNames_en-us.lang is" || failLog "$out/other/configure.txt" "a warning for LangNames_en-us.lang"

# The offered languages are the installation's: SysConfig.dat's long names
# through LangAreaForShort.xml. Without Arabic, its file is warned about.
grep -q '=Arabic' "$app/SysConfig.dat" || fail "the installation offers no Arabic: $(cat "$app/SysConfig.dat")"
sed -i '/=Arabic/d' "$app/SysConfig.dat"
configure narrowed LangNames_en-us.lang LangNames_de-de.lang LangNames_ar-sa.lang \
  || failLog "$out/narrowed/configure.txt" "good names did not configure"
warned narrowed "lang/LangNames_ar-sa.lang is for ar-sa, which the installation in $app does not offer: it offers en-us, de-de" \
  || failLog "$out/narrowed/configure.txt" "no warning for ar-sa, which the installation no longer offers"
[ "$(grep -o 'CMake Warning' "$out/narrowed.txt" | wc -l)" -eq 1 ] || failLog "$out/narrowed/configure.txt" "more warnings than ar-sa's"

# NAME may repeat the first argument's name, never give another.
NAMES="NAME;LangNames" configure same LangNames_en-us.lang || failLog "$out/same/configure.txt" "NAME with the same name failed"
if NAMES="NAME;Other" configure second LangNames_en-us.lang; then
  fail "a plug-in with two names configured"
fi
warned second "canopy_add_plugin(LangNames): a second name, NAME Other" || failLog "$out/second/configure.txt" "no clear error for two names"
echo "PASS: canopy_add_plugin's language file names against $prefix"
