#include "afxgdi.h"

IMPLEMENT_DYNAMIC(CFont, CObject)

BOOL CFont::CreateFontIndirect(const LOGFONTW* pLogFont)
{
    if (!pLogFont || m_hObject) return FALSE;
    m_hObject = ::CreateFontIndirectW(pLogFont);
    return m_hObject != nullptr;
}

BOOL CFont::DeleteObject()
{
    if (!m_hObject) return FALSE;
    ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return TRUE;
}

BOOL CFont::Attach(HFONT hFont)
{
    if (!hFont || m_hObject) return FALSE;
    m_hObject = hFont;
    return TRUE;
}

HFONT CFont::Detach()
{
    HFONT hFont = m_hObject;
    m_hObject = nullptr;
    return hFont;
}

int CFont::GetLogFont(LOGFONTW* pLogFont) const
{
    if (!m_hObject || !pLogFont) return 0;
    return ::GetObjectW(m_hObject, sizeof(LOGFONTW), pLogFont);
}

CMemoryDC::CMemoryDC(HDC hCompatible, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0) return;
    m_hDC = ::CreateCompatibleDC(hCompatible);
    if (!m_hDC) return;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = -nHeight;  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &m_pBits, nullptr, 0);
    if (!m_hBitmap) return;
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
}

CMemoryDC::~CMemoryDC()
{
    if (m_hDC && m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    if (m_hDC) ::DeleteDC(m_hDC);
}
