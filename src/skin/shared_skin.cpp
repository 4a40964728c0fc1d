#include "shared_skin.h"

#include <string>
#include <vector>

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

}  // namespace

bool IsCustomFontUsable(HWND hWnd, LANGID language)
{
    return CustomFaceUsable(IsCustomFaceInstalled(hWnd), language);
}

void InitSharedSkin(HWND hPanel)
{
    if (++g_nSkinUsers > 1) return;
    g_nSkinUsers = 1;
    CDpiScaler::ComputeScale(hPanel);
    LoadSkinImages();
    g_ptSliderTrackOffset = {0, CDpiScaler::Y(9)};

    const SkinFontChoice fonts = ChooseSkinFonts(IsCustomFaceInstalled(hPanel), UiLanguage());
    int logPixelsY = 96;
    {
        CClientDC dc(hPanel);
        if (dc) logPixelsY = ::GetDeviceCaps(dc, LOGPIXELSY);
    }
    CreateSkinFont(g_fontNormal, fonts.normal, logPixelsY, fonts.face);
    CreateSkinFont(g_fontTitle, fonts.title, logPixelsY, fonts.face);
    CreateSkinFont(g_fontBold, fonts.bold, logPixelsY, fonts.face);
    CreateSkinFont(g_fontLarge, fonts.large, logPixelsY, fonts.face);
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
