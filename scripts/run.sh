#!/usr/bin/env bash
# Runs the sample host with a panel. With a display it opens the window; without one it
# renders the pictures of every page (or, given a CODE, of that page alone) and the control
# gallery to PNG files under build/screenshots, in shards of their own display and prefix
# (VEXA_RUN_SHARDS, 3), the host rendering its share of pictures in one process.
#   scripts/run.sh [CODE or init string]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh
scripts/build.sh -DVEXA_BUILD_TESTS=OFF -DVEXA_BUILD_GALLERY=ON

export VEXA_ROOT="$root" VEXA_WINEPREFIX="$root/build/wineprefix"
host="$root/build/win/bin/sample_host.exe"

if [ -n "${DISPLAY:-}" ]; then
    bash -c ". scripts/wine-env.sh; vexa_wine_prefix; wine '$host' ${1:-ZP40}"
    exit
fi

out="$root/build/screenshots"
mkdir -p "$out"
# Without sound hardware Wine gets one plain stereo endpoint from ALSA's null device.
export HOME="$root/build/run-home"
mkdir -p "$HOME"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
# name, then the sample host's arguments. Language and scale are always given: the host
# stores them in the prefix, so a later picture would otherwise inherit them.
# The 30 languages of the string tables: name, identifier, reading direction.
languages="ar-SA 1025 rtl
cs-CZ 1029 ltr
da-DK 1030 ltr
de-DE 1031 ltr
el-GR 1032 ltr
en-US 1033 ltr
es-ES 3082 ltr
fi-FI 1035 ltr
fr-FR 1036 ltr
he-IL 1037 rtl
hr-HR 1050 ltr
hu-HU 1038 ltr
it-IT 1040 ltr
ja-JP 1041 ltr
ko-KR 1042 ltr
nb-NO 1044 ltr
nl-NL 1043 ltr
pl-PL 1045 ltr
pt-BR 1046 ltr
pt-PT 2070 ltr
ro-RO 1048 ltr
ru-RU 1049 ltr
sk-SK 1051 ltr
sl-SI 1060 ltr
sv-SE 1053 ltr
th-TH 1054 ltr
tr-TR 1055 ltr
uk-UA 1058 ltr
zh-CN 2052 ltr
zh-TW 1028 ltr"
pages=""
only=""
case "${1:-}" in
    "") ;;
    *";"*) pages="$(printf "%s" "$1" | cut -d";" -f1) --init $1 --lang 1033 --scale 100" ;;
    *) only="$1" ;;
esac
if [ -z "$pages" ]; then
    # Every type of the simple render, simple capture and equaliser pages at 100 % and 150 %.
    for code in ZP21 ZP02 ZP07 ZP37 ZP31 ZP33 ZP39 ZP09 ZP13 ZP22 ZP30 ZP03 ZP06 ZP14 \
                ZP23 ZP29 ZP35 ZP38 ZP04 ZP05 ZP15; do
        pages+="$code $code --lang 1033 --scale 100"$'\n'
        pages+="$code-150 $code --lang 1033 --scale 150"$'\n'
    done
    # Each page in German, Japanese and Hebrew (right to left) at both scales.
    for code in ZP21 ZP22 ZP23; do
        for scale in 100 150; do
            pages+="$code-de-$scale $code --lang 1031 --scale $scale"$'\n'
            pages+="$code-ja-$scale $code --lang 1041 --scale $scale"$'\n'
            pages+="$code-he-$scale $code --rtl --lang 1037 --scale $scale"$'\n'
        done
    done
    pages+="ZP22-ar ZP22 --rtl --lang 1025 --scale 100"$'\n'
    # Every type of the capture main page; one at 150 %, one right to left.
    for code in ZP25 ZP10 ZP26 ZP27 ZP32 ZP44 ZP45 ZP42 ZP43 ZP17 ZP18; do
        pages+="$code $code --lang 1033 --scale 100"$'\n'
    done
    pages+="ZP42-150 ZP42 --lang 1033 --scale 150"$'\n'"ZP42-he ZP42 --rtl --lang 1037 --scale 100"$'\n'
    pages+="ZP42-de ZP42 --lang 1031 --scale 100"$'\n'"ZP42-ja-150 ZP42 --lang 1041 --scale 150"$'\n'
    # Every type of the main render page with effects on, on internal speakers, the surround
    # pages on 7.1 speakers; the surround page per speaker set at 150 %, right to left, in
    # Thai and French, and at 4 and 6 channels.
    # Effects on: the playback, equaliser and microphone switches (a page ignores the others').
    on="--param 102=1 --param 115=1 --param 166=1 --param 90=0"
    for code in ZP11 ZP24 ZP28 ZP34 ZP36 ZP08 ZP40 ZP41 ZP12 ZP16 ZP19; do
        pages+="$code $code --lang 1033 --scale 100 $on"$'\n'
    done
    pages+="ZP40-ar ZP40 --rtl --lang 1025 --scale 100 $on"$'\n'
    pages+="ZP40-150 ZP40 --lang 1033 --scale 150 $on"$'\n'"ZP40-headphones ZP40 --lang 1033 --scale 100 --param 102=1 --param 90=1"$'\n'
    pages+="ZP40-de ZP40 --lang 1031 --scale 100 $on"$'\n'"ZP40-ja-150 ZP40 --lang 1041 --scale 150 $on"$'\n'
    pages+="!channels-8"$'\n'"ZP20 ZP20 --lang 1033 --scale 100 $on"$'\n'"ZP01 ZP01 --lang 1033 --scale 100 $on"$'\n'
    pages+="ZP01-custom-150 ZP01 --lang 1033 --scale 150 $on --param 179=1"$'\n'
    pages+="ZP01-custom-he ZP01 --rtl --lang 1037 --scale 100 $on --param 179=1"$'\n'
    pages+="ZP01-custom-th ZP01 --lang 1054 --scale 150 $on --param 179=1"$'\n'
    pages+="ZP01-custom-fr ZP01 --lang 1036 --scale 100 $on --param 179=1"$'\n'
    pages+="!channels-6"$'\n'"ZP01-custom-6 ZP01 --lang 1033 --scale 100 $on --param 179=1"$'\n'
    pages+="!channels-4"$'\n'"ZP01-custom-4 ZP01 --lang 1033 --scale 100 $on --param 179=1"$'\n'
    pages+="ZP01-simple-4 ZP01 --lang 1033 --scale 100 $on"$'\n'"!channels-0"$'\n'
    # A representative set at 200 %, the main pages right to left, and one playback, one
    # microphone and one equaliser page in every language.
    for code in ZP40 ZP42 ZP23 ZP21 ZP22; do
        pages+="$code-200 $code --lang 1033 --scale 200 $on"$'\n'
    done
    pages+="!channels-8"$'\n'"ZP01-200 ZP01 --lang 1033 --scale 200 $on"$'\n'
    pages+="ZP01-ar ZP01 --rtl --lang 1025 --scale 100 $on"$'\n'"!channels-0"$'\n'
    pages+="ZP40-he ZP40 --rtl --lang 1037 --scale 100 $on"$'\n'"ZP42-ar ZP42 --rtl --lang 1025 --scale 100 $on"$'\n'
    pages+="ZP23-ar ZP23 --rtl --lang 1025 --scale 100 $on"$'\n'
    # Every kind of page under a white-on-black and a black-on-white contrast theme; the playback
    # page also at 150 % and right to left.
    for theme in black white; do
        for code in ZP40 ZP11 ZP42 ZP23 ZP21 ZP22; do
            pages+="$code-contrast-$theme $code --lang 1033 --scale 100 --contrast $theme $on"$'\n'
        done
        pages+="ZP40-contrast-$theme-150 ZP40 --lang 1033 --scale 150 --contrast $theme $on"$'\n'
        pages+="ZP40-contrast-$theme-he ZP40 --rtl --lang 1037 --scale 100 --contrast $theme $on"$'\n'
        pages+="!channels-8"$'\n'"ZP01-contrast-$theme ZP01 --lang 1033 --scale 100 --contrast $theme $on --param 179=1"$'\n'"!channels-0"$'\n'
    done
    while read -r name id direction; do
        rtl=""
        [ "$direction" = rtl ] && rtl="--rtl"
        for code in ZP40 ZP42 ZP23; do
            pages+="lang-$name-$code $code $rtl --lang $id --scale 100 $on"$'\n'
        done
    done <<<"$languages"
fi
gallery="$root/build/win/bin/gallery.exe"
gallery_list="100 --scale 100
150 --scale 150
rtl-hebrew --rtl --lang 1037"
while read -r name id direction; do
    rtl=""
    [ "$direction" = rtl ] && rtl="--rtl "
    gallery_list+=$'\n'"$name $rtl--lang $id"
done <<<"$languages"
gallery_list+=$'\n'"he-IL-150 --rtl --lang 1037 --scale 150"$'\n'"ar-SA-150 --rtl --lang 1025 --scale 150"
gallery_list+=$'\n'"th-TH-150 --lang 1054 --scale 150"$'\n'"ja-JP-150 --lang 1041 --scale 150"
gallery_list+=$'\n'"contrast-black --contrast black"$'\n'"contrast-white --contrast white"
# Opened at 100 % and moved to a monitor of 150 % and 200 %: as opened at 150 % and 200 %.
gallery_list+=$'\n'"moved-to-150 --moved-dpi 144"$'\n'"moved-to-200 --moved-dpi 192"

# The pictures, each with the speaker channels it is rendered with ("!channels-N" lines give the
# pages after them N channels, 0 the device's own); with a CODE only that page's.
jobs="$root/build/run-jobs"
rm -rf "$jobs"
mkdir -p "$jobs"
channels=0
: >"$jobs/pictures"
while read -r name args; do
    [ -n "$name" ] || continue
    case "$name" in "!channels-"*) channels="${name#!channels-}"; continue ;; esac
    code="${args%% *}"
    [ -n "$only" ] && [ "$code" != "$only" ] && continue
    echo "host $channels $name $args" >>"$jobs/pictures"
done <<<"$pages"
if [ -z "$only" ]; then
    while read -r name args; do echo "gallery 0 gallery-$name $args" >>"$jobs/pictures"; done <<<"$gallery_list"
fi
total=$(wc -l <"$jobs/pictures")
if [ "$total" -eq 0 ]; then
    echo "run: no pictures of $only (a page code of the sample host's list, like ZP42)" >&2
    exit 3
fi
shards="${VEXA_RUN_SHARDS:-3}"
[ "$total" -lt "$shards" ] && shards="$total"

# Each shard: the host's pictures as one batch for one process (the gallery sets its language
# and scale itself, so it runs after them, once per picture), in a display and a copy of the
# prepared prefix of its own. Progress lines read "[37/239] ZP40-150.png".
awk -v shards="$shards" -v jobs="$jobs" -v out="$out" -v total="$total" '
    { s = (NR - 1) % shards; label = "[" NR "/" total "]"; file = "Z:" out "/" $3 ".png"; gsub("/", "\\", file)
      args = ""; for (i = 4; i <= NF; i++) args = args " " $i
      if ($1 == "host") {
          if (!(s in ch) || ch[s] != $2) { print "!channels " $2 > (jobs "/batch-" s); ch[s] = $2 }
          print label args " --fresh --screenshot " file > (jobs "/batch-" s)
      } else print label " " file args > (jobs "/gallery-" s) }' "$jobs/pictures"
for s in $(seq 0 $((shards - 1))); do [ -f "$jobs/batch-$s" ] && echo "!channels 0" >>"$jobs/batch-$s"; done

render_shard() {
    local s="$1" status=0
    export VEXA_WINEPREFIX="$root/build/wineprefix-run$s"
    . scripts/wine-env.sh
    vexa_copy_prefix "$VEXA_WINEPREFIX" || return 1
    if [ -f "$jobs/batch-$s" ]; then
        local try
        for try in 1 2; do
            wine "$host" --batch "Z:${jobs//\//\\}\\batch-$s" 2>>"$jobs/host-$s.log" | tee -a "$jobs/host-$s.log" |
                grep -a --line-buffered '^\[[0-9]*/[0-9]*\] ' | sed -u 's/\r$//'
            [ "${PIPESTATUS[0]}" -eq 0 ] && break
            # Only a start that Wine failed outright, with nothing printed, is tried once more.
            if [ "$try" -eq 2 ] || [ -s "$jobs/host-$s.log" ]; then status=1; break; fi
            echo "run: the sample host printed nothing and failed; started once more" >&2
        done
    fi
    if [ -f "$jobs/gallery-$s" ]; then
        # The language and scale the host pictures stored in the prefix would override the
        # gallery's own when its panel is set up.
        wine reg delete "HKCU\\Software\\Kelvar Audio\\VexaAudio\\General" /v "LangID%d" /f >/dev/null 2>&1
        wine reg delete "HKLM\\Software\\Corvane\\Audio\\GUI_INFORMATION" /v CplScalingFactor /f >/dev/null 2>&1
        local label file args
        while read -r label file args; do
            # A start that Wine failed outright (no output at all, as the test runner also meets)
            # is tried once more; a run that printed anything and failed is not.
            local before
            before=$(stat -c %s "$jobs/gallery-$s.log" 2>/dev/null || echo 0)
            # shellcheck disable=SC2086
            if wine "$gallery" $args --screenshot "$file" >>"$jobs/gallery-$s.log" 2>&1 ||
                { [ "$(stat -c %s "$jobs/gallery-$s.log" 2>/dev/null || echo 0)" = "$before" ] &&
                  echo "run: the gallery printed nothing and failed; started once more" >>"$jobs/gallery-$s.log" &&
                  wine "$gallery" $args --screenshot "$file" >>"$jobs/gallery-$s.log" 2>&1; }; then
                echo "$label ${file##*\\}"
            else
                echo "$label ${file##*\\} FAILED"; status=1
            fi
        done <"$jobs/gallery-$s"
    fi
    wineserver -k 2>/dev/null || true
    return $status
}
export -f render_shard
export root jobs host gallery
VEXA_SCREEN=1920x1400x24 scripts/with-display.sh bash -c '. scripts/wine-env.sh && vexa_base_prefix' >/dev/null 2>&1 ||
    { echo "run: the Wine prefix could not be made" >&2; exit 1; }
started=$(date +%s)
shard_pids=()
for s in $(seq 0 $((shards - 1))); do
    VEXA_SCREEN=1920x1400x24 scripts/with-display.sh bash -c "render_shard $s" &
    shard_pids+=($!)
done
status=0
for p in "${shard_pids[@]}"; do wait "$p" || status=1; done
if [ "$status" -ne 0 ]; then
    echo "run: some pictures failed; the logs are in build/run-jobs/" >&2
fi
echo "run: $total pictures in $(($(date +%s) - started)) s"

# One page that shows every picture with what it shows.
caption() {
    local name="$1" code="" language="" scale="" extra=""
    shift
    while [ $# -gt 0 ]; do
        case "$1" in
            --lang) language="$(awk -v id="$2" '$2 == id { print $1 }' <<<"$languages")"; shift ;;
            --scale) scale="$2 %"; shift ;;
            --rtl) extra+=", right to left" ;;
            --contrast) extra+=", $2 contrast theme"; shift ;;
            --param) case "$2" in 90=1) extra+=", headphones" ;; 179=1) extra+=", per speaker set" ;; esac; shift ;;
            --*) ;;
            *) code="$1" ;;
        esac
        shift
    done
    case "$code" in ZP01|ZP20) if [ "$speakers" != 0 ]; then extra+=", $speakers channels"; fi ;; esac
    echo "$code, ${language:-en-US}, $scale$extra"
}
{
    echo '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>VexaAudio pages</title>'
    echo '<style>body{font-family:sans-serif;background:#eee;margin:16px}figure{display:inline-block;margin:8px;'
    echo 'vertical-align:top;background:#fff;padding:6px}img{max-width:680px;display:block}figcaption{font-size:13px;padding-top:4px}</style>'
    echo '</head><body><h1>VexaAudio settings pages</h1><p>Rendered by <code>make run</code> in the sample host under Wine.</p>'
    echo '<h2>Pages</h2>'
    speakers=0
    while read -r name args; do
        case "$name" in "!channels-"*) speakers="${name#!channels-}"; continue ;; "") continue ;; esac
        [ -f "$out/$name.png" ] || continue
        # shellcheck disable=SC2086
        echo "<figure><a href=\"$name.png\"><img src=\"$name.png\" loading=\"lazy\" alt=\"$name\"></a><figcaption>$(caption "$name" $args)</figcaption></figure>"
    done <<<"$pages"
    echo '<h2>Control gallery</h2>'
    for png in "$out"/gallery-*.png; do
        [ -f "$png" ] || continue
        name="$(basename "$png" .png)"
        echo "<figure><a href=\"$name.png\"><img src=\"$name.png\" loading=\"lazy\" alt=\"$name\"></a><figcaption>every control, ${name#gallery-}</figcaption></figure>"
    done
    echo '</body></html>'
} >"$out/index.html"
if [ -n "$only" ]; then
    echo "run: the pictures of $only:"
    awk -v out="build/screenshots" '{ print "    " out "/" $3 ".png" }' "$jobs/pictures"
else
    echo "screenshots of the sample host and the control gallery are in build/screenshots/ (index.html shows them all)"
fi
exit $status
