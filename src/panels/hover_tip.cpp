#include "hover_tip.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <utility>

#include "afx/afxgdi.h"
#include "skin/custom_tooltip.h"
#include "skin/shared_skin.h"

namespace {

constexpr int kTipAbove = 22;  // pixels from the tip's top to its control's, at the least
constexpr UINT_PTR kToolId = 1;
constexpr int kMaxTipWidth = 1000;  // also makes the tip honour the line breaks of its text

// The tool record as the loaded common controls take it: version 6 knows the whole record,
// older ones only the part up to lParam.
UINT ToolInfoSize()
{
    static const UINT size = [] {
        HMODULE hComCtl = ::GetModuleHandleW(L"comctl32.dll");
        auto* pGetVersion = hComCtl ? reinterpret_cast<DLLGETVERSIONPROC>(
                                          reinterpret_cast<void*>(::GetProcAddress(hComCtl, "DllGetVersion")))
                                    : nullptr;
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof(info);
        if (pGetVersion && SUCCEEDED(pGetVersion(&info)) && info.dwMajorVersion >= 6)
            return static_cast<UINT>(sizeof(TTTOOLINFOW));
        return static_cast<UINT>(TTTOOLINFOW_V2_SIZE);
    }();
    return size;
}

TTTOOLINFOW PageTool(HWND hPage)
{
    TTTOOLINFOW ti = {};
    ti.cbSize = ToolInfoSize();
    ti.hwnd = hPage;
    ti.uId = kToolId;
    return ti;
}

// The tip's window size for the text, measured as the tip lays it out (its font, its maximum
// width, its margins): the tip itself reports a size only for the text it already shows.
SIZE TipSizeFor(HWND hTip, const CString& strText)
{
    RECT rc = {0, 0, kMaxTipWidth, 0};
    CClientDC dc(hTip);
    if (dc) {
        CSelectObject font(dc, reinterpret_cast<HFONT>(::SendMessageW(hTip, WM_GETFONT, 0, 0)));
        ::DrawTextW(dc, strText.GetString(), strText.GetLength(), &rc,
                    DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_NOPREFIX);
    }
    ::SendMessageW(hTip, TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rc));
    return {rc.right - rc.left, rc.bottom - rc.top};
}

// Where a tip of the size goes: above the control, clear of it (22 pixels above its top, more
// for a taller tip), from its left edge left to right and to its right edge right to left (the
// mirror: it grows towards the page either way), inside the monitor's work area; below the
// control where there is no room above, so that it never covers what it explains.
POINT TipPlace(HWND hControl, const RECT& rcControl, SIZE tip, bool bRtl)
{
    POINT at = {bRtl ? rcControl.right - tip.cx : rcControl.left,
                rcControl.top - std::max(kTipAbove, static_cast<int>(tip.cy) + kTipGap)};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(::MonitorFromWindow(hControl, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        at.x = std::max(work.left, std::min(at.x, work.right - tip.cx));
        if (at.y < work.top) at.y = rcControl.bottom + kTipGap;
        at.y = std::max(work.top, std::min(at.y, work.bottom - tip.cy));
    }
    return at;
}

}  // namespace

HWND CreateHoverTipWindow()
{
    HWND hTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    // The labels' font: it scales with the page and holds every script of the texts.
    if (hTip && SkinFont(g_fontNormal)->GetSafeHandle())
        ::SendMessageW(hTip, WM_SETFONT, reinterpret_cast<WPARAM>(SkinFont(g_fontNormal)->GetSafeHandle()), FALSE);
    ApplySkinTipLook(hTip);
    return hTip;
}

RECT ScreenRectOf(HWND hControl)
{
    RECT rc;
    ::GetClientRect(hControl, &rc);
    ::MapWindowPoints(hControl, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    if (rc.left > rc.right) std::swap(rc.left, rc.right);
    return rc;
}

void ShowHoverTipFor(HWND hTip, HWND hPage, HWND hControl, const CString& strText, bool bRtlReading)
{
    // The leave is tracked on the window the pointer is over: an enabled control's own, or the
    // page, which a disabled control's mouse messages reach. Tracking the page while the pointer
    // is over an enabled control would tell the page at once that the pointer left it.
    const HWND hTrack = hControl && ::IsWindowEnabled(hControl) ? hControl : hPage;
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hTrack, 0};
    ::TrackMouseEvent(&track);
    if (!hTip || !hControl) return;

    TTTOOLINFOW ti = PageTool(hPage);
    ti.uFlags = TTF_TRACK | (bRtlReading ? TTF_RTLREADING : 0);
    ti.lpszText = const_cast<wchar_t*>(strText.GetString());
    // One tool per page, added on the first show: a tool per show would pile up in the tip.
    TTTOOLINFOW known = PageTool(hPage);
    if (!::SendMessageW(hTip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&known)))
        ::SendMessageW(hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    ::SendMessageW(hTip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    ::SendMessageW(hTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));

    const RECT rc = ScreenRectOf(hControl);
    const POINT at = TipPlace(hControl, rc, TipSizeFor(hTip, strText), bRtlReading);
    ::SendMessageW(hTip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    ::SendMessageW(hTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    // The measured size is the tip's within its frame's few pixels; the shown tip has its own.
    RECT shown;
    if (!::GetWindowRect(hTip, &shown)) return;
    const POINT exact = TipPlace(hControl, rc, {shown.right - shown.left, shown.bottom - shown.top}, bRtlReading);
    if (exact.x != shown.left || exact.y != shown.top)
        ::SendMessageW(hTip, TTM_TRACKPOSITION, 0, MAKELPARAM(exact.x, exact.y));
}

void HideHoverTipOf(HWND hTip, HWND hPage)
{
    if (!hTip) return;
    TTTOOLINFOW ti = PageTool(hPage);
    ::SendMessageW(hTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
}

bool PageLeavesItsPlace(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_DESTROY: return true;
    case WM_SHOWWINDOW: return wParam == FALSE;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        return pos && ((pos->flags & SWP_HIDEWINDOW) || !(pos->flags & SWP_NOMOVE));
    }
    default: return false;
    }
}
