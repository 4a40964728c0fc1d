#include "skin/font_rule.h"

#include <cwchar>

namespace {

constexpr unsigned kLangKorean = 0x12;
constexpr int kWeightNormal = 400;
constexpr int kWeightBold = 700;

}  // namespace

bool IsCustomFaceFullName(const wchar_t* fullName)
{
    return fullName && std::wcscmp(fullName, L"VelinForOstrel-100") == 0;
}

bool CustomFaceUsable(bool customFaceInstalled, unsigned short language)
{
    return customFaceInstalled && (language & 0x3FFu) != kLangKorean;
}

SkinFontChoice ChooseSkinFonts(bool customFaceInstalled, unsigned short language)
{
    if (CustomFaceUsable(customFaceInstalled, language))
        return {
            L"Velin For Ostrel 100", {12, kWeightNormal}, {10, kWeightNormal}, {11, kWeightBold}, {13, kWeightNormal}};
    return {L"Segoe UI", {10, kWeightNormal}, {11, kWeightNormal}, {11, kWeightBold}, {13, kWeightNormal}};
}
