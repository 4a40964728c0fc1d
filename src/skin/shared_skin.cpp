#include "shared_skin.h"

#include <atomic>
#include <string>
#include <vector>

#include "afx/afxwin.h"
#include "skin/dpi_scaler.h"
#include "skin/font_rule.h"
#include "skin/scale_rules.h"
#include "skin/skin_images.h"
#include "skin/ui_text.h"

int g_nSkinUsers = 0;
CFont g_fontNormal;
CFont g_fontTitle;
CFont g_fontBold;
CFont g_fontLarge;
POINT g_ptSliderTrackOffset = {0, 9};

namespace {

int CALLBACK CollectFullNames(const LOGFONTW* pLogFont, const TEXTMETRICW*, DWORD, LPARAM lParam)
{
    const auto* pEnum = reinterpret_cast<const ENUMLOGFONTEXW*>(pLogFont);
    reinterpret_cast<std::vector<std::wstring>*>(lParam)->push_back(pEnum->elfFullName);
    return 1;
}

void CreateSkinFont(CFont& font, const SkinFontSpec& spec, int logPixelsY, const wchar_t* face)
{
    font.DeleteObject();
    LOGFONTW lf = {};
    lf.lfHeight = ScaledFontHeight(spec.points, logPixelsY, CDpiScaler::m_nCplScalingFactor);
    lf.lfWeight = spec.weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FF_SWISS;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    font.CreateFontIndirect(&lf);
}

// Enumerates every family of every character set on the window's DC for the product's face.
bool IsCustomFaceInstalled(HWND hWnd)
{
    std::vector<std::wstring> names;
    {
        CClientDC dc(hWnd);
        if (!dc) return false;
        LOGFONTW lf = {};
        lf.lfCharSet = DEFAULT_CHARSET;
        ::EnumFontFamiliesExW(dc, &lf, CollectFullNames, reinterpret_cast<LPARAM>(&names), 0);
    }
    for (const std::wstring& name : names)
        if (IsCustomFaceFullName(name.c_str())) return true;
    return false;
}

struct FontKey {
    LANGID language;
    int nCplScalingFactor;
    int logPixelsY;
    bool operator==(const FontKey& o) const
    {
        return language == o.language && nCplScalingFactor == o.nCplScalingFactor && logPixelsY == o.logPixelsY;
    }
};
FontKey g_fontKey = {};

// The skin outlives the last page by this long, so that a host switching pages, which often
// closes the old page first, does not load it again.
constexpr UINT kGraceMs = 3000;
constexpr UINT_PTR kGraceTimerId = 1;
HWND g_hGraceWnd = nullptr;
// The system class's procedure: the same for every such window, read on whichever thread owns it.
std::atomic<WNDPROC> g_pfnGraceBaseProc{nullptr};

LRESULT CALLBACK GraceWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kGraceTimerId) {
        // The skin belongs to the thread that owns the module; while another thread's pages
        // use it, the wait asks again on its next tick.
        if (!AfxEnterModuleThread()) return 0;
        if (hWnd == g_hGraceWnd)
            EndSkinGracePeriod();
        else
            ::DestroyWindow(hWnd);  // a wait another thread's page ended
        AfxReleaseModuleThreadIfIdle();
        return 0;
    }
    return ::CallWindowProcW(g_pfnGraceBaseProc.load(), hWnd, message, wParam, lParam);
}

// A message-only window of a system class carries the timer, so that no class of this module
// has to be unregistered when it unloads.
bool StartGraceTimer()
{
    if (g_hGraceWnd) return true;
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  AfxGetInstanceHandle(), nullptr);
    if (!hWnd) return false;
    const auto pfnBase = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
    g_pfnGraceBaseProc = pfnBase;
    if (!pfnBase || !::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GraceWndProc)) ||
        !::SetTimer(hWnd, kGraceTimerId, kGraceMs, nullptr)) {
        ::DestroyWindow(hWnd);
        return false;
    }
    g_hGraceWnd = hWnd;
    return true;
}

void StopGraceTimer()
{
    if (!g_hGraceWnd) return;
    HWND hWnd = g_hGraceWnd;
    g_hGraceWnd = nullptr;
    // The wait of a thread whose pages are gone: that thread closes it.
    if (!::DestroyWindow(hWnd)) ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
}

}  // namespace

bool IsCustomFontUsable(HWND hWnd, LANGID language)
{
    return CustomFaceUsable(IsCustomFaceInstalled(hWnd), language);
}

void InitSharedSkin(HWND hPanel)
{
    if (++g_nSkinUsers > 1) return;
    g_nSkinUsers = 1;
    StopGraceTimer();
    const float fKeptX = CDpiScaler::m_fScaleX, fKeptY = CDpiScaler::m_fScaleY;
    CDpiScaler::ComputeScale(hPanel);
    // Images kept from the last page serve while the scale is the same.
    if (SkinImagesLoaded() && CDpiScaler::m_fScaleX == fKeptX && CDpiScaler::m_fScaleY == fKeptY)
        ReopenSkinBitmaps();
    else
        LoadSkinImages();
    g_ptSliderTrackOffset = {0, CDpiScaler::Y(9)};

    int logPixelsY = 96;
    {
        CClientDC dc(hPanel);
        if (dc) logPixelsY = ::GetDeviceCaps(dc, LOGPIXELSY);
    }
    const FontKey key = {UiLanguage(), CDpiScaler::m_nCplScalingFactor, logPixelsY};
    if (g_fontNormal.GetSafeHandle() && key == g_fontKey) return;
    g_fontKey = key;
    const SkinFontChoice fonts = ChooseSkinFonts(IsCustomFaceInstalled(hPanel), key.language);
    CreateSkinFont(g_fontNormal, fonts.normal, logPixelsY, fonts.face);
    CreateSkinFont(g_fontTitle, fonts.title, logPixelsY, fonts.face);
    CreateSkinFont(g_fontBold, fonts.bold, logPixelsY, fonts.face);
    CreateSkinFont(g_fontLarge, fonts.large, logPixelsY, fonts.face);
}

void ReleaseSharedSkin()
{
    if (--g_nSkinUsers > 0) return;
    g_nSkinUsers = 0;
    // GDI+ stops with the last page; its bitmaps cannot wait.
    FreeSkinBitmaps();
    if (!StartGraceTimer()) EndSkinGracePeriod();
}

void EndSkinGracePeriod()
{
    StopGraceTimer();
    if (g_nSkinUsers > 0) return;
    FreeSkinImages();
    g_fontNormal.DeleteObject();
    g_fontTitle.DeleteObject();
    g_fontBold.DeleteObject();
    g_fontLarge.DeleteObject();
}

bool IsSkinGracePeriodRunning() { return g_hGraceWnd != nullptr; }

void ReleaseSkinAtUnload()
{
    if (g_nSkinUsers > 0) return;
    // The timer must not fire into this module once it is gone. A window of another thread
    // cannot be destroyed from here; it is handed to the system's own procedure instead.
    if (g_hGraceWnd && !::DestroyWindow(g_hGraceWnd)) {
        ::SetWindowLongPtrW(g_hGraceWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnGraceBaseProc.load()));
        ::PostMessageW(g_hGraceWnd, WM_CLOSE, 0, 0);
    }
    g_hGraceWnd = nullptr;
    EndSkinGracePeriod();
}
