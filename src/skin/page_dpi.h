// The DPI a page is shown at: its window's (the monitor's, for a per-monitor aware host), read
// again when the window moves to a monitor of another DPI.
#pragma once

#include <windows.h>

// The DPI of the window: what was set for it or a window it lies in (SetWindowDpiForTesting),
// else the system's answer for the window, else its DC's.
int WindowDpi(HWND hWnd);
// Only what was set for the window or one it lies in; 0 when nothing was.
int WindowDpiOverride(HWND hWnd);
// Where the system cannot move a window between monitors (a test): the DPI the window and
// everything in it report from now on; 0 forgets it.
void SetWindowDpiForTesting(HWND hWnd, int nDpi);
