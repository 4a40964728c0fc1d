// Design units to pixels: the scale factors, their conversion and the font height.
// No Windows header: these build natively too.
#pragma once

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
