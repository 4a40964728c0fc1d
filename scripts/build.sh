#!/usr/bin/env bash
# Configures and builds the Windows binaries (and the tests) into build/win.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
launcher=()
if command -v ccache >/dev/null; then
    # Paths relative to the checkout, so that another clone of the same sources hits the cache;
    # the precompiled headers need the sloppiness.
    export CCACHE_BASEDIR="$root" CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Ninja for a new build directory (it schedules the many small targets better than make); a
# directory configured before keeps its generator.
generator=()
if [ ! -f "$root/build/win/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake "${generator[@]}" -S "$root" -B "$root/build/win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVEXA_BUILD_TESTS=ON "${launcher[@]}" "$@" >/dev/null
cmake --build "$root/build/win" -j "$jobs"
