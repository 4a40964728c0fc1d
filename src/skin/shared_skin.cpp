#include "shared_skin.h"

#include <algorithm>
#include <atomic>
#include <new>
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
        // Nothing thrown here reaches the host's message loop; the next page or the unload
        // frees what a failed tick left.
        try {
            if (hWnd == g_hGraceWnd) EndSkinGracePeriod();
            else ::DestroyWindow(hWnd);  // a wait another thread's page ended
        } catch (...) {
        }
        AfxReleaseModuleThreadIfIdle();
        return 0;
    }
    return ::CallWindowProcW(g_pfnGraceBaseProc.load(), hWnd, message, wParam, lParam);
}

// A message-only window of a system class carries the timer, so that no class of this module
// has to be unregistered when it unloads. Its procedure is swapped by hand, not put on the
// system's subclass chain: the window belongs to the thread that let the last page go, which
// need not be the one that unloads the module, and only the window's own thread may take a
// chained procedure out again, while any thread of the process may hand the window its system
// procedure back (ReleaseSkinAtUnload). A class of this module would not help either: it cannot
// be unregistered while another thread's window of it lives.
bool StartGraceTimer()
{
    if (g_hGraceWnd) return true;
    HWND hWnd =
        ::CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, AfxGetInstanceHandle(), nullptr);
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

bool IsCustomFontUsable(HWND hWnd, LANGID language) { return CustomFaceUsable(IsCustomFaceInstalled(hWnd), language); }

void InitSharedSkin(HWND hPanel)
{
    if (++g_nSkinUsers > 1) return;
    g_nSkinUsers = 1;
    StopGraceTimer();
    const float fKeptX = CDpiScaler::m_fScaleX, fKeptY = CDpiScaler::m_fScaleY;
    CDpiScaler::ComputeScale(hPanel);
    // Images kept from the last page serve while the scale is the same.
    if (SkinImagesLoaded() && CDpiScaler::m_fScaleX == fKeptX && CDpiScaler::m_fScaleY == fKeptY) ReopenSkinBitmaps();
    else LoadSkinImages();
    g_ptSliderTrackOffset = {0, CDpiScaler::Y(9)};

    // The DPI the scale was measured at: the window's own on a monitor of another DPI.
    const int logPixelsY = CDpiScaler::m_nDpi;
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
    // cannot be destroyed from here; it is handed to the system's default procedure instead,
    // not to its class's: under the host's manifest that is the common controls', which may
    // unload with this module before the window's thread takes the close.
    if (g_hGraceWnd && !::DestroyWindow(g_hGraceWnd)) {
        ::SetWindowLongPtrW(g_hGraceWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&::DefWindowProcW));
        ::PostMessageW(g_hGraceWnd, WM_CLOSE, 0, 0);
    }
    g_hGraceWnd = nullptr;
    EndSkinGracePeriod();
}

// ---------------------------------------------------------------------------------------------
// Sets of other DPIs

struct CSkinSet {
    int nDpi = 96;
    LANGID language = 0;
    float fScaleX = 1.0f, fScaleY = 1.0f;
    POINT ptSliderTrackOffset = {0, 9};
    CFont fonts[4];  // normal, title, bold, large
    CSkinImageStore* pStore = nullptr;
    int nUsers = 0;
};

namespace {

std::vector<CSkinSet*> g_sets;
CSkinSet* g_pActiveSet = nullptr;
// The shared skin's own values while another set is in use.
struct {
    float fScaleX, fScaleY;
    POINT ptSliderTrackOffset;
} g_sharedValues = {1.0f, 1.0f, {0, 9}};

}  // namespace

int SharedSkinDpi() { return CDpiScaler::m_nDpi; }

CSkinSet* ActivateSkinSet(CSkinSet* pSet)
{
    // A set released meanwhile (its last page went inside the call) is no longer there.
    if (pSet && std::find(g_sets.begin(), g_sets.end(), pSet) == g_sets.end()) pSet = nullptr;
    CSkinSet* pPrevious = g_pActiveSet;
    if (pSet == pPrevious) return pPrevious;
    if (!pPrevious) g_sharedValues = {CDpiScaler::m_fScaleX, CDpiScaler::m_fScaleY, g_ptSliderTrackOffset};
    if (pSet) {
        CDpiScaler::m_fScaleX = pSet->fScaleX;
        CDpiScaler::m_fScaleY = pSet->fScaleY;
        g_ptSliderTrackOffset = pSet->ptSliderTrackOffset;
        SelectSkinImageStore(pSet->pStore);
    } else {
        CDpiScaler::m_fScaleX = g_sharedValues.fScaleX;
        CDpiScaler::m_fScaleY = g_sharedValues.fScaleY;
        g_ptSliderTrackOffset = g_sharedValues.ptSliderTrackOffset;
        SelectSkinImageStore(nullptr);
    }
    g_pActiveSet = pSet;
    return pPrevious;
}

CFont* SkinFont(CFont& role)
{
    if (!g_pActiveSet) return &role;
    if (&role == &g_fontTitle) return &g_pActiveSet->fonts[1];
    if (&role == &g_fontBold) return &g_pActiveSet->fonts[2];
    if (&role == &g_fontLarge) return &g_pActiveSet->fonts[3];
    return &g_pActiveSet->fonts[0];
}

CSkinSet* AcquireSkinSet(HWND hPanel, int nDpi)
{
    const LANGID language = UiLanguage();
    for (CSkinSet* pSet : g_sets)
        if (pSet->nDpi == nDpi && pSet->language == language) {
            ++pSet->nUsers;
            return pSet;
        }
    auto* pSet = new (std::nothrow) CSkinSet;
    if (!pSet) return nullptr;
    pSet->pStore = NewSkinImageStore();
    if (!pSet->pStore) {
        delete pSet;
        return nullptr;
    }
    pSet->nDpi = nDpi;
    pSet->language = language;
    CDpiScaler::ScaleAtDpi(nDpi, pSet->fScaleX, pSet->fScaleY);
    pSet->ptSliderTrackOffset = {0, ScaleDesignValue(9, pSet->fScaleY)};
    pSet->nUsers = 1;
    g_sets.push_back(pSet);
    // Its images load at its own factors when first asked for.
    CSkinSetScope scope(pSet);
    LoadSkinImages();
    const SkinFontChoice fonts = ChooseSkinFonts(IsCustomFaceInstalled(hPanel), language);
    CreateSkinFont(pSet->fonts[0], fonts.normal, nDpi, fonts.face);
    CreateSkinFont(pSet->fonts[1], fonts.title, nDpi, fonts.face);
    CreateSkinFont(pSet->fonts[2], fonts.bold, nDpi, fonts.face);
    CreateSkinFont(pSet->fonts[3], fonts.large, nDpi, fonts.face);
    return pSet;
}

void ReleaseSkinSet(CSkinSet* pSet)
{
    if (!pSet || --pSet->nUsers > 0) return;
    if (g_pActiveSet == pSet) ActivateSkinSet(nullptr);
    for (auto it = g_sets.begin(); it != g_sets.end(); ++it)
        if (*it == pSet) {
            g_sets.erase(it);
            break;
        }
    DeleteSkinImageStore(pSet->pStore);
    delete pSet;
}
