#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian machine, when it is missing.
set -euo pipefail

packages=(
    cmake make g++ googletest python3
    # A second build of the same sources, in this clone or another, takes its objects from the cache.
    ccache ninja-build
    # The preset reader is fuzzed natively; the runtime is only a recommended package.
    clang libclang-rt-14-dev
    g++-mingw-w64-x86-64 mingw-w64-tools
    wine wine64 xvfb xauth pulseaudio pulseaudio-utils
    # Recommended packages the product needs: Tahoma sizes the dialog templates.
    fonts-wine fonts-liberation libxrender1 libxrandr2 libxi6 libxcursor1
    # Real metrics and glyphs for every language of the panels.
    fonts-noto-core fonts-noto-cjk fonts-dejavu-core
    # The prefix's interface face is built from DejaVu Sans and the Thai of Arundina Sans.
    fonts-arundina python3-fonttools python3-munkres
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
# The compilers with posix threads are a separate alternative of the mingw packages.
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64-posix)

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
