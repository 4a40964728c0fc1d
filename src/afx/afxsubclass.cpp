#include "afx/afxsubclass.h"

#include <commctrl.h>

namespace {

LRESULT CALLBACK Trampoline(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR uIdSubclass,
                            DWORD_PTR dwRefData)
{
    if (uMsg == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hWnd, Trampoline, uIdSubclass);
        return ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
    }
    const auto pfnHandler = reinterpret_cast<AfxSubclassHandler>(uIdSubclass);
    bool bHandled = false;
    LRESULT result = 0;
    try {
        result = pfnHandler(hWnd, uMsg, wParam, lParam, reinterpret_cast<void*>(dwRefData), bHandled);
    } catch (...) {
        // The window's own procedure answers as though the handler were not there.
        bHandled = false;
    }
    return bHandled ? result : ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

}  // namespace

bool AfxSubclass(HWND hWnd, AfxSubclassHandler pfnHandler, void* pOwner)
{
    return hWnd && pfnHandler &&
           ::SetWindowSubclass(hWnd, Trampoline, reinterpret_cast<UINT_PTR>(pfnHandler),
                               reinterpret_cast<DWORD_PTR>(pOwner)) != FALSE;
}

void AfxUnsubclass(HWND hWnd, AfxSubclassHandler pfnHandler)
{
    if (hWnd && pfnHandler) ::RemoveWindowSubclass(hWnd, Trampoline, reinterpret_cast<UINT_PTR>(pfnHandler));
}
