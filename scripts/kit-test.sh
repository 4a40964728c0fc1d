#!/usr/bin/env bash
# Checks the integrator's kit that `cmake --install` makes of a Windows build directory: a plain
# C host built from the kit alone, and one built through find_package, each run under Wine.
# Prints one PASS or FAIL line per check; exits non-zero when one fails.
#   scripts/kit-test.sh BUILD_DIR
set -uo pipefail
VEXA_ROOT="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -eq 1 ] && [ -d "$1" ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build_dir="$(cd "$1" && pwd)"
# The host opens a visible window, so the checks need a display.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build_dir"
fi
export VEXA_ROOT VEXA_WINEPREFIX="${VEXA_WINEPREFIX:-$VEXA_ROOT/build/wineprefix-kit}"
. "$VEXA_ROOT/scripts/wine-env.sh"

work="$VEXA_ROOT/build/kit-test"
kit="$work/kit"
rm -rf "$work"
mkdir -p "$work"
cflags=(-std=c99 -pedantic -Wall -Wextra -Werror)

status=0
# step LOG COMMAND...: runs a step with its output in LOG, which is shown when it fails.
step() {
    local log="$1"; shift
    "$@" >"$log" 2>&1
    local rc=$?
    [ "$rc" -eq 0 ] && return 0
    echo "kit-test: '$*' failed (exit code $rc):"
    tail -n 40 "$log" | sed 's/^/    /'
    return 1
}
result() {
    if [ "$1" -eq 0 ]; then echo "PASS: kit: $2"; else echo "FAIL: kit: $2"; status=1; fi
}
# run_host EXE [ARGS]: a host under Wine, bounded in time (a hung page must not stall the tests), with
# Wine's loader errors on: an import it cannot resolve is otherwise only an exit code. ALSA's null
# device stands in for sound hardware, as in scripts/run.sh, so a failure's log shows the host.
mkdir -p "$work/home"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$work/home/.asoundrc"
run_host() {
    HOME="$work/home" WINEDEBUG=-all,err+module timeout 30 wine "$@"
}

# Installed in one place and used from another: the kit must not depend on where it was made.
if ! step "$work/install.log" cmake --install "$build_dir" --prefix "$work/staged"; then
    result 1 "C host against the kit's header and import libraries"
    result 1 "find_package(VexaAudioCorvane3) host"
    result 1 "the kit's sample host"
    exit 1
fi
mv "$work/staged" "$kit"

vexa_wine_prefix >"$work/prefix.log" 2>&1
wineserver -p
trap 'wineserver -k 2>/dev/null' EXIT

# 1. The host against the header and the mingw import library, nothing of the source tree; then
#    linked once more against the import library for Microsoft's linker. Both run.
host_rc=0
for implib in libVexaAudioCorvane3.dll.a VexaAudioCorvane3.lib; do
    dir="$work/host-$implib"
    mkdir -p "$dir"
    cp "$kit"/bin/*.dll "$dir/"
    step "$dir/build.log" x86_64-w64-mingw32-gcc "${cflags[@]}" -I"$kit/include" \
        "$VEXA_ROOT/tests/kit/kit_host.c" "$kit/lib/$implib" -o "$dir/kit_host.exe" &&
        step "$dir/run.log" run_host "$dir/kit_host.exe" || host_rc=1
done
result "$host_rc" "C host against the kit's header and import libraries (libVexaAudioCorvane3.dll.a, VexaAudioCorvane3.lib)"

# 2. A CMake project that finds the kit as a package and links the imported target.
consumer="$work/find_package"
package_rc=0
step "$work/find_package-configure.log" cmake -S "$VEXA_ROOT/tests/kit/find_package" -B "$consumer" \
    -DCMAKE_TOOLCHAIN_FILE="$VEXA_ROOT/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$kit" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF &&
    step "$work/find_package-build.log" cmake --build "$consumer" &&
    step "$work/find_package-run.log" run_host "$consumer/kit_host.exe" || package_rc=1
# It must have been this kit that was found.
found=$(sed -n 's/^VexaAudioCorvane3_DIR:PATH=//p' "$consumer/CMakeCache.txt" 2>/dev/null)
if [ "$package_rc" -eq 0 ] && [ "$found" != "$kit/lib/cmake/VexaAudioCorvane3" ]; then
    echo "kit-test: find_package found '$found', not the kit"
    package_rc=1
fi
result "$package_rc" "find_package(VexaAudioCorvane3) host linked to VexaAudioCorvane3::VexaAudioCorvane3"

# 3. The sample host as the kit ships it, run where it lies: the DLLs and its presets file beside it.
sample_rc=0
step "$work/sample_host.log" run_host "$kit/bin/sample_host.exe" ZP40 --screenshot "$work/sample_host.png" ||
    sample_rc=1
if [ "$sample_rc" -eq 0 ] && { [ ! -s "$work/sample_host.png" ] || grep -q "no factory presets" "$work/sample_host.log"; }; then
    echo "kit-test: the kit's sample host wrote no picture or found no factory presets:"
    sed 's/^/    /' "$work/sample_host.log"
    sample_rc=1
fi
result "$sample_rc" "the kit's sample host opens ZP40 from bin/ with its factory presets"
exit $status
