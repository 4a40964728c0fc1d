// Writes a bitmap as a PNG file with GDI+, for the tools that take pictures of windows.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <cwchar>
#include <vector>

// GDI+ must be started. Returns Gdiplus::UnknownImageFormat when there is no PNG encoder.
inline Gdiplus::Status SaveBitmapAsPng(HBITMAP bitmap, const wchar_t* file)
{
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return Gdiplus::UnknownImageFormat;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return Gdiplus::UnknownImageFormat;
    for (UINT i = 0; i < count; ++i) {
        if (!codecs[i].MimeType || std::wcscmp(codecs[i].MimeType, L"image/png") != 0) continue;
        Gdiplus::Bitmap image(bitmap, nullptr);
        Gdiplus::Status status = image.GetLastStatus();
        return status == Gdiplus::Ok ? image.Save(file, &codecs[i].Clsid, nullptr) : status;
    }
    return Gdiplus::UnknownImageFormat;
}
