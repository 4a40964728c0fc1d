# Sourced by the scripts: the Wine environment the product runs and is tested in.
# VEXA_WINEPREFIX selects the prefix (created on demand by vexa_wine_prefix).
: "${VEXA_ROOT:?}"
export WINEPREFIX="${VEXA_WINEPREFIX:-$VEXA_ROOT/build/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes its UI language and ANSI code page from the locale.
export LANG=en_US.UTF-8 LC_ALL=
export WINEARCH=win64

# Creates the prefix when it is missing, or anew with "fresh".
vexa_wine_prefix() {
    if [ "${1:-}" = fresh ]; then
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$(dirname "$WINEPREFIX")"
        wine wineboot --init >/dev/null 2>&1 || true
        wineserver -w
        # Without a window manager every DestroyWindow of a top-level window stalls otherwise.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        wineserver -w
    fi
}
