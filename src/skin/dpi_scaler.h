// CDpiScaler: the two factors that turn design units into pixels.
#pragma once

#include <windows.h>

#include "afx/afxwin.h"

class CDpiScaler : public CObject {
    DECLARE_DYNAMIC(CDpiScaler)
public:
    // From the window's DPI and the host's "CplScalingFactor" percentage.
    static void ComputeScale(HWND hWnd);
    // The singleton, computing the factors on first use when no panel has yet.
    static CDpiScaler& Instance();
    static bool IsScaled() { return m_fScaleX != 1.0f || m_fScaleY != 1.0f; }
    static int X(int v);
    static int Y(int v);

    static float m_fScaleX;
    static float m_fScaleY;
    static int m_nCplScalingFactor;  // keeps the last value read; out of bounds reads as 100
    // The vertical DPI the last ComputeScale measured.
    static int m_nDpi;
    // The factors at a DPI with the host's percentage, read afresh; the members stay.
    static void ScaleAtDpi(int nDpi, float& fScaleX, float& fScaleY);

private:
    static bool m_bNeedsComputing;
};

// "DebugDPI" within its bounds (skin/scale_rules.h), else 0.
int ReadDebugDpi();
// "DebugDPI" when set and within its bounds, else the smaller of the screen's two DPI values.
int GetEffectiveDpi();
