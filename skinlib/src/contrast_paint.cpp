// The controls as a contrast theme shows them: frames, marks and text in the system's colour
// pairs over the window colour, laid out where the skin's images and texts lie, so that a
// control keeps its place, size and text and stays recognisable and operable.
#include "skin_button.h"
#include "skin_combo.h"
#include "skin_edit.h"
#include "skin_slider.h"
#include "skin_static.h"

#include <algorithm>

namespace {

// The ring around a focused thumb, as the skin's dotted one.
constexpr int kThumbFocusMargin = 2;

// A null pFill leaves the inside of the ellipse as it was painted, through the stock NULL_BRUSH.
// Pen and brush are declared before the two selections, so they are destroyed after them; GDI
// objects must not be deleted while a device context still has them selected.
void ContrastEllipse(HDC hDC, const RECT& rc, COLORREF pen, int nPenWidth, const COLORREF* pFill)
{
    COwnedPen outline(::CreatePen(PS_SOLID, nPenWidth, pen));
    COwnedBrush fill(pFill ? ::CreateSolidBrush(*pFill) : nullptr);
    CSelectObject selectPen(hDC, outline);
    CSelectObject selectBrush(hDC, pFill ? static_cast<HGDIOBJ>(fill.Get()) : ::GetStockObject(NULL_BRUSH));
    ::Ellipse(hDC, rc.left, rc.top, rc.right, rc.bottom);
}

// Follows the same rules as ContrastEllipse: a null pFill draws the outline only, and the order of
// the declarations decides the order of the clean-up.
void ContrastRoundRect(HDC hDC, const RECT& rc, COLORREF pen, const COLORREF* pFill)
{
    COwnedPen outline(::CreatePen(PS_SOLID, 1, pen));
    COwnedBrush fill(pFill ? ::CreateSolidBrush(*pFill) : nullptr);
    CSelectObject selectPen(hDC, outline);
    CSelectObject selectBrush(hDC, pFill ? static_cast<HGDIOBJ>(fill.Get()) : ::GetStockObject(NULL_BRUSH));
    // A corner ellipse as wide and high as the rectangle's height turns the short ends into half
    // circles: a 40 by 20 rectangle gets corners of radius 10.
    const int nCorner = rc.bottom - rc.top;
    ::RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, nCorner, nCorner);
}

// A square of the box's height centred in it, a fifth of it left around.
RECT MarkSquare(const RECT& rcBox)
{
    // The shorter side counts, so the mark also fits a box that is higher than wide. A box 60 wide
    // and 20 high at 0,0 gives side 20 and inset 4, hence the square 24,4 to 36,16.
    const int nSide = std::min(rcBox.right - rcBox.left, rcBox.bottom - rcBox.top);
    const int nInset = nSide / 5;
    const int x = rcBox.left + (rcBox.right - rcBox.left - nSide) / 2 + nInset;
    const int y = rcBox.top + (rcBox.bottom - rcBox.top - nSide) / 2 + nInset;
    return RECT{x, y, x + nSide - 2 * nInset, y + nSide - 2 * nInset};
}

void CheckMark(HDC hDC, const RECT& rc, COLORREF colour)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // The stroke grows with the mark but never drops below 2 pixels, where a small mark would
    // become hard to see.
    COwnedPen pen(::CreatePen(PS_SOLID, std::max(2, w / 6), colour));
    CSelectObject selectPen(hDC, pen);
    // The three points go down to the low corner and up to the right: in a 20 by 20 mark at 0,0
    // they are 4,10, then 8,14, then 16,6.
    const POINT points[] = {{rc.left + w / 5, rc.top + h / 2},
                            {rc.left + w * 2 / 5, rc.top + h * 7 / 10},
                            {rc.left + w * 4 / 5, rc.top + h * 3 / 10}};
    ::Polyline(hDC, points, 3);
}

}  // namespace

// Push buttons are finished in the first branch and return. Check boxes, radio buttons and
// switches share the rest: a mark laid out in the rectangle of the skin's image, then the caption,
// then the focus ring around the whole control.
void CSkinButton::PaintContrast(HDC hDC, const RECT& rcClient, const CContrastPalette& palette)
{
    const int nState = CurrentState();
    const bool bDisabled = nState == 1;
    const CString text = WindowText();
    if (m_nKind == kPush) {
        const bool bPressed = nState == 3;
        // The ink has to match what lies beneath it: highlightText belongs on the highlight fill
        // that only a pressed button gets. Text, icon outline and the frame of a button that is
        // not hovered or disabled all use it.
        const COLORREF ink = bDisabled ? palette.grayText : bPressed ? palette.highlightText : palette.windowText;
        if (bPressed) ContrastFill(hDC, rcClient, palette.highlight);
        if (text.IsEmpty()) {
            // An icon button: its face in outline.
            DrawTwoToneAt(hDC, 0, nState, 0, 0, ink);
        } else {
            ContrastFrame(hDC, rcClient,
                          bDisabled     ? palette.grayText
                          : nState == 2 ? palette.highlight
                                        : ink,
                          nState == 2 ? 2 : 1);
            DrawContrastText(hDC, rcClient, text, nState, DT_CENTER | DT_VCENTER | DT_SINGLELINE, ink);
        }
        if (ShowsFocus()) {
            RECT rcFocus = rcClient;
            ::InflateRect(&rcFocus, -3, -3);
            // On a pressed button the ring changes colour too, since a highlight ring would vanish
            // on the highlight fill.
            ContrastFocusRing(hDC, rcFocus, bPressed ? palette.highlightText : palette.highlight);
        }
        return;
    }

    // Any nonzero check state, 2 included, selects the "on" images, and the marks below test
    // m_nCheck in the same way.
    const int nGroup = m_nCheck ? 2 : 1;
    const RECT rcBox = ImageRect(nGroup, nState, 0, 0);
    const COLORREF ink = bDisabled                    ? palette.grayText
                         : nState == 2 || nState == 3 ? palette.highlight
                                                      : palette.windowText;
    const COLORREF fill = bDisabled ? palette.grayText : palette.highlight;
    // With an empty image rectangle there is no place for a mark, so only the caption and the
    // focus ring are drawn.
    if (!::IsRectEmpty(&rcBox)) {
        if (m_nKind == kCheckBox) {
            const RECT rcMark = MarkSquare(rcBox);
            if (m_nCheck) {
                ContrastFill(hDC, rcMark, fill);
                // The tick lies on a filled square, so a disabled one takes the window colour;
                // grey on the grey fill could not be seen.
                CheckMark(hDC, rcMark, bDisabled ? palette.window : palette.highlightText);
            } else {
                ContrastFrame(hDC, rcMark, ink, 2);
            }
        } else if (m_nKind == kRadio) {
            const RECT rcMark = MarkSquare(rcBox);
            ContrastEllipse(hDC, rcMark, ink, 2, nullptr);
            if (m_nCheck) {
                RECT rcDot = rcMark;
                // A quarter of the ring's width is left on each side: a mark 12 wide gets a dot 6
                // wide.
                const int nInset = (rcMark.right - rcMark.left) / 4;
                ::InflateRect(&rcDot, -nInset, -nInset);
                ContrastEllipse(hDC, rcDot, fill, 1, &fill);
            }
        } else {
            // A switch: a rounded track, its knob at the end it is switched to.
            RECT rcTrack = rcBox;
            const int nHeight = rcTrack.bottom - rcTrack.top;
            // A track 20 high gets a knob of 14, leaving 3 pixels above and below. The minimum of
            // 4 keeps a knob visible on very low tracks.
            const int nKnob = std::max(4, nHeight - 6);
            const int yKnob = rcTrack.top + (nHeight - nKnob) / 2;
            if (m_nCheck) {
                ContrastRoundRect(hDC, rcTrack, fill, &fill);
                const RECT rcKnob = {rcTrack.right - 3 - nKnob, yKnob, rcTrack.right - 3, yKnob + nKnob};
                // The knob must stand out from the filled track, so it uses the colours that the
                // tick of a check box uses.
                const COLORREF knob = bDisabled ? palette.window : palette.highlightText;
                ContrastEllipse(hDC, rcKnob, knob, 1, &knob);
            } else {
                ContrastRoundRect(hDC, rcTrack, ink, nullptr);
                const RECT rcKnob = {rcTrack.left + 3, yKnob, rcTrack.left + 3 + nKnob, yKnob + nKnob};
                ContrastEllipse(hDC, rcKnob, ink, 1, &ink);
            }
        }
    }
    RECT rcText = rcClient;
    // Without text parameters for this state the caption starts 4 pixels right of the mark, so
    // that the two do not overlap. Otherwise the full client rectangle is handed on together with
    // the state.
    if (!GetTextParams(nState).bSet && rcBox.right > 0) rcText.left = rcBox.right + 4;
    DrawContrastText(hDC, rcText, text, nState, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                     bDisabled ? palette.grayText : palette.windowText);
    if (ShowsFocus()) ContrastFocusRing(hDC, rcClient, palette.highlight);
}

// Everything is derived from ThumbRect, so the track, the filled part and the thumb stay aligned.
// They are painted in that order because the thumb has to cover the end of the filled part, which
// runs to its centre.
void CSkinSlider::PaintContrast(HDC hDC, const RECT& rcClient, const CContrastPalette& palette)
{
    const int nState = CurrentState();
    const bool bDisabled = nState == 1;
    const int nLength = m_bVertical ? rcClient.bottom : rcClient.right;
    const RECT rcThumb = ThumbRect();
    const int nCross = m_bVertical ? rcClient.right : rcClient.bottom;
    const int nCentreCross = m_bVertical ? (rcThumb.left + rcThumb.right) / 2 : (rcThumb.top + rcThumb.bottom) / 2;
    // The track is half as thick as the thumb, or as the control if that is smaller, and at least
    // 4. A thumb 20 high centred at 15 in a control 30 high gives a track from 10 to 20.
    const int nThick = std::max(4, std::min(nCross, static_cast<int>(m_bVertical ? rcThumb.right - rcThumb.left
                                                                                 : rcThumb.bottom - rcThumb.top)) /
                                       2);
    const int nLo = nCentreCross - nThick / 2, nHi = nLo + nThick;
    const RECT rcTrack = m_bVertical ? RECT{nLo, 0, nHi, nLength} : RECT{0, nLo, nLength, nHi};
    const COLORREF ink = bDisabled ? palette.grayText : palette.windowText;
    ContrastFrame(hDC, rcTrack, ink, 1);

    const int nCentre = m_bVertical ? (rcThumb.top + rcThumb.bottom) / 2 : (rcThumb.left + rcThumb.right) / 2;
    // The default start is the left end, or the bottom end of a vertical slider, where the pixel
    // coordinate is the largest.
    const int nStart = m_bFillStartSet ? m_nFillStart : (m_bVertical ? nLength : 0);
    // The thumb may lie on either side of the start, so the ends are sorted: start 100 and centre
    // 60 fill 60 to 100. When both are equal nothing is filled.
    const int nLow = std::min(nStart, nCentre), nHigh = std::max(nStart, nCentre);
    if (nHigh > nLow) {
        const RECT rcFill = m_bVertical ? RECT{nLo, nLow, nHi, nHigh} : RECT{nLow, nLo, nHigh, nHi};
        ContrastFill(hDC, rcFill, bDisabled ? palette.grayText : palette.highlight);
    }
    const COLORREF thumb = bDisabled                    ? palette.grayText
                           : nState == 2 || nState == 3 ? palette.highlight
                                                        : palette.windowText;
    ContrastFill(hDC, rcThumb, thumb);
    if (ShowsFocus()) {
        RECT rcFocus = rcThumb;
        ::InflateRect(&rcFocus, kThumbFocusMargin, kThumbFocusMargin);
        ::IntersectRect(&rcFocus, &rcFocus, &rcClient);
        // The ring lies outside the thumb, so it was cut to the client area above for a thumb at
        // the end of its travel.
        ContrastFrame(hDC, rcFocus, palette.windowText, 1);
    }
}

void CSkinComboBox::PaintContrast(HDC hDC, const RECT& rcClient, const CContrastPalette& palette)
{
    const bool bEnabled = IsEnabled();
    const int nFaceState = CurrentState();
    const COLORREF ink = bEnabled ? palette.windowText : palette.grayText;
    ContrastFrame(hDC, rcClient, nFaceState == 2 || nFaceState == 3 ? palette.highlight : ink,
                  nFaceState == 2 || nFaceState == 3 ? 2 : 1);
    const int nHeight = rcClient.bottom;
    // The text keeps a margin of a third of the height and leaves a square at the right for the
    // arrow: 150 by 24 gives 8 to 126. In a very narrow box the right edge stops at the left one,
    // so the rectangle becomes empty rather than inverted.
    const RECT rcText = {nHeight / 3, 0, std::max(static_cast<int>(rcClient.right) - nHeight, nHeight / 3), nHeight};
    DrawContrastText(hDC, rcText, WindowText(), bEnabled ? 0 : 1,
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, ink);
    // The arrow that opens the list.
    const int nArrow = std::max(4, nHeight / 4);
    // The arrow is centred in the square that the text leaves free. At 150 by 24 its corners are
    // 132,9 and 144,9 with the tip at 138,15.
    const int xMid = rcClient.right - nHeight / 2, yMid = nHeight / 2;
    const POINT arrow[] = {
        {xMid - nArrow, yMid - nArrow / 2}, {xMid + nArrow, yMid - nArrow / 2}, {xMid, yMid + nArrow / 2}};
    COwnedPen pen(::CreatePen(PS_SOLID, 1, ink));
    COwnedBrush brush(::CreateSolidBrush(ink));
    CSelectObject selectPen(hDC, pen);
    CSelectObject selectBrush(hDC, brush);
    ::Polygon(hDC, arrow, 3);
    // While the list is open the ring is left out; the highlighted item in the list shows the
    // place then.
    if (ShowsFocus() && !m_bDropped && bEnabled) {
        RECT rcFocus = rcClient;
        ::InflateRect(&rcFocus, -3, -3);
        ContrastFocusRing(hDC, rcFocus, palette.highlight);
    }
}

void CSkinComboBox::PaintListContrast(HDC hDC, const RECT& rcList, const CContrastPalette& palette)
{
    ContrastFill(hDC, rcList, palette.window);
    ContrastFrame(hDC, rcList, palette.windowText, 1);
    const int nPad = ItemHeight() / 3;
    // nLast is exclusive and limited by the item count: with 10 items, the top at 7 and room for
    // 5, items 7 to 9 are drawn.
    const int nLast = std::min(Count(), m_nTop + VisibleCount());
    for (int i = m_nTop; i < nLast; ++i) {
        const RECT rcItem = ListItemRect(i, rcList);
        COLORREF text = palette.windowText;
        if (i == m_nHot) {
            ContrastFill(hDC, rcItem, palette.highlight);
            text = palette.highlightText;
        }
        RECT rcText = rcItem;
        rcText.left += nPad;
        rcText.right -= nPad;
        // State 4 passes on the text parameters of the highlighted item, state 0 those of the
        // closed box.
        DrawContrastText(hDC, rcText, m_items[i].strText, i == m_nHot ? 4 : 0,
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, text);
        // The selected item keeps a mark of its own when another is highlighted.
        if (i == m_nCurSel && i != m_nHot) ContrastFrame(hDC, rcItem, palette.windowText, 1);
    }
    if (HasScrollBar()) {
        const RECT rcStrip = ListBarRect(rcList);
        int y = 0, nThumb = 0;
        ListThumbSpan(rcStrip, y, nThumb);
        // Centres a thumb 4 pixels wide in the strip: a strip from 100 to 112 gives 104 to 108.
        const int x = rcStrip.left + (rcStrip.right - rcStrip.left) / 2 - 2;
        ContrastFill(hDC, RECT{x, y, x + 4, y + nThumb}, palette.windowText);
    }
}

void CSkinStatic::PaintContrast(HDC hDC, const RECT& rcClient, const CContrastPalette& palette)
{
    const int nState = IsEnabled() ? 0 : 1;
    const COLORREF ink = nState ? palette.grayText : palette.windowText;
    const CImage* pImage = Image(0, nState);
    // An image counts as a line when one side is at most 3 pixels, except a single pixel, which is
    // drawn as a picture below.
    if (pImage && (pImage->GetWidth() <= 3 || pImage->GetHeight() <= 3) &&
        pImage->GetWidth() * pImage->GetHeight() > 1) {
        // A separator line: a line of the text colour where it lies.
        RECT rcLine = ImageRect(0, nState, 0, 0);
        ::IntersectRect(&rcLine, &rcLine, &rcClient);
        // The height is tested first, so an image thin both ways becomes a horizontal line. The
        // line is 1 pixel thick whatever the image has: 300 by 2 becomes 300 by 1.
        if (pImage->GetHeight() <= 3) rcLine.bottom = rcLine.top + 1;
        else rcLine.right = rcLine.left + 1;
        ContrastFill(hDC, rcLine, ink);
    } else {
        DrawTwoToneAt(hDC, 0, nState, 0, 0, ink);
        // The link the picture holds, in the link colour: its page takes the click whether the
        // picture is greyed or not.
        const auto area = reinterpret_cast<UINT_PTR>(::GetPropW(m_hWnd, CRVGUI_LINK_AREA_PROPERTY));
        // A missing property reads as 0 and draws no link. The value packs left, top, right and
        // bottom from the lowest 16 bits up, as CrvGuiLinkArea builds it.
        if (area) {
            // The clip may only hold for the second drawing of the picture, which recolours the
            // link's pixels in place; left in force, it would also cut the caption drawn below.
            const int nSaved = ::SaveDC(hDC);
            ::IntersectClipRect(hDC, static_cast<int>(area & 0xFFFF), static_cast<int>(area >> 16 & 0xFFFF),
                                static_cast<int>(area >> 32 & 0xFFFF), static_cast<int>(area >> 48 & 0xFFFF));
            DrawTwoToneAt(hDC, 0, nState, 0, 0, palette.hotLight);
            ::RestoreDC(hDC, nSaved);
        }
    }
    DrawContrastText(hDC, rcClient, WindowText(), nState, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX, ink);
}

// Only the frame is painted here, because the window text belongs to the real edit control hosted
// inside.
void CSkinEdit::PaintContrast(HDC hDC, const RECT& rcClient, const CContrastPalette& palette)
{
    ContrastFrame(hDC, rcClient, IsEnabled() ? palette.windowText : palette.grayText, 1);
}
