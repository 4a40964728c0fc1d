#include "scale_rules.h"

#include <cstdint>
#include <cstdlib>

namespace {

int WithinOr(uint32_t stored, int low, int high, int fallback)
{
    return stored >= static_cast<uint32_t>(low) && stored <= static_cast<uint32_t>(high) ? static_cast<int>(stored)
                                                                                         : fallback;
}

}  // namespace

int BoundedScalingPercent(uint32_t stored)
{
    return WithinOr(stored, kMinScalingPercent, kMaxScalingPercent, kDefaultScalingPercent);
}

int BoundedDebugDpi(uint32_t stored) { return WithinOr(stored, kMinDebugDpi, kMaxDebugDpi, 0); }

int BoundedDebugChannels(uint32_t stored) { return WithinOr(stored, 1, kMaxDebugChannels, 0); }

float DpiScaleFactor(int logPixels, int cplScalingPercent)
{
    const float dpi = static_cast<float>(logPixels / 96.0);
    const float percent = static_cast<float>(cplScalingPercent / 100.0);
    return dpi * percent;
}

int ScaleDesignValue(int v, float f)
{
    const float product = static_cast<float>(v) * f;
    return static_cast<int>(product);
}

int ScaleImageExtent(int v, float f)
{
    const int n = ScaleDesignValue(v, f);
    return n < 1 ? 1 : n;
}

int MulDivRound(int a, int b, int c)
{
    if (c == 0) return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int ScaledFontHeight(int points, int logPixelsY, int cplScalingPercent)
{
    return -(MulDivRound(points, logPixelsY, 72) * cplScalingPercent) / 100;
}
