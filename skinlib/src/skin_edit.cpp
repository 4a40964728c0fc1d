/*
 * Puts a system EDIT window inside a skinned control: the outer window draws the background and
 * image, the inner one holds the text, caret and selection. Font, enabling, size and focus given
 * to the outer window are passed inwards, while the edit's notifications and colour requests come
 * back through OnCommand and OnCtlColor. Both sides share m_hEdit, which is null until
 * CreateEditWindow succeeds, and a cached background brush that OnBackgroundChanged drops. When a
 * style changes that an edit reads only at creation, the inner window is replaced and its state
 * carried over.
 */
#include "skin_edit.h"

#include <algorithm>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(CSkinEdit, CSkinControl)

namespace {

constexpr UINT kEditId = 1;

// The styles of this control that the edit inside takes over.
constexpr DWORD kEditStyleMask = 0xFFFF | WS_DISABLED;
constexpr DWORD kEditExStyleMask = WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR;

}  // namespace

CSkinEdit* CSkinEdit::Create(CWnd* pParent, int nKind)
{
    // Kind 1 is the one kind accepted; other values give null before anything is allocated.
    if (nKind != 1) return nullptr;
    auto* pEdit = new (std::nothrow) CSkinEdit();
    if (!pEdit) return nullptr;
    // The dialog manager's Tab goes into the control and finds the edit.
    if (!pEdit->CreateControl(kEditClass, pParent, 0, WS_EX_CONTROLPARENT) || !pEdit->CreateEditWindow()) {
        delete pEdit;
        return nullptr;
    }
    return pEdit;
}

// The low 16 bits and WS_DISABLED come from the outer window, the rest is fixed. A disabled,
// read-only control (0x08000800 under the mask) gives 0x58010800.
DWORD CSkinEdit::EditStyle() const
{
    const DWORD dwOwn = static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE));
    return WS_CHILD | WS_VISIBLE | WS_TABSTOP | (dwOwn & kEditStyleMask);
}

DWORD CSkinEdit::EditExStyle() const
{
    return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)) & kEditExStyleMask;
}

// Null when no font was assigned. WM_SETFONT and FontLineHeight both take null as the system font,
// so the drawn text and the measured line agree.
HFONT CSkinEdit::EditFont() const { return AssignedFont(0); }

bool CSkinEdit::CreateEditWindow()
{
    HWND hOld = m_hEdit;
    std::wstring text;
    DWORD dwSelStart = 0, dwSelEnd = 0;
    LRESULT lLimit = 0, lMargins = 0, lModified = 0;
    bool bFocused = false;
    if (hOld) {
        const int nLength = ::GetWindowTextLengthW(hOld);
        // One extra character leaves room for the terminator GetWindowTextW writes; "abc" needs 4
        // and is cut back to the 3 copied.
        text.assign(static_cast<size_t>(std::max(nLength, 0)) + 1, L'\0');
        const int nCopied = ::GetWindowTextW(hOld, &text[0], nLength + 1);
        text.resize(static_cast<size_t>(std::max(nCopied, 0)));
        ::SendMessageW(hOld, EM_GETSEL, reinterpret_cast<WPARAM>(&dwSelStart), reinterpret_cast<LPARAM>(&dwSelEnd));
        lLimit = ::SendMessageW(hOld, EM_GETLIMITTEXT, 0, 0);
        lMargins = ::SendMessageW(hOld, EM_GETMARGINS, 0, 0);
        lModified = ::SendMessageW(hOld, EM_GETMODIFY, 0, 0);
        bFocused = ::GetFocus() == hOld;
    }
    // A child of a mirrored control inherits its mirroring.
    HWND hNew =
        ::CreateWindowExW(EditExStyle(), L"EDIT", text.c_str(), EditStyle(), 0, 0, 0, 0, m_hWnd,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), AfxGetInstanceHandle(), nullptr);
    // A failed replacement counts as success because the old edit is still in m_hEdit and keeps
    // working. A failed first creation returns false, and Create then deletes the control.
    if (!hNew) return hOld != nullptr;
    ::SendMessageW(hNew, WM_SETFONT, reinterpret_cast<WPARAM>(EditFont()), FALSE);
    if (hOld) {
        ::SendMessageW(hNew, EM_SETLIMITTEXT, static_cast<WPARAM>(lLimit), 0);
        ::SendMessageW(hNew, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, lMargins);
        ::SendMessageW(hNew, EM_SETSEL, dwSelStart, static_cast<LPARAM>(dwSelEnd));
        ::SendMessageW(hNew, EM_SETMODIFY, static_cast<WPARAM>(lModified), 0);
    }
    // Switched before the focus moves, since OnCommand compares handles: the new edit's
    // EN_SETFOCUS is accepted, and the old one's EN_KILLFOCUS does not clear m_bFocused.
    m_hEdit = hNew;
    PlaceEdit();
    if (hOld) {
        // The focus moves before the old edit is destroyed; otherwise the window holding it would
        // vanish and typing would go nowhere.
        if (bFocused) ::SetFocus(hNew);
        ::DestroyWindow(hOld);
    }
    return true;
}

void CSkinEdit::PlaceEdit()
{
    if (!m_hEdit) return;
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    // With a client area of 200 x 24, a 16-pixel line and offset (8, 12), the top is min(12, 24 -
    // 16) = 8, the width 200 - 2 * 8 = 184 and the height 16. The left offset is kept free on the
    // right too. A line taller than the control starts at 0.
    const POINT& off = GetTextParams(0).ptOffset;
    // The text starts at the offset, moved up where the line would not fit below it.
    const int nTop =
        std::max(0, std::min(static_cast<int>(off.y), static_cast<int>(rc.bottom) - FontLineHeight(EditFont(), 0)));
    const int nLeft = std::max(0, static_cast<int>(off.x));
    const int nWidth = std::max(0, static_cast<int>(rc.right) - 2 * nLeft);
    ::SetWindowPos(m_hEdit, nullptr, nLeft, nTop, nWidth, std::max(0, static_cast<int>(rc.bottom) - nTop),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinEdit::PaintContent(HDC hDC, const RECT& rcClient)
{
    DrawImageAlong(hDC, 0, CurrentState(), rcClient.right, false);
}

void CSkinEdit::OnBackgroundChanged()
{
    // The brush is a picture of the old background; the next OnCtlColor renders a new one, which
    // the invalidation brings about.
    m_backgroundBrush.Reset();
    if (m_hEdit) ::InvalidateRect(m_hEdit, nullptr, TRUE);
}

void CSkinEdit::OnMetricsChanged()
{
    if (!m_hEdit) return;
    ::SendMessageW(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(EditFont()), TRUE);
    PlaceEdit();
    OnBackgroundChanged();
}

LRESULT CSkinEdit::OnForward(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&)
{
    return m_hEdit ? ::SendMessageW(m_hEdit, uMsg, wParam, lParam) : 0;
}

LRESULT CSkinEdit::OnSetFont(HFONT, bool, BOOL& bHandled)
{
    bHandled = FALSE;  // kept by the base, which hands it on through OnMetricsChanged
    return 0;
}

LRESULT CSkinEdit::OnGetFont(WPARAM, LPARAM, BOOL&) { return m_hEdit ? ::SendMessageW(m_hEdit, WM_GETFONT, 0, 0) : 0; }

LRESULT CSkinEdit::OnSetFocus(HWND, BOOL&)
{
    // The outer window never keeps the focus; the focus flags are set in OnCommand when the edit
    // reports EN_SETFOCUS.
    if (m_hEdit) ::SetFocus(m_hEdit);
    return 0;
}

LRESULT CSkinEdit::OnEnable(bool bEnabled, BOOL& bHandled)
{
    // Keeps WS_DISABLED equal on both windows, so OnStyleChanged finds no difference there and
    // does not rebuild the edit.
    if (m_hEdit) ::EnableWindow(m_hEdit, bEnabled ? TRUE : FALSE);
    bHandled = FALSE;
    return 0;
}

LRESULT CSkinEdit::OnSize(WPARAM, LPARAM, BOOL& bHandled)
{
    PlaceEdit();
    bHandled = FALSE;  // the base refreshes the background
    return 0;
}

LRESULT CSkinEdit::OnStyleChanged(WPARAM, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    if (!m_hEdit) return 0;
    // An edit reads most of its styles only when it is created.
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtrW(m_hEdit, GWL_STYLE));
    const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongPtrW(m_hEdit, GWL_EXSTYLE));
    // Mirroring is inherited only at creation, so a change of layout needs a new edit just as a
    // changed style does.
    const bool bMirrorDiffers = ((dwExStyle & WS_EX_LAYOUTRTL) != 0) != IsMirrored();
    if ((dwStyle & kEditStyleMask) != (EditStyle() & kEditStyleMask) ||
        (dwExStyle & kEditExStyleMask) != EditExStyle() || bMirrorDiffers)
        CreateEditWindow();
    OnBackgroundChanged();
    return 0;
}

LRESULT CSkinEdit::OnCommand(WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    if (!m_hEdit || reinterpret_cast<HWND>(lParam) != m_hEdit) {
        bHandled = FALSE;
        return 0;
    }
    const WORD nCode = HIWORD(wParam);
    if (nCode == EN_SETFOCUS || nCode == EN_KILLFOCUS) {
        m_bFocused = nCode == EN_SETFOCUS;
        m_bKeyboardFocus = m_bFocused && FocusKeyDown();
        Repaint();
    } else if (nCode == EN_CHANGE) {
        // The edit draws its text transparently: a full repaint leaves no trace of old text.
        ::InvalidateRect(m_hEdit, nullptr, TRUE);
    }
    // Comes last because the parent may delete this control while handling it; no member is used
    // afterwards.
    NotifyParent(nCode);
    return 0;
}

LRESULT CSkinEdit::OnCtlColor(WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    if (!m_hEdit || reinterpret_cast<HWND>(lParam) != m_hEdit) {
        bHandled = FALSE;
        return 0;
    }
    HDC hDC = reinterpret_cast<HDC>(wParam);
    // Text state 1 stands for disabled, and either window being disabled is enough.
    const int nState = (IsEnabled() && ::IsWindowEnabled(m_hEdit)) ? 0 : 1;
    const TextParams& text = GetTextParams(nState);
    if (ContrastThemeOn()) ::SetTextColor(hDC, ::GetSysColor(nState ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    else ::SetTextColor(hDC, text.bSet ? text.color : ::GetSysColor(nState ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    ::SetBkMode(hDC, TRANSPARENT);
    RECT rcSelf, rcEdit;
    ::GetClientRect(m_hWnd, &rcSelf);
    if (!m_backgroundBrush && rcSelf.right > 0 && rcSelf.bottom > 0) {
        // The edit is filled with what this control shows behind it.
        CMemoryDC memDC(hDC, rcSelf.right, rcSelf.bottom);
        if (memDC.IsValid()) {
            Render(memDC);
            // The pattern brush holds its own copy of the bitmap, so it outlives memDC. It stays
            // owned by this control, and the edit only borrows the handle returned below.
            m_backgroundBrush.Reset(::CreatePatternBrush(memDC.Bitmap()));
        }
    }
    // Without a brush, as with an empty client area or a failed buffer, the edit is filled with
    // the plain window colour.
    if (!m_backgroundBrush) return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
    ::GetWindowRect(m_hWnd, &rcSelf);
    ::GetWindowRect(m_hEdit, &rcEdit);
    ::SetBrushOrgEx(hDC, rcSelf.left - rcEdit.left, rcSelf.top - rcEdit.top, nullptr);
    // The origin set above lines the pattern up with the outer window: in an unmirrored control
    // with the edit at (8, 6) it is (-8, -6), so the edit's first pixel shows background pixel (8,
    // 6).
    return reinterpret_cast<LRESULT>(m_backgroundBrush.Get());
}

LONG CSkinEdit::AccessibleState() const
{
    LONG state = CSkinControl::AccessibleState();
    // The caret lives in the edit inside.
    if (m_hEdit && ::GetFocus() == m_hEdit) state |= STATE_SYSTEM_FOCUSED;
    if (m_hEdit && ::IsWindowEnabled(m_hEdit) && (::GetWindowLongW(m_hEdit, GWL_STYLE) & WS_TABSTOP))
        state |= STATE_SYSTEM_FOCUSABLE;
    // Read from the edit's own style, since EM_SETREADONLY changes the flag on the window that
    // receives it.
    if (m_hEdit && (::GetWindowLongW(m_hEdit, GWL_STYLE) & ES_READONLY)) state |= STATE_SYSTEM_READONLY;
    return state;
}

bool CSkinEdit::AccessibleValue(CString& strValue) const
{
    strValue = m_hEdit ? AfxGetWindowText(m_hEdit) : CString();
    return true;
}
