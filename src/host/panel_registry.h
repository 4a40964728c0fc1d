// The live panels of the process, by window handle. Only the UI thread touches it.
#pragma once

#include <windows.h>

#include "afx/afxcoll.h"

class CGuiContainer;

using CPanelMap = CTypedPtrMap<CMapPtrToPtr, HWND, CGuiContainer*>;

extern CPanelMap g_panelRegistry;

CGuiContainer* FindPanel(HWND hWnd);
// A panel still registered under the same handle value lost its window long ago (its parent
// went first); it is deleted before the new one takes the handle.
void RegisterPanel(HWND hWnd, CGuiContainer* pPanel);
void UnregisterPanel(HWND hWnd);
