// The white-box tests' one way into a panel's private state, grouped by what a test asks of it:
// the state behind an identifier, what the panel is, the settings it read, its preset, its host,
// its canvas, its device and its gliding sliders. The panel names this class its friend.
#pragma once

#include <gtest/gtest.h>

#include "core/gui_container.h"

class CGuiContainerProbe {
public:
    explicit CGuiContainerProbe(CGuiContainer& panel) : m_panel(panel) {}

    // The effect state or host parameter value behind a control or parameter identifier, as
    // the panel holds it. The probe keeps its own list of which member that is, apart from the
    // product's control table, so that a wrong row of the table shows in a test.
    int& State(int nId)
    {
        if (nId >= IDC_BAND_FIRST && nId <= IDC_BAND_LAST) return m_panel.m_anBand[nId - IDC_BAND_FIRST];
        if (nId >= IDC_SPEAKER_SET_FIRST && nId <= IDC_SPEAKER_SET_LAST)
            return m_panel.m_anSpeakerSet[nId - IDC_SPEAKER_SET_FIRST];
        using C = CGuiContainer;
        struct Entry {
            int nId;
            int C::*member;
        };
        // clang-format off
        static const Entry kEntries[] = {
            {IDC_RENDER_OFF, &C::m_nRenderOff},
            {IDC_RENDER_ON, &C::m_nRenderOn},
            {IDC_BASS, &C::m_nBassOn},
            {IDC_BASS_AMOUNT, &C::m_nBassAmount},
            {IDC_TREBLE, &C::m_nTrebleOn},
            {IDC_TREBLE_AMOUNT, &C::m_nTrebleAmount},
            {IDC_STEREO, &C::m_nStereoOn},
            {IDC_STEREO_AMOUNT, &C::m_nStereoAmount},
            {IDC_VOLUME, &C::m_nVolumeOn},
            {IDC_DIALOG, &C::m_nDialogOn},
            {IDC_LEVELER, &C::m_nLevelerOn},
            {IDC_LEVELER_NORMAL, &C::m_nLevelerNormal},
            {IDC_LEVELER_MIDNIGHT, &C::m_nLevelerMidnight},
            {IDC_EQ_OFF, &C::m_nEqOff},
            {IDC_EQ_ON, &C::m_nEqOn},
            {IDC_SPACE, &C::m_nSpaceOn},
            {IDC_BASS_BOOST, &C::m_nBassBoostOn},
            {IDC_DIALOG_AMOUNT, &C::m_nDialogAmount},
            {IDC_JACK_POPUP, &C::m_nShowJackPopup},
            {IDC_BEAM, &C::m_nBeamOn},
            {IDC_CAPTURE_NOISE_REDUCTION, &C::m_nNoiseReductionOn},
            {IDC_ECHO_CANCEL, &C::m_nEchoCancelOn},
            {IDC_SIBILANCE, &C::m_nSibilanceOn},
            {IDC_BEAM_SINGLE, &C::m_nBeamSingle},
            {IDC_BEAM_CONFERENCE, &C::m_nBeamConference},
            {IDC_CAPTURE_ON, &C::m_nCaptureOn},
            {IDC_CAPTURE_OFF, &C::m_nCaptureOff},
            {IDC_BEAM_AUTO, &C::m_nBeamAuto},
            {IDC_KEYBOARD, &C::m_nKeyboardOn},
            {IDC_SURROUND, &C::m_nSurroundOn},
            {IDC_SURROUND_AMOUNT, &C::m_nSurroundAmount},
            {IDC_BASS_MODE_GLOBAL, &C::m_nBassModeGlobal},
            {IDC_BASS_MODE_PER_SET, &C::m_nBassModePerSet},
            {IDC_SUB_BASS, &C::m_nSubBassOn},
            {IDC_SUB_BASS_AMOUNT, &C::m_nSubBassAmount},
            {IDC_RENDER_NOISE_REDUCTION, &C::m_nRenderNoiseReductionOn},
            {IDC_EXCITER, &C::m_nExciterOn},
            {IDC_NOISE_TRACKER, &C::m_nNoiseTrackerOn},
            {IDP_OUTPUT_DEVICE_TYPE, &C::m_nOutputDeviceType},
            {IDP_TUNING_INDEX, &C::m_nTuningIndex},
            {IDP_INPUT_DEVICE_TYPE, &C::m_nInputDeviceType},
            {IDP_CHANGE_PROBE, &C::m_nParam169},
            {IDP_STATE_REFRESH, &C::m_nParam170},
            {IDP_USE_CAPTURE_PRESETS, &C::m_nParam171},
            {IDP_CAPTURE_DISABLED, &C::m_nCaptureDisabled},
            {IDP_RECORDING_MODE, &C::m_nRecordingMode},
            {IDP_ON_BATTERY, &C::m_nOnBattery},
        };
        // clang-format on
        for (const Entry& e : kEntries)
            if (e.nId == nId) return m_panel.*e.member;
        // A test that names an identifier with no state is wrong itself.
        ADD_FAILURE() << "no state behind identifier " << nId;
        static int s_nNone;
        return s_nNone = 0;
    }
    // Set when a master switch, a device type or the power state changed; cleared by a refresh.
    int& StateChanged() { return m_panel.m_bStateChanged; }

    // What the panel is, from its catalogue row and the "VexaAudioGUIType" value.
    struct IdentityRefs {
        int& effectFamily;
        int& panelLayout;
        int& catalogEdition;
        CString& guiType;
        BYTE (&guiTypeInfo)[4];
    };
    IdentityRefs Identity()
    {
        return {m_panel.m_effectFamily, m_panel.m_panelLayout, m_panel.m_catalogEdition, m_panel.m_strGuiType,
                m_panel.m_guiTypeInfo};
    }

    // What the panel read from the registry when it was made, and where its settings live.
    struct SettingsRefs {
        CString& path;
        int& tuning;
        int& debugChannels;
        int& options;
    };
    SettingsRefs Settings()
    {
        return {m_panel.m_strSettingsPath, m_panel.m_nTuning, m_panel.m_nDebugChannels, m_panel.m_nOptions};
    }

    // The current preset: its name, its set, whether a setting changed since, and whether the
    // stored index waits for the host's tuning index.
    struct PresetRefs {
        CString& name;
        int& set;
        int& modified;
        int& indexPending;
    };
    PresetRefs Preset()
    {
        return {m_panel.m_strPresetName, m_panel.m_nPresetSet, m_panel.m_bPresetModified,
                m_panel.m_bPresetIndexPending};
    }

    struct HostRefs {
        HostCallback& callback;
        void*& userData;
    };
    HostRefs Host() { return {m_panel.m_pHostCallback, m_panel.m_pHostUserData}; }

    // The page's canvas, its origin on it, and the controls its builders made.
    struct CanvasRefs {
        CImage*& background;
        POINT& origin;
        CControlSet& controls;
    };
    CanvasRefs Canvas() { return {m_panel.m_pBackground, m_panel.m_ptBackground, m_panel.m_controls}; }

    // The endpoint, its format and its notification client.
    CAudioProperties& Device() { return m_panel.m_audioProperties; }
    CArray<CSlidingSlider>& Sliders() { return m_panel.m_sliders; }

private:
    CGuiContainer& m_panel;
};

inline CGuiContainerProbe PanelProbe(CGuiContainer& panel) { return CGuiContainerProbe(panel); }
inline CGuiContainerProbe PanelProbe(CGuiContainer* pPanel) { return CGuiContainerProbe(*pPanel); }
