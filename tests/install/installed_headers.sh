#!/usr/bin/env bash
# installed_headers.sh <cmake> <C++ compiler> <build folder> <source folder> <scratch folder>
# The headers the SDK installs are those a plug-in may use, each usable on
# its own: the build is installed into a fresh prefix and
#  - none of the internal headers (internal_headers.txt) is installed;
#  - every other header of the core library, the SDK and the interfaces that
#    declares an exported class, function or plug-in interface is;
#  - every installed header compiles as the only include of a source file,
#    with the flags of canopy.pc and nothing else (so it includes only
#    installed headers and brings what it needs itself).
# The installed headers are listed in <scratch>/headers.txt.
set -u
cmake=$1
cxx=$2
build=$3
src=$4
out=$5
rm -rf "$out"
mkdir -p "$out/tu"
prefix="$out/prefix"
inc="$prefix/include/canopy"

fail() { echo "FAIL: $*"; exit 1; }
failLog() { echo "FAIL: $2"; echo "--- $1:"; tail -40 "$1"; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" > "$out/install.txt" 2>&1 || failLog "$out/install.txt" "cmake --install failed"
(cd "$inc" && ls) > "$out/headers.txt"
[ -s "$out/headers.txt" ] || fail "no header is installed in $inc"
echo "$(wc -l < "$out/headers.txt") headers installed in $inc"

mapfile -t internal < <(grep -v '^#' "$src/tests/install/internal_headers.txt" | grep .)
present=()
for h in "${internal[@]}"; do
  [ ! -e "$inc/$h" ] || present+=("$h")
done
[ ${#present[@]} -eq 0 ] || fail "internal headers are installed: ${present[*]}"

missing=()
for h in $(grep -rlE 'CORE_EXPORT|SDK_EXPORT|Q_DECLARE_INTERFACE' "$src/src/core" "$src/src/sdk" "$src/src/interfaces" \
             --include='*.h'); do
  name=$(basename "$h")
  printf '%s\n' "${internal[@]}" | grep -qxF "$name" && continue
  [ -f "$inc/$name" ] || missing+=("$name")
done
[ ${#missing[@]} -eq 0 ] || fail "public headers not installed: ${missing[*]}"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
read -ra flags <<<"$(pkg-config --cflags canopy)" || fail "pkg-config knows no canopy in $PKG_CONFIG_PATH"
broken=()
while IFS= read -r h; do
  tu="$out/tu/${h%.h}.cpp"
  printf '#include "%s"\n' "$h" > "$tu"
  "$cxx" -std=c++17 -fPIC -fsyntax-only "${flags[@]}" "$tu" > "$out/tu/${h%.h}.txt" 2>&1 || broken+=("$h")
done < "$out/headers.txt"
if [ ${#broken[@]} -gt 0 ]; then
  for h in "${broken[@]}"; do echo "--- $h:"; head -20 "$out/tu/${h%.h}.txt"; done
  fail "installed headers that do not compile on their own: ${broken[*]}"
fi
echo "PASS: $(wc -l < "$out/headers.txt") installed headers, each compiling on its own; no internal header"
