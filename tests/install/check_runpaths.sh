#!/usr/bin/env bash
# check_runpaths.sh <file or folder>...
# Every ELF file given, or under a folder given, may find its libraries only
# relative to itself: each entry of its run path (DT_RUNPATH or DT_RPATH) is
# $ORIGIN or starts with $ORIGIN/. An empty entry is the current folder to
# the dynamic loader, an absolute one the build machine's folder: either
# lets a library of the same name elsewhere be loaded instead of the
# application's. A file with no run path is fine. Prints every offending
# file and entry, and fails on any, or when no ELF file is given at all.
set -u
[ $# -gt 0 ] || { echo "usage: check_runpaths.sh <file or folder>..."; exit 2; }

bad=0
count=0
while IFS= read -r -d '' f; do
  [ "$(head -c 4 "$f" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || continue
  count=$((count + 1))
  dynamic=$(readelf -d "$f" 2>&1) || { echo "FAIL: readelf cannot read $f: $dynamic"; bad=1; continue; }
  while IFS= read -r path; do
    # An empty entry is a leading or trailing colon, two in a row, or an
    # empty path. read drops one empty field at the end: the added colon
    # keeps the path's own.
    IFS=: read -ra entries <<<"$path:"
    problems=""
    empty=0
    for entry in "${entries[@]}"; do
      # shellcheck disable=SC2016 # the loader's own $ORIGIN, as written
      case $entry in
        '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
        '') empty=1 ;;
        *) problems+="; the entry '$entry', not relative to \$ORIGIN" ;;
      esac
    done
    [ "$empty" -eq 0 ] || problems+="; an empty entry (the current folder)"
    if [ -n "$problems" ]; then
      echo "FAIL: $f: run path [$path] has ${problems#; }"
      bad=1
    fi
  done < <(sed -n 's/^.*(\(RUNPATH\|RPATH\)) *Library r[a-z]*path: \[\(.*\)\]$/\2/p' <<<"$dynamic")
done < <(find "$@" -type f -print0)

[ "$count" -gt 0 ] || { echo "FAIL: no ELF file in $*"; exit 1; }
[ "$bad" -eq 0 ] || exit 1
echo "PASS: $count ELF files in $*, every run path relative to \$ORIGIN"
