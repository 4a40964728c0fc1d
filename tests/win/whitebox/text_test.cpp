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

// A language without a table of its own reads the table of the same script, else English.
TEST_F(TextTest, LanguagesWithoutATableFallBackByScript)
{
    const wchar_t simplified[] = L"删除预设";
    const wchar_t traditional[] = L"刪除預設集";
    const wchar_t croatian[] = L"Izbriši predložak";
    const wchar_t english[] = L"Delete Preset";
    struct Case {
        LANGID language;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {0x1004, simplified},                      // Chinese (Singapore)
        {0x0004, simplified},                      // Chinese, Simplified script
        {0x0C04, traditional},                     // Chinese (Hong Kong)
        {0x1404, traditional},                     // Chinese (Macao)
        {0x241A, croatian},                        // Serbian (Latin, Serbia)
        {0x281A, english},                         // Serbian (Cyrillic, Serbia)
        {0x201A, english},                         // Bosnian (Cyrillic)
        {0x0016, L"Excluir predefinição"},         // Portuguese: the default, Brazil
        {0x0816, L"Eliminar predefinição"},        // Portuguese (Portugal): its own table
        {0x0807, L"Voreinstellung löschen"},       // German (Switzerland)
        {0x0436, english},                         // Afrikaans: no table
        {0x0000, english},                         // language neutral
    };
    for (const Case& c : cases) {
        SetUiLanguage(c.language);
        EXPECT_EQ(LoadUiString(1072), CString(c.expected)) << std::hex << c.language;
    }
    // The built-in fallbacks still apply under a fallback table.
    SetUiLanguage(0x0436);
    EXPECT_EQ(LoadUiString(1067), L"Custom Preset");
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
