// CDoubleBuffered: the one painter of every window of the library. WM_ERASEBKGND erases
// nothing (the painter covers every pixel, so nothing flickers); WM_PAINT and WM_PRINTCLIENT
// draw into a back buffer through T::Render and copy it into the target in one blit. The
// buffer holds the window as it looks on the screen, so the copy is made unmirrored into a
// mirrored target too.
//
// A paint renders and copies only the part it updates (the update region's bounding box): the
// rest of the target keeps its pixels, and whatever the buffer holds outside that part is never
// copied. While a window repaints at every step of a drag it keeps its buffer from one paint to
// the next and paints its steps straight into the window (PaintNow), which under Wine costs a
// fraction of an invalidation and its WM_PAINT.
#pragma once

#include <windows.h>

#include <memory>
#include <new>

#include "afx/afxgdi.h"

template <class T>
class CDoubleBuffered {
protected:
    // Placed first in T's message map by DOUBLE_BUFFERED_PAINT().
    BOOL ProcessPaintMessage(UINT uMsg, WPARAM wParam, LRESULT& lResult)
    {
        switch (uMsg) {
        case WM_ERASEBKGND: lResult = 1; return TRUE;
        case WM_PAINT: {
            CPaintDC dc(static_cast<T*>(this)->m_hWnd);
            DoPaint(dc, &dc.PaintStruct().rcPaint);
            lResult = 0;
            return TRUE;
        }
        case WM_PRINTCLIENT:
            DoPaint(reinterpret_cast<HDC>(wParam), nullptr);
            lResult = 0;
            return TRUE;
        default: return FALSE;
        }
    }

    // Keeps the back buffer between paints (made anew when the client size changes), or frees
    // it: a window at rest holds no buffer.
    void KeepBackBuffer(bool bKeep)
    {
        m_bKeepBuffer = bKeep;
        if (!bKeep && !m_bPainting) m_pBuffer.reset();
    }

    // Paints a part of the client area (the window's logical coordinates) into the window now.
    // A window that shows nothing at the moment (hidden, or its redraw turned off) gets the
    // part invalidated instead, for when it shows again.
    void PaintNow(const RECT& rcArea)
    {
        HWND hWnd = static_cast<T*>(this)->m_hWnd;
        if (!hWnd || ::IsRectEmpty(&rcArea)) return;
        HDC hDC = ::IsWindowVisible(hWnd) ? ::GetDC(hWnd) : nullptr;
        if (!hDC) {
            ::InvalidateRect(hWnd, &rcArea, FALSE);
            return;
        }
        DoPaint(hDC, &rcArea);
        ::ReleaseDC(hWnd, hDC);
    }

    // Renders the part (logical coordinates of the target; null: all of the client area) and
    // copies it into the target.
    void DoPaint(HDC hDC, const RECT* prcArea)
    {
        T& self = *static_cast<T*>(this);
        RECT rcClient = {};
        if (!hDC || !::GetClientRect(self.m_hWnd, &rcClient) || rcClient.right <= 0 || rcClient.bottom <= 0) return;
        const DWORD dwLayout = ::GetLayout(hDC);
        const bool bTargetMirrored = dwLayout != GDI_ERROR && (dwLayout & LAYOUT_RTL);
        RECT rcArea = rcClient;
        if (prcArea) {
            RECT rc = *prcArea;
            if (bTargetMirrored)
                rc = {rcClient.right - prcArea->right, prcArea->top, rcClient.right - prcArea->left, prcArea->bottom};
            if (!::IntersectRect(&rcArea, &rc, &rcClient)) return;
        }

        std::unique_ptr<CMemoryDC> pTransient;
        // A paint inside a paint of the same window (its parent answering a message of Render
        // by updating it) must not draw over the buffer in use.
        const bool bKept = m_bKeepBuffer && !m_bPainting;
        std::unique_ptr<CMemoryDC>& pBuffer = bKept ? m_pBuffer : pTransient;
        if (!pBuffer || pBuffer->Width() != rcClient.right || pBuffer->Height() != rcClient.bottom) {
            pBuffer.reset();
            pBuffer.reset(new (std::nothrow) CMemoryDC(hDC, rcClient.right, rcClient.bottom));
        }
        if (!pBuffer || !pBuffer->IsValid()) return;
        CMemoryDC& memDC = *pBuffer;
        {
            // A kept buffer starts every paint in the state of a new one.
            CSaveDC save(memDC);
            if (!::EqualRect(&rcArea, &rcClient))
                ::IntersectClipRect(memDC, rcArea.left, rcArea.top, rcArea.right, rcArea.bottom);
            const bool bWasPainting = m_bPainting;
            m_bPainting = true;
            self.Render(memDC);
            m_bPainting = bWasPainting;
        }
        if (bTargetMirrored) ::SetLayout(hDC, 0);
        ::BitBlt(hDC, rcArea.left, rcArea.top, rcArea.right - rcArea.left, rcArea.bottom - rcArea.top, memDC,
                 rcArea.left, rcArea.top, SRCCOPY);
        if (bTargetMirrored) ::SetLayout(hDC, dwLayout);
    }

private:
    std::unique_ptr<CMemoryDC> m_pBuffer;
    bool m_bKeepBuffer = false;
    bool m_bPainting = false;
};

// The painter's messages, first in a message map.
#define DOUBLE_BUFFERED_PAINT() \
    if (ProcessPaintMessage(uMsg, wParam, lResult)) return TRUE;
