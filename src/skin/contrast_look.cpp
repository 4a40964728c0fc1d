#include "skin/contrast_look.h"

#include "CrvGuiCompLib.h"

bool EraseInContrast(HWND hWnd, HDC hDC)
{
    if (!hWnd || !hDC || ::WindowFromDC(hDC) != hWnd || !IsContrastThemeOn()) return false;
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_WINDOW));
    return true;
}

void FollowSystemLook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd) return;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        ::SendMessageW(h, nMessage, wParam, lParam);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}
