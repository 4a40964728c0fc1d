// The capture main page on real panels made by the export: which effect rows each code and
// option shows, where the beam modes go, which effects the host's state leaves available, and
// the tip over a disabled effect, driven by mouse moves sent to the panel.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "host/panel_registry.h"
#include "panels/capture_main_panel.h"
#include "presets/preset_store.h"
#include "skin/dpi_scaler.h"
#include "dialog_driving.h"
#include "layout_check.h"
#include "page_fixture.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

class CapturePageTest : public PageFixture {
protected:
    void SetUp() override
    {
        // A stereo device suits every capture page; the endpoint is Wine's default one.
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 2);
        SetForegroundWindow(host.hwnd());
    }
    void TearDown() override
    {
        PageFixture::TearDown();
        PresetTable(kCapturePresets).RemoveAll();
    }
    CKelvarCapturePluginDlg* Open(const char* code, CallbackRecorder* recorder = nullptr)
    {
        HWND h =
            KelvarCrvGUI_Initialize(host.hwnd(), code, 0, recorder ? CallbackRecorder::Callback : nullptr, recorder);
        return dynamic_cast<CKelvarCapturePluginDlg*>(FindPanel(h));
    }
    static constexpr int kCapturePresets = 2;
    static bool Exists(CKelvarCapturePluginDlg* page, int id) { return page->GetDlgItem(id) != nullptr; }
};

TEST_F(CapturePageTest, EffectRowsFollowTheMicrophoneModeFamilyAndOptions)
{
    struct Case {
        const char* code;
        DWORD options;
        std::vector<int> present, absent;
        int sibilanceY;  // -1: no EssTamer row
    };
    // clang-format off
    const Case cases[] = {
        {"ZP42", 0, {161, 160, 164, 165, 172, 162, 175, 163}, {}, 435},    // family 7, mode 0
        {"ZP42", 0x2, {161, 160, 164, 165, 172, 162, 163}, {175}, 365},    // no Typeguard: EssTamer up a row
        {"ZP25", 0, {161, 160, 164, 165, 162, 163}, {172, 175}, 365},      // family 2: two beam modes
        {"ZP26", 0, {161, 160, 164, 165, 162, 175, 163}, {172}, 435},      // family 4: two, with Typeguard
        {"ZP10", 0, {161, 162, 163}, {160, 164, 165, 172, 175}, 295},      // mode 1: no beam row
        {"ZP43", 0, {161, 162, 175, 163}, {160, 164, 165, 172}, 365},      // family 7, mode 1
        {"ZP32", 0, {161, 162}, {160, 164, 163, 175}, -1},                 // mode 2: echo cancelling only
        {"ZP44", 0, {161, 160, 164, 165, 172, 162}, {163, 175}, -1},       // layout C, mode 0
        {"ZP45", 0, {161, 162}, {160, 164, 163}, -1},                      // layout C, mode 1
        {"ZP17", 0, {161, 162}, {160, 163, 175}, -1},                      // layout B
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " options " + std::to_string(c.options));
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioOptions", c.options);
        CKelvarCapturePluginDlg* page = Open(c.code);
        ASSERT_NE(page, nullptr);
        for (int id : c.present) EXPECT_TRUE(Exists(page, id)) << id;
        for (int id : c.absent) EXPECT_FALSE(Exists(page, id)) << id;
        if (c.sibilanceY >= 0) {
            EXPECT_EQ(RectInParent(page->GetDlgItem(163)).top, c.sibilanceY);
            EXPECT_EQ(RectInParent(page->m_pSibilanceText->m_hWnd).top, c.sibilanceY + 30);
        }
        EXPECT_EQ(RectInParent(page->GetDlgItem(161)).top, 155);
        KelvarCrvGUI_Uninitialize(page->m_hWnd);
    }
}

TEST_F(CapturePageTest, BeamModesFollowTheVexaBeamCaptionInEveryLanguage)
{
    for (DWORD language : {1033u, 1031u, 1049u, 1041u}) {
        SCOPED_TRACE(language);
        SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", language);
        CKelvarCapturePluginDlg* page = Open("ZP42");
        ASSERT_NE(page, nullptr);
        const RECT beam = RectInParent(page->GetDlgItem(160));
        const RECT single = RectInParent(page->GetDlgItem(164));
        const RECT conference = RectInParent(page->GetDlgItem(165));
        const RECT automatic = RectInParent(page->GetDlgItem(172));
        // The captions were sized to their texts first.
        EXPECT_GT(single.right - single.left, 32);
        EXPECT_EQ(single.left, beam.right - beam.left + 35);
        EXPECT_EQ(conference.left, single.right + 15);
        EXPECT_EQ(automatic.left, conference.right + 15);
        for (const RECT& r : {single, conference, automatic}) EXPECT_EQ(r.top, CDpiScaler::Y(225));
        KelvarCrvGUI_Uninitialize(page->m_hWnd);
    }
}

// ---------------------------------------------------------------------------------------------
// A row's explanation reads as its check box does: greyed with it.

TEST_F(CapturePageTest, ADisabledEffectGreysItsExplanation)
{
    CKelvarCapturePluginDlg* page = Open("ZP42");
    ASSERT_NE(page, nullptr);
    HWND h = page->m_hWnd;
    KelvarCrvGUI_SetParameter(h, 90, 0);
    KelvarCrvGUI_SetParameter(h, 168, 0);
    KelvarCrvGUI_SetParameter(h, 160, 1);
    KelvarCrvGUI_SetParameter(h, 166, 1);
    struct Row {
        int id;
        CWnd* explanation;
    };
    const Row rows[] = {{161, page->m_pNoiseReductionText},
                        {162, page->m_pEchoCancelText},
                        {160, page->m_pBeamText},
                        {175, page->m_pKeyboardText}};
    // Recording mode disables VexaEC, VexaBeam and Typeguard but leaves VexaNR; the capture
    // switch turned off disables every row.
    for (const auto& [recording, captureOn] : {std::pair{0, 1}, {1, 1}, {0, 1}, {0, 0}}) {
        SCOPED_TRACE("recording " + std::to_string(recording) + ", capture " + std::to_string(captureOn));
        KelvarCrvGUI_SetParameter(h, 207, recording);
        KelvarCrvGUI_SetParameter(h, 166, captureOn);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.id);
            ASSERT_NE(row.explanation, nullptr);
            const bool enabled = IsWindowEnabled(page->GetDlgItem(row.id)) != 0;
            EXPECT_EQ(enabled, captureOn && (row.id == 161 || !recording));
            EXPECT_EQ(IsWindowEnabled(row.explanation->m_hWnd) != 0, enabled);
            EXPECT_EQ(TextColour(row.explanation->m_hWnd), enabled ? 0x333333u : 0x999999u);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Availability: the host's state decides which effects can be used.

constexpr int kNo = -1;  // the control does not exist on that page

struct Availability {
    const char* what;
    const char* code;
    int recording, input, output, disabled, beamOn;
    // VexaNR 161, VexaEC 162, VexaBeam 160, beam modes 164, EssTamer 163, Typeguard 175
    int nr, ec, beam, modes, ess, typeguard;
};

// clang-format off
const Availability kAvailability[] = {
    {"family 7, all well", "ZP42", 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1},
    {"family 7, recording", "ZP42", 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0},
    {"family 7, headphones out", "ZP42", 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0},
    {"family 7, input 2", "ZP42", 0, 2, 0, 0, 1, 1, 1, 1, 1, 1, 1},
    {"family 7, input 45", "ZP42", 0, 45, 0, 0, 1, 1, 1, 1, 1, 1, 1},
    {"family 7, input 8", "ZP42", 0, 8, 0, 0, 1, 1, 0, 1, 1, 1, 1},
    {"family 7, beam off", "ZP42", 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1},
    {"family 7, capture disabled", "ZP42", 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0},
    {"family 2, all well", "ZP25", 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, kNo},
    {"family 2, headphones out", "ZP25", 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, kNo},
    {"family 2, input 2", "ZP25", 0, 2, 0, 0, 1, 1, 0, 1, 1, 0, kNo},
    {"family 2, input 7", "ZP25", 0, 7, 0, 0, 1, 1, 1, 1, 1, 0, kNo},
    {"family 2, recording", "ZP25", 1, 0, 1, 0, 1, 1, 0, 0, 0, 1, kNo},
    {"family 4, all well", "ZP26", 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1},
    {"family 4, recording", "ZP26", 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0},
    {"mode 1, headphones out", "ZP10", 0, 0, 1, 0, 1, 1, 0, kNo, kNo, 1, kNo},
    {"mode 2, speakers out", "ZP32", 0, 0, 0, 0, 1, 1, 1, kNo, kNo, kNo, kNo},
};
// clang-format on

TEST_F(CapturePageTest, AvailabilityFollowsTheHostsState)
{
    const int ids[] = {161, 162, 160, 164, 163, 175};
    for (const Availability& a : kAvailability) {
        SCOPED_TRACE(a.what);
        CKelvarCapturePluginDlg* page = Open(a.code);
        ASSERT_NE(page, nullptr);
        HWND h = page->m_hWnd;
        KelvarCrvGUI_SetParameter(h, 90, a.output);
        KelvarCrvGUI_SetParameter(h, 168, a.input);
        KelvarCrvGUI_SetParameter(h, 207, a.recording);
        KelvarCrvGUI_SetParameter(h, 201, a.disabled);
        KelvarCrvGUI_SetParameter(h, 160, a.beamOn);
        KelvarCrvGUI_SetParameter(h, 166, 1);
        const int expected[] = {a.nr, a.ec, a.beam, a.modes, a.ess, a.typeguard};
        for (int i = 0; i < 6; ++i) {
            HWND control = page->GetDlgItem(ids[i]);
            if (expected[i] == kNo) {
                EXPECT_EQ(control, nullptr) << ids[i];
                continue;
            }
            ASSERT_NE(control, nullptr) << ids[i];
            EXPECT_EQ(IsWindowEnabled(control) != 0, expected[i] == 1) << ids[i];
        }
        // Capture switched off: nothing of the effects can be used.
        KelvarCrvGUI_SetParameter(h, 166, 0);
        for (int id : ids) {
            if (HWND control = page->GetDlgItem(id)) {
                EXPECT_FALSE(IsWindowEnabled(control)) << id;
            }
        }
        KelvarCrvGUI_Uninitialize(h);
    }
}

// Every microphone page follows the microphone switch, also the family-1 ones (layout B), whose
// playback switch the host never turns on.
TEST_F(CapturePageTest, EveryMicrophonePageFollowsTheMicrophoneSwitch)
{
    for (const char* code : {"ZP17", "ZP18", "ZP25"}) {
        SCOPED_TRACE(code);
        CallbackRecorder recorder;
        CKelvarCapturePluginDlg* page = Open(code, &recorder);
        ASSERT_NE(page, nullptr);
        HWND h = page->m_hWnd;
        KelvarCrvGUI_SetParameter(h, 90, 0);
        KelvarCrvGUI_SetParameter(h, 168, 0);
        KelvarCrvGUI_SetParameter(h, 166, 1);
        auto enabled = [&](int id) { return IsWindowEnabled(page->GetDlgItem(id)) != 0; };
        for (int id : {150, 152, 161, 162}) EXPECT_TRUE(enabled(id)) << id;
        EXPECT_FALSE(enabled(151));  // no custom preset to delete yet

        // A click on VexaNR leaves both effects usable.
        SendMessageW(page->GetDlgItem(161), BM_CLICK, 0, 0);
        EXPECT_EQ(recorder.batches, (std::vector<Pairs>{{{161, 1}}}));
        for (int id : {152, 161, 162}) EXPECT_TRUE(enabled(id)) << id;

        // The preset saved through the save button can be deleted through the delete button.
        {
            ModalWatcher watcher([](HWND dlg) {
                Type(dlg, L"Desk");
                Press(dlg, IDOK);
            });
            SendMessageW(page->GetDlgItem(152), BM_CLICK, 0, 0);
            ASSERT_TRUE(watcher.answered());
        }
        EXPECT_EQ(PanelProbe(page).Preset().name, L"Desk");
        EXPECT_TRUE(enabled(151));
        {
            ModalWatcher watcher([](HWND dlg) { Press(dlg, IDYES); });
            SendMessageW(page->GetDlgItem(151), BM_CLICK, 0, 0);
            ASSERT_TRUE(watcher.answered());
        }
        EXPECT_EQ(PanelProbe(page).Preset().name, L"");
        EXPECT_FALSE(enabled(151));
        EXPECT_TRUE(enabled(152));

        // Switched off by a click: nothing but the switch can be used.
        SendMessageW(page->GetDlgItem(166), BM_CLICK, 0, 0);
        for (int id : {150, 151, 152, 161, 162}) EXPECT_FALSE(enabled(id)) << id;
        EXPECT_TRUE(enabled(166));
        KelvarCrvGUI_Uninitialize(h);
    }
}

// ---------------------------------------------------------------------------------------------
// The tip over a disabled effect.

class HoverTipTest : public CapturePageTest {
protected:
    // ZP42 with capture on and recording mode: VexaEC disabled, VexaNR enabled.
    CKelvarCapturePluginDlg* OpenRecording()
    {
        CKelvarCapturePluginDlg* page = Open("ZP42");
        if (!page) return nullptr;
        KelvarCrvGUI_SetParameter(page->m_hWnd, 90, 0);
        KelvarCrvGUI_SetParameter(page->m_hWnd, 166, 1);
        KelvarCrvGUI_SetParameter(page->m_hWnd, 207, 1);
        return page;
    }
    static void MoveOver(CKelvarCapturePluginDlg* page, int id)
    {
        const RECT rc = RectInParent(page->GetDlgItem(id));
        SendMessageW(page->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        PumpMessages(20);
    }
    static bool TipShown(CKelvarCapturePluginDlg* page)
    {
        return page->m_hHoverTip && IsWindowVisible(page->m_hHoverTip);
    }
};

TEST_F(HoverTipTest, DisabledEffectExplainsItselfAboveTheControl)
{
    CKelvarCapturePluginDlg* page = OpenRecording();
    ASSERT_NE(page, nullptr);
    HWND ec = page->GetDlgItem(162);
    ASSERT_FALSE(IsWindowEnabled(ec));
    ASSERT_TRUE(IsWindowEnabled(page->GetDlgItem(161)));

    MoveOver(page, 161);  // enabled: no tip
    EXPECT_FALSE(TipShown(page));
    MoveOver(page, 162);
    ASSERT_TRUE(TipShown(page));
    EXPECT_EQ(HoverTipText(page->m_hHoverTip, page->m_hWnd), L"VexaEC is disabled in recording mode");
    RECT tip, control;
    GetWindowRect(page->m_hHoverTip, &tip);
    GetWindowRect(ec, &control);
    // Just above the control, clear of it: the tip never covers what it explains.
    EXPECT_LE(tip.bottom, control.top);
    EXPECT_GE(tip.bottom, control.top - 4);
    EXPECT_LE(tip.top, control.top - 22);
    EXPECT_NEAR(tip.left, control.left, 1);
    // Over the disabled Typeguard the shown tip stays; off every effect it goes.
    MoveOver(page, 175);
    EXPECT_TRUE(TipShown(page));
    SendMessageW(page->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(600, 30));
    EXPECT_FALSE(TipShown(page));
    // Leaving the panel hides a shown tip.
    MoveOver(page, 175);
    ASSERT_TRUE(TipShown(page));
    EXPECT_EQ(HoverTipText(page->m_hHoverTip, page->m_hWnd), L"Typeguard is disabled in recording mode");
    SendMessageW(page->m_hWnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(TipShown(page));
}

TEST_F(HoverTipTest, NoTipWhileEffectsAreOffOrAnotherWindowIsInFront)
{
    CKelvarCapturePluginDlg* page = OpenRecording();
    ASSERT_NE(page, nullptr);
    KelvarCrvGUI_SetParameter(page->m_hWnd, 166, 0);
    MoveOver(page, 162);
    EXPECT_FALSE(TipShown(page));

    KelvarCrvGUI_SetParameter(page->m_hWnd, 166, 1);
    HostWindow other(300, 200);
    SetForegroundWindow(other.hwnd());
    PumpMessages(30);
    ASSERT_EQ(GetForegroundWindow(), other.hwnd());
    MoveOver(page, 162);
    EXPECT_FALSE(TipShown(page));

    SetForegroundWindow(host.hwnd());
    PumpMessages(30);
    MoveOver(page, 162);
    EXPECT_TRUE(TipShown(page));
}

// A shown tip goes as soon as it would no longer show: the effects off, the effect enabled
// meanwhile, the pointer over the page once another window is in front, the page hidden or
// moved.
TEST_F(HoverTipTest, ShownTipGoesWithItsReasonOrItsPage)
{
    struct Case {
        const char* what;
        std::function<void(CKelvarCapturePluginDlg*)> then;
    };
    // clang-format off
    const Case cases[] = {
        {"capture switched off by the host", [](CKelvarCapturePluginDlg* p) { KelvarCrvGUI_SetParameter(p->m_hWnd, 166, 0); }},
        {"recording mode left: VexaEC enabled",
         [](CKelvarCapturePluginDlg* p) {
             KelvarCrvGUI_SetParameter(p->m_hWnd, 168, 0);  // the integrated microphone
             KelvarCrvGUI_SetParameter(p->m_hWnd, 207, 0);
             ASSERT_TRUE(IsWindowEnabled(p->GetDlgItem(162)));
         }},
        {"another window in front, the pointer moves",
         [](CKelvarCapturePluginDlg* p) {
             HostWindow other(300, 200);
             SetForegroundWindow(other.hwnd());
             PumpMessages(30);
             MoveOver(p, 162);
         }},
        {"page hidden", [](CKelvarCapturePluginDlg* p) { ShowWindow(p->m_hWnd, SW_HIDE); }},
        {"page moved",
         [](CKelvarCapturePluginDlg* p) { SetWindowPos(p->m_hWnd, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetForegroundWindow(host.hwnd());
        PumpMessages(30);
        CKelvarCapturePluginDlg* page = OpenRecording();
        ASSERT_NE(page, nullptr);
        MoveOver(page, 162);
        ASSERT_TRUE(TipShown(page));
        c.then(page);
        EXPECT_FALSE(TipShown(page));
        EXPECT_EQ(page->m_bHoverTipShown, 0);
        KelvarCrvGUI_Uninitialize(page->m_hWnd);
    }
}

TEST_F(HoverTipTest, TipTextsSayWhyEachEffectIsUnavailable)
{
    struct Case {
        const char* code;
        int id, recording, output, input;
        const wchar_t* text;
    };
    // clang-format off
    const Case cases[] = {
        {"ZP42", 160, 1, 0, 0, L"VexaBeam is disabled in recording mode"},
        {"ZP42", 160, 0, 1, 0, L"VexaBeam supports your computer\u2019s integrated recording device only."},
        {"ZP42", 162, 0, 1, 0, L"VexaEC supports your computer\u2019s integrated recording device only."},
        {"ZP42", 162, 0, 0, 9, L"VexaEC is not available for surround output configuration."},
        {"ZP25", 162, 0, 0, 3, L"VexaEC is not available for Headphone output."},
        {"ZP42", 163, 0, 1, 0, L"EssTamer supports your computer\u2019s integrated recording device only."},
        {"ZP25", 163, 0, 0, 0, L"VexaEssTamer supports your computer\u2019s external recording device only."},
        {"ZP42", 175, 0, 1, 0, L"Typeguard supports your computer\u2019s integrated recording device only."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        CKelvarCapturePluginDlg* page = Open(c.code);
        ASSERT_NE(page, nullptr);
        KelvarCrvGUI_SetParameter(page->m_hWnd, 90, c.output);
        KelvarCrvGUI_SetParameter(page->m_hWnd, 168, c.input);
        KelvarCrvGUI_SetParameter(page->m_hWnd, 207, c.recording);
        KelvarCrvGUI_SetParameter(page->m_hWnd, 166, 1);
        ASSERT_FALSE(IsWindowEnabled(page->GetDlgItem(c.id)));
        // A screen reader is told the same, without the pointer.
        EXPECT_EQ(AskAccessible(page->GetDlgItem(c.id)).description, c.text);
        MoveOver(page, c.id);
        ASSERT_TRUE(TipShown(page));
        EXPECT_EQ(HoverTipText(page->m_hHoverTip, page->m_hWnd), c.text);
        KelvarCrvGUI_SetParameter(page->m_hWnd, 166, 0);
        EXPECT_EQ(AskAccessible(page->GetDlgItem(c.id)).description, L"");
        KelvarCrvGUI_Uninitialize(page->m_hWnd);
    }
}

TEST_F(CapturePageTest, RightToLeftHostMirrorsEveryControl)
{
    HostWindow rtl(900, 600, WS_EX_LAYOUTRTL);
    HWND h = KelvarCrvGUI_Initialize(rtl.hwnd(), "ZP42", 0, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        EXPECT_TRUE(GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) << GetDlgCtrlID(c);
    KelvarCrvGUI_Uninitialize(h);
}

TEST_F(CapturePageTest, SpeechRecognitionRowOnlyWithItsOptionBit)
{
    for (DWORD options : {0u, 0x10u}) {
        SCOPED_TRACE(options);
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioOptions", options);
        for (const char* code : {"ZP42", "ZP44", "ZP17"}) {
            SCOPED_TRACE(code);
            CKelvarCapturePluginDlg* page = Open(code);
            ASSERT_NE(page, nullptr);
            const bool expected = options == 0x10 && std::string(code) != "ZP17";  // layout B has none
            EXPECT_EQ(page->m_pSpeechLogo != nullptr, expected);
            EXPECT_EQ(page->m_pSpeechTip != nullptr, expected);
            if (expected) {
                EXPECT_EQ(RectInParent(page->m_pSpeechLogo->m_hWnd).top, 505);
                ASSERT_NE(page->m_pSpeechTip->m_hTooltip, nullptr);
                EXPECT_EQ(SendMessageW(page->m_pSpeechTip->m_hTooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
            }
            EXPECT_NE(page->m_hHoverTip, nullptr);
            KelvarCrvGUI_Uninitialize(page->m_hWnd);
        }
    }
}

}  // namespace
