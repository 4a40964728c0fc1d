// GDI objects and device contexts of the layer. Owned and borrowed handles are different
// types: a CFont or COwnedGdiObject deletes its handle, a CFontHandle never does. Every DC and
// every selection is a scope, so no early return can leak one.
#pragma once

#include <windows.h>

#include "afxwin.h"

// ---------------------------------------------------------------------------------------------
// Fonts

// An owned font.
class CFont : public CObject {
    DECLARE_DYNAMIC(CFont)
public:
    CFont() = default;
    ~CFont() override { DeleteObject(); }
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    BOOL CreateFontIndirect(const LOGFONTW* pLogFont);
    // Deletes the font; FALSE when there was none.
    BOOL DeleteObject();
    // Takes ownership of a font; fails when the object already holds one.
    BOOL Attach(HFONT hFont);
    HFONT Detach();
    // Fills *pLogFont; returns the bytes written, 0 without a font.
    int GetLogFont(LOGFONTW* pLogFont) const;

    HFONT GetSafeHandle() const { return m_hObject; }
    operator HFONT() const { return m_hObject; }

    HFONT m_hObject = nullptr;
};

// A borrowed font: somebody else deletes it.
class CFontHandle {
public:
    CFontHandle(HFONT hFont = nullptr) : m_hFont(hFont) {}
    HFONT GetSafeHandle() const { return m_hFont; }
    operator HFONT() const { return m_hFont; }
    bool IsNull() const { return m_hFont == nullptr; }

private:
    HFONT m_hFont;
};

// ---------------------------------------------------------------------------------------------
// Other GDI objects

// An owned bitmap, brush, pen or region, deleted with DeleteObject.
template <class T>
class COwnedGdiObject {
public:
    explicit COwnedGdiObject(T h = nullptr) : m_h(h) {}
    ~COwnedGdiObject() { Reset(); }
    COwnedGdiObject(const COwnedGdiObject&) = delete;
    COwnedGdiObject& operator=(const COwnedGdiObject&) = delete;

    void Reset(T h = nullptr)
    {
        if (m_h) ::DeleteObject(m_h);
        m_h = h;
    }
    T Detach()
    {
        T h = m_h;
        m_h = nullptr;
        return h;
    }
    T Get() const { return m_h; }
    operator T() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }

private:
    T m_h;
};

using COwnedBitmap = COwnedGdiObject<HBITMAP>;
using COwnedBrush = COwnedGdiObject<HBRUSH>;
using COwnedPen = COwnedGdiObject<HPEN>;
using COwnedRgn = COwnedGdiObject<HRGN>;

// ---------------------------------------------------------------------------------------------
// Device contexts

// GetDC / ReleaseDC.
class CClientDC {
public:
    explicit CClientDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
    ~CClientDC()
    {
        if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    }
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;
    operator HDC() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// CreateCompatibleDC / DeleteDC: a memory DC to blit from. Objects selected into it are
// deselected first (a CSelectObject declared after it).
class COwnedDC {
public:
    explicit COwnedDC(HDC hCompatible) : m_hDC(::CreateCompatibleDC(hCompatible)) {}
    ~COwnedDC()
    {
        if (m_hDC) ::DeleteDC(m_hDC);
    }
    COwnedDC(const COwnedDC&) = delete;
    COwnedDC& operator=(const COwnedDC&) = delete;
    operator HDC() const { return m_hDC; }

private:
    HDC m_hDC;
};

// BeginPaint / EndPaint.
class CPaintDC {
public:
    explicit CPaintDC(HWND hWnd) : m_hWnd(hWnd) { m_hDC = ::BeginPaint(hWnd, &m_ps); }
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    operator HDC() const { return m_hDC; }
    const PAINTSTRUCT& PaintStruct() const { return m_ps; }

private:
    HWND m_hWnd;
    HDC m_hDC;
    PAINTSTRUCT m_ps = {};
};

// SaveDC / RestoreDC: everything selected or clipped inside the scope is undone at its end.
class CSaveDC {
public:
    explicit CSaveDC(HDC hDC) : m_hDC(hDC), m_nSaved(::SaveDC(hDC)) {}
    ~CSaveDC()
    {
        if (m_nSaved) ::RestoreDC(m_hDC, m_nSaved);
    }
    CSaveDC(const CSaveDC&) = delete;
    CSaveDC& operator=(const CSaveDC&) = delete;

private:
    HDC m_hDC;
    int m_nSaved;
};

// Selects an object into a DC for the scope.
class CSelectObject {
public:
    CSelectObject(HDC hDC, HGDIOBJ hObject) : m_hDC(hDC), m_hOld(hObject ? ::SelectObject(hDC, hObject) : nullptr) {}
    ~CSelectObject()
    {
        if (m_hOld) ::SelectObject(m_hDC, m_hOld);
    }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

// A memory DC with a 32-bit top-down DIB section of the given size selected into it: the
// back buffer of a double-buffered painter, and a readable canvas for tests.
class CMemoryDC {
public:
    CMemoryDC(HDC hCompatible, int nWidth, int nHeight);
    ~CMemoryDC();
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    bool IsValid() const { return m_hDC && m_hBitmap; }
    operator HDC() const { return m_hDC; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // Pixel (x, y) as 0x00RRGGBB plus the alpha byte; rows are Width() pixels apart.
    DWORD* Bits() const { return static_cast<DWORD*>(m_pBits); }
    DWORD Pixel(int x, int y) const { return Bits()[static_cast<size_t>(y) * m_nWidth + x]; }
    HBITMAP Bitmap() const { return m_hBitmap; }

private:
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    void* m_pBits = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
