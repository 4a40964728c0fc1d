#include "shared_skin.h"

#include <string>
#include <vector>

#include "skin/dpi_scaler.h"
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

const wchar_t kInterfaceFace[] = L"Segoe UI";
const wchar_t kCustomFace[] = L"Velin For Ostrel 100";
const wchar_t kCustomFullName[] = L"VelinForOstrel-100";
constexpr LANGID kKorean = 1042;

int CALLBACK CollectFullNames(const LOGFONTW* pLogFont, const TEXTMETRICW*, DWORD, LPARAM lParam)
{
    const auto* pEnum = reinterpret_cast<const ENUMLOGFONTEXW*>(pLogFont);
    reinterpret_cast<std::vector<std::wstring>*>(lParam)->push_back(pEnum->elfFullName);
    return 1;
}

void CreateSkinFont(CFont& font, int points, int weight, int logPixelsY, const wchar_t* face)
{
    font.DeleteObject();
    LOGFONTW lf = {};
    lf.lfHeight = ScaledFontHeight(points, logPixelsY, CDpiScaler::m_nCplScalingFactor);
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FF_SWISS;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    font.CreateFontIndirect(&lf);
}

}  // namespace

bool IsCustomFontUsable(HWND hWnd, LANGID language)
{
    std::vector<std::wstring> names;
    {
        CClientDC dc(hWnd);
        if (!dc) return false;
        LOGFONTW lf = {};
        lf.lfCharSet = DEFAULT_CHARSET;
        ::EnumFontFamiliesExW(dc, &lf, CollectFullNames, reinterpret_cast<LPARAM>(&names), 0);
    }
    bool installed = false;
    for (const std::wstring& name : names) installed = installed || name == kCustomFullName;
    return installed && language != kKorean;
}

void InitSharedSkin(HWND hPanel)
{
    if (++g_nSkinUsers > 1) return;
    g_nSkinUsers = 1;
    CDpiScaler::ComputeScale(hPanel);
    LoadSkinImages();
    g_ptSliderTrackOffset = {0, CDpiScaler::Y(9)};

    const bool custom = IsCustomFontUsable(hPanel, UiLanguage());
    const wchar_t* face = custom ? kCustomFace : kInterfaceFace;
    int logPixelsY = 96;
    {
        CClientDC dc(hPanel);
        if (dc) logPixelsY = ::GetDeviceCaps(dc, LOGPIXELSY);
    }
    CreateSkinFont(g_fontNormal, custom ? 12 : 10, FW_NORMAL, logPixelsY, face);
    CreateSkinFont(g_fontTitle, custom ? 10 : 11, FW_NORMAL, logPixelsY, face);
    CreateSkinFont(g_fontBold, 11, FW_BOLD, logPixelsY, face);
    CreateSkinFont(g_fontLarge, 13, FW_NORMAL, logPixelsY, face);
}

void ReleaseSharedSkin()
{
    if (--g_nSkinUsers > 0) return;
    g_nSkinUsers = 0;
    FreeSkinImages();
    g_fontNormal.DeleteObject();
    g_fontTitle.DeleteObject();
    g_fontBold.DeleteObject();
    g_fontLarge.DeleteObject();
}
