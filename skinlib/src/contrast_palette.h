// What the controls paint with while the user's contrast theme is on: the system's colour pairs
// in place of the skin's images and colours, and the images they still need (icons, pictures)
// in two tones of those colours.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "afx/afximage.h"

// Whether a contrast theme is on: the system's setting, unless a caller forced an answer
// because the system cannot be switched (SetContrastThemeOverride).
bool ContrastThemeOn();
// 1 on, 0 off, any other value: the system's setting again.
void ForceContrastTheme(int nOn);

struct CContrastPalette {
    COLORREF window;         // background
    COLORREF windowText;     // text, frames, marks
    COLORREF highlight;      // checked, filled, pressed, focused
    COLORREF highlightText;  // text and marks on the highlight
    COLORREF grayText;       // anything disabled
    COLORREF hotLight;       // links

    static CContrastPalette FromSystem();
};

// Images drawn in two tones: the outlines of what an image shows (where its brightness or
// opacity changes) in one colour, the rest left clear. The copies are kept per image and colour
// until the control's images change.
class CTwoToneImages {
public:
    // Draws the two-tone copy of `image` in `colour` at rcDest (the image's size).
    void Draw(HDC hDC, const CImage& image, const RECT& rcDest, COLORREF colour);
    void Clear() { m_copies.clear(); }

private:
    struct Copy {
        const CImage* pSource;
        int nWidth, nHeight;
        COLORREF colour;
        std::unique_ptr<CImage> pImage;
    };
    std::vector<Copy> m_copies;
};

// Frames and marks of the contrast look, in the control's logical coordinates.
void ContrastFrame(HDC hDC, const RECT& rc, COLORREF colour, int nWidth);
void ContrastFill(HDC hDC, const RECT& rc, COLORREF colour);
// A ring that shows the focus, just inside rc.
void ContrastFocusRing(HDC hDC, const RECT& rc, COLORREF colour);
