#!/usr/bin/env bash
# Checks the integrator's kit that `cmake --install` makes of a Windows build directory: a plain
# C host built from the kit alone, and one built through find_package, each run under Wine; the
# kit's sample host; the example of the kit's guide, built with the guide's own commands.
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
    result 1 "the guide's example built with mingw exactly as the guide prints it"
    result 1 "the guide's example built with cmake exactly as the guide prints it"
    result 1 "the kit's README.md names every file of the kit and prints the guide's builds"
    result 1 "the sample host builds from the kit's source with the README's commands"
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

# 4. The example of the kit's own guide, taken from the guide's text and built with the very
#    commands the guide prints, in a copy of the kit as an integrator has it; then run under
#    Wine and driven from outside: its page must come on on the real device it asked the system
#    for, and the example must end when its window is closed. A guide edit that breaks the
#    example, its commands or what it does fails here.
guide="$kit/docs/host-integration.md"
# guide_block KIND NAME [FILE]: the fenced block that follows the line <!-- kit-test: KIND NAME -->
# in the guide (or FILE).
guide_block() {
    awk -v marker="<!-- kit-test: $1 $2 -->" '
        $0 == marker { state = 1; next }
        state == 1 && /^```/ { state = 2; next }
        state == 1 { state = -1; exit }
        state == 2 && /^```$/ { state = 3; exit }
        state == 2 { print }
        END { exit state == 3 ? 0 : 1 }' "${3:-$guide}"
}
probe="$work/example_probe.exe"
probe_rc=0
step "$work/example_probe-build.log" x86_64-w64-mingw32-gcc "${cflags[@]}" \
    "$VEXA_ROOT/tests/kit/example_probe.c" -o "$probe" || probe_rc=1
# build_example BUILD: a fresh copy of the kit, the guide's files of the example in it, then the
# guide's commands of that build run there, line by line as printed. A warning of the compiler
# counts as a failure of the example.
build_example() {
    local dir="$work/example-$1" file commands
    rm -rf "$dir"
    cp -r "$kit" "$dir"
    mkdir -p "$dir/example"
    for file in example/example_host.c example/CMakeLists.txt; do
        if ! guide_block file "$file" >"$dir/$file"; then
            echo "kit-test: the guide has no block <!-- kit-test: file $file --> followed by a fenced block"
            return 1
        fi
    done
    if ! commands=$(guide_block run "$1"); then
        echo "kit-test: the guide has no block <!-- kit-test: run $1 --> followed by a fenced block"
        return 1
    fi
    # A cross build takes its toolchain from the environment, as the guide says.
    (cd "$dir" && CMAKE_TOOLCHAIN_FILE="$VEXA_ROOT/cmake/mingw-w64.cmake" bash -e -x -c "$commands") \
        >"$dir/build-output.log" 2>&1
    local rc=$?
    cat "$dir/build-output.log"
    [ "$rc" -eq 0 ] || return 1
    if grep -q 'warning:' "$dir/build-output.log"; then
        echo "kit-test: the example builds with warnings"
        return 1
    fi
}
# drive_example EXE: the example under Wine with the probe beside it.
drive_example() {
    run_host "$1" &
    local pid=$! probe_status example_status
    run_host "$probe"
    probe_status=$?
    wait "$pid"
    example_status=$?
    [ "$example_status" -eq 0 ] || echo "kit-test: the example ended with exit code $example_status"
    [ "$probe_status" -eq 0 ] && [ "$example_status" -eq 0 ]
}
declare -A example_exe=([mingw]=example/example_host.exe [cmake]=example/build/example_host.exe)
for build in mingw cmake; do
    rc=$probe_rc
    [ "$rc" -eq 0 ] &&
        { step "$work/example-$build-build.log" build_example "$build" &&
            step "$work/example-$build-run.log" drive_example "$work/example-$build/${example_exe[$build]}"; } || rc=1
    if [ "$rc" -eq 0 ] && [ "$build" = cmake ]; then
        found=$(sed -n 's/^VexaAudioCorvane3_DIR:PATH=//p' "$work/example-cmake/example/build/CMakeCache.txt")
        if [ "$found" != "$work/example-cmake/lib/cmake/VexaAudioCorvane3" ]; then
            echo "kit-test: the example's CMake build found '$found', not its own kit"
            rc=1
        fi
    fi
    result "$rc" "the guide's example built with $build exactly as the guide prints it; its page comes on on the default device"
done
# 5. The kit's readme: it names each file of the kit and no file the kit lacks, it prints the
#    guide's build commands, and the sample host builds from the kit's source with its command
#    and opens a page.
readme="$kit/README.md"
readme_rc=0
if [ ! -f "$readme" ]; then
    echo "kit-test: the kit has no README.md"
    readme_rc=1
else
    while read -r file; do
        grep -qF "\`$file\`" "$readme" || { echo "kit-test: the kit's README.md does not name $file"; readme_rc=1; }
    done < <(cd "$kit" && find . -type f | sed 's|^\./||' | sort)
    while read -r file; do
        [ -f "$kit/$file" ] || { echo "kit-test: the kit's README.md names $file, which the kit lacks"; readme_rc=1; }
    done < <(grep -oE '`(bin|lib|include|docs|tools)/[^` ]+`' "$readme" | tr -d '`' | sort -u)
    for build in mingw cmake; do
        if [ "$(guide_block run "$build" "$readme")" != "$(guide_block run "$build")" ]; then
            echo "kit-test: the kit's README.md and the guide print different $build builds"
            readme_rc=1
        fi
    done
fi
result "$readme_rc" "the kit's README.md names every file of the kit and prints the guide's builds"

sample_source_rc=0
rebuilt="$work/sample-source"
cp -r "$kit" "$rebuilt"
if ! commands=$(guide_block run sample-host "$readme"); then
    echo "kit-test: the kit's README.md has no block <!-- kit-test: run sample-host -->"
    sample_source_rc=1
fi
[ "$sample_source_rc" -eq 0 ] &&
    step "$work/sample-source-build.log" bash -c "cd '$rebuilt' && bash -e -x -c \"\$1\"" _ "$commands" &&
    cp "$rebuilt/tools/host/sample_host.exe" "$rebuilt/bin/sample_host.exe" &&
    step "$work/sample-source-run.log" run_host "$rebuilt/bin/sample_host.exe" ZP21 --screenshot "$work/sample-source.png" &&
    [ -s "$work/sample-source.png" ] || sample_source_rc=1
result "$sample_source_rc" "the sample host builds from the kit's source with the README's commands and opens ZP21"
exit $status
