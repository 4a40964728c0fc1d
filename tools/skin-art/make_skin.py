#!/usr/bin/python3
"""Draws every skin image of the panels and writes them to res/png/<id>.png.

All images come from the palette and the measurements below, so a colour or a size is changed in
one place and the whole skin stays consistent. Sizes are design units (pixels at 96 DPI); the panel
library rescales the images to the display itself. Output is byte-for-byte reproducible.

Needs python3-cairo and fonts-dejavu-core (Debian).
"""

import argparse
import math
import os
import struct
import sys
import zlib

import cairo

# --------------------------------------------------------------------------------------------
# Palette: one accent, cool light greys, one ink family. Colours are '#rrggbb' or '#rrggbbaa'.
# --------------------------------------------------------------------------------------------
PALETTE = {
    'accent':          '#0087cc',   # also the preset list's highlight text colour (0xCC8700)
    'accent_light':    '#26a0de',   # hover
    'accent_dark':     '#006ba3',   # pressed, gradient ends
    'accent_tint':     '#e8f4fb',   # hover face of light controls
    'accent_tint2':    '#d2e8f6',   # pressed face of light controls
    'focus_ring':      '#0087cc59',

    'canvas_top':      '#f7f9fb',
    'canvas_bottom':   '#eef2f6',

    'face':            '#ffffff',
    'face_disabled':   '#f1f3f6',
    'border':          '#b4bec9',
    'border_disabled': '#d8dde3',
    'ink':             '#566270',   # icons and chevrons
    'ink_disabled':    '#b9c0c9',
    'text_scale':      '#6b7684',   # printed scale on the equaliser canvas
    'text_strong':     '#1f2933',   # word marks
    'shadow':          '#1f293326',

    'check_disabled':  '#c3cad3',   # filled face of a disabled checked box or radio
    'switch_off':      '#c4ccd6',
    'knob':            '#ffffff',

    'track':           '#d5dbe3',
    'track_disabled':  '#e4e8ed',
    'fill_disabled':   '#bcc4ce',
    'thumb_disabled':  '#c9d0d8',

    'separator':       '#d6dce4',
    'separator_light': '#ffffffcc',
    'guide':           '#dde2e9',
    'guide_zero':      '#c9d1db',

    'device_dark':     '#364150',
    'device_mid':      '#5d6877',
    'device_light':    '#dfe4ea',
    'device_lighter':  '#f2f4f7',
    'device_edge':     '#a9b3bf',
    'speaker_idle':    '#e2e7ed',
    'speaker_idle_edge': '#a2adb9',
    'card':            '#ffffff',
    'card_border':     '#dbe1e8',
    'dialog_footer':   '#f4f6f9',
    'dialog_border':   '#b9c3ce',
}

# --------------------------------------------------------------------------------------------
# Measurements (design units).
# --------------------------------------------------------------------------------------------
CANVAS = (1007, 826)
SEPARATOR = (635, 2)
WIDE_SEPARATOR = (653, 2)

TOGGLE = dict(size=29, box=18, box_origin=4, corner=4.0, border=1.4, ring_gap=2.0, ring=2.0)
SWITCH = dict(size=(50, 19), inset=0.75, knob_gap=2.25)
PRESET_BUTTON = dict(size=(38, 32), corner=5.0)
PUSH_BUTTON = dict(size=(180, 35), corner=6.0)
COMBO = dict(size=(300, 34), corner=5.0, chevron_x=280, chevron_w=9.0, chevron_h=5.0)

# Slider parts: the bar sits in the top 11 rows of every track and filled part, so the normal
# (21-high) and disabled (11-high) tracks line up under the filled part; the control library
# stretches the middle along the length, so the bar has round ends and a uniform middle.
SLIDER = dict(bar_rows=11, bar_thickness=5.0, long_track_rows=21, thumb=11)
SLIDER_WIDTHS = {  # width: (track, disabled track, filled, disabled filled)
    301: (2034, 2035, 2033, 2037),
    126: (2049, 2050, 2051, 2052),
    201: (2053, 2054, 2055, 2056),
}
BAND = dict(size=(11, 330), track=2041, track_disabled=2042, fill=2040, fill_disabled=2043)
THUMB = dict(normal=2038, disabled=2039)

# The equaliser page: band sliders at design x = 40 + 43 * band (mirrored page: the panel puts
# band i at 430 - 43 * i from its right edge, i.e. 195 + 43 * i from the left), y 160, 11 x 195,
# with the page's window of the canvas at (162, 186). label_gap: slider end to the frequency
# labels' centre line; mark_gap: first slider to the right end of the dB marks.
EQ = dict(origin=(162, 186), left_x0=40, rtl_x0=195, step=43, top=160, width=11, height=195,
          bands=('31', '63', '125', '250', '500', '1k', '2k', '4k', '8k', '16k'),
          label_gap=12, font_size=10.0, mark_gap=6)

DEVICE_SMALL = (133, 146)
DEVICE_LARGE = (271, 225)
SPEAKER_TEST = (206, 128)
DIALOG = dict(size=(485, 278), footer_top=172, accent_strip=3,
              name_field=(57, 85, 365, 27), icon=60)

FONT_FAMILY = 'DejaVu Sans'
# Advance of FONT_PROBE at 100 px in that family (regular, bold): fontconfig silently substitutes
# a missing family, so a different width means the font is not installed.
FONT_PROBE = ('VexaAudio 0123', 820.90, 913.48)

# Word marks: id -> (size, name, with the emblem at the left). The emblem's square is also the
# click target of the simple render page's logo link.
LOGOS = {
    1565: ((163, 27), 'VexaAudio', True),
    1833: ((187, 27), 'VexaVoice', True),
    2044: ((187, 27), 'VexaVoice', True),
    2065: ((170, 27), 'VexaAudio', True),
    2066: ((206, 27), 'VexaVolume', True),
    2070: ((170, 27), 'VexaAudio', True),
    2071: ((168, 26), 'VexaSpeech', True),
    2075: ((280, 31), 'VexaAudio', False),
}
EMBLEM = 2076
EMBLEM_SIZE = 42

DEVICES = {  # small id, large id, drawing
    'notebook': (1093, 2081),
    'headphones': (1094, 2082),
    'speaker': (1095, 2083),
    'headset': (2077, 2084),
}

# Speaker-test pictures: ids by channel count, first id "none lit", then groups 1.. in order.
# Groups: 1 all, 2 front pair, 3 rear pair, 4 centre, 5 subwoofer, 6 side pair.
SPEAKER_SETS = {
    4: (1943, ('FL', 'FR', 'RL', 'RR')),
    6: (1947, ('FL', 'FR', 'C', 'SW', 'RL', 'RR')),
    8: (1953, ('FL', 'FR', 'C', 'SW', 'SL', 'SR', 'RL', 'RR')),
}
SPEAKER_GROUPS = {
    1: None,  # all
    2: ('FL', 'FR'),
    3: ('RL', 'RR'),
    4: ('C',),
    5: ('SW',),
    6: ('SL', 'SR'),
}
GROUPS_BY_CHANNELS = {4: (1, 2, 3), 6: (1, 2, 3, 4, 5), 8: (1, 2, 3, 4, 5, 6)}
# Positions in the 206 x 128 picture: (x, y) of the speaker centre; the listener sits at LISTENER.
LISTENER = (103, 66)
SPEAKER_POS = {
    'FL': (52, 24), 'C': (103, 18), 'FR': (154, 24), 'SW': (186, 36),
    'SL': (22, 66), 'SR': (184, 66),
    'RL': (52, 106), 'RR': (154, 106),
}

# --------------------------------------------------------------------------------------------
# Drawing helpers
# --------------------------------------------------------------------------------------------


def rgba(name_or_hex, alpha=None):
    value = PALETTE.get(name_or_hex, name_or_hex).lstrip('#')
    r, g, b = (int(value[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    a = int(value[6:8], 16) / 255.0 if len(value) == 8 else 1.0
    if alpha is not None:
        a *= alpha
    return r, g, b, a


def mix(a, b, t):
    ca, cb = rgba(a), rgba(b)
    return tuple(ca[i] + (cb[i] - ca[i]) * t for i in range(4))


def new_image(width, height):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    options = cairo.FontOptions()
    # No hinting: glyph shapes then depend on the font file only, not on the machine's config.
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(options)
    return surface, ctx


def set_colour(ctx, colour, alpha=None):
    if isinstance(colour, tuple):
        ctx.set_source_rgba(*colour)
    else:
        ctx.set_source_rgba(*rgba(colour, alpha))


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def vertical_gradient(y0, y1, top, bottom):
    gradient = cairo.LinearGradient(0, y0, 0, y1)
    gradient.add_color_stop_rgba(0, *(top if isinstance(top, tuple) else rgba(top)))
    gradient.add_color_stop_rgba(1, *(bottom if isinstance(bottom, tuple) else rgba(bottom)))
    return gradient


def font(ctx, size, bold=False):
    ctx.select_font_face(FONT_FAMILY, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)


def text_width(ctx, text):
    return ctx.text_extents(text).x_advance


def draw_text(ctx, text, x, y_centre, colour, align='left'):
    """Draws text whose digit/cap height is centred on y_centre."""
    cap = ctx.text_extents('0').height
    width = text_width(ctx, text)
    if align == 'center':
        x -= width / 2.0
    elif align == 'right':
        x -= width
    ctx.move_to(x, y_centre + cap / 2.0)
    ctx.text_path(text)
    set_colour(ctx, colour)
    ctx.fill()


def soft_shadow(ctx, cx, cy, rx, ry, alpha=0.22):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    gradient = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    gradient.add_color_stop_rgba(0, *rgba('device_dark', alpha))
    gradient.add_color_stop_rgba(1, *rgba('device_dark', 0))
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.set_source(gradient)
    ctx.fill()
    ctx.restore()


class Skin:
    """Collects the images by id and writes them."""

    def __init__(self):
        self.images = {}

    def add(self, png_id, surface):
        assert png_id not in self.images, png_id
        self.images[png_id] = surface

    def write(self, folder):
        os.makedirs(folder, exist_ok=True)
        for png_id in sorted(self.images):
            with open(os.path.join(folder, '%d.png' % png_id), 'wb') as out:
                out.write(png_bytes(self.images[png_id]))


def straight_rgba(surface):
    """Cairo's premultiplied native-endian ARGB as straight RGBA bytes."""
    surface.flush()
    width, height, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = bytes(surface.get_data())
    rows = b''.join(data[y * stride:y * stride + width * 4] for y in range(height))
    order = (2, 1, 0, 3) if sys.byteorder == 'little' else (1, 2, 3, 0)
    rgba_bytes = bytearray(len(rows))
    for target, source in enumerate(order):
        rgba_bytes[target::4] = rows[source::4]
    alpha = rgba_bytes[3::4]
    if alpha.count(255) != len(alpha):
        for i in range(0, len(rgba_bytes), 4):
            a = rgba_bytes[i + 3]
            if a == 0:
                rgba_bytes[i:i + 3] = b'\0\0\0'
            elif a != 255:
                for k in range(3):
                    rgba_bytes[i + k] = min(255, (rgba_bytes[i + k] * 255 + a // 2) // a)
    return width, height, bytes(rgba_bytes)


def png_bytes(surface):
    # Written here rather than by cairo, which drops the alpha channel of opaque images: the
    # panels expect 32-bit images throughout.
    width, height, pixels = straight_rgba(surface)
    row = width * 4
    raw = b''.join(b'\0' + pixels[y * row:(y + 1) * row] for y in range(height))

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body
                + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))

    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def mirrored(surface):
    width, height = surface.get_width(), surface.get_height()
    out, ctx = new_image(width, height)
    ctx.translate(width, 0)
    ctx.scale(-1, 1)
    ctx.set_source_surface(surface, 0, 0)
    ctx.paint()
    return out


# --------------------------------------------------------------------------------------------
# Canvas, separators, placeholder
# --------------------------------------------------------------------------------------------


def paint_canvas_base(ctx):
    # Calm enough that any panel's window of it looks the same: a faint top-to-bottom shade only.
    width, height = CANVAS
    ctx.rectangle(0, 0, width, height)
    ctx.set_source(vertical_gradient(0, height, 'canvas_top', 'canvas_bottom'))
    ctx.fill()


def equaliser_scale(ctx, first_band_x):
    """Prints the band frequencies and the +6/0/-6 dB marks for sliders starting at design x."""
    ox, oy = EQ['origin']
    top = oy + EQ['top']
    # The thumb's centre travels from half a thumb below the top to half a thumb above the end.
    half = SLIDER['thumb'] / 2.0
    marks = (('+6 dB', top + half), ('0 dB', top + EQ['height'] / 2.0),
             ('\u22126 dB', top + EQ['height'] - half))
    centres = [ox + first_band_x + EQ['step'] * i + EQ['width'] / 2.0 for i in range(10)]
    left = centres[0] - EQ['width'] / 2.0
    right = centres[-1] + EQ['width'] / 2.0

    # Guide lines behind the sliders, the 0 dB line a little stronger.
    for i, (_, y) in enumerate(marks):
        ctx.set_line_width(1.0)
        set_colour(ctx, 'guide_zero' if i == 1 else 'guide')
        if i != 1:
            ctx.set_dash([3.0, 3.0])
        ctx.move_to(left - 2, math.floor(y) + 0.5)
        ctx.line_to(right + 2, math.floor(y) + 0.5)
        ctx.stroke()
        ctx.set_dash([])

    font(ctx, EQ['font_size'])
    for text, y in marks:
        draw_text(ctx, text, left - EQ['mark_gap'], y, 'text_scale', align='right')
    label_y = top + EQ['height'] + EQ['label_gap']
    for text, x in zip(EQ['bands'], centres):
        draw_text(ctx, text, x, label_y, 'text_scale', align='center')
    draw_text(ctx, 'Hz', left - EQ['mark_gap'], label_y, 'text_scale', align='right')


def draw_canvases(skin):
    surface, ctx = new_image(*CANVAS)
    paint_canvas_base(ctx)
    skin.add(2000, surface)

    for png_id, first_x in ((2064, EQ['left_x0']), (2069, EQ['rtl_x0'])):
        surface, ctx = new_image(*CANVAS)
        paint_canvas_base(ctx)
        equaliser_scale(ctx, first_x)
        skin.add(png_id, surface)


def draw_separators(skin):
    for png_id, (width, height) in ((2001, SEPARATOR), (2057, WIDE_SEPARATOR)):
        surface, ctx = new_image(width, height)
        # A hairline with a light edge under it, fading out at both ends.
        for row, colour in ((0, 'separator'), (1, 'separator_light')):
            gradient = cairo.LinearGradient(0, 0, width, 0)
            c = rgba(colour)
            gradient.add_color_stop_rgba(0.0, c[0], c[1], c[2], 0)
            gradient.add_color_stop_rgba(0.06, *c)
            gradient.add_color_stop_rgba(0.94, *c)
            gradient.add_color_stop_rgba(1.0, c[0], c[1], c[2], 0)
            ctx.rectangle(0, row, width, 1)
            ctx.set_source(gradient)
            ctx.fill()
        skin.add(png_id, surface)


def draw_placeholder(skin):
    surface, _ = new_image(1, 1)
    skin.add(1006, surface)


# --------------------------------------------------------------------------------------------
# Check boxes and radio buttons (29 x 29)
# --------------------------------------------------------------------------------------------

NORMAL, DISABLED, HOVER, PRESSED, FOCUSED = range(5)


def toggle_colours(checked, state):
    """Face, border and mark colours of a check box or radio in a state."""
    if checked:
        face = {NORMAL: 'accent', FOCUSED: 'accent', HOVER: 'accent_light',
                PRESSED: 'accent_dark', DISABLED: 'check_disabled'}[state]
        return face, face, 'face'
    face = {NORMAL: 'face', FOCUSED: 'face', HOVER: 'accent_tint', PRESSED: 'accent_tint2',
            DISABLED: 'face_disabled'}[state]
    border = {NORMAL: 'border', FOCUSED: 'accent', HOVER: 'accent', PRESSED: 'accent_dark',
              DISABLED: 'border_disabled'}[state]
    return face, border, None


def toggle_image(shape, checked, state):
    t = TOGGLE
    surface, ctx = new_image(t['size'], t['size'])
    x = y = t['box_origin']
    box = t['box']
    face, border, mark = toggle_colours(checked, state)
    half = t['border'] / 2.0

    def outline(grow):
        if shape == 'box':
            rounded_rect(ctx, x - grow, y - grow, box + 2 * grow, box + 2 * grow,
                         t['corner'] + grow)
        else:
            ctx.arc(x + box / 2.0, y + box / 2.0, box / 2.0 + grow, 0, 2 * math.pi)

    if state == FOCUSED:
        outline(t['ring_gap'] + t['ring'] / 2.0)
        ctx.set_line_width(t['ring'])
        set_colour(ctx, 'focus_ring')
        ctx.stroke()
    if state == PRESSED:
        # The mark sinks a little: a slightly smaller face.
        outline(-0.5 - half)
    else:
        outline(-half)
    set_colour(ctx, face)
    ctx.fill_preserve()
    set_colour(ctx, border)
    ctx.set_line_width(t['border'])
    ctx.stroke()

    if mark and shape == 'box':
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_width(2.2)
        ctx.move_to(x + 4.4, y + 9.4)
        ctx.line_to(x + 7.6, y + 12.6)
        ctx.line_to(x + 13.8, y + 5.8)
        set_colour(ctx, mark)
        ctx.stroke()
    elif mark:
        ctx.arc(x + box / 2.0, y + box / 2.0, 3.6, 0, 2 * math.pi)
        set_colour(ctx, mark)
        ctx.fill()
    return surface


def draw_check_boxes_and_radios(skin):
    # Id order of the states as the control library expects them.
    five = (NORMAL, DISABLED, FOCUSED, HOVER, PRESSED)
    four = (NORMAL, DISABLED, HOVER, PRESSED)
    for first_id, shape, checked, states in ((2002, 'box', True, five),
                                             (2007, 'box', False, five),
                                             (2012, 'circle', True, four),
                                             (2016, 'circle', False, five)):
        for offset, state in enumerate(states):
            skin.add(first_id + offset, toggle_image(shape, checked, state))


# --------------------------------------------------------------------------------------------
# Push buttons, preset buttons, combo box face
# --------------------------------------------------------------------------------------------


def button_face(ctx, width, height, corner, state):
    """A light face with a soft drop edge; returns the vertical shift of its content."""
    face = {NORMAL: 'face', HOVER: 'accent_tint', PRESSED: 'accent_tint2',
            DISABLED: 'face_disabled'}[state]
    border = {NORMAL: 'border', HOVER: 'accent', PRESSED: 'accent_dark',
              DISABLED: 'border_disabled'}[state]
    if state in (NORMAL, HOVER):
        rounded_rect(ctx, 0.5, 1.5, width - 1, height - 2, corner)
        set_colour(ctx, 'shadow')
        ctx.fill()
    rounded_rect(ctx, 0.5, 0.5, width - 1, height - 2, corner)
    if state in (NORMAL, HOVER):
        ctx.set_source(vertical_gradient(0, height, face, mix(face, 'canvas_bottom', 0.55)))
    else:
        set_colour(ctx, face)
    ctx.fill_preserve()
    set_colour(ctx, border)
    ctx.set_line_width(1.0)
    ctx.stroke()
    return 0.5 if state == PRESSED else 0.0


def draw_push_buttons(skin):
    width, height = PUSH_BUTTON['size']
    for offset, state in enumerate((NORMAL, DISABLED, HOVER, PRESSED)):
        surface, ctx = new_image(width, height)
        button_face(ctx, width, height, PUSH_BUTTON['corner'], state)
        skin.add(2029 + offset, surface)


def icon_colour(state):
    return {NORMAL: 'ink', HOVER: 'accent', PRESSED: 'accent_dark',
            DISABLED: 'ink_disabled'}[state]


def trash_icon(ctx, cx, cy, colour):
    ctx.set_line_width(1.5)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    set_colour(ctx, colour)
    # Lid and handle.
    ctx.move_to(cx - 7, cy - 5.5)
    ctx.line_to(cx + 7, cy - 5.5)
    ctx.stroke()
    ctx.move_to(cx - 2.5, cy - 5.5)
    ctx.line_to(cx - 2.5, cy - 7.5)
    ctx.line_to(cx + 2.5, cy - 7.5)
    ctx.line_to(cx + 2.5, cy - 5.5)
    ctx.stroke()
    # Bin, slightly tapered, with two grooves.
    ctx.move_to(cx - 5.5, cy - 3.5)
    ctx.line_to(cx - 4.6, cy + 7)
    ctx.line_to(cx + 4.6, cy + 7)
    ctx.line_to(cx + 5.5, cy - 3.5)
    ctx.stroke()
    for dx in (-1.7, 1.7):
        ctx.move_to(cx + dx, cy - 1.2)
        ctx.line_to(cx + dx, cy + 4.6)
        ctx.stroke()


def save_icon(ctx, cx, cy, colour):
    ctx.set_line_width(1.5)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    set_colour(ctx, colour)
    s = 7.0
    # Disk outline with the cut corner at the top right.
    ctx.move_to(cx - s + 1.5, cy - s)
    ctx.line_to(cx + s - 3, cy - s)
    ctx.line_to(cx + s, cy - s + 3)
    ctx.line_to(cx + s, cy + s - 1.5)
    ctx.arc(cx + s - 1.5, cy + s - 1.5, 1.5, 0, math.pi / 2)
    ctx.line_to(cx - s + 1.5, cy + s)
    ctx.arc(cx - s + 1.5, cy + s - 1.5, 1.5, math.pi / 2, math.pi)
    ctx.line_to(cx - s, cy - s + 1.5)
    ctx.arc(cx - s + 1.5, cy - s + 1.5, 1.5, math.pi, 3 * math.pi / 2)
    ctx.close_path()
    ctx.stroke()
    # Shutter and label.
    ctx.rectangle(cx - 3.6, cy - s + 0.2, 6.4, 4.2)
    ctx.stroke()
    rounded_rect(ctx, cx - 4.4, cy + 1.2, 8.8, 5.8, 1.0)
    ctx.stroke()


def draw_preset_buttons(skin):
    width, height = PRESET_BUTTON['size']
    for first_id, icon in ((2021, trash_icon), (2058, save_icon)):
        for offset, state in enumerate((NORMAL, DISABLED, HOVER, PRESSED)):
            surface, ctx = new_image(width, height)
            shift = button_face(ctx, width, height, PRESET_BUTTON['corner'], state)
            icon(ctx, width / 2.0, (height - 1) / 2.0 + shift, icon_colour(state))
            skin.add(first_id + offset, surface)


def draw_combo(skin):
    width, height = COMBO['size']
    for png_id, state in ((2025, NORMAL), (2026, DISABLED)):
        surface, ctx = new_image(width, height)
        button_face(ctx, width, height, COMBO['corner'], state)
        # A quiet divider ahead of the chevron keeps the text area visibly separate.
        divider_x = COMBO['chevron_x'] - 14.5
        ctx.move_to(divider_x, 8)
        ctx.line_to(divider_x, height - 10)
        set_colour(ctx, 'border_disabled')
        ctx.set_line_width(1.0)
        ctx.stroke()
        cx, cy = COMBO['chevron_x'], (height - 1) / 2.0
        w, h = COMBO['chevron_w'] / 2.0, COMBO['chevron_h'] / 2.0
        ctx.move_to(cx - w, cy - h)
        ctx.line_to(cx, cy + h)
        ctx.line_to(cx + w, cy - h)
        ctx.set_line_width(1.6)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        set_colour(ctx, 'ink' if state == NORMAL else 'ink_disabled')
        ctx.stroke()
        skin.add(png_id, surface)


# --------------------------------------------------------------------------------------------
# On/off switch (50 x 19)
# --------------------------------------------------------------------------------------------


def switch_image(on):
    width, height = SWITCH['size']
    inset = SWITCH['inset']
    surface, ctx = new_image(width, height)
    rounded_rect(ctx, inset, inset, width - 2 * inset, height - 2 * inset, height / 2.0)
    if on:
        ctx.set_source(vertical_gradient(0, height, 'accent_light', 'accent'))
        ctx.fill_preserve()
        set_colour(ctx, 'accent_dark', 0.6)
    else:
        ctx.set_source(vertical_gradient(0, height, mix('switch_off', 'border', 0.45),
                                         'switch_off'))
        ctx.fill_preserve()
        set_colour(ctx, 'border')
    ctx.set_line_width(0.8)
    ctx.stroke()

    radius = height / 2.0 - SWITCH['knob_gap']
    cy = height / 2.0
    cx = width - height / 2.0 if on else height / 2.0
    soft_shadow(ctx, cx, cy + 1.2, radius + 1.2, radius + 1.0, alpha=0.35)
    ctx.arc(cx, cy, radius, 0, 2 * math.pi)
    ctx.set_source(vertical_gradient(cy - radius, cy + radius, 'knob', 'device_lighter'))
    ctx.fill()
    return surface


def draw_switches(skin):
    off, on = switch_image(False), switch_image(True)
    skin.add(2027, off)
    skin.add(2028, on)
    # Right to left: the knob rests on the other side.
    skin.add(2062, mirrored(off))
    skin.add(2063, mirrored(on))


# --------------------------------------------------------------------------------------------
# Sliders: tracks, filled parts, thumb
# --------------------------------------------------------------------------------------------


def bar_image(length, rows, colour, vertical=False, gloss=False):
    thickness = SLIDER['bar_thickness']
    across = SLIDER['bar_rows']
    width, height = (across, length) if vertical else (length, rows)
    surface, ctx = new_image(width, height)
    start = (across - thickness) / 2.0
    if vertical:
        rounded_rect(ctx, start, 0.5, thickness, length - 1, thickness / 2.0)
        paint = cairo.LinearGradient(start, 0, start + thickness, 0)
    else:
        rounded_rect(ctx, 0.5, start, length - 1, thickness, thickness / 2.0)
        paint = cairo.LinearGradient(0, start, 0, start + thickness)
    base = rgba(colour)
    edge = mix(colour, 'device_dark', 0.12) if gloss else base
    paint.add_color_stop_rgba(0, *edge)
    paint.add_color_stop_rgba(0.5, *base)
    paint.add_color_stop_rgba(1, *base)
    ctx.set_source(paint)
    ctx.fill()
    return surface


def thumb_image(enabled):
    size = SLIDER['thumb']
    surface, ctx = new_image(size, size)
    c = size / 2.0
    ctx.arc(c, c, c - 0.4, 0, 2 * math.pi)
    set_colour(ctx, 'accent' if enabled else 'thumb_disabled')
    ctx.fill()
    ctx.arc(c, c, c - 2.6, 0, 2 * math.pi)
    set_colour(ctx, 'knob' if enabled else 'face_disabled')
    ctx.fill()
    return surface


def draw_sliders(skin):
    rows = SLIDER['bar_rows']
    for length, (track, track_off, fill, fill_off) in SLIDER_WIDTHS.items():
        skin.add(track, bar_image(length, SLIDER['long_track_rows'], 'track', gloss=True))
        skin.add(track_off, bar_image(length, rows, 'track_disabled'))
        skin.add(fill, bar_image(length, rows, 'accent'))
        skin.add(fill_off, bar_image(length, rows, 'fill_disabled'))
    length = BAND['size'][1]
    skin.add(BAND['track'], bar_image(length, 0, 'track', vertical=True, gloss=True))
    skin.add(BAND['track_disabled'], bar_image(length, 0, 'track_disabled', vertical=True))
    skin.add(BAND['fill'], bar_image(length, 0, 'accent', vertical=True))
    skin.add(BAND['fill_disabled'], bar_image(length, 0, 'fill_disabled', vertical=True))
    skin.add(THUMB['normal'], thumb_image(True))
    skin.add(THUMB['disabled'], thumb_image(False))


# --------------------------------------------------------------------------------------------
# Emblem and word marks
# --------------------------------------------------------------------------------------------


def emblem(ctx, x, y, size):
    """Rounded square in the accent with a white V that sends out sound from its right arm."""
    rounded_rect(ctx, x, y, size, size, size * 0.24)
    ctx.set_source(vertical_gradient(y, y + size, 'accent_light', 'accent_dark'))
    ctx.fill()
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(size, size)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(0.12)
    ctx.move_to(0.22, 0.28)
    ctx.line_to(0.44, 0.74)
    ctx.line_to(0.60, 0.40)
    set_colour(ctx, 'face')
    ctx.stroke()
    ctx.set_line_width(0.075)
    for i, radius in enumerate((0.14, 0.26)):
        ctx.new_sub_path()
        ctx.arc(0.60, 0.40, radius, -0.9, 0.5)
        set_colour(ctx, 'face', 1.0 - 0.3 * i)
        ctx.stroke()
    ctx.restore()


def word_mark(ctx, name, x, height, size):
    """'Vexa' bold and dark, the rest in the accent; returns the end x."""
    head, tail = name[:4], name[4:]
    y = height / 2.0
    font(ctx, size, bold=True)
    cap = ctx.text_extents('V').height
    ctx.move_to(x, y + cap / 2.0)
    ctx.text_path(head)
    set_colour(ctx, 'text_strong')
    ctx.fill()
    x += text_width(ctx, head)
    font(ctx, size, bold=False)
    ctx.move_to(x, y + cap / 2.0)
    ctx.text_path(tail)
    set_colour(ctx, 'accent')
    ctx.fill()
    return x + text_width(ctx, tail)


def draw_logos(skin):
    for png_id, ((width, height), name, with_emblem) in LOGOS.items():
        surface, ctx = new_image(width, height)
        x = 0.0
        if with_emblem:
            emblem(ctx, 1, 1, height - 2)
            x = height + 6
        word_mark(ctx, name, x, height, height * (0.62 if with_emblem else 0.74))
        skin.add(png_id, surface)
    surface, ctx = new_image(EMBLEM_SIZE, EMBLEM_SIZE)
    soft_shadow(ctx, EMBLEM_SIZE / 2.0, EMBLEM_SIZE - 3.5, EMBLEM_SIZE * 0.42, 3.0, 0.25)
    emblem(ctx, 2, 1, EMBLEM_SIZE - 4)
    skin.add(EMBLEM, surface)


# --------------------------------------------------------------------------------------------
# Device pictures: drawn in a 100 x 100 design box, fitted into each picture size
# --------------------------------------------------------------------------------------------


def sound_waves(ctx, cx, cy, direction, count=2, radius=6.0, spacing=4.5, spread=0.55,
                width=1.6, colour='accent'):
    ctx.set_line_width(width)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(count):
        r = radius + i * spacing
        ctx.new_sub_path()
        ctx.arc(cx, cy, r, direction - spread, direction + spread)
        set_colour(ctx, colour, 1.0 - 0.35 * i)
        ctx.stroke()


def notebook(ctx):
    # Lid: dark bezel round a screen that carries a soft wave.
    rounded_rect(ctx, 16, 16, 68, 46, 3.5)
    ctx.set_source(vertical_gradient(16, 62, 'device_mid', 'device_dark'))
    ctx.fill()
    rounded_rect(ctx, 19.5, 19.5, 61, 38.5, 1.2)
    ctx.set_source(vertical_gradient(19, 58, 'accent_light', 'accent_dark'))
    ctx.fill()
    ctx.set_line_width(1.2)
    for k, alpha in ((0, 0.55), (1, 0.28)):
        ctx.move_to(21, 42 + k * 4)
        for step in range(0, 59):
            px = 21 + step
            ctx.line_to(px, 42 + k * 4 + 5.5 * math.sin((step + k * 7) / 58.0 * 2.6 * math.pi)
                        * math.sin(step / 58.0 * math.pi))
        set_colour(ctx, 'face', alpha)
        ctx.stroke()
    # Deck seen from the front and above, widening towards the viewer.
    ctx.move_to(16, 62)
    ctx.line_to(84, 62)
    ctx.line_to(95, 80)
    ctx.line_to(5, 80)
    ctx.close_path()
    ctx.set_source(vertical_gradient(62, 80, 'device_lighter', 'device_light'))
    ctx.fill_preserve()
    set_colour(ctx, 'device_edge')
    ctx.set_line_width(0.8)
    ctx.stroke()
    # Front edge.
    ctx.move_to(5, 80)
    ctx.line_to(95, 80)
    ctx.line_to(93, 83)
    ctx.line_to(7, 83)
    ctx.close_path()
    set_colour(ctx, 'device_edge')
    ctx.fill()
    # Keyboard: rows of keys following the perspective.
    for row in range(4):
        t0, t1 = row / 4.0, (row + 0.78) / 4.0
        y0, y1 = 64 + t0 * 10.5, 64 + t1 * 10.5
        half0, half1 = 24 + t0 * 5.5, 24 + t1 * 5.5
        keys = 11
        for k in range(keys):
            a0 = k / float(keys)
            a1 = (k + 0.8) / float(keys)
            ctx.move_to(50 - half0 + 2 * half0 * a0, y0)
            ctx.line_to(50 - half0 + 2 * half0 * a1, y0)
            ctx.line_to(50 - half1 + 2 * half1 * a1, y1)
            ctx.line_to(50 - half1 + 2 * half1 * a0, y1)
            ctx.close_path()
        set_colour(ctx, 'device_mid', 0.85)
        ctx.fill()
    # Touch pad.
    ctx.move_to(43, 76)
    ctx.line_to(57, 76)
    ctx.line_to(57.6, 79)
    ctx.line_to(42.4, 79)
    ctx.close_path()
    set_colour(ctx, 'device_edge', 0.8)
    ctx.fill()
    # Speaker grilles either side of the keyboard, and their sound.
    for side in (-1, 1):
        set_colour(ctx, 'device_mid')
        for row in range(4):
            for col in range(2):
                px = 50 + side * (30.5 + col * 2.2 + row * 1.2)
                ctx.arc(px, 65.5 + row * 3.2, 0.65, 0, 2 * math.pi)
                ctx.fill()
        sound_waves(ctx, 50 + side * 42, 68, math.pi if side < 0 else 0.0, count=2,
                    radius=4, spacing=4, spread=0.7, width=1.5)
    soft_shadow(ctx, 50, 85, 46, 3.2)


def headphones(ctx, boom=False):
    # Headband with its cushion.
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.new_sub_path()
    ctx.arc(50, 54, 33, math.pi * 1.04, math.pi * 1.96)
    ctx.set_line_width(7.5)
    set_colour(ctx, 'device_dark')
    ctx.stroke()
    ctx.new_sub_path()
    ctx.arc(50, 54, 33, math.pi * 1.12, math.pi * 1.88)
    ctx.set_line_width(2.6)
    set_colour(ctx, 'device_mid')
    ctx.stroke()
    for side in (-1, 1):
        cx = 50 + side * 32
        # Yoke.
        rounded_rect(ctx, cx - 2.5, 44, 5, 12, 2)
        set_colour(ctx, 'device_edge')
        ctx.fill()
        # Ear cup: shell and cushion on the inner side.
        rounded_rect(ctx, cx - 9, 50, 18, 34, 8.5)
        ctx.set_source(vertical_gradient(50, 84, 'device_mid', 'device_dark'))
        ctx.fill()
        inner = cx - side * 9.5
        rounded_rect(ctx, inner - 3.2, 53, 6.4, 28, 3.2)
        set_colour(ctx, 'device_mid')
        ctx.fill()
        # Accent ring on the shell.
        rounded_rect(ctx, cx - 5.5 + side * 0.5, 59, 11, 16, 5.5)
        set_colour(ctx, 'accent')
        ctx.set_line_width(1.6)
        ctx.stroke()
    if boom:
        # Microphone boom from the left cup towards the mouth.
        ctx.move_to(18, 78)
        ctx.curve_to(18, 92, 30, 95, 42, 93)
        ctx.set_line_width(2.6)
        set_colour(ctx, 'device_dark')
        ctx.stroke()
        rounded_rect(ctx, 40, 89.8, 10, 6.4, 3.2)
        set_colour(ctx, 'accent')
        ctx.fill()
    soft_shadow(ctx, 50, 90 if not boom else 98, 36, 3.0)


def headset(ctx):
    headphones(ctx, boom=True)


def speaker(ctx):
    # A bookshelf speaker: tweeter over woofer, sound either side.
    rounded_rect(ctx, 29, 10, 42, 78, 5)
    ctx.set_source(vertical_gradient(10, 88, 'device_lighter', 'device_light'))
    ctx.fill_preserve()
    set_colour(ctx, 'device_edge')
    ctx.set_line_width(0.9)
    ctx.stroke()
    # Tweeter.
    ctx.arc(50, 27, 7.5, 0, 2 * math.pi)
    set_colour(ctx, 'device_dark')
    ctx.fill()
    ctx.arc(50, 27, 3.6, 0, 2 * math.pi)
    set_colour(ctx, 'device_mid')
    ctx.fill()
    # Woofer: surround, cone, dust cap.
    ctx.arc(50, 59, 16, 0, 2 * math.pi)
    set_colour(ctx, 'device_dark')
    ctx.fill()
    cone = cairo.RadialGradient(48, 57, 2, 50, 59, 13.5)
    cone.add_color_stop_rgba(0, *rgba('device_mid'))
    cone.add_color_stop_rgba(1, *rgba('device_dark'))
    ctx.arc(50, 59, 13.2, 0, 2 * math.pi)
    ctx.set_source(cone)
    ctx.fill()
    ctx.arc(50, 59, 14.6, 0, 2 * math.pi)
    set_colour(ctx, 'accent')
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.arc(50, 59, 4.6, 0, 2 * math.pi)
    set_colour(ctx, 'device_mid')
    ctx.fill()
    # Bass port.
    rounded_rect(ctx, 42, 80, 16, 3.2, 1.6)
    set_colour(ctx, 'device_dark', 0.7)
    ctx.fill()
    for side in (-1, 1):
        sound_waves(ctx, 50 + side * 24, 44, math.pi if side < 0 else 0.0, count=3, radius=4,
                    spacing=4.5, spread=0.62, width=1.6)
    soft_shadow(ctx, 50, 90, 30, 3.0)


def fit_drawing(draw, width, height):
    surface, ctx = new_image(width, height)
    scale = min(width, height) / 100.0
    ctx.translate((width - 100 * scale) / 2.0, (height - 100 * scale) / 2.0)
    ctx.scale(scale, scale)
    draw(ctx)
    return surface


def draw_device_pictures(skin):
    drawings = {'notebook': notebook, 'headphones': headphones, 'speaker': speaker,
                'headset': headset}
    for name, (small_id, large_id) in DEVICES.items():
        skin.add(small_id, fit_drawing(drawings[name], *DEVICE_SMALL))
        skin.add(large_id, fit_drawing(drawings[name], *DEVICE_LARGE))


# --------------------------------------------------------------------------------------------
# Speaker-test pictures (206 x 128): the listener from above, speakers around
# --------------------------------------------------------------------------------------------


def listener(ctx, x, y):
    # The listener as a head and shoulders, facing the front of the picture.
    ctx.save()
    ctx.translate(x, y + 10)
    ctx.scale(13.0, 9.0)
    ctx.arc(0, 0, 1, math.pi, 2 * math.pi)
    ctx.restore()
    ctx.close_path()
    ctx.set_source(vertical_gradient(y + 1, y + 10, 'device_mid', 'device_dark'))
    ctx.fill()
    ctx.arc(x, y - 4.5, 6.5, 0, 2 * math.pi)
    ctx.set_source(vertical_gradient(y - 11, y + 2, 'device_mid', 'device_dark'))
    ctx.fill()


def speaker_box(ctx, name, lit):
    x, y = SPEAKER_POS[name]
    sub = name == 'SW'
    w, h = (18.0, 15.0) if sub else (12.0, 16.0)
    rounded_rect(ctx, x - w / 2.0, y - h / 2.0, w, h, 2.5)
    if lit:
        ctx.set_source(vertical_gradient(y - h / 2.0, y + h / 2.0, 'accent_light', 'accent'))
    else:
        set_colour(ctx, 'speaker_idle')
    ctx.fill_preserve()
    set_colour(ctx, 'accent_dark' if lit else 'speaker_idle_edge')
    ctx.set_line_width(1.0)
    ctx.stroke()
    set_colour(ctx, 'face' if lit else 'speaker_idle_edge')
    ctx.set_line_width(1.2)
    if sub:
        ctx.arc(x, y, 4.6, 0, 2 * math.pi)
        ctx.stroke()
        ctx.arc(x, y, 1.5, 0, 2 * math.pi)
        ctx.fill()
    else:
        ctx.arc(x, y + 2.6, 3.2, 0, 2 * math.pi)
        ctx.stroke()
        ctx.arc(x, y - 4.2, 1.4, 0, 2 * math.pi)
        ctx.fill()
    if lit:
        # Sound travels towards the listener.
        angle = math.atan2(LISTENER[1] - y, LISTENER[0] - x)
        sound_waves(ctx, x, y, angle, count=2, radius=12.5 if sub else 12.0, spacing=4.0,
                    spread=0.5, width=1.5)


def speaker_picture(names, lit):
    width, height = SPEAKER_TEST
    surface, ctx = new_image(width, height)
    rounded_rect(ctx, 0.5, 0.5, width - 1, height - 1, 9)
    set_colour(ctx, 'card')
    ctx.fill_preserve()
    set_colour(ctx, 'card_border')
    ctx.set_line_width(1.0)
    ctx.stroke()
    # The floor of the listening position.
    ctx.save()
    ctx.translate(*LISTENER)
    ctx.scale(1.0, 0.52)
    ctx.arc(0, 0, 80, 0, 2 * math.pi)
    ctx.restore()
    set_colour(ctx, 'device_lighter')
    ctx.fill_preserve()
    ctx.set_dash([2.0, 3.0])
    ctx.set_line_width(1.0)
    set_colour(ctx, 'guide')
    ctx.stroke()
    ctx.set_dash([])
    listener(ctx, *LISTENER)
    for name in names:
        speaker_box(ctx, name, name in lit)
    return surface


def draw_speaker_pictures(skin):
    for channels, (first_id, names) in SPEAKER_SETS.items():
        skin.add(first_id, speaker_picture(names, ()))
        for offset, group in enumerate(GROUPS_BY_CHANNELS[channels], start=1):
            lit = SPEAKER_GROUPS[group] or names
            assert all(n in names for n in lit), (channels, group)
            skin.add(first_id + offset, speaker_picture(names, lit))


# --------------------------------------------------------------------------------------------
# Question dialog: backgrounds 2046 (name entry) and 2047 (question or message), icon 1082
# --------------------------------------------------------------------------------------------


def dialog_background(with_name_field):
    width, height = DIALOG['size']
    surface, ctx = new_image(width, height)
    ctx.rectangle(0, 0, width, height)
    set_colour(ctx, 'face')
    ctx.fill()
    footer = DIALOG['footer_top']
    ctx.rectangle(0, footer, width, height - footer)
    set_colour(ctx, 'dialog_footer')
    ctx.fill()
    ctx.rectangle(0, footer, width, 1)
    set_colour(ctx, 'card_border')
    ctx.fill()
    ctx.rectangle(0, 0, width, DIALOG['accent_strip'])
    ctx.set_source(cairo.LinearGradient(0, 0, width, 0))
    ctx.get_source().add_color_stop_rgba(0, *rgba('accent'))
    ctx.get_source().add_color_stop_rgba(1, *rgba('accent_light'))
    ctx.fill()
    ctx.rectangle(0.5, 0.5, width - 1, height - 1)
    set_colour(ctx, 'dialog_border')
    ctx.set_line_width(1.0)
    ctx.stroke()
    if with_name_field:
        # The field's frame lies just outside the edit control, so it shows however the
        # control paints its inside.
        x, y, w, h = DIALOG['name_field']
        rounded_rect(ctx, x - 0.5, y - 0.5, w + 1, h + 1, 4)
        set_colour(ctx, 'face')
        ctx.fill_preserve()
        set_colour(ctx, 'border')
        ctx.stroke_preserve()
        # An accent lower edge marks the field that takes the input.
        ctx.save()
        ctx.clip()
        ctx.rectangle(x - 1, y + h - 1, w + 2, 2.5)
        set_colour(ctx, 'accent')
        ctx.fill()
        ctx.restore()
    return surface


def question_icon():
    size = DIALOG['icon']
    surface, ctx = new_image(size, size)
    c = size / 2.0
    soft_shadow(ctx, c, c + 3, c - 3, c - 5, 0.2)
    ctx.arc(c, c, c - 4, 0, 2 * math.pi)
    ctx.set_source(vertical_gradient(4, size - 4, 'accent_light', 'accent_dark'))
    ctx.fill()
    # The question mark: hook, stem and dot drawn as strokes.
    set_colour(ctx, 'face')
    ctx.set_line_width(4.6)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.new_sub_path()
    ctx.arc(c, c - 6.5, 7.2, math.pi * 1.05, math.pi * 2.25)
    ctx.curve_to(c + 5.2, c - 1.2, c, c + 0.6, c, c + 5)
    ctx.stroke()
    ctx.arc(c, c + 12.4, 2.9, 0, 2 * math.pi)
    ctx.fill()
    return surface


def draw_question_dialog(skin):
    skin.add(2046, dialog_background(True))
    skin.add(2047, dialog_background(False))
    skin.add(1082, question_icon())


# --------------------------------------------------------------------------------------------


def font_is_installed():
    _, ctx = new_image(1, 1)
    text, regular, bold = FONT_PROBE
    for is_bold, expected in ((False, regular), (True, bold)):
        font(ctx, 100, bold=is_bold)
        if abs(text_width(ctx, text) - expected) > 0.5:
            return False
    return True


def build():
    skin = Skin()
    draw_canvases(skin)
    draw_separators(skin)
    draw_placeholder(skin)
    draw_check_boxes_and_radios(skin)
    draw_push_buttons(skin)
    draw_preset_buttons(skin)
    draw_combo(skin)
    draw_switches(skin)
    draw_sliders(skin)
    draw_logos(skin)
    draw_device_pictures(skin)
    draw_speaker_pictures(skin)
    draw_question_dialog(skin)
    return skin


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', default=os.path.join(here, '..', '..', 'res', 'png'),
                        help='folder for the PNG files (default: res/png of this tree)')
    args = parser.parse_args()
    if not font_is_installed():
        sys.exit('font "%s" not found: install the Debian package fonts-dejavu-core' % FONT_FAMILY)
    skin = build()
    skin.write(os.path.normpath(args.out))
    print('wrote %d images to %s' % (len(skin.images), os.path.normpath(args.out)))


if __name__ == '__main__':
    main()
