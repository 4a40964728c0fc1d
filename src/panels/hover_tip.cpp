#include "hover_tip.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <utility>

#include "skin/shared_skin.h"

namespace {

constexpr int kTipAbove = 22;  // pixels between the tip and the top of its control
constexpr UINT_PTR kToolId = 1;

// The tool record as the loaded common controls take it: version 6 knows the whole record,
// older ones only the part up to lParam.
UINT ToolInfoSize()
{
    static const UINT size = [] {
        HMODULE hComCtl = ::GetModuleHandleW(L"comctl32.dll");
        auto* pGetVersion =
            hComCtl ? reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(::GetProcAddress(hComCtl, "DllGetVersion")))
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

}  // namespace

HWND CreateHoverTipWindow()
{
    HWND hTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    // The labels' font: it scales with the page and holds every script of the texts.
    if (hTip && g_fontNormal.GetSafeHandle())
        ::SendMessageW(hTip, WM_SETFONT, reinterpret_cast<WPARAM>(g_fontNormal.GetSafeHandle()), FALSE);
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
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hPage, 0};
    ::TrackMouseEvent(&track);
    if (!hTip || !hControl) return;

    TTTOOLINFOW ti = PageTool(hPage);
    ti.uFlags = TTF_TRACK | (bRtlReading ? TTF_RTLREADING : 0);
    ti.lpszText = const_cast<wchar_t*>(strText.GetString());
    // One tool per page, added on the first show: a tool per show would pile up in the tip.
    TTTOOLINFOW known = PageTool(hPage);
    if (!::SendMessageW(hTip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&known)))
        ::SendMessageW(hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    ::SendMessageW(hTip, TTM_SETMAXTIPWIDTH, 0, 1000);
    ::SendMessageW(hTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));

    const RECT rc = ScreenRectOf(hControl);
    ::SendMessageW(hTip, TTM_TRACKPOSITION, 0, MAKELPARAM(rc.left, rc.top - kTipAbove));
    ::SendMessageW(hTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
}

void HideHoverTipOf(HWND hTip, HWND hPage)
{
    if (!hTip) return;
    TTTOOLINFOW ti = PageTool(hPage);
    ::SendMessageW(hTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
}
