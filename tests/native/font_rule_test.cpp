#include "skin/font_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Describe(const SkinFontSpec& f) { return std::to_string(f.points) + "pt/" + std::to_string(f.weight); }

TEST(FontRule, FaceAndSizesByLanguageAndInstalledFace)
{
    const SkinFontChoice custom = {L"Velin For Ostrel 100", {12, 400}, {10, 400}, {11, 700}, {13, 400}};
    const SkinFontChoice plain = {L"Segoe UI", {10, 400}, {11, 400}, {11, 700}, {13, 400}};
    struct Case {
        unsigned short language;
        bool installed;
        const SkinFontChoice& expected;
    };
    // clang-format off
    const Case cases[] = {
        {1042, true, plain},     // Korean never takes the product's face
        {1042, false, plain},
        {0x0012, true, plain},   // Korean, neutral sublanguage
        {0x0812, true, plain},   // Korean (Johab)
        {0x0409, true, custom},
        {0x0409, false, plain},
        {0x0411, true, custom},  // Japanese
        {0x0804, true, custom},  // Chinese (Simplified)
        {0x040D, true, custom},
        {0x0000, true, custom},
        {0x0000, false, plain},
    };
    // clang-format on
    for (const Case& c : cases) {
        const SkinFontChoice got = ChooseSkinFonts(c.installed, c.language);
        SCOPED_TRACE(testing::Message() << std::hex << c.language << (c.installed ? " installed" : " not installed"));
        EXPECT_EQ(std::wstring(got.face), std::wstring(c.expected.face));
        EXPECT_EQ(Describe(got.normal), Describe(c.expected.normal));
        EXPECT_EQ(Describe(got.title), Describe(c.expected.title));
        EXPECT_EQ(Describe(got.bold), Describe(c.expected.bold));
        EXPECT_EQ(Describe(got.large), Describe(c.expected.large));
        EXPECT_EQ(CustomFaceUsable(c.installed, c.language), &c.expected == &custom);
    }
}

TEST(FontRule, OnlyTheExactFullNameCountsAsInstalled)
{
    EXPECT_TRUE(IsCustomFaceFullName(L"VelinForOstrel-100"));
    for (const wchar_t* name : {L"velinforostrel-100", L"Velin For Ostrel 100", L"VelinForOstrel-100 Bold",
                                L"VelinForOstrel", L"", static_cast<const wchar_t*>(nullptr)})
        EXPECT_FALSE(IsCustomFaceFullName(name)) << (name ? std::wstring(name).size() : 0);
}

}  // namespace
