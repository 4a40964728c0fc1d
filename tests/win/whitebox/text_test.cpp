// Text lookup by identifier in the effective language, its fallbacks, and the language choice.
#include <gtest/gtest.h>

#include "skin/string_ids.h"
#include "skin/ui_text.h"
#include "afx_printers.h"
#include "test_support.h"

using namespace testing_support;

namespace {

const wchar_t kGeneralKey[] = L"Software\\Kelvar Audio\\VexaAudio\\General";

class TextTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = UiLanguage(); }
    void TearDown() override { SetUiLanguage(m_saved); }

    ProductRegistry registry;
    LANGID m_saved = 0;
};

TEST_F(TextTest, EnglishTextsAndBuiltInFallbacks)
{
    SetUiLanguage(0x0409);
    EXPECT_EQ(LoadUiString(1090), L"In order to enable %s, %s is disabled.");
    // The table's own text wins over the built-in one.
    EXPECT_EQ(LoadUiString(1091), L"Don't remind me again.");
    EXPECT_EQ(LoadUiString(1074), L"YES");
    // An empty text takes the built-in fallback; other empty texts stay empty.
    EXPECT_EQ(LoadUiString(1066), L"Save Settings");
    EXPECT_EQ(LoadUiString(1103), L"");
    EXPECT_EQ(LoadUiString(60000), L"");
    EXPECT_EQ(LoadTableString(1066, 0x0409), L"");
}

TEST_F(TextTest, LanguagesFallBackToTheirPrimaryLanguageThenEnglish)
{
    SetUiLanguage(0x0436);  // Afrikaans: no table
    EXPECT_EQ(LoadUiString(1070), L"OK");
    EXPECT_EQ(LoadUiString(1067), L"Custom Preset");
    // Swiss German finds the German table.
    SetUiLanguage(0x0807);
    const CString swiss = LoadUiString(1067);
    SetUiLanguage(0x0407);
    EXPECT_EQ(swiss, LoadUiString(1067));
    EXPECT_NE(swiss, L"Custom Preset");
}

TEST_F(TextTest, LangIdValueSwitchesTheLanguage)
{
    struct Case {
        DWORD value;
        LANGID expected;
    };
    for (const Case& c : {Case{1031, 0x0407}, Case{0x040D, 0x040D}, Case{1041, 0x0411}, Case{0x12340407, 0x0407}}) {
        SetUiLanguage(0x0409);
        SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", c.value);
        ApplyUiLanguage();
        EXPECT_EQ(UiLanguage(), c.expected) << c.value;
        EXPECT_NE(LoadUiString(1072), L"Delete Preset") << c.value;  // translated
    }
    // A string value of the same name, or another name, changes nothing.
    SetUiLanguage(0x0409);
    const wchar_t text[] = L"1031";
    SetValue(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", REG_SZ, text, sizeof(text));
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID1031", 1031);
    ApplyUiLanguage();
    EXPECT_EQ(UiLanguage(), 0x0409);
}

TEST_F(TextTest, EnglishNamesMapToTheirIdentifiers)
{
    SetUiLanguage(0x0407);
    ApplyUiLanguage();  // the map is built in English whatever the language
    EXPECT_EQ(EnglishNameId(L"Music"), 1100u);
    EXPECT_EQ(EnglishNameId(L"Flat"), 1106u);
    EXPECT_EQ(EnglishNameId(L"Noisy Background"), 1820u);
    EXPECT_EQ(EnglishNameId(L"Gentle Enhancement"), 1859u);
    EXPECT_EQ(EnglishNameId(L"music"), 0u);
    EXPECT_EQ(EnglishNameId(L""), 0u);
    EXPECT_NE(LoadUiString(1100), L"Music");
    EXPECT_FALSE(LoadUiString(1100).IsEmpty());
}

}  // namespace
