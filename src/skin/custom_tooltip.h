// CCustomTooltip: an explanatory tip for an area of a panel, placed beside that area (below it,
// above it where the screen ends) each time it shows, above other windows, in the panel's
// reading direction, in the skin's look.
#pragma once

#include <windows.h>
#include "afx/live_count.h"

// Gives a "tooltips_class32" window the skin's look: the controls' white face and dark text,
// padding round the text, and a one-pixel border in the skin's border colour with the preset
// box's rounded corners in place of the system's square black frame.
void ApplySkinTipLook(HWND hTip);
// Pixels between a tip and the control or area it explains.
constexpr int kTipGap = 2;

class CCustomTooltip {
    VEXA_LIVE_COUNTED(CCustomTooltip);

public:
    CCustomTooltip() = default;
    virtual ~CCustomTooltip();
    CCustomTooltip(const CCustomTooltip&) = delete;
    CCustomTooltip& operator=(const CCustomTooltip&) = delete;

    // (Re)creates the tip window for the panel window; TRUE when it exists.
    BOOL Create(HWND hOwner);
    // Registers a rectangle of the owner's client area with its text; the TTM_ADDTOOLW result.
    LRESULT AddTool(HWND hOwner, const RECT& rect, const wchar_t* pszText, UINT_PTR nId);

    HWND m_hTooltip = nullptr;
    HWND m_hOwner = nullptr;
    bool m_bSubclassed = false;

private:
    void Release();
    void PlaceTip();
    static LRESULT CALLBACK OwnerProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR uIdSubclass,
                                      DWORD_PTR dwRefData);
};
