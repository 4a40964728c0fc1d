// Command routing, host parameters, gliding sliders and the preset commands, on a real panel
// whose controls are made by the real builders and driven by real messages.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "CrvGuiCompLib.h"
#include "VexaAudioCorvane3.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "presets/preset_store.h"
#include "skin/control_factory.h"
#include "afx_printers.h"
#include "fake_enumerator.h"
#include "read_only_key.h"
#include "test_panel.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

class RoutingTest : public TestPanelFixture {
protected:
    static void Click(CGuiContainer* panel, int id) { SendMessageW(panel->GetDlgItem(id), BM_CLICK, 0, 0); }
    static int Check(CGuiContainer* panel, int id)
    {
        return static_cast<int>(SendMessageW(panel->GetDlgItem(id), BM_GETCHECK, 0, 0));
    }
    static int Position(CGuiContainer* panel, int id)
    {
        return SliderGetPos(CWnd::FromHandlePermanent(panel->GetDlgItem(id)));
    }
    static void Key(CGuiContainer* panel, int id, WPARAM vk)
    {
        HWND h = panel->GetDlgItem(id);
        SendMessageW(h, WM_KEYDOWN, vk, 1);
        SendMessageW(h, WM_KEYUP, vk, 0xC0000001);
    }
};

void RenderControls(CTestPanel* p)
{
    AddSwitch(p, IDC_RENDER_ON, 20, 20, 0, 0);
    AddCheckBox(p, IDC_STEREO, 20, 60, 190, 29);
    AddSlider(p, IDC_STEREO_AMOUNT, 20, 100, 0, 0);
    AddSlider(p, IDC_BASS_AMOUNT, 20, 140, 0, 0);
    for (int i = 0; i < kTuningCount; ++i) AddRadioButton(p, IDC_TUNING_FIRST + i, 20 + 60 * i, 180, 50, 29);
    AddPresetCombo(p, IDC_PRESET_LIST, 0, 230, 0, 0);
    AddDeletePresetButton(p, IDC_DELETE_PRESET, 0, 230, 0, 0);
    AddSavePresetButton(p, IDC_SAVE_PRESET, 0, 230, 0, 0);
}

TEST_F(RoutingTest, RenderSwitchTogglesWithoutMarkingThePreset)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    Click(panel, IDC_RENDER_ON);
    EXPECT_TRUE(
        MatchesSequence(log, {"UpdatePanelState", "callback(102,1)", "UpdatePanelState", "OnControlChanged(102)"}));
    log.Clear();
    Click(panel, IDC_RENDER_ON);
    // Effects off: the refresh does not run the panel's own display again.
    EXPECT_TRUE(MatchesSequence(log, {"UpdatePanelState", "callback(102,0)", "OnControlChanged(102)"}));
    EXPECT_EQ(PanelProbe(panel).State(IDC_RENDER_ON), 0);
    EXPECT_EQ(PanelProbe(panel).State(IDC_RENDER_OFF), 1);
    EXPECT_EQ(PanelProbe(panel).Preset().modified, 0);
}

TEST_F(RoutingTest, CheckBoxMarksThePresetAndEnablesSave)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    PresetTable(0).Add(CSinglePreset{{}, {}, L"Music", 1});
    panel->FillPresetList(0);
    panel->SetParameter(IDP_OUTPUT_DEVICE_TYPE, 2);  // a current preset is kept per device type
    SelectPresetByName(panel->PresetContextOf(), L"Music");
    PanelProbe(panel).Preset().name = L"Music";
    panel->SetParameter(IDC_RENDER_ON, 1);
    ASSERT_EQ(PanelProbe(panel).Preset().name, L"Music");
    EXPECT_FALSE(IsWindowEnabled(panel->GetDlgItem(IDC_SAVE_PRESET)));
    // Not custom: nothing to delete.
    EXPECT_FALSE(IsWindowEnabled(panel->GetDlgItem(IDC_DELETE_PRESET)));
    EXPECT_TRUE(IsWindowEnabled(panel->GetDlgItem(IDC_STEREO)));
    log.Clear();

    Click(panel, IDC_STEREO);
    EXPECT_TRUE(MatchesSequence(log, {"callback(107,1)", "UpdatePanelState", "OnControlChanged(107)"}));
    EXPECT_EQ(PanelProbe(panel).State(IDC_STEREO), 1);
    EXPECT_EQ(PanelProbe(panel).Preset().modified, 1);
    EXPECT_TRUE(IsWindowEnabled(panel->GetDlgItem(IDC_SAVE_PRESET)));

    // With effects off every control but the switch is disabled.
    Click(panel, IDC_RENDER_ON);
    EXPECT_FALSE(IsWindowEnabled(panel->GetDlgItem(IDC_STEREO)));
    EXPECT_FALSE(IsWindowEnabled(panel->GetDlgItem(IDC_SAVE_PRESET)));
    EXPECT_TRUE(IsWindowEnabled(panel->GetDlgItem(IDC_RENDER_ON)));
}

TEST_F(RoutingTest, TuningRadioIsSentAsTheTuningIndex)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    panel->SetParameter(IDC_RENDER_ON, 1);
    log.Clear();
    Click(panel, IDC_TUNING_FIRST + 3);
    EXPECT_TRUE(MatchesSequence(log, {"callback(91,3)", "UpdatePanelState", "OnControlChanged(91)"}));
    EXPECT_EQ(PanelProbe(panel).State(IDP_TUNING_INDEX), 3);
    for (int i = 0; i < kTuningCount; ++i) EXPECT_EQ(Check(panel, IDC_TUNING_FIRST + i), i == 3) << i;
}

TEST_F(RoutingTest, SliderMoveIsSentWithItsPosition)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    panel->SetParameter(IDC_RENDER_ON, 1);
    log.Clear();
    Key(panel, IDC_STEREO_AMOUNT, VK_RIGHT);
    EXPECT_TRUE(MatchesSequence(log, {"callback(108,1)", "UpdatePanelState", "OnControlChanged(108)"}));
    EXPECT_EQ(PanelProbe(panel).State(IDC_STEREO_AMOUNT), 1);
}

TEST_F(RoutingTest, ScrollMessagesAreHandledAsTheSlidersMove)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    panel->SetParameter(IDC_RENDER_ON, 1);
    HWND slider = panel->GetDlgItem(IDC_STEREO_AMOUNT);
    struct Case {
        UINT message, code;
        bool sent;
    };
    const Case cases[] = {
        {WM_HSCROLL, SB_THUMBPOSITION, true}, {WM_HSCROLL, SB_THUMBTRACK, true}, {WM_VSCROLL, SB_ENDSCROLL, true},
        {WM_HSCROLL, SB_LINEDOWN, false},     {WM_VSCROLL, SB_PAGEUP, false},
    };
    int position = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + "/" + std::to_string(c.code));
        SliderSetPos(CWnd::FromHandlePermanent(slider), ++position);  // the program's move sends nothing
        log.Clear();
        SendMessageW(panel->m_hWnd, c.message, MAKEWPARAM(c.code, 0), reinterpret_cast<LPARAM>(slider));
        if (c.sent) {
            EXPECT_TRUE(MatchesSequence(
                log, {"callback(108," + std::to_string(position) + ")", "UpdatePanelState", "OnControlChanged(108)"}));
        } else {
            EXPECT_TRUE(MatchesSequence(log, {}));
        }
    }
}

TEST_F(RoutingTest, PresetListSelectsTheEntryOfExactlyTheName)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    PresetTable(0).Add(CSinglePreset{{}, {}, L"Rock", 1});
    PresetTable(0).Add(CSinglePreset{{}, {}, L"ROCK", 0});
    SavePresets(panel->PresetContextOf());
    panel->FillPresetList(0);
    HWND combo = panel->GetDlgItem(IDC_PRESET_LIST);
    for (int expected : {1, 0}) {
        PanelProbe(panel).Preset().name = expected == 1 ? L"ROCK" : L"Rock";
        panel->UpdateData(FALSE);
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), expected);
    }
}

TEST_F(RoutingTest, PerSetSliderIsSentAsItsTarget)
{
    CTestPanel* panel = Open("ZP20", [](CTestPanel* p) {
        AddSwitch(p, IDC_RENDER_ON, 20, 20, 0, 0);
        AddSlider(p, IDC_SET_FRONT_BASS_AMOUNT, 20, 100, 0, 0);
    });
    ASSERT_NE(panel, nullptr);
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 6);
    PanelProbe(panel).Settings().debugChannels = 6;
    panel->SetParameter(IDC_RENDER_ON, 1);
    panel->SetParameter(IDC_BASS_MODE_PER_SET, 1);
    log.Clear();
    Key(panel, IDC_SET_FRONT_BASS_AMOUNT, VK_RIGHT);
    EXPECT_TRUE(MatchesSequence(log, {"callback(104,1)", "UpdatePanelState", "OnControlChanged(195)"}));
    EXPECT_EQ(PanelProbe(panel).State(IDC_BASS_AMOUNT), 1);
}

TEST_F(RoutingTest, OutOfRangeCheckStateLoadsAsClear)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    PanelProbe(panel).State(IDC_STEREO) = 5;
    panel->UpdateData(FALSE);
    EXPECT_EQ(Check(panel, IDC_STEREO), BST_UNCHECKED);
    EXPECT_EQ(PanelProbe(panel).State(IDC_STEREO), 0);
    PanelProbe(panel).State(IDC_STEREO) = 2;
    panel->UpdateData(FALSE);
    EXPECT_EQ(Check(panel, IDC_STEREO), BST_INDETERMINATE);
}

TEST_F(RoutingTest, UnavailableDeviceAnswersEveryClickWithItsReason)
{
    enum Device { Real, Stereo, None };  // the default endpoint, a 2-channel one, none
    struct Case {
        const char* what;
        const char* code;
        DWORD channels;  // "DebugChannels"; 0: the device's own count
        Device device;
        bool sysFxOff;
        const wchar_t* message;
    };
    // clang-format off
    const Case cases[] = {
        {"stereo page on 4 channels", "ZP24", 4, Real, false, L"VexaAudio supports stereo output only."},
        {"system effects off", "ZP24", 2, Real, true, L"Audio enhancement for this device is disabled"},
        {"system effects off, wrong count too", "ZP20", 2, Real, true,
         L"Audio enhancement for this device is disabled"},
        {"surround page on a stereo endpoint", "ZP20", 0, Stereo, false,
         L"VexaAudio surround effects need a 4-, 6- or 8-channel output."},
        {"surround family's simple page on 3 channels", "ZP21", 3, Real, false,
         L"VexaAudio needs a 2-, 4-, 6- or 8-channel output."},
        {"stereo page without a device", "ZP24", 0, None, false, L"No audio output device is available."},
        {"surround page without a device", "ZP20", 0, None, false, L"No audio output device is available."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", c.channels);
        FakeDeviceEnumerator noDevices;
        std::unique_ptr<ScopedFakeEnumerator> fake;
        if (c.device == None) fake = std::make_unique<ScopedFakeEnumerator>(noDevices);
        recorder.batches.clear();
        CTestPanel* panel = Open(c.code, RenderControls);
        ASSERT_NE(panel, nullptr);
        if (c.device == Stereo) {
            const std::wstring id = RealEndpoint(2);
            ASSERT_FALSE(id.empty()) << "needs a 2-channel endpoint (the test script provides PulseAudio sinks)";
            ASSERT_EQ(panel->SetProperty(0, kPropertyEndpoint, id.c_str()), 1);
            ASSERT_EQ(PanelProbe(panel).Device().ChannelCount(), 2);
        }
        if (c.device != None) {
            ASSERT_NE(PanelProbe(panel).Device().m_pEndpoint, nullptr) << "needs a real endpoint";
        }
        std::wstring fxKey;
        if (c.sysFxOff) {
            fxKey = PanelProbe(panel).Device().m_pEndpoint->m_strEndpointKey.str() + L"\\FxProperties";
            SetDword(HKEY_LOCAL_MACHINE, fxKey, L"{1da5d803-d492-4edd-8c23-e0c0ffee7f0e},5", 1);
        }
        // The switch is clickable; every other control is disabled, so its command comes as a
        // message (as a keyboard shortcut of the host would send it).
        for (int id : {IDC_RENDER_ON, IDC_STEREO}) {
            ModalWatcher watcher;
            if (id == IDC_RENDER_ON) Click(panel, id);
            else SendMessageW(panel->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
            EXPECT_TRUE(watcher.answered()) << id;
            bool shown = false;
            for (const std::wstring& t : watcher.texts()) shown |= t == c.message;
            EXPECT_TRUE(shown) << id;
        }
        EXPECT_TRUE(recorder.batches.empty());
        EXPECT_EQ(PanelProbe(panel).State(IDC_RENDER_ON), 0);
        // The switch shows off whatever the state says.
        PanelProbe(panel).State(IDC_RENDER_ON) = 1;
        panel->UpdateData(FALSE);
        EXPECT_EQ(Check(panel, IDC_RENDER_ON), BST_UNCHECKED);
        if (!fxKey.empty())
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, fxKey.c_str(), L"{1da5d803-d492-4edd-8c23-e0c0ffee7f0e},5");
        KelvarCrvGUI_Uninitialize(panel->m_hWnd);
    }
}

// The auto-popup box shows what is stored: a click whose write the registry refuses says so and
// puts the box back; once the key may be written again, a click is stored without a word.
TEST_F(RoutingTest, RefusedJackPopupWriteSaysSoAndPutsTheBoxBack)
{
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioOptions", 0x20);  // the page shows the box
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"ShowJackPopup", 1);
    CTestPanel* panel = Open("ZP11", [](CTestPanel* p) {
        AddSwitch(p, IDC_RENDER_ON, 20, 20, 0, 0);
        AddCheckBox(p, IDC_JACK_POPUP, 20, 60, 190, 29);
    });
    ASSERT_NE(panel, nullptr);
    panel->SetParameter(IDC_RENDER_ON, 1);
    ASSERT_EQ(Check(panel, IDC_JACK_POPUP), BST_CHECKED);
    DWORD stored = 0;
    {
        ReadOnlyKey readOnly(kGeneralKey);
        ASSERT_TRUE(readOnly.applied());
        ModalWatcher watcher;
        Click(panel, IDC_JACK_POPUP);
        ASSERT_TRUE(watcher.answered());
        bool shown = false;
        for (const std::wstring& t : watcher.texts())
            shown |= t == L"Your change could not be saved because the settings cannot be written.";
        EXPECT_TRUE(shown);
        EXPECT_EQ(Check(panel, IDC_JACK_POPUP), BST_CHECKED);
        EXPECT_EQ(PanelProbe(panel).State(IDC_JACK_POPUP), 1);
        ASSERT_TRUE(ReadDword(HKEY_CURRENT_USER, kGeneralKey, L"ShowJackPopup", stored));
        EXPECT_EQ(stored, 1u);
    }
    // A message would hold the click until the watcher answered it.
    ModalWatcher watcher;
    Click(panel, IDC_JACK_POPUP);
    EXPECT_FALSE(watcher.answered());
    EXPECT_EQ(Check(panel, IDC_JACK_POPUP), BST_UNCHECKED);
    ASSERT_TRUE(ReadDword(HKEY_CURRENT_USER, kGeneralKey, L"ShowJackPopup", stored));
    EXPECT_EQ(stored, 0u);
    EXPECT_TRUE(recorder.batches.empty());
    KelvarCrvGUI_Uninitialize(panel->m_hWnd);
}

// ---------------------------------------------------------------------------------------------
// Host parameters

TEST_F(RoutingTest, HostParametersChangeStateWithoutCallingBack)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);

    EXPECT_TRUE(panel->SetParameter(IDC_RENDER_ON, 1));
    EXPECT_EQ(PanelProbe(panel).State(IDC_RENDER_OFF), 0);
    EXPECT_TRUE(MatchesSequence(log, {"UpdatePanelState"}));
    EXPECT_EQ(Check(panel, IDC_RENDER_ON), BST_CHECKED);
    log.Clear();
    PanelProbe(panel).StateChanged() = 1;
    EXPECT_TRUE(panel->SetParameter(IDC_RENDER_ON, 1));  // no change: the mark is cleared
    EXPECT_EQ(PanelProbe(panel).StateChanged(), 0);
    EXPECT_TRUE(MatchesSequence(log, {}));
    // Off: the state changed, so the panel's display runs although effects are off now.
    EXPECT_TRUE(panel->SetParameter(IDC_RENDER_ON, 0));
    EXPECT_EQ(PanelProbe(panel).State(IDC_RENDER_OFF), 1);
    EXPECT_EQ(Check(panel, IDC_RENDER_ON), BST_UNCHECKED);
    EXPECT_TRUE(MatchesSequence(log, {"UpdatePanelState"}));
    log.Clear();
    EXPECT_TRUE(panel->SetParameter(IDC_RENDER_ON, 0));
    EXPECT_TRUE(MatchesSequence(log, {}));
    panel->SetParameter(IDC_RENDER_ON, 1);

    CGuiContainerProbe probe(*panel);
    EXPECT_TRUE(panel->SetParameter(IDC_BEAM_CONFERENCE, 1));
    EXPECT_EQ(probe.State(IDC_BEAM_SINGLE) + probe.State(IDC_BEAM_CONFERENCE) * 2 + probe.State(IDC_BEAM_AUTO) * 4, 2);
    EXPECT_TRUE(panel->SetParameter(IDC_BEAM_CONFERENCE, 0));
    EXPECT_EQ(probe.State(IDC_BEAM_SINGLE) + probe.State(IDC_BEAM_CONFERENCE) * 2 + probe.State(IDC_BEAM_AUTO) * 4, 1);

    PanelProbe(panel).Preset().modified = 1;
    EXPECT_TRUE(panel->SetParameter(IDP_OUTPUT_DEVICE_TYPE, 3));
    EXPECT_EQ(PanelProbe(panel).Preset().modified, 0);
    log.Clear();
    EXPECT_TRUE(panel->SetParameter(IDP_OUTPUT_DEVICE_TYPE, 3));
    EXPECT_TRUE(MatchesSequence(log, {}));  // the second time is no change

    EXPECT_TRUE(panel->SetParameter(IDP_USE_CAPTURE_PRESETS, 7));
    EXPECT_EQ(PanelProbe(panel).Preset().set, 2);

    PresetTable(2).Add(CSinglePreset{{{103, 1}}, {}, L"Speech", 0});
    PanelProbe(panel).Preset().name = L"Speech";
    PanelProbe(panel).Preset().modified = 1;
    WriteCurrentPresetIndex(panel->PresetContextOf(), 0);
    ASSERT_EQ(ReadCurrentPresetIndex(panel->PresetContextOf()), 0);
    EXPECT_TRUE(panel->SetParameter(IDP_PRESET_INDEX, -1));
    EXPECT_EQ(PanelProbe(panel).Preset().name, L"");
    EXPECT_EQ(PanelProbe(panel).Preset().modified, 0);
    EXPECT_EQ(ReadCurrentPresetIndex(panel->PresetContextOf()), -1);  // the stored index is gone

    EXPECT_FALSE(panel->SetParameter(123, 0));
    // Null property data: kind 1 follows no endpoint, kind 2 is string resource 0, an empty
    // initialisation string, so the general key.
    EXPECT_EQ(KelvarCrvGUI_SetProperty(panel->m_hWnd, 0, 1, nullptr), 1);
    EXPECT_EQ(KelvarCrvGUI_SetProperty(panel->m_hWnd, 0, 2, nullptr), 1);
    EXPECT_EQ(PanelProbe(panel).Settings().path, kGeneralKey);
    EXPECT_FALSE(panel->SetParameter(IDC_SET_FRONT_BASS, 1));
    EXPECT_TRUE(recorder.batches.empty());
}

TEST_F(RoutingTest, DeviceStateMessageOnlyFreesItsCopy)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    const int before = g_nDeviceIdCopies;
    ASSERT_NE(PanelProbe(panel).Device().m_pClient, nullptr);
    PanelProbe(panel).Device().m_pClient->OnDeviceStateChanged(L"{0.0.0.00000000}.{x}", 4);
    PumpUntil([&] { return g_nDeviceIdCopies == before; });
    EXPECT_EQ(g_nDeviceIdCopies, before);
    EXPECT_TRUE(MatchesSequence(log, {}));
}

TEST_F(RoutingTest, HostCallInsideTheCallbackLeavesTheControlsToTheClick)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    panel->SetParameter(IDC_RENDER_ON, 1);
    HWND h = panel->m_hWnd;
    recorder.onBatch = [&](const Pairs& batch) {
        log.Record(DescribeBatch(batch));
        if (batch[0].first == IDC_STEREO) KelvarCrvGUI_SetParameter(h, IDC_BASS_AMOUNT, 40);
    };
    log.Clear();
    Click(panel, IDC_STEREO);
    // One refresh, by the click; the host's value reached the control through the click's load.
    EXPECT_TRUE(MatchesSequence(log, {"callback(107,1)", "UpdatePanelState", "OnControlChanged(107)"}));
    EXPECT_EQ(Position(panel, IDC_BASS_AMOUNT), 40);
    EXPECT_EQ(recorder.batches.size(), 1u);
}

// Counts the opens of an endpoint's effect properties, where its system-effects switch is read:
// each is one query of whether the device can run effects. The code linked into this program
// reaches the registry through its import slot, which the counter takes over while it lives.
extern "C" decltype(&::RegOpenKeyExW) __imp_RegOpenKeyExW;

class EffectPropertyReads {
public:
    EffectPropertyReads() : m_previous(Swap(&Counting)) { s_nReads = 0; }
    ~EffectPropertyReads() { Swap(m_previous); }
    EffectPropertyReads(const EffectPropertyReads&) = delete;
    EffectPropertyReads& operator=(const EffectPropertyReads&) = delete;
    int Take()
    {
        const int n = s_nReads;
        s_nReads = 0;
        return n;
    }

private:
    using Open = decltype(&::RegOpenKeyExW);
    static Open Swap(Open next)
    {
        DWORD old = 0;
        VirtualProtect(&__imp_RegOpenKeyExW, sizeof(Open), PAGE_READWRITE, &old);
        Open previous = __imp_RegOpenKeyExW;
        __imp_RegOpenKeyExW = next;
        VirtualProtect(&__imp_RegOpenKeyExW, sizeof(Open), old, &old);
        return previous;
    }
    static LONG WINAPI Counting(HKEY hKey, LPCWSTR pszSubKey, DWORD options, REGSAM access, PHKEY phResult)
    {
        const std::wstring sub = pszSubKey ? pszSubKey : L"";
        const std::wstring tail = L"\\FxProperties";
        if (sub.size() >= tail.size() && sub.compare(sub.size() - tail.size(), tail.size(), tail) == 0) ++s_nReads;
        return s_pOriginal(hKey, pszSubKey, options, access, phResult);
    }
    static inline int s_nReads = 0;
    static inline Open s_pOriginal = __imp_RegOpenKeyExW;
    Open m_previous;
};

// A click asks once whether the device can run effects, however many steps of its handling
// (the check, the data exchange, the refresh, the page's own display, its tips) need to know.
TEST_F(RoutingTest, ClickAsksForTheDeviceStateOnce)
{
    struct Case {
        const char* code;
        DWORD channels;  // "DebugChannels"
        int nSwitchId;
        int nCheckId;  // 0: none on the page
    };
    // clang-format off
    const Case cases[] = {
        {"ZP40", 2, IDC_RENDER_ON, IDC_STEREO},  {"ZP20", 6, IDC_RENDER_ON, IDC_SURROUND},
        {"ZP21", 2, IDC_RENDER_ON, 0},           {"ZP23", 2, IDC_EQ_ON, 0},
        {"ZP42", 2, IDC_CAPTURE_ON, IDC_CAPTURE_NOISE_REDUCTION}, {"ZP22", 2, IDC_CAPTURE_ON, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", c.channels);
        HWND h = KelvarCrvGUI_Initialize(host.hwnd(), c.code, 0, CallbackRecorder::Callback, &recorder);
        CGuiContainer* page = FindPanel(h);
        ASSERT_NE(page, nullptr);
        const bool bEndpoint = PanelProbe(page).Device().m_pEndpoint != nullptr;
        ASSERT_NE(page->GetDlgItem(c.nSwitchId), nullptr);
        EffectPropertyReads reads;
        // The switch on, off and on again (the page's own display runs within the click), then
        // a check box of the running page.
        for (int i = 0; i < 3; ++i) {
            Click(page, c.nSwitchId);
            EXPECT_EQ(reads.Take(), bEndpoint ? 1 : 0) << "switch click " << i;
        }
        if (c.nCheckId) {
            ASSERT_TRUE(IsWindowEnabled(page->GetDlgItem(c.nCheckId)));
            Click(page, c.nCheckId);
            EXPECT_EQ(reads.Take(), bEndpoint ? 1 : 0) << "check box click";
        }
        KelvarCrvGUI_Uninitialize(h);
    }
}

// The one reading is the command's own: a host that moves the page to another endpoint inside
// its callback has the click's refresh read that endpoint.
TEST_F(RoutingTest, EndpointFollowedInsideTheCallbackIsReadAfresh)
{
    const std::wstring id = RealEndpoint(2);
    ASSERT_FALSE(id.empty()) << "needs a 2-channel endpoint (the test script provides PulseAudio sinks)";
    CTestPanel* panel = Open("ZP24", RenderControls);
    ASSERT_NE(panel, nullptr);
    panel->SetParameter(IDC_RENDER_ON, 1);
    ASSERT_TRUE(IsWindowEnabled(panel->GetDlgItem(IDC_STEREO)));
    const wchar_t kSysFxOff[] = L"{1da5d803-d492-4edd-8c23-e0c0ffee7f0e},5";
    std::wstring fxKey;
    recorder.onBatch = [&](const Pairs&) {
        if (!fxKey.empty()) return;
        ASSERT_EQ(panel->SetProperty(0, kPropertyEndpoint, id.c_str()), 1);
        ASSERT_NE(PanelProbe(panel).Device().m_pEndpoint, nullptr);
        fxKey = PanelProbe(panel).Device().m_pEndpoint->m_strEndpointKey.str() + L"\\FxProperties";
        SetDword(HKEY_LOCAL_MACHINE, fxKey, kSysFxOff, 1);
    };
    Click(panel, IDC_STEREO);
    ASSERT_FALSE(fxKey.empty());
    EXPECT_FALSE(IsWindowEnabled(panel->GetDlgItem(IDC_STEREO)));
    EXPECT_EQ(Check(panel, IDC_RENDER_ON), BST_UNCHECKED);
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, fxKey.c_str(), kSysFxOff);
}

// ---------------------------------------------------------------------------------------------
// Gliding sliders

TEST_F(RoutingTest, PresetSlidersGlideStepByStep)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    SliderSetRange(CWnd::FromHandlePermanent(panel->GetDlgItem(IDC_BASS_AMOUNT)), -50, 50);
    struct Case {
        int start, target;
        std::vector<int> shown;
    };
    // clang-format off
    const Case cases[] = {
        {0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0, 5, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5}},
        {10, -10, {8, 6, 4, 2, 0, -2, -4, -6, -8, -10}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SliderSetPos(CWnd::FromHandlePermanent(panel->GetDlgItem(IDC_BASS_AMOUNT)), c.start);
        PanelProbe(panel).State(IDC_BASS_AMOUNT) = c.target;
        panel->StartSliderAnimation();
        std::vector<int> shown{Position(panel, IDC_BASS_AMOUNT)};
        // Step on timer 1 as the window does, one message at a time.
        while (panel->IsSliderAnimating(IDC_BASS_AMOUNT) && shown.size() < 20) {
            SendMessageW(panel->m_hWnd, WM_TIMER, kSliderTimerId, 0);
            shown.push_back(Position(panel, IDC_BASS_AMOUNT));
        }
        EXPECT_EQ(shown, c.shown) << c.start << " to " << c.target;
    }
}

TEST_F(RoutingTest, HandMoveDuringAGlideSendsNothing)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    panel->SetParameter(IDC_RENDER_ON, 1);
    PanelProbe(panel).State(IDC_BASS_AMOUNT) = 50;
    panel->StartSliderAnimation();
    log.Clear();
    Key(panel, IDC_BASS_AMOUNT, VK_RIGHT);
    EXPECT_TRUE(MatchesSequence(log, {"OnControlChanged(104)"}));
    EXPECT_EQ(PanelProbe(panel).State(IDC_BASS_AMOUNT), 50);
    // A second start goes on from what the slider shows.
    const int shown = Position(panel, IDC_BASS_AMOUNT);
    PanelProbe(panel).State(IDC_BASS_AMOUNT) = 0;
    panel->StartSliderAnimation();
    ASSERT_EQ(PanelProbe(panel).Sliders().GetSize(), 1);
    EXPECT_EQ(PanelProbe(panel).Sliders()[0].m_dStep, (0.0 - shown) / 10);
    PumpUntil([&] { return PanelProbe(panel).Sliders().IsEmpty(); });
    EXPECT_EQ(Position(panel, IDC_BASS_AMOUNT), 0);
}

TEST_F(RoutingTest, SecondPresetDuringAGlideGoesOnFromTheShownPositions)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    panel->SetParameter(IDC_RENDER_ON, 1);
    SliderSetRange(CWnd::FromHandlePermanent(panel->GetDlgItem(IDC_BASS_AMOUNT)), -50, 50);
    PresetTable(0).Add(CSinglePreset{{{IDC_BASS_AMOUNT, 40}}, {}, L"Loud", 1});
    PresetTable(0).Add(CSinglePreset{{{IDC_BASS_AMOUNT, -20}}, {}, L"Soft", 1});
    ASSERT_EQ(panel->ApplyPreset(L"Loud"), 1);
    for (int i = 0; i < 3; ++i) SendMessageW(panel->m_hWnd, WM_TIMER, kSliderTimerId, 0);
    const int shown = Position(panel, IDC_BASS_AMOUNT);
    ASSERT_EQ(shown, 16);  // the start's step and three more, 4 each towards 40
    ASSERT_EQ(panel->ApplyPreset(L"Soft"), 1);
    ASSERT_EQ(PanelProbe(panel).Sliders().GetSize(), 1);
    EXPECT_EQ(PanelProbe(panel).Sliders()[0].m_dStep, (-20.0 - shown) / 10);
    std::vector<int> positions{Position(panel, IDC_BASS_AMOUNT)};
    while (panel->IsSliderAnimating(IDC_BASS_AMOUNT) && positions.size() < 20) {
        SendMessageW(panel->m_hWnd, WM_TIMER, kSliderTimerId, 0);
        positions.push_back(Position(panel, IDC_BASS_AMOUNT));
    }
    EXPECT_EQ(positions, (std::vector<int>{12, 8, 5, 1, -1, -5, -9, -12, -16, -20}));
}

// ---------------------------------------------------------------------------------------------
// Presets

TEST_F(RoutingTest, ApplyingSkipsWhatTheOutputDeviceCannotUse)
{
    CTestPanel* panel = Open("ZP11", [](CTestPanel* p) {
        RenderControls(p);
        AddCheckBox(p, IDC_SPACE, 250, 60, 190, 29);
        AddCheckBox(p, IDC_BASS_BOOST, 250, 100, 190, 29);
    });
    ASSERT_NE(panel, nullptr);
    // As a family-1 panel in a render layout (ZP11 itself is family 0, which the output rule
    // leaves alone): internal speakers make 116 and 117 unavailable.
    PanelProbe(panel).Identity().effectFamily = 1;
    panel->SetParameter(IDC_RENDER_ON, 1);
    panel->SetParameter(IDP_OUTPUT_DEVICE_TYPE, 0);
    PresetTable(0).Add(CSinglePreset{{{107, 1}, {108, 30}, {116, 1}, {117, 1}, {91, 2}}, {}, L"Movies", 1});
    panel->FillPresetList(0);
    log.Clear();
    EXPECT_EQ(panel->ApplyPreset(L"Movies"), 1);
    EXPECT_TRUE(MatchesSequence(log, {"callback(91,2;107,1;108,30)", Optional("UpdatePanelState")}));
    EXPECT_EQ(PanelProbe(panel).State(IDC_SPACE), 0);
    EXPECT_EQ(PanelProbe(panel).State(IDC_BASS_BOOST), 0);
    EXPECT_EQ(PanelProbe(panel).State(IDC_STEREO), 1);
    EXPECT_EQ(PanelProbe(panel).Preset().modified, 0);
    EXPECT_EQ(panel->ApplyPreset(L"Nothing"), 0);
}

TEST_F(RoutingTest, ApplyingCallsTheHostOnceEvenWithNothingToSend)
{
    CTestPanel* panel = Open("ZP11", RenderControls);
    ASSERT_NE(panel, nullptr);
    PanelProbe(panel).Identity().effectFamily = 1;  // a render layout: internal speakers leave out 116 and 117
    panel->SetParameter(IDC_RENDER_ON, 1);
    panel->SetParameter(IDP_OUTPUT_DEVICE_TYPE, 0);
    PresetTable(0).Add(CSinglePreset{{{116, 1}, {117, 1}}, {}, L"Headphones only", 1});
    PresetTable(0).Add(CSinglePreset{{}, {}, L"Empty", 1});
    panel->FillPresetList(0);
    for (const wchar_t* name : {L"Headphones only", L"Empty"}) {
        SCOPED_TRACE(testing::Message() << name);
        recorder.batches.clear();
        EXPECT_EQ(panel->ApplyPreset(name), 1);
        ASSERT_EQ(recorder.batches.size(), 1u);
        EXPECT_TRUE(recorder.batches[0].empty());
    }
}

TEST_F(RoutingTest, HostTuningIndexWritesTheCurrentPresetIndexOnlyWhileItIsPending)
{
    struct Case {
        const char* label;
        int presetSet, pending, tuning, value;
        bool written;  // the index is the value, pending cleared, the preset unmodified
    };
    // clang-format off
    const Case cases[] = {
        {"pending, render set, a new tuning", 0, 1, 1, 4, true},
        {"pending, capture set", 2, 1, 1, 3, true},
        {"nothing pending", 0, 0, 1, 4, false},
        {"pending, equaliser set: its index is never the tuning", 1, 1, 1, 4, false},
        {"pending, the same tuning again: nothing changed", 0, 1, 4, 4, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CTestPanel* panel = Open("ZP11", RenderControls, c.presetSet);
        ASSERT_NE(panel, nullptr);
        PanelProbe(panel).State(IDP_TUNING_INDEX) = c.tuning;
        const PresetContext ctx = panel->PresetContextOf();
        const std::wstring valueName = CurrentPresetIndexName(ctx).GetString();
        WriteCurrentPresetIndex(ctx, -1);
        PanelProbe(panel).Preset().indexPending = c.pending;
        PanelProbe(panel).Preset().modified = 1;
        panel->SetParameter(IDP_TUNING_INDEX, c.value);
        EXPECT_EQ(PanelProbe(panel).State(IDP_TUNING_INDEX), c.value);
        DWORD stored = 0;
        const bool written = ReadDword(HKEY_CURRENT_USER, ctx.strSettingsPath.GetString(), valueName, stored);
        EXPECT_EQ(written, c.written);
        if (written) {
            EXPECT_EQ(stored, DWORD(c.value));
        }
        EXPECT_EQ(PanelProbe(panel).Preset().indexPending, c.written ? 0 : c.pending);
        EXPECT_EQ(PanelProbe(panel).Preset().modified, c.written ? 0 : 1);
        KelvarCrvGUI_Uninitialize(panel->m_hWnd);
    }
}

}  // namespace

namespace {

TEST_F(RoutingTest, PropertyChangeRefreshesWhatTheDeviceAllows)
{
    CTestPanel* panel = Open("ZP24", RenderControls);
    ASSERT_NE(panel, nullptr);
    panel->SetParameter(IDC_RENDER_ON, 1);
    ASSERT_TRUE(IsWindowEnabled(panel->GetDlgItem(IDC_STEREO)));
    // The device now reports four channels, which a stereo-only panel cannot use.
    PanelProbe(panel).Settings().debugChannels = 4;
    PanelProbe(panel).Preset().indexPending = 1;
    log.Clear();
    // Announced by the page's own client: the message alone is only a signal.
    ASSERT_NE(PanelProbe(panel).Device().m_pClient, nullptr);
    PanelProbe(panel).Device().m_pClient->OnPropertyValueChanged(L"{x}", PROPERTYKEY{});
    ASSERT_TRUE(PumpUntil([&] { return PanelProbe(panel).Preset().indexPending == 0; }));
    EXPECT_FALSE(IsWindowEnabled(panel->GetDlgItem(IDC_STEREO)));
    EXPECT_EQ(Check(panel, IDC_RENDER_ON), BST_UNCHECKED);  // shown off, still on in the state
    EXPECT_EQ(PanelProbe(panel).State(IDC_RENDER_ON), 1);
    EXPECT_EQ(PanelProbe(panel).Preset().indexPending, 0);
    EXPECT_TRUE(MatchesSequence(log, {"UpdatePanelState"}));
    EXPECT_TRUE(recorder.batches.empty());
}

// Paints of the controls it wraps, by window.
struct PaintCounter {
    std::map<HWND, int> paints;
    explicit PaintCounter(std::initializer_list<HWND> windows)
    {
        for (HWND h : windows) {
            paints[h] = 0;
            SetWindowSubclass(h, Proc, 7, reinterpret_cast<DWORD_PTR>(this));
        }
    }
    ~PaintCounter()
    {
        for (auto& [h, n] : paints) RemoveWindowSubclass(h, Proc, 7);
    }
    void Reset()
    {
        for (auto& [h, n] : paints) n = 0;
    }
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self)
    {
        if (msg == WM_PAINT) ++reinterpret_cast<PaintCounter*>(self)->paints[h];
        return DefSubclassProc(h, msg, w, l);
    }
};

// Drawing switched back on paints again only the controls whose look changed while it was off
// (a refresh runs on every step of a slider drag); a nested pair paints them all.
TEST_F(RoutingTest, RedrawPaintsOnlyTheControlsWhoseLookChanged)
{
    CTestPanel* panel = Open("ZP11", [](CTestPanel* p) {
        AddSwitch(p, IDC_RENDER_ON, 20, 20, 0, 0);
        AddCheckBox(p, IDC_STEREO, 20, 60, 190, 29);
        AddSlider(p, IDC_STEREO_AMOUNT, 20, 100, 0, 0);
        AddCheckBox(p, IDC_SPACE, 20, 140, 190, 29);
        AddCheckBox(p, IDC_BASS_BOOST, 20, 180, 190, 29);
    });
    ASSERT_NE(panel, nullptr);
    Click(panel, IDC_RENDER_ON);
    PumpMessages(100);
    HWND box = panel->GetDlgItem(IDC_STEREO), slider = panel->GetDlgItem(IDC_STEREO_AMOUNT);
    PaintCounter counter({box, slider, panel->GetDlgItem(IDC_SPACE), panel->GetDlgItem(IDC_BASS_BOOST)});
    CWnd* pSlider = CWnd::FromHandlePermanent(slider);

    struct Case {
        const char* what;
        HWND changed;  // null: nothing changes
        std::function<void()> change;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing", nullptr, [] {}},
        {"disabled", box, [&] { EnableWindow(box, FALSE); }},
        {"enabled again", box, [&] { EnableWindow(box, TRUE); }},
        {"checked", box, [&] { SendMessageW(box, BM_SETCHECK, !SendMessageW(box, BM_GETCHECK, 0, 0), 0); }},
        {"new text", box, [&] { SetWindowTextW(box, L"Other"); }},
        {"moved", box, [&] { SetWindowPos(box, nullptr, 25, 62, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"slider moved", slider, [&] { SliderSetPos(pSlider, SliderGetPos(pSlider) == 5 ? 6 : 5); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        counter.Reset();
        panel->SetControlsRedraw(false);
        c.change();
        panel->SetControlsRedraw(true);
        for (const auto& [h, n] : counter.paints) EXPECT_EQ(n > 0, h == c.changed) << GetDlgCtrlID(h);
    }

    // A paint pending when drawing goes off is not lost.
    counter.Reset();
    InvalidateRect(box, nullptr, TRUE);
    panel->SetControlsRedraw(false);
    panel->SetControlsRedraw(true);
    EXPECT_GT(counter.paints[box], 0);

    counter.Reset();
    panel->SetControlsRedraw(false);
    panel->SetControlsRedraw(false);
    panel->SetControlsRedraw(true);
    panel->SetControlsRedraw(true);
    for (const auto& [h, n] : counter.paints) EXPECT_GT(n, 0) << GetDlgCtrlID(h);

    // A refresh that changes nothing paints nothing.
    counter.Reset();
    panel->RefreshPanel();
    for (const auto& [h, n] : counter.paints) EXPECT_EQ(n, 0) << GetDlgCtrlID(h);
}

// The page's own child lookup answers as the system's does while children come and go.
TEST_F(RoutingTest, ChildLookupFollowsChildrenThatComeAndGo)
{
    CTestPanel* panel = Open("ZP11", [](CTestPanel* p) { AddCheckBox(p, IDC_STEREO, 20, 60, 190, 29); });
    ASSERT_NE(panel, nullptr);
    HWND box = panel->GetDlgItem(IDC_STEREO);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(panel->GetDlgItem(IDC_SPACE), nullptr);
    panel->RefreshPanel();
    // A child made later, by the builders or by anyone, is found, and a refresh sets its state
    // as it sets its neighbour's (made in the other state to show it).
    const DWORD dwOther = IsWindowEnabled(box) ? WS_DISABLED : 0;
    HWND plain = CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD | dwOther, 0, 0, 10, 10, panel->m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SPACE)), nullptr, nullptr);
    EXPECT_EQ(panel->GetDlgItem(IDC_SPACE), plain);
    panel->RefreshPanel();
    EXPECT_EQ(IsWindowEnabled(plain) != FALSE, IsWindowEnabled(box) != FALSE);
    EXPECT_EQ(panel->GetDlgItem(IDC_BASS_BOOST), nullptr);
    {
        CLayoutScope scope = panel->LayoutScope();
        AddCheckBox(panel, IDC_BASS_BOOST, 20, 100, 190, 29);
    }
    EXPECT_EQ(panel->GetDlgItem(IDC_BASS_BOOST), ::GetDlgItem(panel->m_hWnd, IDC_BASS_BOOST));
    EXPECT_NE(panel->GetDlgItem(IDC_BASS_BOOST), nullptr);
    // One destroyed or moved to another parent is not.
    DestroyWindow(plain);
    EXPECT_EQ(panel->GetDlgItem(IDC_SPACE), nullptr);
    SetParent(box, host.hwnd());
    EXPECT_EQ(panel->GetDlgItem(IDC_STEREO), nullptr);
    // The page's children only come by creation: a missing identifier is looked up again then.
    SetParent(box, panel->m_hWnd);
    DestroyWindow(
        CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD, 0, 0, 1, 1, panel->m_hWnd, nullptr, nullptr, nullptr));
    EXPECT_EQ(panel->GetDlgItem(IDC_STEREO), box);
}

}  // namespace
