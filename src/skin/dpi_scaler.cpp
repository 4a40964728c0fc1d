#include "dpi_scaler.h"

#include "afx/afxgdi.h"
#include "afx/afxreg.h"
#include "settings/registry_layout.h"
#include "skin/page_dpi.h"
#include "skin/scale_rules.h"

IMPLEMENT_DYNAMIC(CDpiScaler, CObject)

float CDpiScaler::m_fScaleX = 1.0f;
float CDpiScaler::m_fScaleY = 1.0f;
int CDpiScaler::m_nCplScalingFactor = 100;
bool CDpiScaler::m_bNeedsComputing = true;
int CDpiScaler::m_nDpi = 96;

void CDpiScaler::ScaleAtDpi(int nDpi, float& fScaleX, float& fScaleY)
{
    CRegKey key;
    DWORD percent = 0;
    if (key.Open(HKEY_LOCAL_MACHINE, kHostKeyPath, KEY_READ) == ERROR_SUCCESS &&
        key.QueryDWORDValue(L"CplScalingFactor", percent, true) == ERROR_SUCCESS)
        m_nCplScalingFactor = BoundedScalingPercent(percent);
    fScaleX = fScaleY = DpiScaleFactor(nDpi, m_nCplScalingFactor);
}

void CDpiScaler::ComputeScale(HWND hWnd)
{
    // A regular DLL has no thread main window of its own: the given window decides.
    if (!hWnd || !::IsWindow(hWnd)) return;
    int dpiX, dpiY;
    {
        CClientDC dc(hWnd);
        if (!dc) return;
        dpiX = ::GetDeviceCaps(dc, LOGPIXELSX);
        dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
    }
    // A window on a monitor of its own DPI (per-monitor aware host) scales by that.
    const int windowDpi = WindowDpi(hWnd);
    if (windowDpi != dpiY) dpiX = dpiY = windowDpi;
    m_nDpi = dpiY;

    CRegKey key;
    DWORD percent = 0;
    if (key.Open(HKEY_LOCAL_MACHINE, kHostKeyPath, KEY_READ) == ERROR_SUCCESS &&
        key.QueryDWORDValue(L"CplScalingFactor", percent, true) == ERROR_SUCCESS)
        m_nCplScalingFactor = BoundedScalingPercent(percent);
    m_fScaleX = DpiScaleFactor(dpiX, m_nCplScalingFactor);
    m_fScaleY = DpiScaleFactor(dpiY, m_nCplScalingFactor);
    m_bNeedsComputing = false;
}

CDpiScaler& CDpiScaler::Instance()
{
    static CDpiScaler instance;
    if (m_bNeedsComputing) {
        m_bNeedsComputing = false;
        ComputeScale(nullptr);
    }
    return instance;
}

int CDpiScaler::X(int v) { return ScaleDesignValue(v, m_fScaleX); }

int CDpiScaler::Y(int v) { return ScaleDesignValue(v, m_fScaleY); }

int ReadDebugDpi() { return BoundedDebugDpi(static_cast<uint32_t>(ReadMachineGeneralDword(L"DebugDPI"))); }

int GetEffectiveDpi()
{
    const int debugDpi = ReadDebugDpi();
    if (debugDpi != 0) return debugDpi;
    CClientDC screen(nullptr);
    const int x = ::GetDeviceCaps(screen, LOGPIXELSX), y = ::GetDeviceCaps(screen, LOGPIXELSY);
    return x < y ? x : y;
}
