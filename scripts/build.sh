#!/usr/bin/env bash
# Configures and builds the Windows binaries (and the tests) into build/win.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
cmake -S "$root" -B "$root/build/win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVEXA_BUILD_TESTS=ON "$@" >/dev/null
cmake --build "$root/build/win" -j "$jobs"
