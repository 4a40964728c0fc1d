// Timing for the benchmarks: the median of repeated runs, reported against a floor that is
// measured in the same run.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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
