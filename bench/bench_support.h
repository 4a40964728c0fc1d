// Timing for the benchmarks: the median of repeated runs, reported against a floor that is
// measured in the same run.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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

struct Pair {
    double floorMs, measuredMs;
};

// Alternates the floor and the measurement, `runs` times each, and gives their medians. A
// prepare step, untimed, runs before each pair with the round's number, so that every round can
// work on other data (or start cold).
// Each round's time of the floor and of the measurement, in their order.
inline void AlternateTimes(int runs, const std::function<void()>& floor, const std::function<void()>& measured,
                           const std::function<void(int)>& prepare, std::vector<double>& a, std::vector<double>& b)
{
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare(i);
        a.push_back(MedianMilliseconds(1, floor));
        b.push_back(MedianMilliseconds(1, measured));
    }
}

inline Pair Alternate(int runs, const std::function<void()>& floor, const std::function<void()>& measured,
                      const std::function<void(int)>& prepare = nullptr)
{
    std::vector<double> a, b;
    AlternateTimes(runs, floor, measured, prepare, a, b);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {a[a.size() / 2], b[b.size() / 2]};
}

// Calls `use` with a stream on a copy of PNG resource `id` of this program, as the skin reads it.
inline void WithPngStream(UINT id, const std::function<void(IStream*)>& use)
{
    HINSTANCE hInstance = GetModuleHandleW(nullptr);
    HRSRC hRes = FindResourceW(hInstance, MAKEINTRESOURCEW(id), L"PNG");
    if (!hRes) return;
    const DWORD size = SizeofResource(hInstance, hRes);
    const void* data = LockResource(LoadResource(hInstance, hRes));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(block), data, size);
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(block, FALSE, &stream);
    use(stream);
    stream->Release();
    GlobalUnlock(block);
    GlobalFree(block);
}

// The floor: find, copy and decode every image of the set, nothing else.
inline void DecodeSkinForFloor()
{
    for (size_t i = 0; i < SkinImageCount(); ++i) {
        WithPngStream(SkinImageTable()[i].id, [](IStream* stream) {
            Gdiplus::Bitmap bitmap(stream);
            Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
            Gdiplus::BitmapData pixels;
            if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &pixels) == Gdiplus::Ok)
                bitmap.UnlockBits(&pixels);
        });
    }
}

// Per-round ratios of the measurement to its floor, the two run alternately in each round.
struct RatioSpread {
    double floorMs, measuredMs;  // medians
    double median, low, high;    // of the per-round ratios
};

inline RatioSpread SpreadOf(std::vector<double> floors, std::vector<double> measured)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < floors.size(); ++i) ratios.push_back(floors[i] > 0 ? measured[i] / floors[i] : 0.0);
    std::sort(floors.begin(), floors.end());
    std::sort(measured.begin(), measured.end());
    std::sort(ratios.begin(), ratios.end());
    return {floors[floors.size() / 2], measured[measured.size() / 2], ratios[ratios.size() / 2], ratios.front(),
            ratios.back()};
}

inline RatioSpread AlternateRatios(int runs, const std::function<void()>& floor, const std::function<void()>& measured,
                                   const std::function<void(int)>& prepare = nullptr)
{
    std::vector<double> a, b;
    AlternateTimes(runs, floor, measured, prepare, a, b);
    return SpreadOf(a, b);
}

// One line: both medians, the median ratio and its range over the rounds, and the goal.
inline void ReportSpread(const char* what, const RatioSpread& r, double goal)
{
    std::printf("%-46s %8.2f ms  floor %8.2f ms  ratio %.2f (%.2f-%.2f)  goal <= %.2f %s\n", what, r.measuredMs,
                r.floorMs, r.median, r.low, r.high, goal, r.median <= goal ? "met" : "NOT MET");
    std::fflush(stdout);
}
