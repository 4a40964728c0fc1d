// Design units to pixels: the scale factors, their conversion and the font height.
// No Windows header: these build natively too.
#pragma once

#include <cstdint>

// Registry DWORDs that size, count or scale the pages, as the pages take them. A value outside
// its range is the installer's or host's mistake (0 would make an invisible page, 10000 one that
// takes minutes to scale, 0x7FFFFFFF more than GDI+ can allocate), so it reads as the default.
constexpr int kMinScalingPercent = 50;
constexpr int kMaxScalingPercent = 500;
constexpr int kDefaultScalingPercent = 100;
constexpr int kMinDebugDpi = 48;
constexpr int kMaxDebugDpi = 960;
constexpr int kMaxDebugChannels = 32;
// "CplScalingFactor": 50 to 500, else 100.
int BoundedScalingPercent(uint32_t stored);
// "DebugDPI": 48 to 960, else 0 (not set: the screen's resolution decides).
int BoundedDebugDpi(uint32_t stored);
// "DebugChannels": 1 to 32, else 0 (not set: the device's channel count is used).
int BoundedDebugChannels(uint32_t stored);

// (float)(logPixels / 96.0) × (float)(percent / 100.0)
float DpiScaleFactor(int logPixels, int cplScalingPercent);
// (int)(v × f), the product in single precision, truncated toward zero.
int ScaleDesignValue(int v, float f);
// As ScaleDesignValue, at least one pixel: for image sizes.
int ScaleImageExtent(int v, float f);
// Rounds a × b / c to the nearest integer, halves away from zero; -1 when c is 0.
int MulDivRound(int a, int b, int c);
// -(MulDiv(points, logPixelsY, 72) × percent) / 100, truncated toward zero.
int ScaledFontHeight(int points, int logPixelsY, int cplScalingPercent);
