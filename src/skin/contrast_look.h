// The page's side of the contrast look: its own background in the window colour while a
// contrast theme is on, and the system's news of a new look handed on to its controls, which
// Windows sends only to top-level windows and which the host hands on to the page.
#pragma once

#include <windows.h>

// Fills the client area of hWnd in COLOR_WINDOW when a contrast theme is on; false (nothing
// drawn) otherwise, and for a DC that is not the window's own.
bool EraseInContrast(HWND hWnd, HDC hDC);

// WM_SYSCOLORCHANGE, WM_SETTINGCHANGE or WM_THEMECHANGED reached the page: every child hears
// of it and the page is painted anew, background included.
void FollowSystemLook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
