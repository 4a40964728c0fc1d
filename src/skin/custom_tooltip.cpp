#include "custom_tooltip.h"

#include <commctrl.h>

#include <algorithm>

#include "afx/afxgdi.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr UINT_PTR kLookSubclassId = 2;

bool IsRtl(HWND hWnd) { return (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

// The skin's palette: the controls' face, the captions' ink, the controls' border, and the
// preset box's corner (design units).
constexpr COLORREF kTipFace = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kTipText = RGB(0x33, 0x33, 0x33);
constexpr COLORREF kTipBorder = RGB(0xB4, 0xBE, 0xC9);
constexpr int kTipCorner = 5;

int CornerDiameter() { return 2 * std::max(2, CDpiScaler::X(kTipCorner)); }

void FrameTip(HWND hTip, HDC hDC)
{
    RECT rc;
    if (!hDC || !::GetClientRect(hTip, &rc)) return;
    COwnedPen pen(::CreatePen(PS_INSIDEFRAME, 1, kTipBorder));
    CSelectObject selectPen(hDC, pen);
    CSelectObject selectBrush(hDC, ::GetStockObject(NULL_BRUSH));
    const int d = CornerDiameter();
    ::RoundRect(hDC, 0, 0, rc.right, rc.bottom, d, d);
}

// The rounded outline, so that the corners outside the border show what lies behind the tip.
void ShapeTip(HWND hTip)
{
    RECT rc;
    if (!::GetWindowRect(hTip, &rc)) return;
    const int d = CornerDiameter();
    if (HRGN hRgn = ::CreateRoundRectRgn(0, 0, rc.right - rc.left + 1, rc.bottom - rc.top + 1, d, d))
        if (!::SetWindowRgn(hTip, hRgn, TRUE)) ::DeleteObject(hRgn);
}

LRESULT CALLBACK TipLookProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (uMsg) {
    case WM_PAINT: {
        const LRESULT result = ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
        CClientDC dc(hWnd);
        FrameTip(hWnd, dc);
        return result;
    }
    case WM_PRINTCLIENT: {
        const LRESULT result = ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
        FrameTip(hWnd, reinterpret_cast<HDC>(wParam));
        return result;
    }
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos && !(pos->flags & SWP_NOSIZE)) ShapeTip(hWnd);
        return result;
    }
    case WM_NCDESTROY: ::RemoveWindowSubclass(hWnd, TipLookProc, kLookSubclassId); break;
    default: break;
    }
    return ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

}  // namespace

void ApplySkinTipLook(HWND hTip)
{
    if (!hTip) return;
    RECT margin = {CDpiScaler::X(8), CDpiScaler::Y(5), CDpiScaler::X(8), CDpiScaler::Y(5)};
    ::SendMessageW(hTip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    ::SendMessageW(hTip, TTM_SETTIPBKCOLOR, kTipFace, 0);
    ::SendMessageW(hTip, TTM_SETTIPTEXTCOLOR, kTipText, 0);
    // Our border in place of the system's frame.
    const LONG style = ::GetWindowLongW(hTip, GWL_STYLE);
    if (style & WS_BORDER) {
        ::SetWindowLongW(hTip, GWL_STYLE, style & ~WS_BORDER);
        ::SetWindowPos(hTip, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::SetWindowSubclass(hTip, TipLookProc, kLookSubclassId, 0);
}

CCustomTooltip::~CCustomTooltip() { Release(); }

void CCustomTooltip::Release()
{
    if (m_bSubclassed && m_hOwner && ::IsWindow(m_hOwner)) ::RemoveWindowSubclass(m_hOwner, OwnerProc, kSubclassId);
    m_bSubclassed = false;
    if (m_hTooltip && ::IsWindow(m_hTooltip)) ::DestroyWindow(m_hTooltip);
    m_hTooltip = nullptr;
    m_hOwner = nullptr;
}

BOOL CCustomTooltip::Create(HWND hOwner)
{
    Release();
    m_hTooltip =
        ::CreateWindowExW(WS_EX_TRANSPARENT, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_NOANIMATE | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, hOwner, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (m_hTooltip) {
        if (hOwner && IsRtl(hOwner))
            ::SetWindowLongW(m_hTooltip, GWL_EXSTYLE, ::GetWindowLongW(m_hTooltip, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
        ::SetWindowPos(m_hTooltip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        // The labels' font: the system's tooltip font neither scales with the skin nor has
        // every script of the string tables.
        if (SkinFont(g_fontNormal)->GetSafeHandle())
            ::SendMessageW(m_hTooltip, WM_SETFONT, reinterpret_cast<WPARAM>(SkinFont(g_fontNormal)->GetSafeHandle()),
                           FALSE);
        ApplySkinTipLook(m_hTooltip);
    }
    m_hOwner = hOwner;
    m_bSubclassed = hOwner && ::SetWindowSubclass(hOwner, OwnerProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    return m_hTooltip != nullptr;
}

LRESULT CCustomTooltip::AddTool(HWND hOwner, const RECT& rect, const wchar_t* pszText, UINT_PTR nId)
{
    if (!m_hTooltip) return FALSE;
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
    ti.hwnd = hOwner;
    ti.uId = nId;
    ti.rect = rect;
    ti.lpszText = const_cast<wchar_t*>(pszText);
    const LRESULT added = ::SendMessageW(m_hTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    // A maximum width makes the tip honour the line breaks of its text.
    ::SendMessageW(m_hTooltip, TTM_SETMAXTIPWIDTH, 0, 1000);
    ::SendMessageW(m_hTooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    return added;
}

void CCustomTooltip::PlaceTip()
{
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    if (!::SendMessageW(m_hTooltip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&ti))) return;
    RECT rc = ti.rect;
    ::MapWindowPoints(ti.hwnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    HWND hParent = ::GetParent(m_hTooltip);
    if (hParent && IsRtl(hParent) && rc.left > rc.right) {
        const LONG left = rc.left;
        rc.left = rc.right;
        rc.right = left;
    }
    const RECT rcTool = rc;
    ::SendMessageW(m_hTooltip, TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rc));
    // Its text starts where the area does, but the tip lies below the area, not over what it
    // explains; above it where the screen ends below.
    RECT shown = {};
    ::GetWindowRect(m_hTooltip, &shown);
    const int cy = shown.bottom - shown.top;
    int y = rcTool.bottom + kTipGap;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(::MonitorFromRect(&rcTool, MONITOR_DEFAULTTONEAREST), &monitor) &&
        y + cy > monitor.rcWork.bottom && rcTool.top - kTipGap - cy >= monitor.rcWork.top)
        y = rcTool.top - kTipGap - cy;
    ::SetWindowPos(m_hTooltip, nullptr, rc.left, y, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
}

LRESULT CALLBACK CCustomTooltip::OwnerProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR dwRefData)
{
    auto* self = reinterpret_cast<CCustomTooltip*>(dwRefData);
    switch (uMsg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(hWnd, OwnerProc, kSubclassId);
        self->m_bSubclassed = false;
        if (self->m_hTooltip && ::IsWindow(self->m_hTooltip)) ::DestroyWindow(self->m_hTooltip);
        self->m_hTooltip = nullptr;
        self->m_hOwner = nullptr;
        break;
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGED: {
        // The owner hidden or moved: a shown tip would stay behind over nothing.
        const auto* pos = uMsg == WM_WINDOWPOSCHANGED ? reinterpret_cast<const WINDOWPOS*>(lParam) : nullptr;
        const bool bGone = uMsg == WM_SHOWWINDOW ? wParam == FALSE
                                                 : pos && ((pos->flags & SWP_HIDEWINDOW) || !(pos->flags & SWP_NOMOVE));
        if (bGone && self->m_hTooltip) ::SendMessageW(self->m_hTooltip, TTM_POP, 0, 0);
        break;
    }
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->code == TTN_SHOW && hdr->hwndFrom == self->m_hTooltip) {
            self->PlaceTip();
            return TRUE;
        }
        break;
    }
    default: break;
    }
    return ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
}
