// Timing for the benchmarks: the median of repeated runs, reported against a floor that is
// measured in the same run.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "skin/skin_images.h"

inline double MedianMilliseconds(int runs, const std::function<void()>& body)
{
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        body();
        QueryPerformanceCounter(&b);
        times.push_back(1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(freq.QuadPart));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline void Report(const char* what, double floorMs, double measuredMs)
{
    std::printf("%-40s %9.2f ms  floor %9.2f ms  ratio %.2f\n", what, measuredMs, floorMs,
                floorMs > 0 ? measuredMs / floorMs : 0.0);
    std::fflush(stdout);
}

// The floor: find, copy and decode every image of the set, nothing else.
inline void DecodeSkinForFloor()
{
    HINSTANCE hInstance = GetModuleHandleW(nullptr);
    for (size_t i = 0; i < SkinImageCount(); ++i) {
        const UINT id = SkinImageTable()[i].id;
        HRSRC hRes = FindResourceW(hInstance, MAKEINTRESOURCEW(id), L"PNG");
        if (!hRes) continue;
        const DWORD size = SizeofResource(hInstance, hRes);
        const void* data = LockResource(LoadResource(hInstance, hRes));
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        memcpy(GlobalLock(block), data, size);
        IStream* stream = nullptr;
        CreateStreamOnHGlobal(block, FALSE, &stream);
        {
            Gdiplus::Bitmap bitmap(stream);
            Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
            Gdiplus::BitmapData pixels;
            if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &pixels) == Gdiplus::Ok)
                bitmap.UnlockBits(&pixels);
        }
        stream->Release();
        GlobalUnlock(block);
        GlobalFree(block);
    }
}
