#include "skin_combo.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CSkinComboBox, CSkinControl)

namespace {

// Width of the list's scroll bar strip and of the bar drawn in it.
constexpr int kBarStrip = 10;
constexpr int kBarWidth = 4;
// Lines one notch of the wheel scrolls.
constexpr int kWheelLines = 3;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The open list

CComboList::~CComboList()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

void CComboList::Render(CMemoryDC& memDC)
{
    const RECT rc = {0, 0, memDC.Width(), memDC.Height()};
    const bool bMirrored = (::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    // With the mirrored layout x counts from the right edge, as mouse points in a mirrored window
    // do, so PaintList and the hit tests use one left-to-right geometry for both directions.
    if (bMirrored) ::SetLayout(memDC, LAYOUT_RTL);
    {
        CSaveDC save(memDC);
        m_combo.PaintList(memDC, rc);
    }
    ::SetLayout(memDC, 0);
}

LRESULT CComboList::OnMouseMove(UINT, POINT pt, BOOL&)
{
    if (m_bDraggingBar) {
        m_combo.ScrollToBarPoint(pt.y);
        return 0;
    }
    const int nItem = m_combo.ItemAtListPoint(pt);
    if (nItem >= 0) m_combo.SetHot(nItem);
    return 0;
}

LRESULT CComboList::OnLButtonDown(UINT, POINT pt, BOOL&)
{
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    if (!::PtInRect(&rc, pt)) {
        // A press anywhere else (the face included) closes the list and changes nothing.
        m_combo.Close(false);
        return 0;
    }
    const RECT rcBar = m_combo.ListBarRect(rc);
    if (::PtInRect(&rcBar, pt)) {
        m_bDraggingBar = true;
        m_combo.ScrollToBarPoint(pt.y);
        return 0;
    }
    const int nItem = m_combo.ItemAtListPoint(pt);
    if (nItem >= 0) m_combo.SetHot(nItem);
    return 0;
}

LRESULT CComboList::OnLButtonUp(UINT, POINT pt, BOOL&)
{
    if (m_bDraggingBar) {
        m_bDraggingBar = false;
        return 0;
    }
    // The release of the press that opened the list lands on the face and picks nothing.
    const int nItem = m_combo.ItemAtListPoint(pt);
    if (nItem < 0) return 0;
    m_combo.SetHot(nItem);
    m_combo.Close(true);
    return 0;
}

LRESULT CComboList::OnMouseWheel(int nDelta, UINT, POINT, BOOL&)
{
    const int nNotches = nDelta / WHEEL_DELTA;
    m_combo.ScrollTo(m_combo.m_nTop - nNotches * kWheelLines);
    return 0;
}

LRESULT CComboList::OnCaptureChanged(HWND hNewOwner, BOOL&)
{
    m_bDraggingBar = false;
    // Someone else took the mouse: the list closes as if cancelled.
    if (m_combo.m_bDropped && hNewOwner != m_hWnd) m_combo.Close(false);
    return 0;
}

// Clicking the list must not activate it: the face would lose the focus, and OnKillFocus closes
// the list.
LRESULT CComboList::OnMouseActivate(WPARAM, LPARAM, BOOL&) { return MA_NOACTIVATE; }

// ---------------------------------------------------------------------------------------------
// The combo box

CSkinComboBox* CSkinComboBox::Create(CWnd* pParent, int nKind)
{
    if (nKind != 0) return nullptr;
    auto* pCombo = new (std::nothrow) CSkinComboBox();
    if (!pCombo) return nullptr;
    if (!pCombo->CreateControl(kComboBoxClass, pParent, WS_TABSTOP)) {
        delete pCombo;
        return nullptr;
    }
    return pCombo;
}

// Destroying the popup can release its capture, and OnCaptureChanged calls Close only while
// m_bDropped is set.
CSkinComboBox::~CSkinComboBox()
{
    // The list goes first (it is the last member); closing it now must notify nobody.
    m_bDropped = false;
}

void CSkinComboBox::SetItemWidth(int nWidth)
{
    m_nItemWidth = std::max(0, nWidth);
    if (m_bDropped) PlaceList();
}

// A height set by CB_SETITEMHEIGHT wins, then the height of the face image, then the font: a line
// of 16 gives 24.
int CSkinComboBox::FaceHeight() const
{
    if (m_nFaceHeight > 0) return m_nFaceHeight;
    if (const CImage* pFace = Image(0, 0)) return pFace->GetHeight();
    return FontLineHeight(FontFor(0), 16) + 8;
}

int CSkinComboBox::ItemHeight() const { return m_nItemHeight > 0 ? m_nItemHeight : FontLineHeight(FontFor(0), 16) + 6; }

int CSkinComboBox::ListWidth() const
{
    // The item width widens the list for long names; it never makes the list narrower than the
    // box it drops from, which would look cut off under it.
    RECT rc = {};
    ::GetWindowRect(m_hWnd, &rc);
    return std::max(m_nItemWidth, static_cast<int>(rc.right - rc.left));
}

int CSkinComboBox::VisibleCount() const
{
    // The height the parent asked for covers the face, 2 pixels and the rows. For 200 with a face
    // of 24 and rows of 22 there is room for 174 / 22 = 7. Three items then show 3 rows, an empty
    // list shows 1, and the result is at least 1 however small the height is.
    const int nRoom = (m_nDroppedHeight - FaceHeight() - 2) / ItemHeight();
    return std::max(1, std::min(std::max(Count(), 1), nRoom));
}

COLORREF CSkinComboBox::AccentColour() const
{
    return HasOwnTextParams(5) ? GetTextParams(5).color : ::GetSysColor(COLOR_HIGHLIGHT);
}

void CSkinComboBox::ApplyFaceHeight()
{
    if (!m_hWnd) return;
    RECT rc = {};
    ::GetWindowRect(m_hWnd, &rc);
    const int nHeight = FaceHeight();
    if (rc.bottom - rc.top == nHeight) return;
    // Marks the resize as our own: OnWindowPosChanging would otherwise store the face height as
    // the dropped-down height, and the list would shrink to one row.
    m_bSizingSelf = true;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bSizingSelf = false;
}

void CSkinComboBox::OnMetricsChanged() { ApplyFaceHeight(); }

void CSkinComboBox::Select(int nIndex)
{
    const int nBefore = m_nCurSel;
    // An index out of range clears the selection. The text goes straight to DefWindowProcW, past
    // OnSetText, which would compare it with the item and repaint a second time. The parent is not
    // told; SelectByUser and Close do that.
    m_nCurSel = (nIndex >= 0 && nIndex < Count()) ? nIndex : -1;
    ::DefWindowProcW(m_hWnd, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(m_nCurSel >= 0 ? m_items[m_nCurSel].strText.GetString() : L""));
    Repaint();
    if (m_nCurSel != nBefore) NotifyAccessible(EVENT_OBJECT_VALUECHANGE);
}

LONG CSkinComboBox::AccessibleState() const
{
    return CSkinControl::AccessibleState() | (m_bDropped ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED);
}

bool CSkinComboBox::AccessibleValue(CString& strValue) const
{
    strValue = m_nCurSel >= 0 && m_nCurSel < Count() ? m_items[m_nCurSel].strText : CString();
    return true;
}

void CSkinComboBox::SelectByUser(int nIndex)
{
    if (Count() == 0) return;
    // Clamping comes before the comparison: Up on item 0 asks for -1, becomes 0 and ends below
    // without a CBN_SELCHANGE.
    nIndex = std::max(0, std::min(nIndex, Count() - 1));
    if (nIndex == m_nCurSel) return;
    Select(nIndex);
    ::UpdateWindow(m_hWnd);
    NotifyParent(CBN_SELCHANGE);
}

int CSkinComboBox::Find(const wchar_t* pszText, int nStartAfter, bool bExact) const
{
    if (!pszText || Count() == 0) return CB_ERR;
    const CString text(pszText);
    // The search starts after the given item and wraps round, so that item is tried last: with 3
    // items and nStartAfter 1 the order is 2, 0, 1. A value of -1 starts at 0.
    const int nStart = (nStartAfter >= 0 && nStartAfter < Count()) ? nStartAfter + 1 : 0;
    for (int i = 0; i < Count(); ++i) {
        const int nIndex = (nStart + i) % Count();
        const CString& item = m_items[nIndex].strText;
        // Letter case is ignored, as by a standard list.
        const CString candidate = bExact ? item : item.Left(text.GetLength());
        if ((bExact || item.GetLength() >= text.GetLength()) && candidate.CompareNoCase(text) == 0) return nIndex;
    }
    return CB_ERR;
}

// ---------------------------------------------------------------------------------------------
// The list's life

void CSkinComboBox::Open()
{
    if (m_bDropped || !IsEnabled()) return;
    // Kept in a local because the parent may destroy the control while it handles CBN_DROPDOWN,
    // and no member may be read to find that out.
    HWND hWnd = m_hWnd;
    if (::GetFocus() != hWnd) ::SetFocus(hWnd);
    // Sent before the list is measured, so a parent that fills in the items only now gets a list
    // of the right size and position.
    NotifyParent(CBN_DROPDOWN);
    if (!StillAlive(hWnd, this) || !IsEnabled()) return;

    const DWORD dwMirror = IsMirrored() ? WS_EX_LAYOUTRTL : 0;
    if (!m_list.m_hWnd) {
        const RECT rc = {0, 0, 0, 0};
        if (!m_list.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | dwMirror, kComboListClass, L"",
                             WS_POPUP | WS_BORDER, rc, ::GetAncestor(hWnd, GA_ROOT), 0))
            return;
    } else {
        const LONG_PTR exStyle = ::GetWindowLongPtrW(m_list.m_hWnd, GWL_EXSTYLE);
        ::SetWindowLongPtrW(m_list.m_hWnd, GWL_EXSTYLE, (exStyle & ~static_cast<LONG_PTR>(WS_EX_LAYOUTRTL)) | dwMirror);
    }
    m_bDropped = true;
    m_nHot = m_nCurSel;
    m_nTop = 0;
    // Puts the selected item near the middle: item 10 with 7 rows asks for 10 - 3 = 7 as the first
    // row. ScrollTo holds this to the valid range near the ends.
    ScrollTo(m_nHot >= 0 ? m_nHot - VisibleCount() / 2 : 0);
    // The list is shown first and then takes the capture, which lets it see presses outside itself
    // and close on them.
    PlaceList();
    ::SetCapture(m_list.m_hWnd);
    Repaint();
}

void CSkinComboBox::Close(bool bCommit)
{
    if (!m_bDropped) return;
    m_bDropped = false;  // first: releasing the capture below must not close again
    if (m_list.m_hWnd) {
        if (::GetCapture() == m_list.m_hWnd) ::ReleaseCapture();
        ::ShowWindow(m_list.m_hWnd, SW_HIDE);
    }
    const int nPick = bCommit ? m_nHot : -1;
    m_nHot = -1;
    const bool bPicked = nPick >= 0 && nPick < Count();
    if (bPicked) Select(nPick);
    Repaint();
    ::UpdateWindow(m_hWnd);

    HWND hWnd = m_hWnd;
    // Selection, text and painting are finished by now, so the parent can already read the new
    // item while it handles this.
    NotifyParent(CBN_CLOSEUP);
    // A pick is reported even when it is the item already selected: the parent may apply it.
    if (bPicked && StillAlive(hWnd, this)) NotifyParent(CBN_SELCHANGE);
}

void CSkinComboBox::CancelInteraction() { Close(false); }

void CSkinComboBox::PlaceList()
{
    if (!m_list.m_hWnd) return;
    RECT rcCombo = {};
    ::GetWindowRect(m_hWnd, &rcCombo);
    // Outer size of the list: the border of WS_BORDER around the items.
    const int nWidth = ListWidth();
    const int nHeight = VisibleCount() * ItemHeight() + 2 * ::GetSystemMetrics(SM_CYBORDER);
    int x = IsMirrored() ? rcCombo.right - nWidth : rcCombo.left;
    int y = rcCombo.bottom;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(::MonitorFromRect(&rcCombo, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& rcWork = monitor.rcWork;
        // Below the face unless that runs past the work area and there is room above. With the
        // work area ending at 1040, a face from 1000 to 1024 and a list of 156, 1180 is too low,
        // so the list starts at 844. If neither side has room it stays below.
        if (y + nHeight > rcWork.bottom && rcCombo.top - nHeight >= rcWork.top) y = rcCombo.top - nHeight;
        x = std::max(static_cast<int>(rcWork.left), std::min(x, static_cast<int>(rcWork.right) - nWidth));
    }
    ::SetWindowPos(m_list.m_hWnd, HWND_TOPMOST, x, y, nWidth, nHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(m_list.m_hWnd, nullptr, FALSE);
}

void CSkinComboBox::SetHot(int nIndex)
{
    if (Count() == 0) return;
    nIndex = std::max(0, std::min(nIndex, Count() - 1));
    if (nIndex != m_nHot) {
        m_nHot = nIndex;
        if (m_list.m_hWnd) ::InvalidateRect(m_list.m_hWnd, nullptr, FALSE);
    }
    // Keep it in view.
    if (m_nHot < m_nTop) ScrollTo(m_nHot);
    else if (m_nHot >= m_nTop + VisibleCount()) ScrollTo(m_nHot - VisibleCount() + 1);
}

void CSkinComboBox::ScrollTo(int nTop)
{
    // The last valid top leaves the final page full. For an empty list this is 0 - 1 = -1, and the
    // outer max makes it 0.
    nTop = std::max(0, std::min(nTop, Count() - VisibleCount()));
    if (nTop == m_nTop) return;
    m_nTop = nTop;
    if (m_list.m_hWnd) ::InvalidateRect(m_list.m_hWnd, nullptr, FALSE);
}

RECT CSkinComboBox::ListItemRect(int nIndex, const RECT& rcList) const
{
    const int nHeight = ItemHeight();
    const int nRight = rcList.right - (HasScrollBar() ? kBarStrip : 0);
    const int y = rcList.top + (nIndex - m_nTop) * nHeight;
    return RECT{rcList.left, y, nRight, y + nHeight};
}

void CSkinComboBox::ListThumbSpan(const RECT& rcStrip, int& nTop, int& nHeight) const
{
    const int nStripHeight = rcStrip.bottom - rcStrip.top;
    nHeight = std::max(8, nStripHeight * VisibleCount() / std::max(1, Count()));
    const int nRange = Count() - VisibleCount();
    nTop = rcStrip.top + (nStripHeight - nHeight) * m_nTop / std::max(1, nRange);
}

RECT CSkinComboBox::ListBarRect(const RECT& rcList) const
{
    if (!HasScrollBar()) return RECT{0, 0, 0, 0};
    return RECT{rcList.right - kBarStrip, rcList.top, rcList.right, rcList.bottom};
}

int CSkinComboBox::ItemAtListPoint(POINT pt) const
{
    if (!m_list.m_hWnd) return -1;
    RECT rc = {};
    ::GetClientRect(m_list.m_hWnd, &rc);
    if (!::PtInRect(&rc, pt)) return -1;
    if (HasScrollBar() && pt.x >= rc.right - kBarStrip) return -1;
    // With rows of 22 and m_nTop 7, 50 pixels down is 7 + 2 = 9. The checks below reject the blank
    // row of an empty list and anything under the last visible row.
    const int nIndex = m_nTop + pt.y / ItemHeight();
    return (nIndex < Count() && nIndex < m_nTop + VisibleCount()) ? nIndex : -1;
}

void CSkinComboBox::ScrollToBarPoint(int y)
{
    if (!m_list.m_hWnd || !HasScrollBar()) return;
    RECT rc = {};
    ::GetClientRect(m_list.m_hWnd, &rc);
    const int nHidden = Count() - VisibleCount();
    const int nHeight = std::max(1, static_cast<int>(rc.bottom));
    // Divides the bar into one zone for each possible top. With 20 items and 7 rows there are 14
    // tops: in a height of 154, y 0 gives 0 and y 153 gives 2142 / 154 = 13, the last. Under
    // capture y can lie outside the list; ScrollTo clamps the result.
    ScrollTo(static_cast<int>((static_cast<long long>(y) * (nHidden + 1)) / nHeight));
}

void CSkinComboBox::PaintList(HDC hDC, const RECT& rcList)
{
    if (ContrastThemeOn()) {
        PaintListContrast(hDC, rcList, CContrastPalette::FromSystem());
        return;
    }
    ::FillRect(hDC, &rcList, ::GetSysColorBrush(COLOR_WINDOW));
    const int nPad = ItemHeight() / 3;
    const COLORREF accent = AccentColour();
    const int nLast = std::min(Count(), m_nTop + VisibleCount());
    for (int i = m_nTop; i < nLast; ++i) {
        const RECT rcItem = ListItemRect(i, rcList);
        int nState = i == m_nCurSel ? 5 : 0;
        if (i == m_nHot) {
            COwnedBrush band(::CreateSolidBrush(accent));
            ::FillRect(hDC, &rcItem, band);
            nState = 4;
        }
        RECT rcText = rcItem;
        rcText.left += nPad;
        rcText.right -= nPad;
        DrawStateText(hDC, rcText, m_items[i].strText, nState,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (HasScrollBar()) {
        const RECT rcStrip = ListBarRect(rcList);
        int y = 0, nThumb = 0;
        ListThumbSpan(rcStrip, y, nThumb);
        const int x = rcStrip.left + (kBarStrip - kBarWidth) / 2;
        COwnedBrush bar(::CreateSolidBrush(::GetSysColor(COLOR_GRAYTEXT)));
        const RECT rcBar = {x, y, x + kBarWidth, y + nThumb};
        ::FillRect(hDC, &rcBar, bar);
    }
}

// ---------------------------------------------------------------------------------------------
// Painting the face

void CSkinComboBox::PaintContent(HDC hDC, const RECT& rcClient)
{
    const bool bEnabled = IsEnabled();
    const int nFaceState = CurrentState();
    DrawImageAlong(hDC, 0, nFaceState, rcClient.right, false);
    // The face's text has states 0 and 1 only: state 4 is the list's highlighted item.
    const int nTextState = bEnabled ? 0 : 1;
    const int nHeight = rcClient.bottom;
    const RECT rcText = {nHeight / 3, 0, std::max(static_cast<int>(rcClient.right) - nHeight, nHeight / 3), nHeight};
    DrawStateText(hDC, rcText, WindowText(), nTextState,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);

    // The ring just inside the face's rounded edge.
    if (!m_bDropped && bEnabled) DrawFocusCue(hDC, rcClient, std::max(4, nHeight / 3));
}

// ---------------------------------------------------------------------------------------------
// Input

LRESULT CSkinComboBox::OnLButtonDown(UINT, POINT, BOOL&)
{
    if (!IsEnabled()) return 0;
    FocusFromMouse();
    if (m_bDropped) Close(false);
    else Open();
    return 0;
}

LRESULT CSkinComboBox::OnKeyDown(UINT nVirtKey, UINT, BOOL& bHandled)
{
    if (!IsEnabled()) return 0;
    HWND hWnd = m_hWnd;
    const int nPage = VisibleCount();
    if (m_bDropped) {
        const int nHot = m_nHot;
        switch (nVirtKey) {
        case VK_UP: SetHot(nHot < 0 ? 0 : nHot - 1); break;
        case VK_DOWN: SetHot(nHot < 0 ? 0 : nHot + 1); break;
        case VK_PRIOR: SetHot(nHot - nPage); break;
        case VK_NEXT: SetHot(nHot < 0 ? nPage - 1 : nHot + nPage); break;
        case VK_HOME: SetHot(0); break;
        case VK_END: SetHot(Count() - 1); break;
        case VK_RETURN:
        case VK_F4: Close(true); break;
        case VK_ESCAPE: Close(false); break;
        default: bHandled = FALSE; return 0;
        }
        if (StillAlive(hWnd, this)) NoteKeyboardUse();
        return 0;
    }
    const int nCur = m_nCurSel;
    switch (nVirtKey) {
    case VK_UP:
    case VK_LEFT: SelectByUser(nCur < 0 ? 0 : nCur - 1); break;
    case VK_DOWN:
    case VK_RIGHT: SelectByUser(nCur < 0 ? 0 : nCur + 1); break;
    case VK_PRIOR: SelectByUser(nCur - nPage); break;
    case VK_NEXT: SelectByUser(nCur < 0 ? nPage - 1 : nCur + nPage); break;
    case VK_HOME: SelectByUser(0); break;
    case VK_END: SelectByUser(Count() - 1); break;
    case VK_F4: Open(); break;
    default: bHandled = FALSE; return 0;
    }
    // The page may have let the box go on hearing of the change.
    if (StillAlive(hWnd, this)) NoteKeyboardUse();
    return 0;
}

LRESULT CSkinComboBox::OnSysKeyDown(UINT nVirtKey, UINT, BOOL& bHandled)
{
    // Alt+Down and Alt+Up open and close the list.
    if (nVirtKey != VK_DOWN && nVirtKey != VK_UP) {
        bHandled = FALSE;
        return 0;
    }
    HWND hWnd = m_hWnd;
    if (m_bDropped) Close(true);
    else Open();
    if (StillAlive(hWnd, this)) NoteKeyboardUse();
    return 0;
}

LRESULT CSkinComboBox::OnMouseWheel(int nDelta, UINT, POINT, BOOL& bHandled)
{
    // The wheel scrolls the open list only: it never changes a closed box by accident.
    if (!m_bDropped) {
        bHandled = FALSE;
        return 0;
    }
    ScrollTo(m_nTop - (nDelta / WHEEL_DELTA) * kWheelLines);
    return 0;
}

LRESULT CSkinComboBox::OnGetDlgCode(WPARAM, LPARAM lParam, BOOL&)
{
    LRESULT lCode = DLGC_WANTARROWS;
    // While the list is open, Enter and Escape belong to it, not to the dialog.
    const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
    if (m_bDropped && pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        lCode |= DLGC_WANTMESSAGE;
    return lCode;
}

LRESULT CSkinComboBox::OnKillFocus(HWND, BOOL& bHandled)
{
    Close(false);
    bHandled = FALSE;
    return 0;
}

LRESULT CSkinComboBox::OnWindowPosChanging(WINDOWPOS* pPos, BOOL& bHandled)
{
    // As a standard combo box: the height the parent asks for is the dropped-down height,
    // and the window itself is as high as its face.
    if (pPos && !(pPos->flags & SWP_NOSIZE)) {
        if (!m_bSizingSelf) m_nDroppedHeight = pPos->cy;
        pPos->cy = FaceHeight();
    }
    bHandled = FALSE;
    return 0;
}

LRESULT CSkinComboBox::OnWindowPosChanged(WINDOWPOS* pPos, BOOL& bHandled)
{
    if (m_bDropped && pPos && (pPos->flags & SWP_HIDEWINDOW)) Close(false);
    else if (m_bDropped) PlaceList();
    bHandled = FALSE;  // WM_MOVE and WM_SIZE
    return 0;
}

LRESULT CSkinComboBox::OnSetText(WPARAM wParam, LPARAM lParam, BOOL&)
{
    const LRESULT lResult = ::DefWindowProcW(m_hWnd, WM_SETTEXT, wParam, lParam);
    // A text that is not the selected item's leaves no item selected.
    const wchar_t* pszText = reinterpret_cast<const wchar_t*>(lParam);
    if (m_nCurSel >= 0 && m_items[m_nCurSel].strText != (pszText ? pszText : L"")) m_nCurSel = -1;
    Repaint();
    return lResult;
}

LRESULT CSkinComboBox::OnDestroy(WPARAM, LPARAM, BOOL& bHandled)
{
    // The popup belongs to the top-level window and would outlive the box. m_bDropped is cleared
    // first so that the loss of capture does not call Close and notify the parent.
    m_bDropped = false;
    m_list.DestroyWindow();
    bHandled = FALSE;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// CB_ messages

LRESULT CSkinComboBox::OnAddString(WPARAM, LPARAM lParam, BOOL&)
{
    const wchar_t* pszText = reinterpret_cast<const wchar_t*>(lParam);
    if (!pszText) return CB_ERR;
    m_items.push_back(Item{CString(pszText), 0});
    if (m_bDropped) PlaceList();
    return Count() - 1;
}

LRESULT CSkinComboBox::OnInsertString(WPARAM wParam, LPARAM lParam, BOOL&)
{
    const wchar_t* pszText = reinterpret_cast<const wchar_t*>(lParam);
    const int nIndex = static_cast<int>(wParam);
    if (!pszText || nIndex < -1 || nIndex > Count()) return CB_ERR;
    const int nAt = nIndex == -1 ? Count() : nIndex;
    m_items.insert(m_items.begin() + nAt, Item{CString(pszText), 0});
    // Indices at or after the new item move up so that they still mean the same item: inserting at
    // 2 turns selection 2 into 3. The -1 of no selection stays, since nAt is at least 0.
    if (m_nCurSel >= nAt) ++m_nCurSel;
    if (m_nHot >= nAt) ++m_nHot;
    if (m_bDropped) PlaceList();
    return nAt;
}

LRESULT CSkinComboBox::OnDeleteString(WPARAM wParam, LPARAM, BOOL&)
{
    const int nIndex = static_cast<int>(wParam);
    if (nIndex < 0 || nIndex >= Count()) return CB_ERR;
    m_items.erase(m_items.begin() + nIndex);
    if (m_nCurSel == nIndex) Select(-1);
    else if (m_nCurSel > nIndex) --m_nCurSel;
    if (m_nHot == nIndex) m_nHot = -1;
    else if (m_nHot > nIndex) --m_nHot;
    // A shorter list may no longer reach the old top: 8 items in 7 rows at top 1 become 7, and the
    // top goes to 0.
    ScrollTo(m_nTop);
    if (m_bDropped) PlaceList();
    return Count();
}

LRESULT CSkinComboBox::OnResetContent(WPARAM, LPARAM, BOOL&)
{
    m_items.clear();
    m_nHot = -1;
    m_nTop = 0;
    Select(-1);
    if (m_bDropped) PlaceList();
    return CB_OKAY;
}

LRESULT CSkinComboBox::OnGetCount(WPARAM, LPARAM, BOOL&) { return Count(); }

LRESULT CSkinComboBox::OnGetCurSel(WPARAM, LPARAM, BOOL&) { return m_nCurSel; }

LRESULT CSkinComboBox::OnSetCurSel(WPARAM wParam, LPARAM, BOOL&)
{
    // As a standard combo box: no notification; -1 or a bad index clears the selection.
    const int nIndex = static_cast<int>(wParam);
    if (nIndex < 0 || nIndex >= Count()) {
        Select(-1);
        return CB_ERR;
    }
    Select(nIndex);
    return nIndex;
}

LRESULT CSkinComboBox::OnGetLbText(WPARAM wParam, LPARAM lParam, BOOL&)
{
    const int nIndex = static_cast<int>(wParam);
    auto* pBuffer = reinterpret_cast<wchar_t*>(lParam);
    if (nIndex < 0 || nIndex >= Count() || !pBuffer) return CB_ERR;
    const CString& text = m_items[nIndex].strText;
    // Copies the terminator too: 5 characters take 12 bytes. The buffer's size is not passed, so
    // the caller must make room for the length from CB_GETLBTEXTLEN plus one.
    memcpy(pBuffer, text.GetString(), (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t));
    return text.GetLength();
}

LRESULT CSkinComboBox::OnGetLbTextLen(WPARAM wParam, LPARAM, BOOL&)
{
    const int nIndex = static_cast<int>(wParam);
    if (nIndex < 0 || nIndex >= Count()) return CB_ERR;
    return m_items[nIndex].strText.GetLength();
}

LRESULT CSkinComboBox::OnFindString(WPARAM wParam, LPARAM lParam, BOOL&)
{
    return Find(reinterpret_cast<const wchar_t*>(lParam), static_cast<int>(wParam), false);
}

LRESULT CSkinComboBox::OnFindStringExact(WPARAM wParam, LPARAM lParam, BOOL&)
{
    return Find(reinterpret_cast<const wchar_t*>(lParam), static_cast<int>(wParam), true);
}

LRESULT CSkinComboBox::OnSelectString(WPARAM wParam, LPARAM lParam, BOOL&)
{
    const int nIndex = Find(reinterpret_cast<const wchar_t*>(lParam), static_cast<int>(wParam), false);
    if (nIndex != CB_ERR) Select(nIndex);
    return nIndex;
}

LRESULT CSkinComboBox::OnSetItemData(WPARAM wParam, LPARAM lParam, BOOL&)
{
    const int nIndex = static_cast<int>(wParam);
    if (nIndex < 0 || nIndex >= Count()) return CB_ERR;
    m_items[nIndex].lData = lParam;
    return TRUE;
}

LRESULT CSkinComboBox::OnGetItemData(WPARAM wParam, LPARAM, BOOL&)
{
    const int nIndex = static_cast<int>(wParam);
    if (nIndex < 0 || nIndex >= Count()) return CB_ERR;
    return m_items[nIndex].lData;
}

LRESULT CSkinComboBox::OnSetItemHeight(WPARAM wParam, LPARAM lParam, BOOL&)
{
    // wParam -1: the face; otherwise the list's items (all of them: the list is not
    // owner-drawn with variable heights).
    const int nHeight = static_cast<int>(lParam);
    if (nHeight <= 0 || nHeight > 255) return CB_ERR;
    if (static_cast<int>(wParam) == -1) {
        m_nFaceHeight = nHeight;
        ApplyFaceHeight();
    } else {
        m_nItemHeight = nHeight;
        // A new row height changes how many rows fit, so the top may have to come back into range.
        ScrollTo(m_nTop);
        if (m_bDropped) PlaceList();
    }
    Repaint();
    return 0;
}

LRESULT CSkinComboBox::OnGetItemHeight(WPARAM wParam, LPARAM, BOOL&)
{
    return static_cast<int>(wParam) == -1 ? FaceHeight() : ItemHeight();
}

LRESULT CSkinComboBox::OnShowDropDown(WPARAM wParam, LPARAM, BOOL&)
{
    if (wParam) Open();
    else Close(false);
    return TRUE;
}

LRESULT CSkinComboBox::OnGetDroppedState(WPARAM, LPARAM, BOOL&) { return m_bDropped ? TRUE : FALSE; }

LRESULT CSkinComboBox::OnGetDroppedControlRect(WPARAM, LPARAM lParam, BOOL&)
{
    auto* pRect = reinterpret_cast<RECT*>(lParam);
    if (!pRect) return CB_ERR;
    ::GetWindowRect(m_hWnd, pRect);
    // Answers with the height the parent asked for, open or closed, and not with the size of the
    // shown list, which may have fewer rows.
    pRect->bottom = pRect->top + std::max(m_nDroppedHeight, FaceHeight());
    return TRUE;
}

LRESULT CSkinComboBox::OnSetDroppedWidth(WPARAM wParam, LPARAM, BOOL&)
{
    SetItemWidth(static_cast<int>(wParam));
    return ListWidth();
}

LRESULT CSkinComboBox::OnGetDroppedWidth(WPARAM, LPARAM, BOOL&) { return ListWidth(); }

LRESULT CSkinComboBox::OnGetComboBoxInfo(WPARAM, LPARAM lParam, BOOL&)
{
    auto* pInfo = reinterpret_cast<COMBOBOXINFO*>(lParam);
    // The caller must fill in cbSize; a structure of another size is refused before anything is
    // written.
    if (!pInfo || pInfo->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    const int nButton = std::min(static_cast<int>(rc.bottom), static_cast<int>(rc.right));
    pInfo->rcItem = RECT{rc.bottom / 3, 0, rc.right - nButton, rc.bottom};
    pInfo->rcButton = RECT{rc.right - nButton, 0, rc.right, rc.bottom};
    pInfo->stateButton = m_bDropped ? STATE_SYSTEM_PRESSED : 0;
    pInfo->hwndCombo = m_hWnd;
    pInfo->hwndItem = m_hWnd;  // a drop-down list has no edit
    pInfo->hwndList = m_list.m_hWnd;
    return TRUE;
}
