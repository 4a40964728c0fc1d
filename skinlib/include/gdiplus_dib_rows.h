// The one copy of GDI+ pixels into a DIB section, for the control library and for the
// image loader of its callers, which both turn GDI+ bitmaps into DIB sections. Header-only,
// so that neither module links the other for it.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <cstring>

#include "afx/afximage.h"

// Copies the rows of a bitmap locked with a 32-bit format into a 32-bit DIB section of at
// least its size, top row first.
inline void CopyLockedRows(CImage& image, const Gdiplus::BitmapData& data)
{
    auto* pDest = static_cast<BYTE*>(image.GetBits());
    const auto* pSrc = static_cast<const BYTE*>(data.Scan0);
    for (UINT y = 0; y < data.Height; ++y, pDest += image.GetPitch(), pSrc += data.Stride)
        memcpy(pDest, pSrc, static_cast<size_t>(data.Width) * 4);
}
