/*
 * Draws a slider, turns mouse and key input into positions, and shows the current value in a small
 * pop-up during a drag. User input goes through ChangeByUser, which clamps the position, repaints
 * through MoveTo, updates the hint and then messages the parent; SetPos uses MoveTo too but sends
 * the parent nothing. ThumbLead and PosFromLead convert between positions and pixels, and both
 * painting and hit testing rely on them. A drag keeps a back buffer and a cached picture of
 * background and track; EndDrag, or the destruction of the window, releases both.
 */
#include "skin_slider.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>

#include "CrvGuiCompLib.h"

IMPLEMENT_DYNAMIC(CSkinSlider, CSkinControl)

namespace {

// A thumb without an image is this long.
constexpr int kDefaultThumbLength = 11;
// Room between the thumb and its hint.
constexpr int kHintGap = 4;
// The focus rectangle lies this far around the thumb.
constexpr int kFocusMargin = 2;

}  // namespace

// Multiplies the factor by ten until it is nearly whole and uses the number of steps as decimals.
// With 0.1 one step gives 1.0, so position 25 reads "2.5"; with 0.25 two steps give 25, so
// position 3 reads "0.75". A third never becomes whole and stops at three decimals.
CString FormatHintValue(int nPos, float fFactor)
{
    const double factor = static_cast<double>(fFactor);
    int nDecimals = 0;
    double scaled = std::fabs(factor);
    // The tolerance absorbs the error of a float widened to double: 0.1f becomes about
    // 0.1000000015, which would otherwise run on to three decimals. It grows with the scaled
    // value, as that error does.
    while (nDecimals < 3 && std::fabs(scaled - std::round(scaled)) > 1e-4 * std::max(1.0, scaled)) {
        scaled *= 10.0;
        ++nDecimals;
    }
    double value = nPos * factor;
    // No "-0.0".
    if (std::fabs(value) < 0.5 * std::pow(10.0, -nDecimals)) value = 0.0;
    // The largest float times the largest int has 48 digits before the point, so 64 characters
    // hold the result with sign, decimals and terminator.
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.*f", nDecimals, value);
    return CString(buffer);
}

// ---------------------------------------------------------------------------------------------
// Hint

CSliderHint::~CSliderHint()
{
    // The pop-up is owned by the slider's top-level window and may already have gone with it,
    // hence the check before destroying.
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

HFONT CSliderHint::Font() const { return m_hFont ? m_hFont : m_systemFont.GetSafeHandle(); }

// Returns 0 x 0 when no memory DC can be had; Show then still places a hint, made of its padding
// only.
SIZE CSliderHint::MeasureText()
{
    SIZE extent = {0, 0};
    // A memory DC measures as the window's own would, without fetching one at every step.
    if (!m_pMeasureDC) m_pMeasureDC.reset(new (std::nothrow) CMemoryDC(nullptr, 1, 1));
    if (!m_pMeasureDC || !m_pMeasureDC->IsValid()) return extent;
    CSelectObject font(*m_pMeasureDC, Font());
    ::GetTextExtentPoint32W(*m_pMeasureDC, m_strText, m_strText.GetLength(), &extent);
    return extent;
}

// Asks the system only when the thumb is not wholly on the remembered monitor. A thumb that
// straddles two monitors is therefore looked up at each call.
RECT CSliderHint::WorkArea(const RECT& rcThumb)
{
    RECT rcOn;
    if (m_bMonitorKnown && ::IntersectRect(&rcOn, &rcThumb, &m_rcMonitor) && ::EqualRect(&rcOn, &rcThumb))
        return m_rcWork;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    // If the query fails the flag stays false, so the next call asks again.
    m_bMonitorKnown = ::GetMonitorInfoW(::MonitorFromRect(&rcThumb, MONITOR_DEFAULTTONEAREST), &monitor) != FALSE;
    m_rcMonitor = monitor.rcMonitor;
    m_rcWork = monitor.rcWork;
    return m_rcWork;
}

// Makes the window at the first call and reuses it for later drags. The text is measured only when
// it, the font or the visibility changed; otherwise the last size serves for the new place.
void CSliderHint::Show(HWND hSlider, const RECT& rcThumb, bool bVertical, const CString& strText, HFONT hFont)
{
    if (!m_hWnd) {
        if (!RegisterControlClasses()) return;
        // Owned by the top-level window, the pop-up stays above it and is destroyed with it.
        HWND hOwner = ::GetAncestor(hSlider, GA_ROOT);
        const RECT rc = {0, 0, 0, 0};
        if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kSliderHintClass, L"",
                      WS_POPUP | WS_DISABLED, rc, hOwner, 0))
            return;
        if (!m_systemFont.GetSafeHandle()) {
            NONCLIENTMETRICSW metrics = {};
            metrics.cbSize = sizeof(metrics);
            if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
                m_systemFont.CreateFontIndirect(&metrics.lfStatusFont);
        }
    }
    const bool bShown = ::IsWindowVisible(m_hWnd) != FALSE;
    // A hidden hint always counts as new, so the first step of a drag measures and paints afresh.
    const bool bNewText = !bShown || hFont != m_hFont || strText != m_strText;
    if (bNewText) {
        m_strText = strText;
        m_hFont = hFont;
        m_textSize = MeasureText();
    }

    // The padding is 6 pixels left and right and 3 above and below: text of 20 x 13 gives a window
    // of 32 x 19.
    const int nWidth = m_textSize.cx + 12, nHeight = m_textSize.cy + 6;
    const int xCentre = (rcThumb.left + rcThumb.right) / 2, yCentre = (rcThumb.top + rcThumb.bottom) / 2;
    int x, y;
    const RECT rcWork = WorkArea(rcThumb);
    // The hint changes sides when the preferred one has no room. Above a horizontal thumb whose
    // top is at 10, a hint 19 high would start at 10 - 4 - 19 = -13; with a work area starting at
    // 0 it goes below the thumb instead.
    if (bVertical) {
        x = rcThumb.right + kHintGap;
        if (x + nWidth > rcWork.right) x = rcThumb.left - kHintGap - nWidth;
        y = yCentre - nHeight / 2;
    } else {
        x = xCentre - nWidth / 2;
        y = rcThumb.top - kHintGap - nHeight;
        if (y < rcWork.top) y = rcThumb.bottom + kHintGap;
    }
    // The outer max wins when the hint is larger than the work area, so its left and top edges
    // stay visible.
    x = std::max(static_cast<int>(rcWork.left), std::min(x, static_cast<int>(rcWork.right) - nWidth));
    y = std::max(static_cast<int>(rcWork.top), std::min(y, static_cast<int>(rcWork.bottom) - nHeight));
    const RECT rcPlace = {x, y, x + nWidth, y + nHeight};

    if (!bShown) {
        // Kept until Hide, since the hint may repaint at every step of the drag.
        KeepBackBuffer(true);
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, nWidth, nHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_rcShown = rcPlace;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        ::UpdateWindow(m_hWnd);
        return;
    }
    // Moved, its pixels go with it; only new text (or a new size) is painted.
    const bool bResized = nWidth != m_rcShown.right - m_rcShown.left || nHeight != m_rcShown.bottom - m_rcShown.top;
    if (!::EqualRect(&rcPlace, &m_rcShown)) {
        // Shown, it is already topmost: its place in the z-order stays.
        ::SetWindowPos(m_hWnd, nullptr, x, y, nWidth, nHeight,
                       SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER | (bResized ? 0 : SWP_NOSIZE));
        m_rcShown = rcPlace;
    }
    if (bNewText || bResized) {
        const RECT rcAll = {0, 0, nWidth, nHeight};
        PaintNow(rcAll);
        // All of it was just painted, also what the resize invalidated.
        if (bResized) ::ValidateRect(m_hWnd, nullptr);
    }
}

// Forgets the monitor, so the next drag sees a changed display layout or work area. The window
// itself stays for reuse.
void CSliderHint::Hide()
{
    m_bMonitorKnown = false;
    KeepBackBuffer(false);
    if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

void CSliderHint::Render(CMemoryDC& memDC)
{
    RECT rc = {0, 0, memDC.Width(), memDC.Height()};
    if (!m_fill) m_fill.Reset(::CreateSolidBrush(RGB(0x3A, 0x3A, 0x3A)));
    if (!m_border) m_border.Reset(::CreatePen(PS_SOLID, 1, RGB(0x20, 0x20, 0x20)));
    {
        CSelectObject selectBrush(memDC, m_fill);
        CSelectObject selectPen(memDC, m_border);
        ::Rectangle(memDC, 0, 0, rc.right, rc.bottom);
    }
    CSelectObject font(memDC, Font());
    ::SetTextColor(memDC, RGB(0xFF, 0xFF, 0xFF));
    ::SetBkMode(memDC, TRANSPARENT);
    ::DrawTextW(memDC, m_strText, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Lets the mouse through to the windows of this thread that lie beneath the hint.
LRESULT CSliderHint::OnNcHitTest(WPARAM, LPARAM, BOOL&) { return HTTRANSPARENT; }

LRESULT CSliderHint::OnMouseActivate(WPARAM, LPARAM, BOOL&) { return MA_NOACTIVATE; }

// The buffer size in wParam includes the terminator: with room for 4, "12.5" is copied as "12."
// and 3 is returned. A null buffer or a size of 0 gives 0.
LRESULT CSliderHint::OnGetText(WPARAM wParam, LPARAM lParam, BOOL&)
{
    auto* pszBuffer = reinterpret_cast<wchar_t*>(lParam);
    if (!pszBuffer || wParam == 0) return 0;
    const size_t nCopied = std::min(static_cast<size_t>(m_strText.GetLength()), static_cast<size_t>(wParam) - 1);
    std::wmemcpy(pszBuffer, m_strText.GetString(), nCopied);
    pszBuffer[nCopied] = L'\0';
    return static_cast<LRESULT>(nCopied);
}

LRESULT CSliderHint::OnGetTextLength(WPARAM, LPARAM, BOOL&) { return m_strText.GetLength(); }

// ---------------------------------------------------------------------------------------------
// Slider

CSkinSlider* CSkinSlider::Create(CWnd* pParent, int nKind, const RECT* prc, int nId)
{
    // An unknown kind is refused before anything is allocated.
    if (nKind != kHorizontal && nKind != kVertical) return nullptr;
    auto* pSlider = new (std::nothrow) CSkinSlider(nKind == kVertical);
    if (!pSlider) return nullptr;
    if (!pSlider->CreateControl(kSliderClass, pParent, WS_TABSTOP, 0, prc, nId)) {
        delete pSlider;
        return nullptr;
    }
    return pSlider;
}

// nFirst may be greater than nLast, which reverses the direction of the slider. A position outside
// the new range moves to the nearer end: 80 becomes 50 when 0 to 100 shrinks to 0 to 50.
void CSkinSlider::SetRange(int nFirst, int nLast)
{
    m_nFirst = nFirst;
    m_nLast = nLast;
    m_nPos = Clamp(m_nPos);
    Repaint();
}

void CSkinSlider::SetPos(int nPos)
{
    nPos = Clamp(nPos);
    if (nPos != m_nPos) MoveTo(nPos, false);
}

// The layout uses the thumb image of state 0, but the image of the current state may have another
// size and an offset. The union of both rectangles leaves no remains behind when the thumb moves.
RECT CSkinSlider::PositionArea() const
{
    RECT rcClient = {};
    ::GetClientRect(m_hWnd, &rcClient);
    const RECT rcThumb = ThumbRect();
    RECT rc = rcThumb;
    const int nState = CurrentState();
    if (const CImage* pThumb = Image(3, nState)) {
        const POINT offset = GetImageParams(3, nState).ptOffset;
        const RECT rcDrawn = {rcThumb.left + offset.x, rcThumb.top + offset.y,
                              rcThumb.left + offset.x + pThumb->GetWidth(),
                              rcThumb.top + offset.y + pThumb->GetHeight()};
        ::UnionRect(&rc, &rc, &rcDrawn);
    }
    ::InflateRect(&rc, kFocusMargin, kFocusMargin);
    if (m_bVertical) {
        rc.left = 0;
        rc.right = rcClient.right;
    } else {
        rc.top = 0;
        rc.bottom = rcClient.bottom;
    }
    ::IntersectRect(&rc, &rc, &rcClient);
    return rc;
}

// Without a window only the number is stored. A hidden slider still announces the new value to
// accessibility tools but paints nothing.
void CSkinSlider::MoveTo(int nPos, bool bPaintNow)
{
    if (!m_hWnd) {
        m_nPos = nPos;
        return;
    }
    // Must be taken before m_nPos changes, because ThumbRect works from m_nPos; otherwise the old
    // thumb would stay on screen.
    const RECT rcBefore = PositionArea();
    m_nPos = nPos;
    NotifyAccessible(EVENT_OBJECT_VALUECHANGE);
    const RECT rcAfter = PositionArea();
    RECT rc;
    ::UnionRect(&rc, &rcBefore, &rcAfter);
    if (!IsShown()) return;
    if (bPaintNow) {
        // Set around this one paint only, so that an ordinary WM_PAINT during the drag draws
        // everything through the base class.
        m_bPaintingStep = m_bDragging;
        PaintNow(rc);
        m_bPaintingStep = false;
    } else {
        ::InvalidateRect(m_hWnd, &rc, FALSE);
    }
}

// nPixels is measured along the client area and is not a position in the range. Once set, it
// replaces the default start for good.
void CSkinSlider::SetFillStart(int nPixels)
{
    m_bFillStartSet = true;
    m_nFillStart = nPixels;
    Repaint();
}

void CSkinSlider::SetHintFactor(float fFactor)
{
    m_fHintFactor = fFactor;
    if (m_bDragging) ShowHint();
}

// Takes the ends in either order: with a range from 100 to 0, 120 becomes 100 and -5 becomes 0.
int CSkinSlider::Clamp(int nPos) const
{
    return std::max(std::min(m_nFirst, m_nLast), std::min(nPos, std::max(m_nFirst, m_nLast)));
}

int CSkinSlider::Length() const
{
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    return m_bVertical ? rc.bottom : rc.right;
}

// Measured on the image of state 0, so the travel does not change with the state. Capped at the
// slider's length, which keeps the travel from going negative.
int CSkinSlider::ThumbLength() const
{
    const CImage* pThumb = Image(3, 0);
    const int nLength = pThumb ? (m_bVertical ? pThumb->GetHeight() : pThumb->GetWidth()) : kDefaultThumbLength;
    return std::min(nLength, Length());
}

// With a length of 211 and a thumb of 11 the travel is 200, so position 25 in 0 to 100 lies at
// pixel 50. In the reversed range 100 to 0 the fraction is -75 / -100 and the pixel 150. An empty
// range or no travel puts the thumb at the start.
int CSkinSlider::ThumbLead(int nPos) const
{
    const int nTravel = Length() - ThumbLength();
    if (nTravel <= 0 || m_nFirst == m_nLast) return 0;
    const double fraction = static_cast<double>(nPos - m_nFirst) / static_cast<double>(m_nLast - m_nFirst);
    return static_cast<int>(std::lround(fraction * nTravel));
}

// The inverse of ThumbLead: with a travel of 200 and a range of 0 to 100, pixel 52 gives 26. A
// pointer dragged past either end yields that end, as the fraction is held between 0 and 1.
int CSkinSlider::PosFromLead(int nLead) const
{
    const int nTravel = Length() - ThumbLength();
    if (nTravel <= 0 || m_nFirst == m_nLast) return m_nFirst;
    const double fraction = std::max(0.0, std::min(1.0, static_cast<double>(nLead) / nTravel));
    return Clamp(m_nFirst + static_cast<int>(std::lround(fraction * (static_cast<double>(m_nLast) - m_nFirst))));
}

// Centred across the slider; the + 1 puts an odd spare pixel on the left or top. A thumb 11 wide
// in a width of 20 starts at 5 and leaves 4 on the right.
RECT CSkinSlider::ThumbRect() const
{
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    const CImage* pThumb = Image(3, 0);
    const int nLength = ThumbLength();
    const int nCross = pThumb ? (m_bVertical ? pThumb->GetWidth() : pThumb->GetHeight()) : kDefaultThumbLength;
    const int nLead = ThumbLead(m_nPos);
    if (m_bVertical) {
        const int x = (rc.right - nCross + 1) / 2;
        return RECT{x, nLead, x + nCross, nLead + nLength};
    }
    const int y = (rc.bottom - nCross + 1) / 2;
    return RECT{nLead, y, nLead + nLength, y + nCross};
}

int CSkinSlider::Along(POINT pt) const { return m_bVertical ? pt.y : pt.x; }

void CSkinSlider::Render(CMemoryDC& memDC)
{
    // The cached layers hold the normal look only, so a contrast theme always takes the whole
    // paint.
    const bool bStep = m_bPaintingStep && !ContrastThemeOn();
    // A paint inside this one (the parent updating the slider while it answers a message of
    // this paint) is a whole one.
    m_bPaintingStep = false;
    if (!bStep) {
        CSkinControl::Render(memDC);
        return;
    }
    const int nWidth = memDC.Width(), nHeight = memDC.Height();
    const RECT rcClient = {0, 0, nWidth, nHeight};
    const int nState = CurrentState();
    if (!m_pDragBase || m_pDragBase->Width() != nWidth || m_pDragBase->Height() != nHeight ||
        m_nDragBaseState != nState || m_nDragBaseLook != LookChanges()) {
        // Drawn as Render draws them, all of the client area; a change while it is drawn makes
        // the next step draw it again.
        m_pDragBase.reset();
        const unsigned nLook = LookChanges();
        std::unique_ptr<CMemoryDC> pBase(new (std::nothrow) CMemoryDC(memDC, nWidth, nHeight));
        // Without memory for the cache the step is painted whole: slower, but with the same
        // result.
        if (!pBase || !pBase->IsValid()) {
            CSkinControl::Render(memDC);
            return;
        }
        PaintBackground(*pBase, nWidth, nHeight);
        // Only the track is drawn mirrored. The layout is reset afterwards, so the copy below runs
        // between two unmirrored DCs and does not flip the picture.
        if (IsMirrored()) ::SetLayout(*pBase, LAYOUT_RTL);
        {
            CSaveDC save(*pBase);
            PaintTrack(*pBase, rcClient, nState);
        }
        ::SetLayout(*pBase, 0);
        // Stored only once fully drawn, so a paint nested in the drawing above never finds a
        // half-made base.
        m_pDragBase = std::move(pBase);
        m_nDragBaseState = nState;
        m_nDragBaseLook = nLook;
    }
    // The step's area is the buffer's clip.
    ::BitBlt(memDC, 0, 0, nWidth, nHeight, *m_pDragBase, 0, 0, SRCCOPY);
    if (IsMirrored()) ::SetLayout(memDC, LAYOUT_RTL);
    {
        CSaveDC save(memDC);
        PaintOverTrack(memDC, rcClient, nState);
    }
    ::SetLayout(memDC, 0);
}

void CSkinSlider::PaintContent(HDC hDC, const RECT& rcClient)
{
    // Read once, so that both layers are drawn in the same state.
    const int nState = CurrentState();
    PaintTrack(hDC, rcClient, nState);
    PaintOverTrack(hDC, rcClient, nState);
}

void CSkinSlider::PaintTrack(HDC hDC, const RECT& rcClient, int nState)
{
    DrawImageAlong(hDC, 0, nState, m_bVertical ? rcClient.bottom : rcClient.right, m_bVertical);
}

void CSkinSlider::PaintOverTrack(HDC hDC, const RECT& rcClient, int nState)
{
    const int nLength = m_bVertical ? rcClient.bottom : rcClient.right;
    const RECT rcThumb = ThumbRect();
    const int nCentre = m_bVertical ? (rcThumb.top + rcThumb.bottom) / 2 : (rcThumb.left + rcThumb.right) / 2;
    // Unless set, the filled part starts at the left, or at the bottom of a vertical slider: with
    // a length of 200 and the thumb's centre at 60 it covers 60 to 200.
    const int nStart = m_bFillStartSet ? m_nFillStart : (m_bVertical ? nLength : 0);
    const int nLow = std::min(nStart, nCentre), nHigh = std::max(nStart, nCentre);
    if (nHigh > nLow) {
        // The image is laid out over the full length and clipped to the filled part, so its
        // pattern stands still while the thumb moves.
        CSaveDC save(hDC);
        if (m_bVertical) ::IntersectClipRect(hDC, 0, nLow, rcClient.right, nHigh);
        else ::IntersectClipRect(hDC, nLow, 0, nHigh, rcClient.bottom);
        DrawImageAlong(hDC, 2, nState, nLength, m_bVertical);
    }

    const RECT rcDrawn = DrawImageAt(hDC, 3, nState, rcThumb.left, rcThumb.top);
    if (m_bFocused && !HasOwnImage(3, 4)) {
        // When no thumb image was drawn, the cue goes around the calculated rectangle instead.
        RECT rcFocus = ::IsRectEmpty(&rcDrawn) ? rcThumb : rcDrawn;
        ::InflateRect(&rcFocus, kFocusMargin, kFocusMargin);
        ::IntersectRect(&rcFocus, &rcFocus, &rcClient);
        DrawFocusCue(hDC, rcFocus, rcFocus.bottom - rcFocus.top);  // round, as the thumb is
    }
}

bool CSkinSlider::AccessibleValue(CString& strValue) const
{
    // The number the hint shows while the thumb is dragged.
    strValue = FormatHintValue(m_nPos, m_fHintFactor);
    if (!m_strValueUnit.IsEmpty()) strValue += L" " + m_strValueUnit;
    return true;
}

// An unchanged position counts as success and sends nothing, so small mouse moves within one step
// do not reach the parent. Callers must touch no member after a false result.
bool CSkinSlider::ChangeByUser(int nPos)
{
    nPos = Clamp(nPos);
    if (nPos == m_nPos) return true;
    MoveTo(nPos, true);
    if (m_bDragging) ShowHint();
    // Copied because the parent may destroy the slider while it handles the message, after which
    // m_hWnd cannot be read.
    HWND hWnd = m_hWnd;
    HWND hParent = ::GetParent(hWnd);
    if (hParent) ::SendMessageW(hParent, CRVGUI_WM_SLIDER_CHANGED, static_cast<WPARAM>(::GetDlgCtrlID(hWnd)), 0);
    return StillAlive(hWnd, this);
}

void CSkinSlider::ShowHint()
{
    RECT rcThumb = ThumbRect();
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcThumb), 2);
    // Mapping from a mirrored window can exchange left and right; Show needs them in order to
    // place the hint.
    if (rcThumb.left > rcThumb.right) std::swap(rcThumb.left, rcThumb.right);
    m_hint.Show(m_hWnd, rcThumb, m_bVertical, FormatHintValue(m_nPos, m_fHintFactor), AssignedFont(0));
}

// Does nothing when no drag is on, so several paths may call it for the same drag. The repaint at
// the end takes away the pressed look.
void CSkinSlider::EndDrag()
{
    if (!m_bDragging) return;
    m_bDragging = false;
    KeepBackBuffer(false);
    m_pDragBase.reset();
    m_hint.Hide();
    Repaint();
}

void CSkinSlider::CancelInteraction()
{
    const bool bWasDragging = m_bDragging;
    EndDrag();
    // Released after EndDrag: the WM_CAPTURECHANGED this causes calls EndDrag again, which then
    // returns at once.
    if (bWasDragging && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// Also handles double clicks, so a quick second press starts a drag like the first.
LRESULT CSkinSlider::OnLButtonDown(UINT, POINT pt, BOOL&)
{
    if (!IsEnabled()) return 0;
    FocusFromMouse();
    const int nAt = Along(pt);
    const int nLead = ThumbLead(m_nPos), nThumb = ThumbLength();
    m_bDragging = true;
    // It repaints at every step of the drag.
    KeepBackBuffer(true);
    ::SetCapture(m_hWnd);
    if (nAt >= nLead && nAt < nLead + nThumb) {
        // Grabbed where it was touched, so the thumb does not jump.
        m_nGrab = nAt - nLead;
        Repaint();
        ShowHint();
        return 0;
    }
    // A press on the track brings the thumb's centre there.
    m_nGrab = nThumb / 2;
    // With a travel of 200, a thumb of 11 and a range of 0 to 100, a press at 125 gives a lead of
    // 125 - 5 = 120 and so position 60.
    const int nPos = Clamp(PosFromLead(nAt - m_nGrab));
    if (nPos != m_nPos) {
        // This has already painted the thumb and shown the hint. The parent may have destroyed the
        // slider, so nothing here follows it but the return.
        ChangeByUser(nPos);
        return 0;
    }
    Repaint();
    ShowHint();
    return 0;
}

LRESULT CSkinSlider::OnMouseMove(UINT, POINT pt, BOOL& bHandled)
{
    bHandled = FALSE;  // hover tracking as well
    // When the parent destroyed the slider, the message counts as handled, so that nothing further
    // runs on the dead object.
    if (m_bDragging && !ChangeByUser(PosFromLead(Along(pt) - m_nGrab))) bHandled = TRUE;
    return 0;
}

LRESULT CSkinSlider::OnLButtonUp(UINT, POINT, BOOL&)
{
    if (!m_bDragging) return 0;
    EndDrag();  // first, so that losing the capture below ends nothing twice
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    return 0;
}

LRESULT CSkinSlider::OnCaptureChanged(HWND, BOOL&)
{
    EndDrag();
    return 0;
}

LRESULT CSkinSlider::OnKeyDown(UINT nVirtKey, UINT, BOOL& bHandled)
{
    // While the mouse holds the thumb, keys do not move it.
    if (!IsEnabled() || m_bDragging) return 0;
    // Steps toward the last end of the range; Left and Up, Page Up and Home go toward the
    // first (left or top) end. A mirrored slider has its first end on the right.
    const int nSpan = std::abs(m_nLast - m_nFirst);
    // A tenth of the range, but at least 1, so that Page Up and Page Down still move in a range
    // shorter than 10.
    const int nPage = std::max(1, nSpan / 10);
    const int nTowardLast = m_nLast >= m_nFirst ? 1 : -1;
    const bool bMirrored = IsMirrored();
    int nNew = m_nPos;
    switch (nVirtKey) {
    // Arrows follow the screen and not the numbers: in a range from 100 to 0, Right lowers the
    // value by 1 on an unmirrored slider and raises it on a mirrored one.
    case VK_LEFT: nNew += (bMirrored ? 1 : -1) * nTowardLast; break;
    case VK_RIGHT: nNew += (bMirrored ? -1 : 1) * nTowardLast; break;
    case VK_UP: nNew -= nTowardLast; break;
    case VK_DOWN: nNew += nTowardLast; break;
    case VK_PRIOR: nNew -= nPage * nTowardLast; break;
    // May overshoot, as 95 + 10 in 0 to 100; ChangeByUser brings it back to 100.
    case VK_NEXT: nNew += nPage * nTowardLast; break;
    case VK_HOME: nNew = m_nFirst; break;
    case VK_END: nNew = m_nLast; break;
    default: bHandled = FALSE; return 0;
    }
    NoteKeyboardUse();
    // The result can be ignored, as no member is used afterwards.
    ChangeByUser(nNew);
    return 0;
}

// Without this a dialog would take the arrow keys to move the focus between its controls.
LRESULT CSkinSlider::OnGetDlgCode(WPARAM, LPARAM, BOOL&) { return DLGC_WANTARROWS; }

// Clears the drag by hand instead of calling EndDrag, which would also repaint a window that is
// going away. The hint's window is destroyed here as well, and the message goes on to the base
// class.
LRESULT CSkinSlider::OnDestroy(WPARAM, LPARAM, BOOL& bHandled)
{
    m_bDragging = false;
    KeepBackBuffer(false);
    m_pDragBase.reset();
    m_hint.DestroyWindow();
    bHandled = FALSE;
    return 0;
}
