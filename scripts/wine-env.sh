# Sourced by the scripts: the Wine environment the product runs and is tested in.
# VEXA_WINEPREFIX selects the prefix (created on demand by vexa_wine_prefix).
: "${VEXA_ROOT:?}"
export WINEPREFIX="${VEXA_WINEPREFIX:-$VEXA_ROOT/build/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes its UI language and ANSI code page from the locale.
export LANG=en_US.UTF-8 LC_ALL=
export WINEARCH=win64

# The interface face of the panels is not part of Wine: it stands in for it with a Debian font,
# linked to the fonts of the other scripts (Wine substitutes glyphs only through SystemLink).
vexa_wine_fonts() {
    local links='NotoSansArabic-Regular.ttf,Noto Sans Arabic\0NotoSansHebrew-Regular.ttf,Noto Sans Hebrew\0NotoSansThai-Regular.ttf,Noto Sans Thai\0NotoSansCJK-Regular.ttc,Noto Sans CJK JP\0NotoSansCJK-Regular.ttc,Noto Sans CJK SC\0NotoSansCJK-Regular.ttc,Noto Sans CJK TC\0NotoSansCJK-Regular.ttc,Noto Sans CJK KR\0DejaVuSans.ttf,DejaVu Sans'
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Segoe UI' /t REG_SZ /d 'Noto Sans' /f >/dev/null 2>&1
    for face in 'Noto Sans' 'Segoe UI' 'Tahoma'; do
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
            /v "$face" /t REG_MULTI_SZ /d "$links" /f >/dev/null 2>&1
    done
}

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
        vexa_wine_fonts
        wineserver -w
    fi
}
