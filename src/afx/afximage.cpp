#include "afximage.h"

#include "afxgdi.h"

BOOL CImage::Create(int nWidth, int nHeight, int nBPP, bool bHasAlpha)
{
    Destroy();
    if (nWidth <= 0 || nHeight <= 0 || (nBPP != 24 && nBPP != 32)) return FALSE;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = static_cast<WORD>(nBPP);
    bmi.bmiHeader.biCompression = BI_RGB;
    m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
    if (!m_hBitmap) return FALSE;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBPP = nBPP;
    m_bHasAlpha = bHasAlpha && nBPP == 32;
    return TRUE;
}

void CImage::Destroy()
{
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = m_nBPP = 0;
    m_bHasAlpha = false;
    m_bPixelsPending = false;  // nothing left to make
}

int CImage::GetPitch() const
{
    int stride = ((m_nWidth * m_nBPP + 31) / 32) * 4;
    return -stride;  // bottom-up: the next row lies lower in memory
}

void* CImage::GetBits() const
{
    if (m_bPixelsPending) MakePixels();
    if (!m_pBits) return nullptr;
    return static_cast<BYTE*>(m_pBits) + static_cast<ptrdiff_t>(-GetPitch()) * (m_nHeight - 1);
}

BOOL CImage::AlphaBlend(HDC hDest, int xDest, int yDest, BYTE bSrcAlpha) const
{
    if (m_bPixelsPending) MakePixels();
    if (!m_hBitmap || !hDest) return FALSE;
    COwnedDC memDC(hDest);
    if (!memDC) return FALSE;
    CSelectObject select(memDC, m_hBitmap);
    const HDC hMem = memDC;
    BOOL ok;
    if (m_bHasAlpha) {
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, bSrcAlpha, AC_SRC_ALPHA};
        ok = ::AlphaBlend(hDest, xDest, yDest, m_nWidth, m_nHeight, hMem, 0, 0, m_nWidth, m_nHeight, bf);
    } else {
        ok = ::BitBlt(hDest, xDest, yDest, m_nWidth, m_nHeight, hMem, 0, 0, SRCCOPY);
    }
    return ok;
}

BOOL CImage::AlphaBlend(HDC hDest, const RECT& rcDest, const RECT& rcSrc, BYTE bSrcAlpha) const
{
    if (m_bPixelsPending) MakePixels();
    if (!m_hBitmap || !hDest) return FALSE;
    const int nDestW = rcDest.right - rcDest.left, nDestH = rcDest.bottom - rcDest.top;
    const int nSrcW = rcSrc.right - rcSrc.left, nSrcH = rcSrc.bottom - rcSrc.top;
    if (nDestW <= 0 || nDestH <= 0 || nSrcW <= 0 || nSrcH <= 0) return FALSE;
    if (rcSrc.left < 0 || rcSrc.top < 0 || rcSrc.right > m_nWidth || rcSrc.bottom > m_nHeight) return FALSE;
    COwnedDC memDC(hDest);
    if (!memDC) return FALSE;
    CSelectObject select(memDC, m_hBitmap);
    const HDC hMem = memDC;
    BOOL ok;
    if (m_bHasAlpha || bSrcAlpha != 0xFF) {
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, bSrcAlpha, static_cast<BYTE>(m_bHasAlpha ? AC_SRC_ALPHA : 0)};
        ok =
            ::AlphaBlend(hDest, rcDest.left, rcDest.top, nDestW, nDestH, hMem, rcSrc.left, rcSrc.top, nSrcW, nSrcH, bf);
    } else {
        ok = ::StretchBlt(hDest, rcDest.left, rcDest.top, nDestW, nDestH, hMem, rcSrc.left, rcSrc.top, nSrcW, nSrcH,
                          SRCCOPY);
    }
    return ok;
}
