/*
 * Answers whether a contrast theme is on and draws what the controls show under one: fills,
 * frames, focus rings and two-tone copies of their images. A forced answer, kept in one global for
 * the module, wins over the system's setting. CTwoToneImages turns a 32-bit image into outlines by
 * comparing each pixel with its four neighbours, then blends the result into the target. It keeps
 * up to eight finished copies, so a repaint in the same colour skips the pixel work.
 */
#include "contrast_palette.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "afx/afxgdi.h"

namespace {

// -1: ask the system. One UI thread uses it.
int g_nForcedContrast = -1;

}  // namespace

bool ContrastThemeOn()
{
    if (g_nForcedContrast == 0 || g_nForcedContrast == 1) return g_nForcedContrast == 1;
    HIGHCONTRASTW hc = {};
    hc.cbSize = sizeof(hc);
    // A failed call reads as no contrast theme.
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

void ForceContrastTheme(int nOn) { g_nForcedContrast = (nOn == 0 || nOn == 1) ? nOn : -1; }

// The colours are those of the moment of the call: a palette held across a theme change keeps the
// old ones.
CContrastPalette CContrastPalette::FromSystem()
{
    return {::GetSysColor(COLOR_WINDOW),        ::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_HIGHLIGHT),
            ::GetSysColor(COLOR_HIGHLIGHTTEXT), ::GetSysColor(COLOR_GRAYTEXT),   ::GetSysColor(COLOR_HOTLIGHT)};
}

void CTwoToneImages::Draw(HDC hDC, const CImage& image, const RECT& rcDest, COLORREF colour)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    if (w <= 0 || h <= 0 || image.GetBPP() != 32 || !image.GetBits()) return;
    // The key holds the source's address and size, not its pixels. An image altered in place, or
    // another of the same size at the same address, would match the old copy until Clear is
    // called.
    auto found = std::find_if(m_copies.begin(), m_copies.end(), [&](const Copy& c) {
        return c.pSource == &image && c.nWidth == w && c.nHeight == h && c.colour == colour;
    });
    if (found == m_copies.end()) {
        // The copies of another colour (a state, a theme) are made again when needed.
        if (m_copies.size() >= 8) m_copies.erase(m_copies.begin());
        m_copies.push_back(Copy{&image, w, h, colour, std::unique_ptr<CImage>(new (std::nothrow) CImage())});
        Copy& copy = m_copies.back();
        // The entry goes again on failure, so that no later lookup finds a copy without pixels;
        // the next Draw tries anew.
        if (!copy.pImage || !copy.pImage->Create(w, h, 32, true)) {
            m_copies.pop_back();
            return;
        }
        // Each pixel as the eye sees it over a mid grey: brightness and opacity in one number.
        std::vector<int> level(static_cast<size_t>(w) * h);
        const auto* pSrc = static_cast<const BYTE*>(image.GetBits());
        const int nSrcPitch = image.GetPitch();
        for (int y = 0; y < h; ++y) {
            const BYTE* row = pSrc + static_cast<ptrdiff_t>(y) * nSrcPitch;
            for (int x = 0; x < w; ++x) {
                const BYTE* p = row + 4 * x;  // premultiplied blue, green, red, alpha
                // The weights add up to 256, so white stays 255. A clear pixel gets 0 + 127 = 127,
                // opaque black 0, opaque white 255, and white at alpha 128 gets 128 + 63 = 191.
                const int lum = (p[0] * 29 + p[1] * 150 + p[2] * 77) >> 8;
                level[static_cast<size_t>(y) * w + x] = lum + (255 - p[3]) / 2;
            }
        }
        const BYTE r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
        auto* pDst = static_cast<BYTE*>(copy.pImage->GetBits());
        const int nDstPitch = copy.pImage->GetPitch();
        constexpr int kEdge = 40;
        // Outside the image lies what a clear pixel looks like: an opaque edge is an outline.
        constexpr int kClear = 255 / 2;
        for (int y = 0; y < h; ++y) {
            BYTE* row = pDst + static_cast<ptrdiff_t>(y) * nDstPitch;
            for (int x = 0; x < w; ++x) {
                const int v = level[static_cast<size_t>(y) * w + x];
                const int right = x + 1 < w ? level[static_cast<size_t>(y) * w + x + 1] : kClear;
                const int below = y + 1 < h ? level[static_cast<size_t>(y + 1) * w + x] : kClear;
                const int left = x > 0 ? level[static_cast<size_t>(y) * w + x - 1] : kClear;
                const int above = y > 0 ? level[static_cast<size_t>(y - 1) * w + x] : kClear;
                // The test works from both sides of an edge: black (0) beside clear (127) inks
                // both pixels, while the inside of an even area stays clear.
                const bool ink = std::abs(v - right) > kEdge || std::abs(v - below) > kEdge ||
                                 std::abs(v - left) > kEdge || std::abs(v - above) > kEdge;
                BYTE* p = row + 4 * x;
                if (ink) {
                    p[0] = b;
                    p[1] = g;
                    p[2] = r;
                    p[3] = 0xFF;
                } else {
                    std::memset(p, 0, 4);
                }
            }
        }
        // The insertion made the earlier iterator invalid; the new copy is the last one.
        found = m_copies.end() - 1;
    }
    const RECT rcSrc = {0, 0, w, h};
    found->pImage->AlphaBlend(hDC, rcDest, rcSrc, 0xFF);
}

void ContrastFill(HDC hDC, const RECT& rc, COLORREF colour)
{
    COwnedBrush brush(::CreateSolidBrush(colour));
    ::FillRect(hDC, &rc, brush);
}

void ContrastFrame(HDC hDC, const RECT& rc, COLORREF colour, int nWidth)
{
    COwnedBrush brush(::CreateSolidBrush(colour));
    // Each pass draws a frame one pixel further in and stops once nothing is left: a 5 by 3
    // rectangle takes passes of 5 by 3 and 3 by 1, whatever nWidth asks beyond that.
    for (int i = 0; i < nWidth; ++i) {
        RECT r = rc;
        ::InflateRect(&r, -i, -i);
        if (r.right - r.left < 1 || r.bottom - r.top < 1) break;
        ::FrameRect(hDC, &r, brush);
    }
}

void ContrastFocusRing(HDC hDC, const RECT& rc, COLORREF colour) { ContrastFrame(hDC, rc, colour, 2); }
