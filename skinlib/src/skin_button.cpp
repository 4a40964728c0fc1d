/*
 * Implements the push button, check box, radio and switch as one control class, told apart by
 * m_nKind. Mouse, Space, BM_CLICK and a screen reader's default action all end in Click, which
 * toggles a check box itself but for the other kinds only sends BN_CLICKED to the parent. The
 * check state of a radio or switch changes through SetCheck. Radios form groups from sibling order
 * and WS_GROUP, and each change to a group's check or extent recomputes which member holds the tab
 * stop. The pressed look is kept apart from the mouse and Space flags, so a press can be dragged
 * out, cancelled or taken over without a click.
 */
#include "skin_button.h"

#include <algorithm>

#include <commctrl.h>

#include <new>

// The run-time class is what ControlOf in exports.cpp tests with IsKindOf before it casts.
IMPLEMENT_DYNAMIC(CSkinButton, CSkinControl)

CSkinButton* CSkinButton::Create(CWnd* pParent, int nKind, const RECT* prc, int nId)
{
    if (nKind != kPush && nKind != kCheckBox && nKind != kRadio && nKind != kSwitch) return nullptr;
    // No exception may leave an export: a failed allocation is a failed creation.
    auto* pButton = new (std::nothrow) CSkinButton(nKind);
    if (!pButton) return nullptr;
    if (!pButton->CreateControl(kButtonClass, pParent, WS_TABSTOP, 0, prc, nId)) {
        delete pButton;
        return nullptr;
    }
    // The new radio was created with WS_TABSTOP and may have joined the group of the radios before
    // it, which already has a stop.
    if (nKind == kRadio) pButton->UpdateGroupTabStop();
    return pButton;
}

// Sends the parent no BN_CLICKED, so a host may call it from its click handler. It leaves the
// other radios of the group as they are: unchecking them is up to the caller.
void CSkinButton::SetCheck(int nCheck)
{
    if (m_nKind == kPush) return;
    // Any other non-zero value reads as checked, as with standard buttons.
    const int nNew = nCheck == BST_INDETERMINATE ? BST_INDETERMINATE : (nCheck ? BST_CHECKED : BST_UNCHECKED);
    if (nNew == m_nCheck) return;
    m_nCheck = nNew;
    Repaint();
    if (m_nKind == kRadio) UpdateGroupTabStop();
    NotifyAccessible(EVENT_OBJECT_STATECHANGE);
}

// Null for a window that is not a radio of this library; the group walks use that as their end.
CSkinButton* CSkinButton::RadioOf(HWND hWnd)
{
    auto* pButton = dynamic_cast<CSkinButton*>(FromCtrl(CWnd::FromHandlePermanent(hWnd)));
    return pButton && pButton->m_nKind == kRadio ? pButton : nullptr;
}

// Walks back to the radio that carries WS_GROUP, or to the first of an unbroken run of radios,
// then forward to the next WS_GROUP. With R1 (WS_GROUP), R2, R3, R4 (WS_GROUP), a call on R3 gives
// R1, R2, R3. The result holds at least one window, which UpdateGroupTabStop relies on when it
// takes the front.
std::vector<HWND> CSkinButton::RadioGroup() const
{
    HWND hFirst = m_hWnd;
    while (!(::GetWindowLongW(hFirst, GWL_STYLE) & WS_GROUP)) {
        HWND hPrev = ::GetWindow(hFirst, GW_HWNDPREV);
        if (!hPrev || !RadioOf(hPrev)) break;
        hFirst = hPrev;
    }
    std::vector<HWND> group = {hFirst};
    for (HWND h = ::GetWindow(hFirst, GW_HWNDNEXT); h && RadioOf(h); h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetWindowLongW(h, GWL_STYLE) & WS_GROUP) break;
        group.push_back(h);
    }
    return group;
}

void CSkinButton::UpdateGroupTabStop() const
{
    const std::vector<HWND> group = RadioGroup();
    // With nothing checked the first radio is the stop; with several checked, the first of those.
    HWND hStop = group.front();
    for (HWND h : group)
        if (RadioOf(h)->m_nCheck == BST_CHECKED) {
            hStop = h;
            break;
        }
    for (HWND h : group) {
        const LONG style = ::GetWindowLongW(h, GWL_STYLE);
        const LONG wanted = h == hStop ? style | WS_TABSTOP : style & ~WS_TABSTOP;
        // This sends WM_STYLECHANGED to the radio, but OnStyleChanged acts only on a change of
        // WS_GROUP, so the update does not start itself again.
        if (wanted != style) ::SetWindowLongW(h, GWL_STYLE, wanted);
    }
}

void CSkinButton::MoveInGroup(bool bForward)
{
    const std::vector<HWND> group = RadioGroup();
    const size_t nCount = group.size();
    size_t nAt = 0;
    while (nAt < nCount && group[nAt] != m_hWnd) ++nAt;
    // Tries the others in turn, wrapping round, and never comes back to this radio. In a group of
    // four, from index 1, backward gives (1 + 3) % 4 = 0, then 3, then 2; forward gives 2, 3, 0.
    // If none can take the focus, nothing happens.
    for (size_t nStep = 1; nStep < nCount; ++nStep) {
        HWND h = group[(nAt + (bForward ? nStep : nCount - nStep)) % nCount];
        if (!::IsWindowVisible(h) || !::IsWindowEnabled(h)) continue;
        ::SetFocus(h);
        // As a press of the mouse on it: the page hears the click and checks it.
        if (CSkinButton* pNext = RadioOf(h)) {
            pNext->NoteKeyboardUse();
            pNext->Click();
        }
        return;
    }
}

LONG CSkinButton::AccessibleRole() const
{
    switch (m_nKind) {
    case kCheckBox:
    case kSwitch: return ROLE_SYSTEM_CHECKBUTTON;
    case kRadio: return ROLE_SYSTEM_RADIOBUTTON;
    default: return ROLE_SYSTEM_PUSHBUTTON;
    }
}

LONG CSkinButton::AccessibleState() const
{
    LONG state = CSkinControl::AccessibleState();
    if (m_nKind != kPush && m_nCheck == BST_CHECKED) state |= STATE_SYSTEM_CHECKED;
    if (m_nKind != kPush && m_nCheck == BST_INDETERMINATE) state |= STATE_SYSTEM_MIXED;
    if (m_bPressedLook) state |= STATE_SYSTEM_PRESSED;
    return state;
}

CString CSkinButton::AccessibleDefaultAction() const
{
    if (m_nKind == kPush) return L"Press";
    if (m_nKind == kRadio) return L"Check";
    return m_nCheck == BST_CHECKED ? L"Uncheck" : L"Check";
}

bool CSkinButton::DoAccessibleDefaultAction()
{
    if (!IsEnabled()) return false;
    // Later: the click may reach the host, which must not run inside a reader's call.
    return ::PostMessageW(m_hWnd, BM_CLICK, 0, 0) != FALSE;
}

// A check box changes state before the parent hears of it, so the host's handler reads the new
// value. Radios and switches keep theirs until the host calls SetCheck.
void CSkinButton::Click()
{
    if (!IsEnabled()) return;
    if (m_nKind == kCheckBox) {
        // As an automatic check box: an indeterminate box turns off.
        m_nCheck = m_nCheck == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
        Repaint();
        ::UpdateWindow(m_hWnd);
        NotifyAccessible(EVENT_OBJECT_STATECHANGE);
    }
    // Last on purpose: the host's handler may do anything, even destroy the control, and the
    // callers of Click touch no member after it either.
    NotifyParent(BN_CLICKED);
}

void CSkinButton::SetPressedLook(bool bPressed)
{
    if (bPressed == m_bPressedLook) return;
    m_bPressedLook = bPressed;
    Repaint();
}

// Drops a press without a click. The flags are cleared before the capture is released, because
// ReleaseCapture sends WM_CAPTURECHANGED at once and OnCaptureChanged must find no press left to
// end.
void CSkinButton::CancelInteraction()
{
    const bool bHadMouse = m_bMouseDown;
    m_bMouseDown = false;
    m_bSpaceDown = false;
    SetPressedLook(false);
    if (bHadMouse && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CSkinButton::PaintContent(HDC hDC, const RECT& rcClient)
{
    const int nState = CurrentState();
    const CString text = WindowText();
    if (m_nKind == kPush) {
        DrawImageAlong(hDC, 0, nState, rcClient.right, false);
        DrawStateText(hDC, rcClient, text, nState, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // An image of its own for state 4 takes the place of the drawn cue, here and for the other
        // kinds below.
        if (m_bFocused && !HasOwnImage(0, 4)) {
            RECT rcFocus = rcClient;
            ::InflateRect(&rcFocus, -3, -3);
            DrawFocusCue(hDC, rcFocus);
        }
        return;
    }

    // An indeterminate box uses the checked images too, since its state is not zero.
    const int nGroup = m_nCheck ? 2 : 1;
    // A switch keeps its orientation in a mirrored page (it has images of its own there), but
    // its place mirrors: it sits at its control's right end, which is the end at the page edge.
    int x = 0;
    if (m_nKind == kSwitch && !IsMirrored()) {
        HWND hParent = ::GetParent(m_hWnd);
        const CImage* pImage = Image(nGroup, nState);
        // In a client 100 wide, an image 40 wide with an offset of 5 gives x = 100 - 40 - 10 = 50.
        // A control too narrow for its image gives 0 instead of a negative place.
        if (hParent && pImage && (::GetWindowLongPtrW(hParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL))
            x = std::max(0, static_cast<int>(rcClient.right - pImage->GetWidth() -
                                             2 * GetImageParams(nGroup, nState).ptOffset.x));
    }
    const RECT rcImage = DrawImageAt(hDC, nGroup, nState, x, 0);
    // Without text parameters the caption follows the image.
    RECT rcText = rcClient;
    // An image that ends at 16 puts the caption at 20; with no image drawn the caption keeps the
    // full width.
    if (!GetTextParams(nState).bSet && rcImage.right > 0) rcText.left = rcImage.right + 4;
    DrawStateText(hDC, rcText, text, nState, DT_LEFT | DT_VCENTER | DT_SINGLELINE);

    if (m_bFocused && !HasOwnImage(nGroup, 4)) {
        // The ring around the caption, or around the image when there is none (a switch's
        // pill: round ends).
        RECT rcFocus = rcImage;
        if (text.IsEmpty()) {
            DrawFocusCue(hDC, rcFocus, rcFocus.bottom - rcFocus.top);
            return;
        }
        if (!text.IsEmpty()) {
            const TextParams& params = GetTextParams(nState);
            RECT rcCalc = rcText;
            rcCalc.left += params.ptOffset.x;
            rcCalc.top += params.ptOffset.y;
            // Must stay the same default as the format passed to DrawStateText above, or the ring
            // would be placed for a differently aligned caption.
            const UINT nFormat = params.bSet ? params.nFormat : DT_LEFT | DT_VCENTER | DT_SINGLELINE;
            // DT_CALCRECT measures with the font selected into the DC, so the state's font has to
            // be in place first.
            CSelectObject font(hDC, FontFor(nState));
            RECT rcMeasured = rcCalc;
            ::DrawTextW(hDC, text, -1, &rcMeasured,
                        (nFormat | DT_CALCRECT) & ~static_cast<UINT>(DT_VCENTER | DT_BOTTOM));
            // DT_CALCRECT keeps the left edge: place the measured box where the text is drawn.
            const int nWidth = rcMeasured.right - rcMeasured.left, nHeight = rcMeasured.bottom - rcMeasured.top;
            // For a text area from 20 to 120 and a caption 40 wide, centring gives 20 + (100 - 40)
            // / 2 = 50, right alignment 80.
            if (nFormat & DT_CENTER) rcMeasured.left = rcCalc.left + ((rcCalc.right - rcCalc.left) - nWidth) / 2;
            else if (nFormat & DT_RIGHT) rcMeasured.left = rcCalc.right - nWidth;
            // DrawText centres vertically only together with DT_SINGLELINE, so a caption of
            // several lines stays at the top.
            if ((nFormat & DT_SINGLELINE) && (nFormat & DT_VCENTER))
                rcMeasured.top = rcCalc.top + ((rcCalc.bottom - rcCalc.top) - nHeight) / 2;
            rcMeasured.right = rcMeasured.left + nWidth;
            rcMeasured.bottom = rcMeasured.top + nHeight;
            ::InflateRect(&rcMeasured, 1, 1);
            ::IntersectRect(&rcFocus, &rcMeasured, &rcClient);
        }
        DrawFocusCue(hDC, rcFocus);
    }
}

// The capture taken here brings the moves and the release to this window even when the mouse has
// left it, which is how OnLButtonUp can tell a release outside.
LRESULT CSkinButton::OnLButtonDown(UINT, POINT, BOOL&)
{
    if (!IsEnabled()) return 0;
    FocusFromMouse();
    m_bMouseDown = true;
    ::SetCapture(m_hWnd);
    SetPressedLook(true);
    return 0;
}

LRESULT CSkinButton::OnLButtonUp(UINT, POINT pt, BOOL&)
{
    // A release whose press began elsewhere or was cancelled meanwhile does not click.
    if (!m_bMouseDown) return 0;
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    m_bMouseDown = false;  // first, so that losing the capture below cancels nothing
    SetPressedLook(false);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (::PtInRect(&rc, pt)) Click();
    return 0;
}

LRESULT CSkinButton::OnMouseMove(UINT, POINT pt, BOOL& bHandled)
{
    if (m_bMouseDown) {
        RECT rc = {};
        ::GetClientRect(m_hWnd, &rc);
        // Dragging out of the control lifts the pressed look and dragging back restores it; the
        // press itself goes on until the release.
        SetPressedLook(::PtInRect(&rc, pt) != FALSE);
    }
    bHandled = FALSE;  // hover tracking
    return 0;
}

// Another window took the capture, so the press ends without a click. The look stays only if Space
// is still held.
LRESULT CSkinButton::OnCaptureChanged(HWND, BOOL&)
{
    if (m_bMouseDown) {
        m_bMouseDown = false;
        SetPressedLook(m_bSpaceDown);
    }
    return 0;
}

LRESULT CSkinButton::OnKeyDown(UINT nVirtKey, UINT nFlags, BOOL& bHandled)
{
    // While the mouse holds the button down the arrows are not taken, so focus cannot move to
    // another radio in the middle of a press.
    if (m_nKind == kRadio && !m_bMouseDown && IsEnabled()) {
        // The arrows as the eye sees them: in a mirrored page (the radios themselves may not
        // be) Left leads on.
        HWND hParent = ::GetParent(m_hWnd);
        const bool bMirrored = hParent && (::GetWindowLongW(hParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
        switch (nVirtKey) {
        case VK_LEFT:
            NoteKeyboardUse();
            MoveInGroup(bMirrored);
            return 0;
        case VK_RIGHT:
            NoteKeyboardUse();
            MoveInGroup(!bMirrored);
            return 0;
        // Up and Down follow the order of the group and do not depend on mirroring.
        case VK_UP:
            NoteKeyboardUse();
            MoveInGroup(false);
            return 0;
        case VK_DOWN:
            NoteKeyboardUse();
            MoveInGroup(true);
            return 0;
        default: break;
        }
    }
    if (nVirtKey != VK_SPACE) {
        bHandled = FALSE;
        return 0;
    }
    NoteKeyboardUse();
    const bool bRepeat = (nFlags & KF_REPEAT) != 0;
    // A repeat starts no press: after CancelInteraction has dropped one, a Space still held down
    // does not bring it back.
    if (!bRepeat && IsEnabled() && !m_bMouseDown) {
        m_bSpaceDown = true;
        SetPressedLook(true);
    }
    return 0;
}

LRESULT CSkinButton::OnKeyUp(UINT nVirtKey, UINT, BOOL& bHandled)
{
    if (nVirtKey != VK_SPACE) {
        bHandled = FALSE;
        return 0;
    }
    // Only a Space that went down here clicks; one pressed in another control before the focus
    // moved here does not.
    if (m_bSpaceDown) {
        m_bSpaceDown = false;
        SetPressedLook(false);
        Click();
    }
    return 0;
}

LRESULT CSkinButton::OnKillFocus(HWND, BOOL& bHandled)
{
    // The key's release will go to another window, so the press is dropped without a click; a
    // mouse press in progress keeps its look.
    if (m_bSpaceDown) {
        m_bSpaceDown = false;
        SetPressedLook(m_bMouseDown);
    }
    bHandled = FALSE;
    return 0;
}

LRESULT CSkinButton::OnGetDlgCode(WPARAM, LPARAM, BOOL&)
{
    // The dialog manager reads these codes to find the button that Enter presses; m_bDefault comes
    // from its BM_SETSTYLE message.
    if (m_nKind == kPush) return DLGC_BUTTON | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    // A radio moves through its group itself.
    if (m_nKind == kRadio) return DLGC_BUTTON | DLGC_RADIOBUTTON | DLGC_WANTARROWS;
    return DLGC_BUTTON;
}

LRESULT CSkinButton::OnGetCheck(WPARAM, LPARAM, BOOL&) { return m_nCheck; }

LRESULT CSkinButton::OnSetCheck(WPARAM wParam, LPARAM, BOOL&)
{
    SetCheck(static_cast<int>(wParam));
    return 0;
}

LRESULT CSkinButton::OnGetState(WPARAM, LPARAM, BOOL&)
{
    // The check values 0, 1 and 2 fill the low two bits and the flags lie above them: checked with
    // focus gives 1 | 8 = 9.
    LRESULT lState = m_nCheck;
    if (m_bPressedLook) lState |= BST_PUSHED;
    if (m_bFocused) lState |= BST_FOCUS;
    if (m_bHover) lState |= BST_HOT;
    return lState;
}

LRESULT CSkinButton::OnSetStyle(WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The dialog manager marks the push button that Enter presses.
    if (m_nKind == kPush) m_bDefault = (wParam & 0x0F) == BS_DEFPUSHBUTTON;
    if (LOWORD(lParam)) Repaint();
    return 0;
}

LRESULT CSkinButton::OnClick(WPARAM, LPARAM, BOOL&)
{
    // The accessible action arrives here as a posted message; Click tests again whether the
    // control is enabled, as that may have changed since the posting.
    Click();
    return 0;
}

LRESULT CSkinButton::OnStyleChanged(WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    // A group that starts here, or no longer does.
    const auto* pChange = reinterpret_cast<const STYLESTRUCT*>(lParam);
    if (m_nKind == kRadio && wParam == static_cast<WPARAM>(GWL_STYLE) && pChange &&
        ((pChange->styleOld ^ pChange->styleNew) & WS_GROUP)) {
        // When R3 of R1, R2, R3 gains WS_GROUP, this call gives R3 a stop of its own, and the one
        // through R2 settles R1 and R2, which may have lost theirs with R3.
        UpdateGroupTabStop();
        // The group before this one has lost or gained its end.
        if (HWND hPrev = ::GetWindow(m_hWnd, GW_HWNDPREV))
            if (CSkinButton* pPrev = RadioOf(hPrev)) pPrev->UpdateGroupTabStop();
    }
    bHandled = FALSE;
    return 0;
}
