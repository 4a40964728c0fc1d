// The tracking tip of the main pages: one tooltip window per page, shown on demand for a
// control, just above it (22 pixels above its top, more for a taller tip), in the skin's look.
// The page keeps the window and its text; these steps drive it.
#pragma once

#include <windows.h>

#include "afx/afxstr.h"

// A "tooltips_class32" popup in the labels' font; null when it could not be made.
HWND CreateHoverTipWindow();
// Shows the tip with the text above the control; the tool is the page's one (page, 1). Left to
// right the tip starts at the control's left edge, right to left it ends at its right edge; it
// stays inside the monitor's work area.
void ShowHoverTipFor(HWND hTip, HWND hPage, HWND hControl, const CString& strText, bool bRtlReading);
void HideHoverTipOf(HWND hTip, HWND hPage);
// Whether the message tells the page it is being hidden, moved or destroyed: a tip shown for
// one of its controls would stay behind, pointing at nothing.
bool PageLeavesItsPlace(UINT uMsg, WPARAM wParam, LPARAM lParam);
// The control's client rectangle in screen coordinates, left edge first also when mirrored.
RECT ScreenRectOf(HWND hControl);
