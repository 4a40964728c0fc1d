#!/usr/bin/python3
"""Builds the font the Wine prefix shows in place of the panels' interface face.

Wine shapes text of complex scripts (Hebrew, Arabic, Thai) through its Uniscribe with the glyphs
of the selected font alone: font links are reached only by plain character output. So the face
the panels select must itself hold Latin, Greek, Cyrillic, Hebrew, Arabic and Thai; the CJK
scripts, drawn character by character, come through SystemLink. DejaVu Sans has all but Thai;
Arundina Sans is a Thai design made to match it (same em square), so its Thai block is merged in.

    panel-font.py OUT_DIR
writes PanelSans.ttf and PanelSans-Bold.ttf.
"""
import os
import sys

from fontTools import merge, subset
from fontTools.ttLib import TTFont

FAMILY = "Panel Sans"
SOURCES = [
    ("PanelSans.ttf", "Regular", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "/usr/share/fonts/truetype/arundina/ArundinaSans.ttf"),
    ("PanelSans-Bold.ttf", "Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     "/usr/share/fonts/truetype/arundina/ArundinaSans-Bold.ttf"),
]
THAI = range(0x0E00, 0x0E80)


def load_subset(path, unicodes):
    font = TTFont(path)
    options = subset.Options()
    # The two fonts' hinting programs cannot be merged; the tables below have no counterpart
    # in the other font.
    options.hinting = False
    options.drop_tables += ["MATH", "kern", "FFTM", "DSIG"]
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=unicodes if unicodes is not None else font.getBestCmap().keys())
    sub.subset(font)
    return font


def set_names(font, style):
    full = FAMILY if style == "Regular" else f"{FAMILY} {style}"
    ps = full.replace(" ", "") if style == "Regular" else f"{FAMILY.replace(' ', '')}-{style}"
    names = {1: FAMILY, 2: style, 3: full, 4: full, 6: ps, 16: FAMILY, 17: style}
    table = font["name"]
    table.names = [n for n in table.names if n.nameID not in names and n.nameID not in (16, 17)]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)


def build(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for file_name, style, base_path, thai_path in SOURCES:
        base = load_subset(base_path, None)
        thai = load_subset(thai_path, THAI)
        parts = []
        for i, font in enumerate((base, thai)):
            part = os.path.join(out_dir, f".part{i}.ttf")
            font.save(part)
            parts.append(part)
        merged = merge.Merger(options=merge.Options(drop_tables=["vmtx", "vhea"])).merge(parts)
        for part in parts:
            os.remove(part)
        # The line is as deep as that of the face it stands in for (1.33 em), not the Thai
        # design's own (twice the base's); the extra ascent over the base's holds the stacked
        # Thai tone marks: Wine's text output corrupts its heap on marks rising far above it.
        base_metrics = TTFont(base_path)
        upem = merged["head"].unitsPerEm
        ascent = max(base_metrics["hhea"].ascent, round(1.33 * upem) + base_metrics["hhea"].descent)
        merged["hhea"].ascent = merged["OS/2"].usWinAscent = ascent
        merged["hhea"].descent = base_metrics["hhea"].descent
        merged["hhea"].lineGap = base_metrics["hhea"].lineGap
        for attr in ("usWinDescent", "sTypoAscender", "sTypoDescender", "sTypoLineGap"):
            setattr(merged["OS/2"], attr, getattr(base_metrics["OS/2"], attr))
        set_names(merged, style)
        merged.save(os.path.join(out_dir, file_name))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: panel-font.py OUT_DIR")
    build(sys.argv[1])
