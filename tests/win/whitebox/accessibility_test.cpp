// What a screen reader finds on real pages: every control answers with a role, a name, a state
// that follows the window and, for sliders and lists, a value.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <map>
#include <string>

#include "CrvGuiCompLib.h"
#include "VexaAudioCorvane3.h"
#include "page_fixture.h"
#include "test_support.h"

using namespace testing_support;

namespace {

using Answer = AccessibleAnswer;

Answer Ask(HWND hWnd) { return AskAccessible(hWnd); }

std::wstring ClassOf(HWND h)
{
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

class PageAccessibilityTest : public PageFixture {
protected:
    void TearDown() override
    {
        PageFixture::TearDown();
        if (rtlHost) ClosePagesIn(*rtlHost);
    }

    // Every control of the page: an object with the role its kind has, a name for everything a
    // user can act on, and a state that says what the window says.
    std::map<int, Answer> CheckEveryControl(HWND page)
    {
        std::map<int, Answer> byId;
        int controls = 0;
        for (HWND h = GetWindow(page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            const std::wstring cls = ClassOf(h);
            if (cls.rfind(L"CrvGui", 0) != 0) continue;
            ++controls;
            const int id = GetDlgCtrlID(h);
            SCOPED_TRACE(testing::Message() << "control " << id);
            const Answer a = Ask(h);
            if (cls == L"CrvGuiStatic") {
                EXPECT_EQ(a.role, ROLE_SYSTEM_STATICTEXT);
            } else if (cls == L"CrvGuiSlider") {
                EXPECT_EQ(a.role, ROLE_SYSTEM_SLIDER);
                EXPECT_TRUE(a.hasValue);
                EXPECT_FALSE(a.value.empty());
            } else if (cls == L"CrvGuiComboBox") {
                EXPECT_EQ(a.role, ROLE_SYSTEM_COMBOBOX);
                // The preset shown; nothing while none is.
                EXPECT_EQ(a.hasValue, SendMessageW(h, CB_GETCURSEL, 0, 0) != CB_ERR);
            } else if (cls == L"CrvGuiButton") {
                EXPECT_TRUE(a.role == ROLE_SYSTEM_PUSHBUTTON || a.role == ROLE_SYSTEM_CHECKBUTTON ||
                            a.role == ROLE_SYSTEM_RADIOBUTTON)
                    << a.role;
                if (a.role != ROLE_SYSTEM_PUSHBUTTON) {
                    EXPECT_EQ((a.state & STATE_SYSTEM_CHECKED) != 0, SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED);
                }
            }
            if (a.role != ROLE_SYSTEM_STATICTEXT) {
                EXPECT_FALSE(a.name.empty());
            }
            EXPECT_EQ((a.state & STATE_SYSTEM_UNAVAILABLE) != 0, !IsWindowEnabled(h));
            if (IsWindowEnabled(h) && (GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP)) {
                EXPECT_NE(a.state & STATE_SYSTEM_FOCUSABLE, 0);
            }
            if (id > 0 && id != 1001) byId[id] = a;
        }
        EXPECT_GT(controls, 5);
        return byId;
    }

    std::unique_ptr<HostWindow> rtlHost;
};

TEST_F(PageAccessibilityTest, MainPlaybackPageNamesEveryControl)
{
    HWND page = KelvarCrvGUI_Initialize(host.hwnd(), "ZP40", 0, nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    KelvarCrvGUI_SetParameter(page, 102, 1);
    auto byId = CheckEveryControl(page);
    EXPECT_EQ(byId[102].role, ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_EQ(byId[150].name, L"Preset");
    EXPECT_EQ(byId[151].name, L"Delete Preset");
    EXPECT_EQ(byId[152].name, L"Save Settings");
    // A slider takes the caption of its effect's check box on the same row.
    EXPECT_EQ(byId[103].name, L"VexaBass");
    EXPECT_EQ(byId[104].name, L"VexaBass");
    EXPECT_EQ(byId[106].name, L"VexaTreble");
    EXPECT_EQ(byId[108].name, L"VexaStereo");
    EXPECT_EQ(byId[112].role, ROLE_SYSTEM_RADIOBUTTON);

    // Mirrored, the label is on the right of its slider and still found.
    rtlHost = std::make_unique<HostWindow>(900, 600, WS_EX_LAYOUTRTL);
    HWND mirrored = KelvarCrvGUI_Initialize(rtlHost->hwnd(), "ZP40", 0, nullptr, nullptr);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(Ask(GetDlgItem(mirrored, 104)).name, L"VexaBass");
    EXPECT_EQ(Ask(GetDlgItem(mirrored, 150)).name, L"Preset");
}

TEST_F(PageAccessibilityTest, EqualiserBandsAreNamedByFrequencyAndReadInDecibels)
{
    HWND page = KelvarCrvGUI_Initialize(host.hwnd(), "ZP23", 0, nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    auto byId = CheckEveryControl(page);
    EXPECT_EQ(byId[130].name, L"31 Hz");
    EXPECT_EQ(byId[135].name, L"1 kHz");
    EXPECT_EQ(byId[139].name, L"16 kHz");
    KelvarCrvGUI_SetParameter(page, 130, 60);
    EXPECT_EQ(Ask(GetDlgItem(page, 130)).value, L"6.0 dB");
    KelvarCrvGUI_SetParameter(page, 130, -35);
    EXPECT_EQ(Ask(GetDlgItem(page, 130)).value, L"-3.5 dB");
}

TEST_F(PageAccessibilityTest, MicrophonePageNamesEveryControl)
{
    HWND page = KelvarCrvGUI_Initialize(host.hwnd(), "ZP42", 0, nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    auto byId = CheckEveryControl(page);
    EXPECT_EQ(byId[161].name, L"VexaNR");
    EXPECT_EQ(byId[164].role, ROLE_SYSTEM_RADIOBUTTON);
    EXPECT_EQ(byId[164].name, L"Single Speaker");
}

}  // namespace
