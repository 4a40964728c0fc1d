// CImage: a DIB section with its size, drawn with per-pixel alpha.
#pragma once

#include <windows.h>

class CImage {
public:
    CImage() = default;
    virtual ~CImage() { Destroy(); }
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // A bottom-up DIB section; with 32 bits and bHasAlpha its pixels are premultiplied BGRA.
    BOOL Create(int nWidth, int nHeight, int nBPP, bool bHasAlpha = true);
    void Destroy();
    bool IsNull() const { return m_hBitmap == nullptr; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBPP() const { return m_nBPP; }
    // Start of the top row, and the signed step from one row to the next.
    void* GetBits() const;
    int GetPitch() const;
    HBITMAP GetHBITMAP() const
    {
        if (m_bPixelsPending) MakePixels();
        return m_hBitmap;
    }
    bool HasAlpha() const { return m_bHasAlpha; }

    // Draws the whole image at its natural size with the source constant alpha.
    BOOL AlphaBlend(HDC hDest, int xDest, int yDest, BYTE bSrcAlpha = 0xFF) const;
    // Draws the source rectangle into the destination rectangle, stretched when their sizes
    // differ, with per-pixel alpha when the image has it and the source constant alpha always.
    BOOL AlphaBlend(HDC hDest, const RECT& rcDest, const RECT& rcSrc, BYTE bSrcAlpha = 0xFF) const;

protected:
    // Called before anything reads or draws the pixels while m_bPixelsPending is set, so that
    // an image may make them on first use (a skin image rescaled only once a page paints it).
    virtual void MakePixels() const {}

    HBITMAP m_hBitmap = nullptr;
    void* m_pBits = nullptr;  // bottom row of the DIB
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBPP = 0;
    bool m_bHasAlpha = false;
    mutable bool m_bPixelsPending = false;
};
