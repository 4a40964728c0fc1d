// What the pages' layout and legibility checks share: a skinned control's text as the control
// draws it (font, format, where its ink lies) and the contrast of that ink with what is painted
// behind it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

std::wstring WindowText(HWND h);

// Contrast ratio of two 0xRRGGBB colours by their relative luminance, 1 to 21.
double Contrast(DWORD a, DWORD b);

// The best contrast between the control's ink and the canvas at the same pixel: the control
// painted with its text and without it. 0 when the text paints no pixel.
double InkContrast(HWND control);

// The text of a skinned static or button, laid out as the control draws it in its current state.
struct ControlText {
    std::wstring text;
    HFONT font = nullptr;
    UINT format = 0;  // DrawText format
    bool singleLine = false;
    RECT room = {};    // where the control draws the text: its client area past the text offset
    SIZE need = {};    // what the text needs in that room
    RECT inked = {};   // where the ink lies, in the parent's (logical) client coordinates
    RECT glyphs = {};  // where the glyphs' pixels would lie unclipped, in the parent's client
                       // coordinates (a glyph may reach past its advance)
};

// The colour of a control's text as it paints it now: its darkest pixel that the text changes.
DWORD TextColour(HWND label);

// Where a skinned control's own painting (images, text, focus cue) lies, in its parent's client
// area counted from the parent's physical left edge whatever its layout: the control painted
// over a plain fill instead of its background. Empty when it paints nothing.
RECT PaintedExtent(HWND control);

// The page as it shows: its own background and every visible child over it, bottom first, in
// the page's (unmirrored) client coordinates; 0x00RRGGBB per pixel.
std::vector<DWORD> PageImage(HWND page, int& width, int& height);

// Fills `out` for a skinned static or button with text; false for any other window.
bool MeasureControlText(HWND control, ControlText& out);

}  // namespace testing_support
