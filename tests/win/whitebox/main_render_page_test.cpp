// The main render page on real panels made by the export: the layout each code builds and the
// facts of its rows and pictures, what the output device type and the power state allow, the
// surround page's speaker area and highlight, and the hover help driven by mouse messages.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CrvGuiCompLib.h"
#include "VexaAudioCorvane3.h"
#include "host/panel_registry.h"
#include "panels/main_render/main_render_panel.h"
#include "settings/registry_layout.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "skin/ui_text.h"
#include "layout_check.h"
#include "message_sequence.h"
#include "page_fixture.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

CImage* ImageOf(CWnd* picture)
{
    CrvGuiControlParams params = {};
    params.cbSize = sizeof(params);
    if (!picture || !GetControlParams(picture, &params)) return nullptr;
    return params.images[0][0].pImage;
}

bool Shown(HWND h) { return h && IsWindowVisible(h); }
bool Enabled(HWND h) { return h && IsWindowEnabled(h); }

class MainPageTest : public PageFixture {
protected:
    MainPageTest() : PageFixture(1000, 700) {}
    void SetUp() override
    {
        // A stereo device suits the stereo pages; the surround tests give their own count.
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 2);
        SetForegroundWindow(host.hwnd());
    }
    CKelvarPluginDlg* Open(const char* code, CallbackRecorder* recorder = nullptr)
    {
        HWND h =
            KelvarCrvGUI_Initialize(host.hwnd(), code, 0, recorder ? CallbackRecorder::Callback : nullptr, recorder);
        return dynamic_cast<CKelvarPluginDlg*>(FindPanel(h));
    }
    static void Set(CKelvarPluginDlg* page, int id, int value) { KelvarCrvGUI_SetParameter(page->m_hWnd, id, value); }
    static RECT At(CKelvarPluginDlg* page, int id) { return RectInParent(page->GetDlgItem(id)); }
};

// ---------------------------------------------------------------------------------------------
// Layouts

TEST_F(MainPageTest, EveryCodeBuildsItsLayout)
{
    struct Case {
        const char* code;
        MainLayout layout;
        std::vector<int> present, absent;
        size_t pictures;
        bool hoverTip;
    };
    // clang-format off
    const Case cases[] = {
        {"ZP11", MainLayout::Family0Compact, {103, 104, 105, 106, 109, 111, 112, 113}, {107, 110, 116, 117}, 3, false},
        {"ZP08", MainLayout::Family0, {103, 105, 107, 108, 110, 109, 111}, {118, 116, 117, 202}, 0, false},
        {"ZP12", MainLayout::Family0, {103, 107, 110, 111}, {118, 176, 178}, 0, false},  // surround row, family 0
        {"ZP16", MainLayout::Family0, {103, 107, 110, 111}, {118}, 0, false},
        {"ZP24", MainLayout::StereoFamily1, {103, 117, 105, 110, 118, 107, 108, 116, 109, 111}, {202, 203, 204}, 3, true},
        {"ZP34", MainLayout::StereoFamily1, {117, 107}, {202}, 3, true},
        {"ZP19", MainLayout::StereoFamily1, {117, 107}, {202}, 3, true},
        {"ZP28", MainLayout::VolumeFamilies, {109, 111, 112, 113, 103, 104}, {105, 117, 107}, 0, false},
        {"ZP36", MainLayout::VolumeFamilies, {109, 111, 103, 104}, {105, 117}, 3, false},
        {"ZP40", MainLayout::StereoFamily6, {103, 117, 105, 110, 118, 107, 108, 116, 202, 203, 109, 111, 204}, {176}, 3, true},
        {"ZP41", MainLayout::Family7, {103, 105, 110, 107, 116, 202, 203, 109, 111}, {117, 204}, 3, true},
        {"ZP20", MainLayout::Surround, {109, 111, 176, 177, 178, 179, 103, 104, 105, 106, 180, 190, 199}, {107, 117, 202}, 0, true},
        {"ZP01", MainLayout::Surround, {176, 178, 179, 182, 196, 197}, {110, 116}, 0, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CKelvarPluginDlg* page = Open(c.code);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_layout, c.layout);
        for (int id : c.present) EXPECT_NE(page->GetDlgItem(id), nullptr) << id;
        for (int id : c.absent) EXPECT_EQ(page->GetDlgItem(id), nullptr) << id;
        EXPECT_EQ(page->m_devicePictures.size(), c.pictures);
        EXPECT_EQ(page->m_hHoverTip != nullptr, c.hoverTip);
        // The captions were set: every check box shows its effect's name.
        if (HWND volume = page->GetDlgItem(109)) {
            EXPECT_EQ(TextOf(volume), L"VexaVolume");
        }
        // Bass Boost's caption has room for a second line and still starts past its box.
        if (page->m_pBassBoost) {
            CrvGuiControlParams params = {};
            params.cbSize = sizeof(params);
            ASSERT_TRUE(GetControlParams(page->m_pBassBoost, &params));
            EXPECT_EQ(params.text[0].ptOffset.x, CDpiScaler::X(30));
            EXPECT_EQ(TextOf(page->m_pBassBoost->m_hWnd), L"Bass Boost");
        }
        KelvarCrvGUI_Uninitialize(page->m_hWnd);
    }
}

TEST_F(MainPageTest, OptionBitsMoveRowsAndPictures)
{
    // Family 6 without Noise Tracker: the pictures move up a row.
    for (DWORD options : {0u, 0x400u}) {
        SCOPED_TRACE(options);
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioOptions", options);
        CKelvarPluginDlg* page = Open("ZP40");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetDlgItem(204) != nullptr, options == 0);
        ASSERT_NE(page->m_pNotebookPicture, nullptr);
        EXPECT_EQ(RectInParent(page->m_pNotebookPicture->m_hWnd).top, CDpiScaler::Y(options ? 305 : 345));
        KelvarCrvGUI_Uninitialize(page->m_hWnd);
    }
    // Family 1 without VexaStereo: the rows below move up 40.
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioOptions", 0x20000);
    CKelvarPluginDlg* page = Open("ZP24");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetDlgItem(107), nullptr);
    EXPECT_EQ(page->GetDlgItem(108), nullptr);
    EXPECT_EQ(At(page, 116).top, 275);
    EXPECT_EQ(At(page, 109).top, 315);
    EXPECT_EQ(At(page, 111).top, 355);
    EXPECT_EQ(At(page, 112).top, 355);
    for (CWnd* picture : page->m_devicePictures) {
        EXPECT_EQ(RectInParent(picture->m_hWnd).left, 473);
        EXPECT_EQ(RectInParent(picture->m_hWnd).top, 305);
    }
    KelvarCrvGUI_Uninitialize(page->m_hWnd);

    // The option panel: logos, the header lower down, and the auto-popup row under a second line.
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioOptions", 0x20);
    page = Open("ZP24");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_layout, MainLayout::OptionPanel);
    EXPECT_NE(page->m_pLogo, nullptr);
    EXPECT_NE(page->m_pBanner, nullptr);
    EXPECT_EQ(At(page, 102).top, 122);
    EXPECT_EQ(At(page, 103).top, 175);
    EXPECT_EQ(At(page, 123).top, 475);
    EXPECT_EQ(TextOf(page->GetDlgItem(123)), L"Enable auto popup dialog when device has been plugged in");
    RECT size;
    GetClientRect(page->m_hWnd, &size);
    EXPECT_EQ(size.right, 656);
    EXPECT_EQ(size.bottom, 530);
}

TEST_F(MainPageTest, SmallOrLargePicturesByEffectiveResolution)
{
    struct Case {
        DWORD debugDpi, percent;
        bool large;
    } const cases[] = {{96, 100, false}, {96, 200, false}, {192, 100, true}, {192, 150, true}, {0, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.debugDpi) + " dpi at " + std::to_string(c.percent) + " %");
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugDPI", c.debugDpi);
        SetDword(HKEY_LOCAL_MACHINE, kHostKeyPath, L"CplScalingFactor", c.percent);
        CKelvarPluginDlg* page = Open("ZP40");
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->m_devicePictures.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const RECT rc = RectInParent(page->m_devicePictures[i]->m_hWnd);
            // Large pictures keep their pixels at every scale; small ones scale as the page does.
            EXPECT_EQ(rc.right - rc.left, c.large ? 271 : CDpiScaler::X(133));
            EXPECT_EQ(rc.bottom - rc.top, c.large ? 225 : CDpiScaler::Y(146));
            EXPECT_EQ(ImageOf(page->m_devicePictures[i]), SkinImage((c.large ? 2081u : 1093u) + i));
        }
        KelvarCrvGUI_Uninitialize(page->m_hWnd);
    }
}

TEST_F(MainPageTest, TuningAddsSixNumberedRadios)
{
    for (DWORD tuning : {0u, 1u}) {
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"Tuning", tuning);
        for (const char* code : {"ZP40", "ZP11", "ZP01"}) {
            SCOPED_TRACE(std::string(code) + " tuning " + std::to_string(tuning));
            CKelvarPluginDlg* page = Open(code);
            ASSERT_NE(page, nullptr);
            for (int i = 0; i < 6; ++i) {
                HWND radio = page->GetDlgItem(154 + i);
                ASSERT_EQ(radio != nullptr, tuning == 1) << i;
                if (!radio) continue;
                EXPECT_EQ(TextOf(radio), L"Snd" + std::to_wstring(i));
                EXPECT_EQ(RectInParent(radio).left, 20 + 94 * (i % 3));
                EXPECT_EQ(RectInParent(radio).top, 450 + 25 * (i / 3));
            }
            KelvarCrvGUI_Uninitialize(page->m_hWnd);
        }
    }
}

TEST_F(MainPageTest, DevicePicturesStayInsideThePageWhateverTheCaptions)
{
    const LANGID saved = UiLanguage();
    for (DWORD percent : {100u, 150u}) {
        SetDword(HKEY_LOCAL_MACHINE, kHostKeyPath, L"CplScalingFactor", percent);
        for (DWORD language : {1033u, 1025u, 1037u, 1054u, 1041u}) {
            SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", language);
            for (const char* code : {"ZP40", "ZP41"}) {
                SCOPED_TRACE(std::string(code) + " in " + std::to_string(language) + " at " + std::to_string(percent));
                CKelvarPluginDlg* page = Open(code);
                ASSERT_NE(page, nullptr);
                RECT client;
                GetClientRect(page->m_hWnd, &client);
                for (CWnd* picture : page->m_devicePictures) {
                    const RECT rc = RectInParent(picture->m_hWnd);
                    EXPECT_GE(rc.left, 0);
                    EXPECT_LE(rc.right, client.right);
                }
                KelvarCrvGUI_Uninitialize(page->m_hWnd);
            }
        }
    }
    SetUiLanguage(saved);
}

TEST_F(MainPageTest, RightToLeftHostMirrorsEveryControl)
{
    HostWindow rtl(1000, 700, WS_EX_LAYOUTRTL);
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 8);
    for (const char* code : {"ZP40", "ZP01"}) {
        SCOPED_TRACE(code);
        HWND h = KelvarCrvGUI_Initialize(rtl.hwnd(), code, 0, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        int children = 0;
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++children)
            EXPECT_TRUE(GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) << GetDlgCtrlID(c);
        EXPECT_GT(children, 20);
        // The first effect row starts at the reading side: its design x counts from the right.
        auto* page = dynamic_cast<CKelvarPluginDlg*>(FindPanel(h));
        ASSERT_NE(page, nullptr);
        RECT pageOnScreen, rowOnScreen;
        GetWindowRect(h, &pageOnScreen);
        GetWindowRect(page->GetDlgItem(109), &rowOnScreen);
        EXPECT_EQ(pageOnScreen.right - rowOnScreen.right,
                  CDpiScaler::X(page->m_layout == MainLayout::Surround ? 17 : 20));
        KelvarCrvGUI_Uninitialize(h);
    }
}

// A page that matched no layout took no share of the skin, so closing it must give none back.
TEST_F(MainPageTest, EmptyPageLeavesTheSkinOfOtherPages)
{
    CKelvarPluginDlg* page = Open("ZP40");
    ASSERT_NE(page, nullptr);
    const int users = g_nSkinUsers;
    auto* empty = new CKelvarPluginDlg(L"QQ99;APORenderGFX;x");
    ASSERT_TRUE(empty->CreateChildOf(IDD_PANEL, host.hwnd()));
    EXPECT_EQ(empty->m_layout, MainLayout::None);
    EXPECT_EQ(GetWindow(empty->m_hWnd, GW_CHILD), nullptr);
    EXPECT_EQ(g_nSkinUsers, users);
    empty->DestroyWindow();
    delete empty;
    EXPECT_EQ(g_nSkinUsers, users);
    ASSERT_NE(SkinImage(2000), nullptr);
    EXPECT_FALSE(SkinImage(2000)->IsNull());
    EXPECT_EQ(ImageOf(page->m_pNotebookPicture), SkinImage(1093));
}

// ---------------------------------------------------------------------------------------------
// The output device and the power state

TEST_F(MainPageTest, OutputDeviceTypeDecidesEffectsAndPicture)
{
    enum Picture { Notebook, Headphones, Speaker };
    struct Case {
        int type;
        // VexaSpace 116, VexaStereo 107 and 108, Bass Boost 117, Noise Tracker 204
        bool space, stereo, bassBoost, noiseTracker;
        Picture picture;
    } const cases[] = {
        {0, false, true, false, true, Notebook},    {2, false, true, true, false, Speaker},
        {1, true, false, false, false, Headphones}, {21, true, false, false, false, Headphones},
        {45, false, true, true, false, Speaker},    {7, false, true, false, false, Notebook},
    };
    CKelvarPluginDlg* page = Open("ZP40");
    ASSERT_NE(page, nullptr);
    Set(page, 102, 1);
    CWnd* const pictures[] = {page->m_pNotebookPicture, page->m_pHeadphonesPicture, page->m_pSpeakerPicture};
    auto shownPicture = [&]() {
        int shown = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (Shown(pictures[i]->m_hWnd)) shown = i, ++count;
        return count == 1 ? shown : -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Set(page, 90, c.type);
        EXPECT_EQ(Enabled(page->GetDlgItem(116)), c.space);
        EXPECT_EQ(Enabled(page->GetDlgItem(107)), c.stereo);
        EXPECT_EQ(Enabled(page->GetDlgItem(108)), c.stereo);
        EXPECT_EQ(Enabled(page->GetDlgItem(117)), c.bassBoost);
        EXPECT_EQ(Enabled(page->GetDlgItem(204)), c.noiseTracker);
        EXPECT_EQ(shownPicture(), c.picture);
        EXPECT_TRUE(Enabled(page->GetDlgItem(202)));
    }
    // A type that names no kind of device (12) keeps the last kind's effects with its picture,
    // also when effects go off and on again.
    struct Unnamed {
        int before;
        bool space, stereo, bassBoost, noiseTracker;
        Picture picture;
    } const unnamed[] = {
        {1, true, false, false, false, Headphones},
        {0, false, true, false, true, Notebook},
    };
    for (const Unnamed& u : unnamed) {
        SCOPED_TRACE(u.before);
        Set(page, 90, u.before);
        Set(page, 90, 12);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(shownPicture(), u.picture);
            EXPECT_EQ(Enabled(page->GetDlgItem(116)), u.space);
            EXPECT_EQ(Enabled(page->GetDlgItem(107)), u.stereo);
            EXPECT_EQ(Enabled(page->GetDlgItem(108)), u.stereo);
            EXPECT_EQ(Enabled(page->GetDlgItem(117)), u.bassBoost);
            EXPECT_EQ(Enabled(page->GetDlgItem(204)), u.noiseTracker);
            Set(page, 102, 0);
            Set(page, 102, 1);
        }
    }

    // On battery the two effects that need AC power are off.
    Set(page, 208, 1);
    EXPECT_FALSE(Enabled(page->GetDlgItem(202)));
    EXPECT_FALSE(Enabled(page->GetDlgItem(203)));
    EXPECT_TRUE(Enabled(page->GetDlgItem(103)));
    Set(page, 208, 0);
    EXPECT_TRUE(Enabled(page->GetDlgItem(202)));
    EXPECT_TRUE(Enabled(page->GetDlgItem(203)));
    // Effects off: the status word says so and nothing can be used.
    Set(page, 102, 0);
    EXPECT_EQ(TextOf(page->m_pStatusLabel->m_hWnd), L"Off");
    for (int id : {103, 116, 117, 202}) EXPECT_FALSE(Enabled(page->GetDlgItem(id))) << id;
}

// A refresh gives each control its enabled state once: the enabling pass does not enable what
// the device rules then disable again (a slider move refreshes at every step).
TEST_F(MainPageTest, RefreshEnablesOrDisablesEachControlOnce)
{
    CKelvarPluginDlg* page = Open("ZP40");
    ASSERT_NE(page, nullptr);
    Set(page, 102, 1);
    Set(page, 90, 1);  // headphones: VexaStereo, Bass Boost and Noise Tracker are ruled out
    MessageSequence seq;
    std::vector<std::unique_ptr<MessageWatch>> watches;
    for (HWND h = GetWindow(page->m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        watches.push_back(
            std::make_unique<MessageWatch>(seq, h, std::to_string(GetDlgCtrlID(h)), std::vector<UINT>{WM_ENABLE}));
    HWND slider = page->GetDlgItem(104);
    ASSERT_TRUE(Enabled(slider));
    const int before = SliderGetPos(CWnd::FromHandlePermanent(slider));
    SendMessageW(slider, WM_KEYDOWN, VK_RIGHT, 1);
    ASSERT_NE(SliderGetPos(CWnd::FromHandlePermanent(slider)), before);
    EXPECT_TRUE(MatchesSequence(seq, {}));
    EXPECT_FALSE(Enabled(page->GetDlgItem(204)));

    // Speakers: what the rules now allow changes once, Noise Tracker (ruled out for both) not.
    Set(page, 90, 2);
    std::map<std::string, int> changes;
    for (const std::string& e : seq.entries()) ++changes[e];
    EXPECT_EQ(
        changes,
        (std::map<std::string, int>{
            {"107: WM_ENABLE(1)", 1}, {"108: WM_ENABLE(1)", 1}, {"116: WM_ENABLE(0)", 1}, {"117: WM_ENABLE(1)", 1}}));
    EXPECT_FALSE(Enabled(page->GetDlgItem(204)));
    watches.clear();
}

// The volume pages' descriptions read as their check boxes do: greyed with them.
TEST_F(MainPageTest, VolumePageDescriptionsGreyWithTheirRows)
{
    for (const char* code : {"ZP28", "ZP36"}) {
        SCOPED_TRACE(code);
        CKelvarPluginDlg* page = Open(code);
        ASSERT_NE(page, nullptr);
        for (int on : {1, 0, 1}) {
            SCOPED_TRACE(on);
            Set(page, 102, on);
            int described = 0;
            for (CWnd* line : page->m_apDescriptions) {
                if (!line) continue;
                ++described;
                EXPECT_EQ(Enabled(line->m_hWnd), on == 1);
                EXPECT_EQ(TextColour(line->m_hWnd), on ? 0x333333u : 0x999999u);
            }
            EXPECT_EQ(described, 3);
        }
    }
}

TEST_F(MainPageTest, LevelerModesOnlyWhileVexaLevelerIsChecked)
{
    for (const char* code : {"ZP40", "ZP01", "ZP08"}) {
        SCOPED_TRACE(code);
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", std::string(code) == "ZP01" ? 6 : 2);
        CKelvarPluginDlg* page = Open(code);
        ASSERT_NE(page, nullptr);
        Set(page, 102, 1);
        EXPECT_TRUE(Enabled(page->GetDlgItem(111)));
        EXPECT_FALSE(Enabled(page->GetDlgItem(112)));
        EXPECT_FALSE(Enabled(page->GetDlgItem(113)));
        Set(page, 111, 1);
        EXPECT_TRUE(Enabled(page->GetDlgItem(112)));
        EXPECT_TRUE(Enabled(page->GetDlgItem(113)));
        Set(page, 102, 0);
        EXPECT_FALSE(Enabled(page->GetDlgItem(112)));
        KelvarCrvGUI_Uninitialize(page->m_hWnd);
    }
}

// ---------------------------------------------------------------------------------------------
// The speaker area

class SpeakerAreaTest : public MainPageTest {
protected:
    CKelvarPluginDlg* OpenWith(int channels, CallbackRecorder* recorder = nullptr)
    {
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", static_cast<DWORD>(channels));
        CKelvarPluginDlg* page = Open("ZP20", recorder);
        if (page) Set(page, 102, 1);
        return page;
    }
    // Every child's place, visibility and enabled state, for before/after comparisons.
    static std::vector<std::wstring> Snapshot(CKelvarPluginDlg* page)
    {
        std::vector<std::wstring> lines;
        for (HWND h = GetWindow(page->m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            const RECT rc = RectInParent(h);
            lines.push_back(std::to_wstring(GetDlgCtrlID(h)) + L" " + std::to_wstring(rc.left) + L"," +
                            std::to_wstring(rc.top) + L" " + std::to_wstring(rc.right - rc.left) + L" " +
                            (IsWindowVisible(h) ? L"shown " : L"hidden ") + (IsWindowEnabled(h) ? L"on " : L"off ") +
                            TextOf(h));
        }
        return lines;
    }
};

TEST_F(SpeakerAreaTest, StereoInGlobalModeKeepsOnlyBassAndTreble)
{
    CallbackRecorder recorder;
    CKelvarPluginDlg* page = OpenWith(2, &recorder);
    ASSERT_NE(page, nullptr);
    for (int id : {103, 104, 105, 106}) EXPECT_TRUE(Shown(page->GetDlgItem(id))) << id;
    for (int id = 180; id <= 199; ++id) EXPECT_FALSE(Shown(page->GetDlgItem(id))) << id;
    EXPECT_FALSE(Shown(page->m_pBassHeader->m_hWnd));
    for (CWnd* label : page->m_apRowLabels) EXPECT_FALSE(Shown(label->m_hWnd));
    EXPECT_EQ(TextOf(page->GetDlgItem(103)), L"VexaBass");
    EXPECT_EQ(ImageOf(page->m_pSpeakerDiagram), SkinImage(1943));

    // The update itself, with effects on: the rows are disabled until the next enabling pass,
    // the host hears the channel count, and the diagram keeps its picture.
    recorder.batches.clear();
    page->m_nShownChannels = -1;
    page->UpdateSpeakerPanel();
    for (int id : {103, 104, 105, 106}) EXPECT_FALSE(Enabled(page->GetDlgItem(id))) << id;
    EXPECT_EQ(recorder.batches, (std::vector<Pairs>{{{200, 2}}}));
    EXPECT_EQ(ImageOf(page->m_pSpeakerDiagram), SkinImage(1943));
    // Nothing changed: no second message.
    page->UpdateSpeakerPanel();
    EXPECT_EQ(recorder.batches.size(), 1u);
}

TEST_F(SpeakerAreaTest, CustomToSimpleOnSevenOneRelaysTheGlobalRows)
{
    CallbackRecorder recorder;
    CKelvarPluginDlg* page = OpenWith(8, &recorder);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(PanelProbe(page).Device().ChannelCount(), 8) << "DebugChannels must be what lays the area out";
    recorder.batches.clear();
    Set(page, 179, 1);
    EXPECT_EQ(page->m_nShownBassMode, 0);
    EXPECT_FALSE(Shown(page->GetDlgItem(103)));
    EXPECT_TRUE(Shown(page->GetDlgItem(190)));  // Sides
    Set(page, 178, 1);
    EXPECT_EQ(page->m_nShownBassMode, 1);
    const struct {
        int check, slider, y;
        const wchar_t* caption;
    } rows[] = {{103, 104, 330, L"VexaBass 7.0"}, {180, 181, 370, L"VexaBass Sub"}, {105, 106, 410, L"VexaTreble"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.check);
        EXPECT_TRUE(Shown(page->GetDlgItem(r.check)));
        EXPECT_TRUE(Enabled(page->GetDlgItem(r.check)));
        EXPECT_EQ(TextOf(page->GetDlgItem(r.check)), r.caption);
        EXPECT_EQ(At(page, r.check).left, 17);
        EXPECT_EQ(At(page, r.check).top, r.y);
        EXPECT_EQ(At(page, r.slider).top, r.y);
        EXPECT_EQ(At(page, r.slider).left, At(page, r.check).right - At(page, r.check).left - 30 + 60);  // K + 60
    }
    for (int id = 182; id <= 199; ++id) EXPECT_FALSE(Shown(page->GetDlgItem(id))) << id;
    EXPECT_EQ(ImageOf(page->m_pSpeakerDiagram), SkinImage(1953));
    // Each re-layout told the host the channel count.
    EXPECT_EQ(recorder.batches, (std::vector<Pairs>{{{200, 8}}, {{200, 8}}}));
}

TEST_F(SpeakerAreaTest, FiveOnePerSetShowsFourRowsWithoutSides)
{
    CKelvarPluginDlg* page = OpenWith(6);
    ASSERT_NE(page, nullptr);
    Set(page, 179, 1);
    const struct {
        SpeakerRow row;
        std::vector<int> ids;
        int y;
    } rows[] = {{SpeakerRow::Front, {194, 195, 198, 199}, 355},
                {SpeakerRow::Center, {182, 183, 184, 185}, 395},
                {SpeakerRow::Rear, {186, 187, 188, 189}, 435},
                {SpeakerRow::Sub, {196, 197}, 475}};
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.row));
        HWND label = page->m_apRowLabels[static_cast<int>(r.row)]->m_hWnd;
        EXPECT_TRUE(Shown(label));
        EXPECT_TRUE(Enabled(label));
        EXPECT_EQ(RectInParent(label).top, r.y);
        for (int id : r.ids) {
            EXPECT_TRUE(Shown(page->GetDlgItem(id))) << id;
            EXPECT_TRUE(Enabled(page->GetDlgItem(id))) << id;
            EXPECT_EQ(At(page, id).top, r.y) << id;
        }
    }
    EXPECT_EQ(At(page, 194).left, 105);        // the column x
    EXPECT_EQ(At(page, 198).left, 105 + 165);  // and the treble column
    EXPECT_FALSE(Shown(page->m_apRowLabels[static_cast<int>(SpeakerRow::Sides)]->m_hWnd));
    for (int id = 190; id <= 193; ++id) EXPECT_FALSE(Shown(page->GetDlgItem(id))) << id;
    for (int id : {103, 104, 180, 181, 105, 106}) EXPECT_FALSE(Shown(page->GetDlgItem(id))) << id;
    EXPECT_TRUE(Shown(page->m_pBassHeader->m_hWnd));
    EXPECT_EQ(ImageOf(page->m_pSpeakerDiagram), SkinImage(1947));
}

TEST_F(SpeakerAreaTest, ChannelCountWithoutLayoutChangesNoControl)
{
    CallbackRecorder recorder;
    CKelvarPluginDlg* page = OpenWith(6, &recorder);
    ASSERT_NE(page, nullptr);
    // Every control but the status word, which says whether the device can run the page.
    auto speakerArea = [&]() {
        std::vector<std::wstring> lines = Snapshot(page);
        const std::wstring status = L" " + TextOf(page->m_pStatusLabel->m_hWnd);
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const std::wstring& l) {
                                       return l.size() >= status.size() &&
                                              l.compare(l.size() - status.size(), status.size(), status) == 0;
                                   }),
                    lines.end());
        return lines;
    };
    const std::vector<std::wstring> before = speakerArea();
    recorder.batches.clear();
    PanelProbe(page).Settings().debugChannels = 3;
    page->UpdatePanelState();
    EXPECT_EQ(page->m_nShownChannels, 3);
    EXPECT_EQ(speakerArea(), before);
    EXPECT_EQ(TextOf(page->m_pStatusLabel->m_hWnd), L"Off");  // 3 channels cannot run it
    EXPECT_EQ(recorder.batches, (std::vector<Pairs>{{{200, 3}}}));
    // Back to 4 channels: the quadraphonic rows.
    PanelProbe(page).Settings().debugChannels = 4;
    page->UpdatePanelState();
    EXPECT_FALSE(Shown(page->GetDlgItem(180)));
    EXPECT_EQ(TextOf(page->GetDlgItem(103)), L"VexaBass");
    EXPECT_EQ(At(page, 103).left, 20);
    EXPECT_EQ(ImageOf(page->m_pSpeakerDiagram), SkinImage(1943));
}

TEST_F(SpeakerAreaTest, FirstLayoutOfAMonoDeviceIsTheStereoOne)
{
    CKelvarPluginDlg* page = OpenWith(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nShownChannels, 1);
    for (int id = 180; id <= 199; ++id) EXPECT_FALSE(Shown(page->GetDlgItem(id))) << id;
    for (CWnd* label : page->m_apRowLabels) EXPECT_FALSE(Shown(label->m_hWnd));
}

TEST_F(SpeakerAreaTest, HighlightLastsASecondFromTheLastChange)
{
    CKelvarPluginDlg* page = OpenWith(8);
    ASSERT_NE(page, nullptr);
    auto click = [&](int id) {
        SendMessageW(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(page->GetDlgItem(id)));
    };
    auto diagramShows = [&](UINT png) { return ImageOf(page->m_pSpeakerDiagram) == SkinImage(png); };
    click(103);  // global VexaBass: all speakers
    ASSERT_TRUE(PumpUntil([&] { return diagramShows(1954); }, 500));
    PumpMessages(500);
    ASSERT_TRUE(diagramShows(1954));
    click(180);  // VexaBass Sub: the subwoofer
    const DWORD second = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return diagramShows(1958); }, 500));
    PumpMessages(700);
    // Past one second from the first change, still lit: the second one restarted it (unless
    // the machine stalled past the second's own end).
    if (GetTickCount() - second < 950) {
        EXPECT_TRUE(diagramShows(1958));
    }
    ASSERT_TRUE(PumpUntil([&] { return diagramShows(1953); }, 2000));
    EXPECT_GE(GetTickCount() - second, 990u);

    // A control that lights nothing leaves the diagram alone.
    click(109);
    PumpMessages(100);
    EXPECT_TRUE(diagramShows(1953));
}

// ---------------------------------------------------------------------------------------------
// Hover help

class HoverHelpTest : public MainPageTest {
protected:
    static void MoveOver(CKelvarPluginDlg* page, int id)
    {
        const RECT rc = At(page, id);
        SendMessageW(page->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    }
    static bool TipShown(CKelvarPluginDlg* page) { return page->m_hHoverTip && IsWindowVisible(page->m_hHoverTip); }
};

TEST_F(HoverHelpTest, DisabledEffectsSayWhy)
{
    CKelvarPluginDlg* page = Open("ZP40");
    ASSERT_NE(page, nullptr);
    Set(page, 102, 1);
    Set(page, 90, 0);  // internal speakers: no Bass Boost, no VexaSpace
    ASSERT_FALSE(Enabled(page->GetDlgItem(117)));
    MoveOver(page, 103);  // enabled: nothing to explain
    EXPECT_FALSE(TipShown(page));
    MoveOver(page, 117);
    ASSERT_TRUE(TipShown(page));
    EXPECT_EQ(HoverTipText(page->m_hHoverTip, page->m_hWnd),
              L"Bass Boost is available for external speaker output only.");
    RECT tip, control;
    GetWindowRect(page->m_hHoverTip, &tip);
    GetWindowRect(page->GetDlgItem(117), &control);
    // Just above the control, clear of it: the tip never covers what it explains.
    EXPECT_LE(tip.bottom, control.top);
    EXPECT_GE(tip.bottom, control.top - 4);
    EXPECT_LE(tip.top, control.top - 22);
    EXPECT_NEAR(tip.left, control.left, 1);
    SendMessageW(page->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 420));  // over nothing
    EXPECT_FALSE(TipShown(page));
    MoveOver(page, 116);
    ASSERT_TRUE(TipShown(page));
    EXPECT_EQ(HoverTipText(page->m_hHoverTip, page->m_hWnd), L"VexaSpace is available for headphone output only.");
    SendMessageW(page->m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(TipShown(page));

    Set(page, 90, 1);  // headphones: VexaStereo's slider explains itself too
    MoveOver(page, 108);
    ASSERT_TRUE(TipShown(page));
    EXPECT_EQ(HoverTipText(page->m_hHoverTip, page->m_hWnd), L"VexaStereo is not available for headphone output.");
    SendMessageW(page->m_hWnd, WM_MOUSELEAVE, 0, 0);

    // Effects off: every control is disabled, and none explains itself.
    Set(page, 102, 0);
    MoveOver(page, 117);
    EXPECT_FALSE(TipShown(page));
}

// A keyboard or screen-reader user learns the same: the tip's text is the control's description
// while the tip would show, and nothing when it would not.
TEST_F(HoverHelpTest, HoverTextsAreWhatScreenReadersAreTold)
{
    CKelvarPluginDlg* page = Open("ZP40");
    ASSERT_NE(page, nullptr);
    Set(page, 102, 1);
    Set(page, 90, 0);  // internal speakers
    auto description = [&](int id) { return AskAccessible(page->GetDlgItem(id)).description; };
    EXPECT_EQ(description(117), L"Bass Boost is available for external speaker output only.");
    EXPECT_EQ(description(116), L"VexaSpace is available for headphone output only.");
    EXPECT_EQ(description(103), L"");
    EXPECT_EQ(description(204), L"Automatic volume control in noisy environments");

    Set(page, 90, 1);  // headphones
    EXPECT_EQ(description(108), L"VexaStereo is not available for headphone output.");
    EXPECT_EQ(description(116), L"");
    Set(page, 208, 1);  // on battery
    EXPECT_EQ(description(202), L"This feature requires AC power supply.");
    Set(page, 208, 0);
    EXPECT_EQ(description(202), L"");

    Set(page, 102, 0);  // effects off: nothing explains itself
    EXPECT_EQ(description(117), L"");
    EXPECT_EQ(description(108), L"");
}

TEST_F(HoverHelpTest, PowerEffectsExplainThemselvesOnBatteryOnly)
{
    CKelvarPluginDlg* page = Open("ZP40");
    ASSERT_NE(page, nullptr);
    Set(page, 102, 1);
    Set(page, 208, 1);
    ASSERT_FALSE(Enabled(page->GetDlgItem(202)));
    MoveOver(page, 202);
    ASSERT_TRUE(TipShown(page));
    EXPECT_EQ(HoverTipText(page->m_hHoverTip, page->m_hWnd), L"This feature requires AC power supply.");
    SendMessageW(page->m_hWnd, WM_MOUSELEAVE, 0, 0);
    Set(page, 208, 0);
    EnableWindow(page->GetDlgItem(202), FALSE);  // disabled for another reason: on AC there is no tip
    MoveOver(page, 202);
    EXPECT_FALSE(TipShown(page));
}

TEST_F(HoverHelpTest, SelectedControlsDescribeThemselves)
{
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 6);
    CKelvarPluginDlg* page = Open("ZP01");
    ASSERT_NE(page, nullptr);
    Set(page, 102, 1);
    HWND custom = page->GetDlgItem(179);
    ASSERT_TRUE(Enabled(custom));
    SendMessageW(custom, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(TipShown(page));
    EXPECT_EQ(HoverTipText(page->m_hHoverTip, page->m_hWnd),
              L"Click for individual VexaBass and VexaTreble control per speaker set");
    SendMessageW(custom, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(TipShown(page));
    EXPECT_EQ(page->m_bSubclassTipShown, 0);
    // The radio still works as a radio through the wrapped procedure.
    SendMessageW(page->m_hWnd, WM_COMMAND, MAKEWPARAM(179, BN_CLICKED), reinterpret_cast<LPARAM>(custom));
    EXPECT_EQ(page->m_nShownBassMode, 0);

    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 2);
    CKelvarPluginDlg* stereo = Open("ZP40");
    ASSERT_NE(stereo, nullptr);
    Set(stereo, 102, 1);
    Set(stereo, 90, 0);
    SendMessageW(stereo->GetDlgItem(204), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(TipShown(stereo));
    EXPECT_EQ(HoverTipText(stereo->m_hHoverTip, stereo->m_hWnd), L"Automatic volume control in noisy environments");
}

// What a window's procedure is when it is finally destroyed.
std::map<HWND, WNDPROC>* g_watched = nullptr;

LRESULT CALLBACK WatchDestroy(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_watched && msg->message == WM_NCDESTROY) {
        auto it = g_watched->find(msg->hwnd);
        if (it != g_watched->end()) it->second = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(msg->hwnd, GWLP_WNDPROC));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HoverHelpTest, DestroyingAPageRestoresTheProceduresItWrapped)
{
    CKelvarPluginDlg* surround = Open("ZP01");
    CKelvarPluginDlg* stereo = Open("ZP40");
    ASSERT_NE(surround, nullptr);
    ASSERT_NE(stereo, nullptr);
    // A wrapped control's own procedure is its class's; while the page lives another one is in
    // front of it.
    std::map<HWND, WNDPROC> original;
    for (HWND h : surround->m_subclassed) {
        original[h] = reinterpret_cast<WNDPROC>(GetClassLongPtrW(h, GCLP_WNDPROC));
        EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC)), original[h]);
    }
    ASSERT_EQ(original.size(), 2u);              // "Simple" and "Custom"
    ASSERT_EQ(stereo->m_subclassed.size(), 1u);  // Noise Tracker

    std::map<HWND, WNDPROC> atDestroy;
    for (const auto& entry : original) atDestroy[entry.first] = nullptr;
    g_watched = &atDestroy;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchDestroy, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    KelvarCrvGUI_Uninitialize(surround->m_hWnd);
    UnhookWindowsHookEx(hook);
    g_watched = nullptr;

    for (const auto& [h, proc] : original) EXPECT_EQ(atDestroy[h], proc);
    // The other page's control keeps its handler: its tip still shows.
    const HWND tracker = stereo->GetDlgItem(204);
    EXPECT_EQ(stereo->m_subclassed.count(tracker), 1u);
    EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(tracker, GWLP_WNDPROC)),
              reinterpret_cast<WNDPROC>(GetClassLongPtrW(tracker, GCLP_WNDPROC)));
    KelvarCrvGUI_Uninitialize(stereo->m_hWnd);
}

TEST_F(HoverHelpTest, ShortenedSubwooferLabelShowsItsWordWhereverItGoes)
{
    const LANGID saved = UiLanguage();
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", 1036);  // "Caisson de basses"
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 6);
    CKelvarPluginDlg* page = Open("ZP20");
    ASSERT_NE(page, nullptr);
    CWnd* label = page->m_apRowLabels[static_cast<int>(SpeakerRow::Sub)];
    ASSERT_EQ(page->m_labelTips.count(label), 1u);
    EXPECT_NE(TextOf(label->m_hWnd), L"Caisson de basses");
    ASSERT_NE(page->m_pLabelTooltip, nullptr);
    HWND tips = page->m_pLabelTooltip->m_hTooltip;
    auto toolRect = [&]() {
        TTTOOLINFOW ti = {};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        wchar_t text[128] = {};
        ti.lpszText = text;
        EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
        SendMessageW(tips, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti));
        EXPECT_STREQ(text, L"Caisson de basses");
        return ti.rect;
    };
    Set(page, 102, 1);
    // Bass and treble for all speakers: the row labels are hidden, and no tip waits over the
    // empty place of one.
    ASSERT_FALSE(IsWindowVisible(label->m_hWnd));
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 0);
    Set(page, 179, 1);  // per set on 5.1: the label shows, on the fourth row
    const RECT now = RectInParent(label->m_hWnd);
    EXPECT_EQ(now.top, 330 + 25 + 3 * 40);
    const RECT tool = toolRect();
    EXPECT_EQ(tool.top, now.top);
    EXPECT_EQ(tool.left, now.left);
    Set(page, 179, 0);  // back to all speakers: hidden again, and its tip gone
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 0);
    SetUiLanguage(saved);
}

// A shown tip goes once the pointer has gone or its reason has, whichever tip it is and
// whatever became of its control meanwhile; the page hidden or moved takes it along.
TEST_F(HoverHelpTest, ShownTipGoesWithThePointerItsReasonOrItsPage)
{
    struct Case {
        const char* what;
        int tipOn;  // 117: disabled Bass Boost (the page's hit test); 204: Noise Tracker (its own)
        std::function<void(CKelvarPluginDlg*)> then;
    };
    // clang-format off
    const Case cases[] = {
        {"effects switched off by the host", 117, [](CKelvarPluginDlg* p) { Set(p, 102, 0); }},
        {"effects switched off by the host", 204, [](CKelvarPluginDlg* p) { Set(p, 102, 0); }},
        {"Bass Boost enabled by external speakers", 117, [](CKelvarPluginDlg* p) { Set(p, 90, 2); }},
        {"device no longer suits the page", 117,
         [](CKelvarPluginDlg* p) {
             PanelProbe(p).Settings().debugChannels = 6;
             Set(p, 90, 1);  // refreshed: Bass Boost would still say why on headphones
         }},
        {"pointer moves over the page, effects off", 117,
         [](CKelvarPluginDlg* p) {
             PanelProbe(p).State(IDC_RENDER_ON) = 0;
             MoveOver(p, 117);
         }},
        {"control disabled, then the pointer leaves it", 204,
         [](CKelvarPluginDlg* p) {
             EnableWindow(p->GetDlgItem(204), FALSE);
             SendMessageW(p->GetDlgItem(204), WM_MOUSELEAVE, 0, 0);
         }},
        {"pointer from the control onto the page", 204,
         [](CKelvarPluginDlg* p) { SendMessageW(p->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 420)); }},
        {"page hidden", 117, [](CKelvarPluginDlg* p) { ShowWindow(p->m_hWnd, SW_HIDE); }},
        {"page hidden", 204, [](CKelvarPluginDlg* p) { ShowWindow(p->m_hWnd, SW_HIDE); }},
        {"page moved", 117,
         [](CKelvarPluginDlg* p) { SetWindowPos(p->m_hWnd, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", tip on " + std::to_string(c.tipOn));
        CKelvarPluginDlg* page = Open("ZP40");
        ASSERT_NE(page, nullptr);
        Set(page, 102, 1);
        Set(page, 90, 0);  // internal speakers: Bass Boost disabled
        if (c.tipOn == 204) SendMessageW(page->GetDlgItem(204), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        else MoveOver(page, c.tipOn);
        ASSERT_TRUE(TipShown(page));
        c.then(page);
        EXPECT_FALSE(TipShown(page));
        EXPECT_EQ(page->m_bHoverTipShown + page->m_bSubclassTipShown, 0);
        KelvarCrvGUI_Uninitialize(page->m_hWnd);
    }
}

// Right to left the tip grows from the control's right edge towards the page, as left to right
// it grows from the left edge; either way it stays on the monitor.
TEST_F(HoverHelpTest, TipGrowsFromTheControlsLeadingEdge)
{
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        HostWindow parent(1000, 700, rtl ? WS_EX_LAYOUTRTL : 0);
        SetForegroundWindow(parent.hwnd());
        HWND h = KelvarCrvGUI_Initialize(parent.hwnd(), "ZP40", 0, nullptr, nullptr);
        auto* page = dynamic_cast<CKelvarPluginDlg*>(FindPanel(h));
        ASSERT_NE(page, nullptr);
        Set(page, 102, 1);
        Set(page, 90, 0);
        for (int id : {116, 117}) {  // VexaSpace at the page's leading side, Bass Boost across
            MoveOver(page, id);
            ASSERT_TRUE(TipShown(page)) << id;
            RECT tip, control;
            GetWindowRect(page->m_hHoverTip, &tip);
            GetWindowRect(page->GetDlgItem(id), &control);
            if (rtl) {
                EXPECT_NEAR(tip.right, control.right, 2) << id;
            } else {
                EXPECT_NEAR(tip.left, control.left, 2) << id;
            }
            EXPECT_LE(tip.bottom, control.top) << id;
            EXPECT_GE(tip.bottom, control.top - 4) << id;
            const RECT work = WorkAreaOf(page->m_hWnd);
            EXPECT_GE(tip.left, work.left) << id;
            EXPECT_LE(tip.right, work.right) << id;
            SendMessageW(page->m_hWnd, WM_MOUSELEAVE, 0, 0);
        }
        KelvarCrvGUI_Uninitialize(h);
    }
}

}  // namespace
