#!/usr/bin/env bash
# runpaths.sh <cmake> <C compiler> <build folder> <scratch folder>
# The application folder build/app and an installed tree find their
# libraries beside themselves and nowhere else. Two checks:
#  - every ELF file in build/app and in a fresh `cmake --install` prefix has
#    a run path of $ORIGIN entries only (check_runpaths.sh): no empty entry,
#    which the dynamic loader reads as the current folder, and no build
#    machine's folder;
#  - the loader's own answer: a folder is planted with a stand-in for every
#    library the application folder's files need from the system, each
#    named like it (libicuuc.so.72, libQt5DBus.so.5, ...), forwarding every
#    symbol to the real one and writing its name into a marker file from its
#    constructor. With that folder as the current folder, canopy --version
#    (of build/app and of the installed tree) and canopy-check --help must
#    answer as usual and load none of them. With the folder on
#    LD_LIBRARY_PATH the same stand-ins must announce themselves, or the
#    first check would prove nothing.
set -u
cmake=$1
cc=$2
build=$3
out=$4
here=$(cd "$(dirname "$0")" && pwd)
app="$build/app"
prefix="$out/prefix"
plant="$out/plant"
marker="$out/marker.txt"
rm -rf "$out"
mkdir -p "$out" "$plant"

fail() { echo "FAIL: $*"; exit 1; }
failLog() { echo "FAIL: $2"; echo "--- $1:"; tail -40 "$1"; exit 1; }
isElf() { [ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ]; }

"$cmake" --install "$build" --prefix "$prefix" > "$out/install.txt" 2>&1 || failLog "$out/install.txt" "cmake --install failed"
status=0
"$here/check_runpaths.sh" "$app" || status=1
"$here/check_runpaths.sh" "$prefix" || status=1

# What the application folder's files name as their libraries (the ones the
# loader looks for along their run paths) from outside the folder, and
# where the loader finds each (asked from a folder with no libraries in
# it). The C library and the loader itself cannot be stood in for by a C
# program, nor a sanitizer's runtime, which must come first.
declare -A real=()
while IFS= read -r -d '' f; do
  isElf "$f" || continue
  needed=" $(readelf -d "$f" | sed -n 's/^.*(NEEDED) *Shared library: \[\(.*\)\]$/\1/p' | tr '\n' ' ') "
  while read -r name arrow path _; do
    if [ "$arrow" != "=>" ] || [ ! -f "$path" ] || [[ $needed != *" $name "* ]] || [ -e "$app/$name" ]; then
      continue
    fi
    case $name in libc.so.* | ld-linux* | lib*san.so.*) continue ;; esac
    real[$name]=$path
  done < <(cd / && ldd "$f" 2>/dev/null)
done < <(find "$app" -type f -print0)
[ ${#real[@]} -gt 0 ] || fail "ldd names no library that $app needs from the system"

# The stand-in: every symbol filtered to the real library (DT_FILTER, a
# path, so never itself searched for), the real library's version names
# defined so that the loader's version check accepts it, and a constructor
# that appends the file the loader mapped to the marker file.
cat > "$out/planted.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>
__attribute__((constructor)) static void planted(void) {
  Dl_info info;
  const char *name = dladdr((void *)planted, &info) && info.dli_fname ? info.dli_fname : "?";
  int fd = open(MARKER, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0)
    return;
  if (write(fd, name, strlen(name)) < 0 || write(fd, "\n", 1) < 0) {
  }
  close(fd);
}
C
for name in "${!real[@]}"; do
  map="$out/$name.map"
  # objdump's version definitions: "<index> <flags> <hash> <name>", the
  # library's own name with flags 0x01, parents indented below.
  objdump -p "${real[$name]}" | sed -n '/^Version definitions:/,/^$/p' \
    | awk '$1 ~ /^[0-9]+$/ && $2 != "0x01" { print $4 " { };" }' > "$map"
  version=()
  [ ! -s "$map" ] || version=("-Wl,--version-script,$map")
  "$cc" -shared -fPIC -o "$plant/$name" "$out/planted.c" -DMARKER="\"$marker\"" \
        -Wl,-soname,"$name" -Wl,--filter,"${real[$name]}" "${version[@]}" > "$out/planted-$name.txt" 2>&1 \
    || failLog "$out/planted-$name.txt" "the stand-in for $name did not build"
done
echo "planted: ${!real[*]}"

# run <what> <expected output> <program> <arguments...>: from the planted
# folder; its exit code and output as without the stand-ins, no marker.
run() {
  local what=$1 expected=$2
  shift 2
  rm -f "$marker"
  local output
  output=$(cd "$plant" && env CANOPY_USER_DATA="$out/userdata" "$@" 2>&1)
  local rc=$?
  if [ -s "$marker" ]; then
    echo "FAIL: $what, started in $plant, loaded the libraries planted there:"
    sed 's/^/  /' "$marker"
    status=1
  fi
  if [ "$rc" -ne 0 ] || ! grep -qE "$expected" <<<"$output"; then
    echo "FAIL: $what, started in $plant, exited with $rc: $output"
    status=1
  fi
}
run "build/app/canopy --version" '^canopy [0-9]' "$app/canopy" --version
run "the installed canopy --version" '^canopy [0-9]' "$prefix/bin/canopy" --version
run "build/app/canopy-check --help" '^Usage: ' "$app/canopy-check" --help

# The stand-ins work: on the library path they are loaded, in place of
# the libraries of the same name, and canopy still answers.
rm -f "$marker"
output=$(cd / && env LD_LIBRARY_PATH="$plant" CANOPY_USER_DATA="$out/userdata" "$app/canopy" --version 2>&1) \
  || fail "canopy --version with the stand-ins on LD_LIBRARY_PATH failed: $output"
for name in $(cd / && ldd "$app/canopy" | awk '{ print $1 }'); do
  [ -n "${real[$name]+set}" ] || continue
  grep -qxF "$plant/$name" "$marker" 2>/dev/null || fail "the stand-in for $name, on LD_LIBRARY_PATH, did not announce itself"
done

[ "$status" -eq 0 ] || exit 1
echo "PASS: build/app and $prefix find their libraries through \$ORIGIN only"
