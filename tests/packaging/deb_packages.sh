#!/usr/bin/env bash
# deb_packages.sh <cpack> <cmake> <generator> <build folder> <source folder> <scratch folder> <Qt packages>
# The Debian packages of the build as a user and a plug-in author get them:
# cpack -G DEB makes canopy_<version>_<arch>.deb and canopy-dev; lintian
# finds no error in them (its other findings are printed); between them
# they hold exactly what cmake --install installs under /usr, the SDK (the
# headers, the CMake package, canopy.pc and the libraries' unversioned
# links) in canopy-dev alone; canopy's dependencies come from
# dpkg-shlibdeps. Both unpacked into a scratch folder, with LD_LIBRARY_PATH
# unset: canopy answers --version, canopy-check finds no error in the
# unpacked application folder, the programs load the unpacked libraries,
# and the example plug-ins build against the unpacked SDK.
set -u
cpack=$1
cmake=$2
generator=$3
build=$4
src=$5
out=$6/deb_packages
# The Debian packages of the Qt libraries canopy links (Qt 5's or Qt 6's),
# separated by semicolons or spaces.
qt_packages=${7//;/ }
[ -n "${qt_packages// /}" ] || { echo "FAIL: no Qt packages given"; exit 1; }
rm -rf "$out"
mkdir -p "$out"

fail() { echo "FAIL: $*"; exit 1; }
failLog() { echo "FAIL: $2"; echo "--- $1:"; tail -40 "$1"; exit 1; }
quiet() { env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM CANOPY_USER_DATA="$out/userdata" "$@"; }

version=$(quiet "$build/app/canopy" --version) || fail "the built canopy gives no version"
version=${version#canopy }
arch=$(dpkg --print-architecture)

(cd "$build" && "$cpack" -G DEB -B "$out/cpack") > "$out/cpack.txt" 2>&1 || failLog "$out/cpack.txt" "cpack -G DEB failed"
main="$out/cpack/canopy_${version}_${arch}.deb"
dev="$out/cpack/canopy-dev_${version}_${arch}.deb"
[ -f "$main" ] || failLog "$out/cpack.txt" "no $(basename "$main")"
[ -f "$dev" ] || failLog "$out/cpack.txt" "no $(basename "$dev")"
packages=("$out"/cpack/*.deb)
[ ${#packages[@]} -eq 2 ] || fail "more packages than canopy and canopy-dev: ${packages[*]##*/}"

lintian --fail-on error --display-info "$main" "$dev" > "$out/lintian.txt" 2>&1 || failLog "$out/lintian.txt" "lintian finds errors"
echo "lintian:"
cat "$out/lintian.txt"

# What each package holds (directories aside), against the tree cmake
# --install lays out under a /usr of its own.
files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort; }
files "$main" > "$out/main.txt"
files "$dev" > "$out/dev.txt"
tree="$out/tree"
"$cmake" --install "$build" --prefix "$tree/usr" > "$out/install.txt" 2>&1 || failLog "$out/install.txt" "cmake --install failed"
(cd "$tree" && find . ! -type d | sed 's|^\./||' | sort) > "$out/tree.txt"
# The SDK: headers, the CMake package, the pkg-config file, the links a
# plug-in is linked through (lib*.so, each a link to its versioned name),
# and canopy-dev's own share/doc folder.
namelinks=$(cd "$tree" && find usr/lib/canopy -maxdepth 1 -type l -name 'lib*.so' | sort)
[ -n "$namelinks" ] || fail "cmake --install installs no unversioned library link"
{ grep -E '^usr/(include|lib/cmake|lib/pkgconfig|share/doc/canopy-dev)/' "$out/tree.txt"; echo "$namelinks"; } | sort > "$out/dev-expected.txt"
comm -23 "$out/tree.txt" "$out/dev-expected.txt" > "$out/main-expected.txt"
diff "$out/main-expected.txt" "$out/main.txt" > "$out/main-diff.txt" || failLog "$out/main-diff.txt" "canopy does not hold the installed tree less the SDK (< missing, > extra)"
diff "$out/dev-expected.txt" "$out/dev.txt" > "$out/dev-diff.txt" || failLog "$out/dev-diff.txt" "canopy-dev does not hold the SDK (< missing, > extra)"

# The comparison above holds only if the tree has what matters: the
# programs and their links, the libraries by their sonames, every plug-in
# module of the build, the application's resources, what the desktop
# shows, the manual pages and Debian's files; and the SDK's parts.
has() { grep -qxF "$2" "$out/$1.txt" || fail "$1 has no $2"; }
for f in usr/bin/canopy usr/bin/canopy-check usr/lib/canopy/canopy usr/lib/canopy/canopy-check \
         usr/lib/canopy/SysConfig.dat usr/lib/canopy/config/pluginslib.xml \
         usr/lib/canopy/plugins/CanopyPlugin/CanopyPlugin_en-us.lang usr/lib/canopy/skin/default.qss \
         usr/share/applications/test.canopy.Canopy.desktop usr/share/metainfo/test.canopy.Canopy.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/canopy.svg usr/share/icons/hicolor/48x48/apps/canopy.png \
         usr/share/man/man1/canopy.1.gz usr/share/man/man1/canopy-check.1.gz \
         usr/share/doc/canopy/copyright usr/share/doc/canopy/changelog.gz; do
  has main "$f"
done
for link in $namelinks; do
  soname=$(readelf -d "$tree/$link" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ -n "$soname" ] || fail "$link has no soname"
  has main "usr/lib/canopy/$soname"
  has dev "$link"
done
for module in "$build"/app/*.so; do
  [ -L "$module" ] || has main "usr/lib/canopy/$(basename "$module")"
done
for f in usr/include/canopy/sdk.h usr/include/canopy/IBasePlugin.h usr/lib/cmake/Canopy/CanopyConfig.cmake \
         usr/lib/cmake/Canopy/CanopyAddPlugin.cmake usr/lib/pkgconfig/canopy.pc \
         usr/share/doc/canopy-dev/copyright usr/share/doc/canopy-dev/changelog.gz; do
  has dev "$f"
done

# Dependencies: the libraries' packages as dpkg-shlibdeps found them, and
# the SDK's on this very canopy.
depends=$(dpkg-deb -f "$main" Depends)
for p in libc6 $qt_packages; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "canopy does not depend on $p: $depends"
done
dpkg-deb -f "$dev" Depends | grep -qF "canopy (= $version)" || fail "canopy-dev does not depend on canopy $version: $(dpkg-deb -f "$dev" Depends)"

# Unpacked where no loader looks, the programs run and load the unpacked
# libraries through their run paths alone.
root="$out/root"
dpkg-deb -x "$main" "$root" && dpkg-deb -x "$dev" "$root" || fail "the packages do not unpack"
app="$root/usr/lib/canopy"
got=$(quiet "$root/usr/bin/canopy" --version) || fail "the unpacked canopy does not start"
[ "$got" = "canopy $version" ] || fail "the unpacked canopy says \"$got\", not \"canopy $version\""
for program in canopy canopy-check; do
  libs=$(env -u LD_LIBRARY_PATH ldd "$app/$program") || fail "ldd $program failed"
  grep -q 'not found' <<<"$libs" && fail "$program lacks libraries: $libs"
  for lib in $namelinks; do
    grep -qF "$(basename "$lib")" <<<"$libs" || continue
    grep -F "$(basename "$lib")" <<<"$libs" | grep -qF "=> $app/" || fail "$program loads $(basename "$lib") from elsewhere: $libs"
  done
done
"$src/tests/install/check_runpaths.sh" "$app" > "$out/runpaths.txt" 2>&1 \
  || failLog "$out/runpaths.txt" "an unpacked file has a run path other than \$ORIGIN"
for link in $namelinks; do
  [ -f "$root/$link" ] || fail "$link does not lead to its library"
done
env -u LD_LIBRARY_PATH CANOPY_USER_DATA="$out/userdata" "$root/usr/bin/canopy-check" "$app" > "$out/check.txt" 2>&1 \
  || failLog "$out/check.txt" "canopy-check finds errors in the unpacked $app"

# The SDK as a plug-in author uses it: the example through the unpacked
# CMake package, a module through canopy.pc.
{ "$cmake" -S "$src/examples/hello-plugin" -B "$out/hello" -G "$generator" -DCMAKE_PREFIX_PATH="$root/usr" \
    && "$cmake" --build "$out/hello"; } > "$out/hello.txt" 2>&1 \
  || failLog "$out/hello.txt" "the example does not build against the unpacked SDK"
echo 'QString probe() { char16_t* p = nullptr; DVKT_GetUserDataDirectory(&p); delete[] p; return Change::GetLangName(); }' \
  | cat <(printf '#include "sdk.h"\n#include "Change.h"\n') - > "$out/probe.cpp"
# shellcheck disable=SC2046
c++ -std=c++17 -fPIC -shared -Wl,--no-undefined -o "$out/probe.so" "$out/probe.cpp" \
    $(PKG_CONFIG_PATH="$root/usr/lib/pkgconfig" pkg-config --cflags --libs canopy) > "$out/probe.txt" 2>&1 \
  || failLog "$out/probe.txt" "a module does not build through the unpacked canopy.pc"
echo "PASS: $(basename "$main") and $(basename "$dev")"
