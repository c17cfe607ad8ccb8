#!/usr/bin/env bash
# installed_sdk.sh <cmake> <generator> <build folder> <source folder> <scratch folder> <Qt major version>
# The installed SDK as a plug-in author meets it: the build is installed into
# a fresh prefix; its headers and pkg-config file must build code on their
# own; examples/hello-plugin is configured against the prefix with
# find_package(Canopy), built and installed into it; canopy-check must find
# nothing wrong with the example's files; the installed canopy must then
# load the example's plug-ins, let one call the other's service, take the
# third one's menu entry and toolbar button as its commands and show its
# page, in English, German and Arabic.
set -u
cmake=$1
generator=$2
build=$3
src=$4
out=$5
qt=$6
rm -rf "$out"
mkdir -p "$out"
prefix="$out/prefix"
inc="$prefix/include/canopy"

fail() { echo "FAIL: $*"; exit 1; }
failLog() { echo "FAIL: $2"; echo "--- $1:"; tail -40 "$1"; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" > "$out/install.txt" 2>&1 || failLog "$out/install.txt" "cmake --install failed"

# Which headers are installed, installed_headers.sh checks; the modem
# stand-in's control calls come with the testing component.
[ ! -e "$inc/sdk_control.h" ] || fail "sdk_control.h is installed without the testing component"
"$cmake" --install "$build" --prefix "$out/testing" --component testing > "$out/install-testing.txt" 2>&1 \
  || failLog "$out/install-testing.txt" "cmake --install --component testing failed"
[ -f "$out/testing/include/canopy/sdk_control.h" ] || fail "the testing component has no sdk_control.h"

# Through pkg-config alone: every installed header compiles on its own
# include path, and a module using the core library and the SDK links with
# no undefined symbol.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
[ "$(realpath "$(pkg-config --variable=plugindir canopy)")" = "$(realpath "$prefix/lib/canopy")" ] \
  || fail "canopy.pc's plugindir is not the installed application folder"
{
  for h in "$inc"/*.h; do echo "#include \"$(basename "$h")\""; done
  echo 'QString headersProbe() { char16_t* p = nullptr; DVKT_GetUserDataDirectory(&p); delete[] p; return Change::GetLangName(); }'
} > "$out/headers.cpp"
# shellcheck disable=SC2046
c++ -std=c++17 -fPIC -shared -Wl,--no-undefined -o "$out/headers.so" "$out/headers.cpp" \
    $(pkg-config --cflags --libs canopy) > "$out/headers.txt" 2>&1 \
  || failLog "$out/headers.txt" "the installed headers do not build through pkg-config"

# The example, built as its author would.
example="$out/hello-build"
{ "$cmake" -S "$src/examples/hello-plugin" -B "$example" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
    && "$cmake" --build "$example" && "$cmake" --install "$example"; } > "$out/example.txt" 2>&1 \
  || failLog "$out/example.txt" "the example did not configure, build and install against the prefix"
app="$prefix/lib/canopy"
for f in HelloPlugin.so HelloCaller.so HelloPage.so config/plugins.d/HelloPlugin.xml config/plugins.d/HelloCaller.xml \
         config/plugins.d/HelloPage.xml plugins/HelloPage/Menu.xml plugins/HelloPage/ToolBar.xml \
         plugins/HelloPage/images/hello.png plugins/HelloPage/images/hello_disabled.png; do
  [ -f "$app/$f" ] || fail "the example did not install $f"
done
for lang in en-us de-de ar-sa; do
  for name in HelloPlugin HelloPage; do
    [ -f "$app/plugins/$name/${name}_$lang.lang" ] || fail "the example did not install plugins/$name/${name}_$lang.lang"
  done
done
# The installation checker, as the guide tells authors to run it: no error
# and no warning about the example's files or plug-ins.
"$prefix/bin/canopy-check" "$app" > "$out/check.txt" 2>&1
rc=$?
[ "$rc" -ne 2 ] || failLog "$out/check.txt" "canopy-check could not check $app"
if grep -E ': (error|warning): ' "$out/check.txt" | grep -q 'Hello'; then
  failLog "$out/check.txt" "canopy-check finds fault with the example"
fi
# The modules find libcore.so and libsdk.so beside them and nowhere else, as
# installed and as built (a module copied from its build folder into an
# installation is no different).
"$src/tests/install/check_runpaths.sh" "$app" > "$out/runpaths.txt" 2>&1 \
  || failLog "$out/runpaths.txt" "an installed file has a run path other than \$ORIGIN"
"$src/tests/install/check_runpaths.sh" "$example/HelloPlugin.so" "$example/HelloCaller.so" "$example/HelloPage.so" > "$out/runpaths-build.txt" 2>&1 \
  || failLog "$out/runpaths-build.txt" "the example's modules are built with a run path other than \$ORIGIN"
# Hidden visibility: the module exports Qt's two entry points and nothing
# else of its own (a unique symbol would keep it from ever being unloaded).
# Qt 6 names its metadata entry point qt_plugin_query_metadata_v2.
# Weak copies of the standard library's templates, which its headers declare
# visible and which an unoptimised build (clang's in particular) emits, are
# shared harmlessly and not counted.
exported=$(nm -D --defined-only "$app/HelloPlugin.so" | awk '{print $2, $3}' \
           | grep -vE '^[BD] _(_bss_start|edata|end)$' | grep -vE '^W _ZN?K?St' | sort | tr '\n' ' ')
case $qt in
  5) entry=qt_plugin_query_metadata ;;
  6) entry=qt_plugin_query_metadata_v2 ;;
  *) fail "no Qt major version 5 or 6 given: \"$qt\"" ;;
esac
[ "$exported" = "T qt_plugin_instance T $entry " ] || fail "HelloPlugin.so exports: $exported"

# A language file misnamed for the plug-in is a configure error.
bad="$out/bad"
mkdir -p "$bad/lang"
echo '<language/>' > "$bad/lang/hello_en-us.lang"
echo 'void bad() {}' > "$bad/Bad.cpp"
cat > "$bad/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(Bad LANGUAGES CXX)
find_package(Canopy REQUIRED)
canopy_add_plugin(NAME Bad SOURCES Bad.cpp LANG_DIR lang)
CMAKE
if "$cmake" -S "$bad" -B "$bad/build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" > "$out/bad.txt" 2>&1; then
  fail "a LANG_DIR without Bad_<language>.lang configured"
fi
# CMake wraps its messages: the words are compared with the breaks taken out.
tr -s '[:space:]' ' ' < "$out/bad.txt" | grep -qF 'holds no language file Bad_<language>.lang' || failLog "$out/bad.txt" "no clear error for a misnamed language file"

# The installed host, offscreen, quits once its window is shown. Its debug
# lines, which the logging rule switches on, go to its log file (in the
# state folder, which CANOPY_USER_DATA moves) and to standard error: its
# output and every file it wrote are searched. HelloPage's page is the
# one chosen last (the setting page of mainframe), so it is shown at start.
run() { # <name> <greeting> <page text> <locale variables...>
  local name=$1 greeting=$2 page=$3
  shift 3
  local dir="$out/run-$name"
  mkdir -p "$dir/userdata" "$dir/state" "$dir/config"
  printf '[mainframe]\npage=8D1C2E4A-7B39-4F60-A5D2-3E9B0C71F4A8\n' > "$dir/userdata/settings.ini"
  env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE "$@" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='canopy.*.debug=true' \
      CANOPY_USER_DATA="$dir/userdata" XDG_STATE_HOME="$dir/state" XDG_CONFIG_HOME="$dir/config" \
      timeout 60 "$prefix/bin/canopy" --quiet --screenshot "$dir/shot.png" > "$dir/output.txt" 2>&1
  local rc=$?
  [ "$rc" -eq 0 ] || failLog "$dir/output.txt" "canopy ($name) exited with $rc"
  local logs=("$dir/output.txt")
  while IFS= read -r -d '' f; do logs+=("$f"); done < <(find "$dir" -type f ! -name shot.png ! -name output.txt -print0)
  local line
  for line in "HelloPlugin: Init: ready" \
              "base IBasePlugin load success, init=1, HelloPlugin init: elapsed=" \
              "base IBasePlugin load success, init=1, HelloCaller init: elapsed=" \
              "HelloCaller: Init: HelloPlugin answers: $greeting" \
              "HelloPage: GetCommandState: IDS_HELLOPAGE_GREET" \
              "HelloPage: GetCommandState: IDS_HELLOPAGE_BUTTON" \
              "HelloPage: ShowWindow: $page"; do
    grep -qF "$line" "${logs[@]}" || failLog "$dir/output.txt" "canopy ($name) logged no \"$line\""
  done
}
run en "Hello, Canopy!" "Hello from the example page!" LC_ALL=C.UTF-8
run de "Hallo, Canopy!" "Hallo von der Beispielseite!" LANG=de_DE.UTF-8
run ar "مرحبا، Canopy!" "مرحبا من صفحة المثال!" LANG=ar_SA.UTF-8
echo "PASS: the example built against $prefix and ran under its canopy"
