#include "skin/page_dpi.h"

#ifdef VEXA_TEST_SEAMS
#include <map>
#endif

#include "afx/afxgdi.h"

namespace {

#ifdef VEXA_TEST_SEAMS
// One UI thread uses it; the tests and the gallery fill it.
std::map<HWND, int>& Overrides()
{
    static std::map<HWND, int> overrides;
    return overrides;
}

// What was set for the window or one it lies in; 0 when nothing was.
int WindowDpiOverride(HWND hWnd)
{
    const auto& overrides = Overrides();
    if (overrides.empty()) return 0;
    for (HWND h = hWnd; h; h = ::GetAncestor(h, GA_PARENT)) {
        auto it = overrides.find(h);
        if (it != overrides.end()) return it->second;
    }
    return 0;
}
#endif

}  // namespace

int WindowDpi(HWND hWnd)
{
#ifdef VEXA_TEST_SEAMS
    if (const int nForced = WindowDpiOverride(hWnd)) return nForced;
#endif
    // Windows 10 1607 and later; the system DPI before.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto pfnGetDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (pfnGetDpiForWindow && hWnd) {
        const UINT nDpi = pfnGetDpiForWindow(hWnd);
        if (nDpi > 0) return static_cast<int>(nDpi);
    }
    CClientDC dc(hWnd);
    const int nDpi = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : 96;
    return nDpi > 0 ? nDpi : 96;
}

#ifdef VEXA_TEST_SEAMS
void SetWindowDpiForTesting(HWND hWnd, int nDpi)
{
    if (nDpi > 0) Overrides()[hWnd] = nDpi;
    else Overrides().erase(hWnd);
}
#endif
