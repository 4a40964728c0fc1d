// The DPI a page is shown at: its window's (the monitor's, for a per-monitor aware host), read
// again when the window moves to a monitor of another DPI.
#pragma once

#include <windows.h>

// The DPI of the window: in the test build, what was set for it or a window it lies in
// (SetWindowDpiForTesting); else the system's answer for the window, else its DC's.
int WindowDpi(HWND hWnd);
#ifdef VEXA_TEST_SEAMS
// Where the system cannot move a window between monitors (a test, the gallery): the DPI the
// window and everything in it report from now on; 0 forgets it. The shipped DLL has no such call.
void SetWindowDpiForTesting(HWND hWnd, int nDpi);
#endif
