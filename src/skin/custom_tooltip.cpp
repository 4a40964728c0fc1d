#include "custom_tooltip.h"

#include <commctrl.h>

#include "skin/shared_skin.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;

bool IsRtl(HWND hWnd) { return (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

}  // namespace

CCustomTooltip::~CCustomTooltip() { Release(); }

void CCustomTooltip::Release()
{
    if (m_bSubclassed && m_hOwner && ::IsWindow(m_hOwner))
        ::RemoveWindowSubclass(m_hOwner, OwnerProc, kSubclassId);
    m_bSubclassed = false;
    if (m_hTooltip && ::IsWindow(m_hTooltip)) ::DestroyWindow(m_hTooltip);
    m_hTooltip = nullptr;
    m_hOwner = nullptr;
}

BOOL CCustomTooltip::Create(HWND hOwner)
{
    Release();
    m_hTooltip = ::CreateWindowExW(WS_EX_TRANSPARENT, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_NOANIMATE | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hOwner, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    if (m_hTooltip) {
        if (hOwner && IsRtl(hOwner))
            ::SetWindowLongW(m_hTooltip, GWL_EXSTYLE, ::GetWindowLongW(m_hTooltip, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
        ::SetWindowPos(m_hTooltip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        // The labels' font: the system's tooltip font neither scales with the skin nor has
        // every script of the string tables.
        if (SkinFont(g_fontNormal)->GetSafeHandle())
            ::SendMessageW(m_hTooltip, WM_SETFONT, reinterpret_cast<WPARAM>(SkinFont(g_fontNormal)->GetSafeHandle()), FALSE);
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
    ::SendMessageW(m_hTooltip, TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rc));
    ::SetWindowPos(m_hTooltip, nullptr, rc.left, rc.top, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
}

LRESULT CALLBACK CCustomTooltip::OwnerProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR dwRefData)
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
    default:
        break;
    }
    return ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
}
