// A panel of the base class with the controls a test asks for, opened in a host window the way
// the export opens one, with the callback and the panel's own operations recorded in order.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "VexaAudioCorvane3.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "presets/preset_store.h"
#include "skin/control_factory.h"
#include "message_sequence.h"
#include "page_fixture.h"
#include "test_support.h"

namespace testing_support {

class CTestPanel : public CGuiContainer {
public:
    CTestPanel(const char* pszInit, int nPresetSet, MessageSequence& log, std::function<void(CTestPanel*)> build)
        : CGuiContainer(AfxMultiByteToWide(pszInit), nPresetSet), m_log(log), m_build(std::move(build))
    {
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        InitSkin();
        {
            CLayoutScope layout = LayoutScope();
            if (m_build) m_build(this);
        }
        FillPresetList(m_nPresetSet);
        UpdateData(FALSE);
        RefreshPanel();
        return TRUE;
    }
    void UpdatePanelState() override { m_log.Record("UpdatePanelState"); }
    void OnControlChanged(int nId) override { m_log.Record("OnControlChanged(" + std::to_string(nId) + ")"); }

    MessageSequence& m_log;
    std::function<void(CTestPanel*)> m_build;
};

// Created in the host window, registered and given the callback as the export does.
inline CTestPanel* OpenTestPanel(HostWindow& host, MessageSequence& log, CallbackRecorder& recorder, const char* init,
                                 std::function<void(CTestPanel*)> build, int nPresetSet = 0)
{
    auto* panel = new CTestPanel(init, nPresetSet, log, std::move(build));
    if (!panel->CreateChildOf(IDD_PANEL, host.hwnd())) {
        delete panel;
        return nullptr;
    }
    RegisterPanel(panel->m_hWnd, panel);
    panel->ConnectHost(&CallbackRecorder::Callback, &recorder);
    panel->ShowWindow(SW_SHOW);
    return panel;
}

class TestPanelFixture : public PageFixture {
protected:
    TestPanelFixture() : PageFixture(1100, 900) {}

    void SetUp() override
    {
        // Two channels suit every render panel; the endpoint itself is the real default one.
        SetDword(HKEY_LOCAL_MACHINE, L"Software\\Kelvar Audio\\VexaAudio\\General", L"DebugChannels", 2);
        recorder.onBatch = [this](const Pairs& batch) { log.Record(DescribeBatch(batch)); };
    }
    void TearDown() override
    {
        PageFixture::TearDown();
        for (int set = 0; set < kPresetSetCount; ++set) PresetTable(set).RemoveAll();
    }

    // Created, registered and given the callback as the export does; the log starts empty.
    CTestPanel* Open(const char* init, std::function<void(CTestPanel*)> build, int nPresetSet = 0)
    {
        CTestPanel* panel = OpenTestPanel(host, log, recorder, init, std::move(build), nPresetSet);
        log.Clear();
        return panel;
    }

    CallbackRecorder recorder;
    MessageSequence log;
};

// The controls of a page's preset row, with a switch, an effect and its slider to store.
inline void PresetControls(CTestPanel* p)
{
    AddSwitch(p, IDC_RENDER_ON, 20, 20, 0, 0);
    AddCheckBox(p, IDC_STEREO, 20, 60, 190, 29);
    AddSlider(p, IDC_STEREO_AMOUNT, 20, 100, 0, 0);
    AddPresetCombo(p, IDC_PRESET_LIST, 0, 230, 0, 0);
    AddDeletePresetButton(p, IDC_DELETE_PRESET, 0, 230, 0, 0);
    AddSavePresetButton(p, IDC_SAVE_PRESET, 0, 230, 0, 0);
}

}  // namespace testing_support
