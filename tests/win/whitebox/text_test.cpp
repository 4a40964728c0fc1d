// Text lookup by identifier in the effective language, its fallbacks, the language choice,
// and the face the skin's fonts take in that language.
#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"
#include "afx_printers.h"
#include "test_support.h"

using namespace testing_support;

namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = UiLanguage();
        m_bSavedFixed = IsUiLanguageFixed();
    }
    void TearDown() override
    {
        if (m_bSavedFixed) SetUiLanguage(m_saved);
        else FollowThreadUiLanguage();
    }

    ProductRegistry registry;
    LANGID m_saved = 0;
    bool m_bSavedFixed = false;
};

// Whether a child of the window shows exactly that text.
bool ShowsText(HWND parent, const CString& text)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (AfxGetWindowText(child) == text) return true;
    return false;
}

TEST_F(TextTest, EnglishTextsAndBuiltInFallbacks)
{
    SetUiLanguage(0x0409);
    EXPECT_EQ(LoadUiString(1090), L"In order to enable %s, %s is disabled.");
    // The table's own text wins over the built-in one.
    EXPECT_EQ(LoadUiString(1091), L"Don't remind me again.");
    EXPECT_EQ(LoadUiString(1074), L"YES");
    EXPECT_EQ(LoadUiString(1066), L"Save Settings");
    EXPECT_EQ(LoadUiString(1103), L"");
    EXPECT_EQ(LoadUiString(60000), L"");

    // A resource module without the tables: the texts a panel cannot do without still have
    // their built-in English, every other text stays empty.
    const HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(GetModuleHandleW(L"kernel32.dll"));
    EXPECT_EQ(LoadTableString(1066, 0x0409), L"");
    EXPECT_EQ(LoadUiString(1066), L"Save Settings");
    EXPECT_EQ(LoadUiString(1091), L"Don\u2019t remind me again");
    EXPECT_EQ(LoadUiString(1090), L"In order to enable %s, %s is disabled.");
    EXPECT_EQ(LoadUiString(1069), L"");
    AfxSetResourceHandle(saved);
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
    // clang-format off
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
    // clang-format on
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

// Without "LangID%d" the texts follow the thread's language as it is when they are loaded, also
// after pages came and went; once the value fixed a language, a switch of the thread's changes
// nothing. Wine's thread language never changes, so the test answers the library's query of it.
TEST_F(TextTest, ThreadLanguageIsReadWhenATextIsNeededUntilLangIdFixesIt)
{
    static LANGID threadLanguage = 0x0407;
    const ThreadUiLanguageQuery system = SetThreadUiLanguageQuery([] { return threadLanguage; });
    FollowThreadUiLanguage();
    HostWindow host;
    auto pageShows = [&](LANGID language) {
        HWND page = KelvarCrvGUI_Initialize(host.hwnd(), "ZP21", 0, nullptr, nullptr);
        const bool shown = page && ShowsText(page, LoadTableString(IDS_PRESET, language));
        KelvarCrvGUI_Uninitialize(page);
        return shown;
    };

    threadLanguage = 0x0407;
    EXPECT_EQ(UiLanguage(), 0x0407);
    EXPECT_TRUE(pageShows(0x0407));
    threadLanguage = 0x040C;
    EXPECT_EQ(UiLanguage(), 0x040C);
    EXPECT_EQ(LoadUiString(IDS_PRESET), L"Pr\u00e9r\u00e9glage");
    EXPECT_TRUE(pageShows(0x040C));

    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", 0x0410);
    EXPECT_TRUE(pageShows(0x0410));
    threadLanguage = 0x0407;
    EXPECT_EQ(UiLanguage(), 0x0410);
    EXPECT_TRUE(pageShows(0x0410));

    SetThreadUiLanguageQuery(system);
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

// A copy of a font file whose naming table calls it the product's face, so that the face is
// really installed (privately, for this process) and enumerated as the skin finds it.
class CustomFaceFile {
public:
    CustomFaceFile()
    {
        std::ifstream in("Z:\\usr\\share\\fonts\\truetype\\liberation\\LiberationSans-Regular.ttf", std::ios::binary);
        const std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<uint8_t> renamed = Renamed(font);
        if (renamed.empty()) return;
        wchar_t dir[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        m_path = std::wstring(dir) + L"vexa_custom_face.ttf";
        std::ofstream out(m_path.c_str(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(renamed.data()), renamed.size());
        out.close();
        m_added = out.good() && AddFontResourceExW(m_path.c_str(), FR_PRIVATE, nullptr) > 0;
    }
    ~CustomFaceFile()
    {
        if (m_added) RemoveFontResourceExW(m_path.c_str(), FR_PRIVATE, nullptr);
        if (!m_path.empty()) DeleteFileW(m_path.c_str());
    }
    bool added() const { return m_added; }

private:
    static uint32_t Get(const std::vector<uint8_t>& b, size_t at, int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | b[at + i];
        return v;
    }
    static void Put(std::vector<uint8_t>& b, uint32_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    static std::vector<uint8_t> NameTable()
    {
        const std::pair<int, std::wstring> names[] = {{1, L"Velin For Ostrel 100"},
                                                      {2, L"Regular"},
                                                      {3, L"VelinForOstrel-100"},
                                                      {4, L"VelinForOstrel-100"},
                                                      {6, L"VelinForOstrel-100"}};
        std::vector<uint8_t> table, strings;
        Put(table, 0, 2);
        Put(table, static_cast<uint32_t>(std::size(names)), 2);
        Put(table, static_cast<uint32_t>(6 + 12 * std::size(names)), 2);
        for (const auto& [id, text] : names) {
            for (uint32_t v : {3u, 1u, 0x409u, static_cast<uint32_t>(id)}) Put(table, v, 2);
            Put(table, static_cast<uint32_t>(text.size() * 2), 2);
            Put(table, static_cast<uint32_t>(strings.size()), 2);
            for (wchar_t c : text) Put(strings, c, 2);
        }
        table.insert(table.end(), strings.begin(), strings.end());
        return table;
    }
    // The same tables, the naming one replaced, laid out again with their checksums.
    static std::vector<uint8_t> Renamed(const std::vector<uint8_t>& font)
    {
        if (font.size() < 12) return {};
        const uint32_t count = Get(font, 4, 2);
        if (font.size() < 12 + 16 * count) return {};
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> tables;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t rec = 12 + 16 * i;
            const uint32_t tag = Get(font, rec, 4), offset = Get(font, rec + 8, 4), length = Get(font, rec + 12, 4);
            if (offset > font.size() || length > font.size() - offset) return {};
            tables.push_back({tag, tag == 0x6E616D65 /* name */
                                       ? NameTable()
                                       : std::vector<uint8_t>(font.begin() + offset, font.begin() + offset + length)});
        }
        std::vector<uint8_t> out(font.begin(), font.begin() + 12);
        uint32_t offset = 12 + 16 * count;
        for (const auto& [tag, data] : tables) {
            uint32_t sum = 0;
            for (size_t i = 0; i < data.size(); i += 4)
                for (size_t j = 0; j < 4; ++j) sum += (i + j < data.size() ? data[i + j] : 0u) << (24 - 8 * j);
            Put(out, tag, 4);
            Put(out, sum, 4);
            Put(out, offset, 4);
            Put(out, static_cast<uint32_t>(data.size()), 4);
            offset += (static_cast<uint32_t>(data.size()) + 3) & ~3u;
        }
        for (const auto& table : tables) {
            out.insert(out.end(), table.second.begin(), table.second.end());
            out.resize((out.size() + 3) & ~size_t(3));
        }
        return out;
    }

    std::wstring m_path;
    bool m_added = false;
};

// The skin's fonts with the product's face really installed: every language but Korean takes it.
TEST_F(TextTest, SkinFontsTakeTheCustomFaceExceptInKorean)
{
    ASSERT_EQ(g_nSkinUsers, 0);
    CustomFaceFile face;
    if (!face.added()) GTEST_SKIP() << "no font file to make the product's face from";
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    HostWindow host;
    HDC dc = GetDC(host.hwnd());
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(host.hwnd(), dc);
    auto height = [dpi](int points) { return -(MulDiv(points, dpi, 72) * CDpiScaler::m_nCplScalingFactor) / 100; };
    struct Case {
        LANGID language;
        const wchar_t* face;
        int normalPoints, titlePoints;
    };
    for (const Case& c : {Case{0x0409, L"Velin For Ostrel 100", 12, 10}, Case{0x0412, L"Segoe UI", 10, 11},
                          Case{0x0012, L"Segoe UI", 10, 11}, Case{0x0411, L"Velin For Ostrel 100", 12, 10}}) {
        SCOPED_TRACE(c.language);
        SetUiLanguage(c.language);
        EXPECT_EQ(IsCustomFontUsable(host.hwnd(), c.language), c.normalPoints == 12);
        InitSharedSkin(host.hwnd());
        LOGFONTW normal = {}, title = {};
        ASSERT_GT(g_fontNormal.GetLogFont(&normal), 0);
        ASSERT_GT(g_fontTitle.GetLogFont(&title), 0);
        EXPECT_STREQ(normal.lfFaceName, c.face);
        EXPECT_EQ(normal.lfHeight, height(c.normalPoints));
        EXPECT_EQ(title.lfHeight, height(c.titlePoints));
        ReleaseSharedSkin();
    }
    Gdiplus::GdiplusShutdown(token);
}

}  // namespace
