// CDoubleBuffered: the one painter of every window of the library. WM_ERASEBKGND erases
// nothing (the painter covers every pixel, so nothing flickers); WM_PAINT and WM_PRINTCLIENT
// draw the whole client area into a back buffer through T::Render and copy it into the target
// in one blit. The buffer holds the window as it looks on the screen, so the copy is made
// unmirrored into a mirrored target too.
#pragma once

#include <windows.h>

#include "afx/afxgdi.h"

template <class T>
class CDoubleBuffered {
protected:
    // Placed first in T's message map by DOUBLE_BUFFERED_PAINT().
    BOOL ProcessPaintMessage(UINT uMsg, WPARAM wParam, LRESULT& lResult)
    {
        switch (uMsg) {
        case WM_ERASEBKGND:
            lResult = 1;
            return TRUE;
        case WM_PAINT: {
            CPaintDC dc(static_cast<T*>(this)->m_hWnd);
            DoPaint(dc);
            lResult = 0;
            return TRUE;
        }
        case WM_PRINTCLIENT:
            DoPaint(reinterpret_cast<HDC>(wParam));
            lResult = 0;
            return TRUE;
        default:
            return FALSE;
        }
    }

    void DoPaint(HDC hDC)
    {
        T& self = *static_cast<T*>(this);
        RECT rcClient = {};
        if (!hDC || !::GetClientRect(self.m_hWnd, &rcClient) || rcClient.right <= 0 || rcClient.bottom <= 0) return;
        CMemoryDC memDC(hDC, rcClient.right, rcClient.bottom);
        if (!memDC.IsValid()) return;
        self.Render(memDC);
        const DWORD dwLayout = ::GetLayout(hDC);
        const bool bTargetMirrored = dwLayout != GDI_ERROR && (dwLayout & LAYOUT_RTL);
        if (bTargetMirrored) ::SetLayout(hDC, 0);
        ::BitBlt(hDC, 0, 0, rcClient.right, rcClient.bottom, memDC, 0, 0, SRCCOPY);
        if (bTargetMirrored) ::SetLayout(hDC, dwLayout);
    }
};

// The painter's messages, first in a message map.
#define DOUBLE_BUFFERED_PAINT() \
    if (ProcessPaintMessage(uMsg, wParam, lResult)) return TRUE;
