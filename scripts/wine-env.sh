# Sourced by the scripts: the Wine environment the product runs and is tested in.
# VEXA_WINEPREFIX selects the prefix (created on demand by vexa_wine_prefix).
: "${VEXA_ROOT:?}"
export WINEPREFIX="${VEXA_WINEPREFIX:-$VEXA_ROOT/build/wineprefix}"
export WINEDEBUG=-all
# No debugger on a crash: the crashed program ends at once and its runner reports it, where
# Wine's debugger can wait for ever.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
# Wine takes its UI language and ANSI code page from the locale.
export LANG=en_US.UTF-8 LC_ALL=
export WINEARCH=win64

# The interface face of the panels is not part of Wine: it stands in for it with a font built
# from Debian fonts (scripts/panel-font.py) that itself has Latin, Greek, Cyrillic, Hebrew, Arabic
# and Thai. Wine shapes the complex scripts (Hebrew, Arabic, Thai) by glyph index from the
# selected font alone, which font links do not reach: a Thai label in a face without Thai shows
# boxes while its width is measured through the links. The CJK scripts, drawn character by
# character, come through SystemLink (the only fallback Wine has), keyed by the face's full
# name, regular and bold. The usual CJK interface faces, which text controls fall back to, map
# onto the same fonts.
vexa_font_version=5
vexa_wine_fonts() {
    # Built once per checkout (a few seconds), copied into each prefix.
    local built="$VEXA_ROOT/build/panel-fonts"
    if [ ! -f "$built/PanelSans-Bold.ttf" ] || [ "$VEXA_ROOT/scripts/panel-font.py" -nt "$built/PanelSans-Bold.ttf" ]; then
        /usr/bin/python3 "$VEXA_ROOT/scripts/panel-font.py" "$built" || return 1
    fi
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp "$built"/PanelSans*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    local links='NotoSansCJK-Regular.ttc,Noto Sans CJK JP\0NotoSansCJK-Regular.ttc,Noto Sans CJK SC\0NotoSansCJK-Regular.ttc,Noto Sans CJK TC\0NotoSansCJK-Regular.ttc,Noto Sans CJK KR'
    local replacements=(
        'Segoe UI=Panel Sans'
        'MS UI Gothic=Noto Sans CJK JP' 'MS Gothic=Noto Sans CJK JP' 'MS PGothic=Noto Sans CJK JP'
        'Meiryo=Noto Sans CJK JP' 'Yu Gothic UI=Noto Sans CJK JP'
        'SimSun=Noto Sans CJK SC' 'NSimSun=Noto Sans CJK SC' 'Microsoft YaHei=Noto Sans CJK SC'
        'Microsoft YaHei UI=Noto Sans CJK SC' 'MingLiU=Noto Sans CJK TC' 'PMingLiU=Noto Sans CJK TC'
        'Microsoft JhengHei=Noto Sans CJK TC' 'Microsoft JhengHei UI=Noto Sans CJK TC'
        'Gulim=Noto Sans CJK KR' 'Batang=Noto Sans CJK KR' 'Malgun Gothic=Noto Sans CJK KR'
    )
    # One import for all of them: each "wine reg add" is a process start of its own.
    local reg="$WINEPREFIX/vexa-fonts.reg"
    /usr/bin/python3 - "$reg" "$links" 'Panel Sans' 'Panel Sans Bold' -- "${replacements[@]}" <<'PY' || return 1
import sys
out, links, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
faces, pairs = rest[:rest.index("--")], rest[rest.index("--") + 1:]
quote = lambda t: '"' + t.replace("\\", "\\\\").replace('"', '\\"') + '"'
lines = ["Windows Registry Editor Version 5.00", "", r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]"]
lines += [quote(p.split("=", 1)[0]) + "=" + quote(p.split("=", 1)[1]) for p in pairs]
multi = "".join(x + "\0" for x in links.split("\\0")) + "\0"
data = ",".join("%02x" % b for b in multi.encode("utf-16-le"))
lines += ["", r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]"]
lines += [quote(f) + "=hex(7):" + data for f in faces]
open(out, "w", encoding="utf-16").write("\r\n".join(lines) + "\r\n")
PY
    wine reg import "$reg" >/dev/null 2>&1 || return 1
    echo "$vexa_font_version" >"$WINEPREFIX/.vexa-fonts"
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
    fi
    # A prefix made before the font set-up last changed gets it anew.
    if [ "$(cat "$WINEPREFIX/.vexa-fonts" 2>/dev/null)" != "$vexa_font_version" ]; then
        vexa_wine_fonts
        wineserver -w
    fi
}

# A prepared prefix, made once (or kept from an earlier run of the same Wine) and copied where
# a run needs a fresh one: a copy takes a fraction of a second, a wineboot several. Needs a display.
vexa_base_prefix_dir="$VEXA_ROOT/build/wineprefix-base"
vexa_base_prefix() {
    (
        export WINEPREFIX="$vexa_base_prefix_dir"
        local stamp
        stamp="$(wine --version 2>/dev/null) fonts $vexa_font_version"
        [ "$(cat "$WINEPREFIX/.vexa-base" 2>/dev/null)" = "$stamp" ] && exit 0
        rm -rf "$WINEPREFIX"
        vexa_wine_prefix && wineserver -w && echo "$stamp" >"$WINEPREFIX/.vexa-base"
    )
}
# vexa_copy_prefix DEST: a fresh copy of the prepared prefix at DEST.
vexa_copy_prefix() {
    vexa_base_prefix || return 1
    rm -rf "$1" && cp -a "$vexa_base_prefix_dir" "$1"
}
