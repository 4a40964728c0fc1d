#include "panel_registry.h"

#include "core/gui_container.h"

CPanelMap g_panelRegistry;

CGuiContainer* FindPanel(HWND hWnd)
{
    CGuiContainer* pPanel = nullptr;
    if (!hWnd || !g_panelRegistry.Lookup(hWnd, pPanel)) return nullptr;
    return pPanel;
}

void RegisterPanel(HWND hWnd, CGuiContainer* pPanel)
{
    CGuiContainer* pStale = FindPanel(hWnd);
    if (pStale && pStale != pPanel) delete pStale;
    g_panelRegistry.SetAt(hWnd, pPanel);
}

void UnregisterPanel(HWND hWnd) { g_panelRegistry.RemoveKey(hWnd); }
