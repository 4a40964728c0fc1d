// The capture main panel: the microphone effects and presets.
#pragma once

#include "core/gui_container.h"

class CKelvarCapturePluginDlg : public CGuiContainer {
    DECLARE_DYNAMIC(CKelvarCapturePluginDlg)
public:
    explicit CKelvarCapturePluginDlg(CString strInit, int nMicrophoneMode);

    BOOL OnInitDialog() override;

    // 0, 1 for single-array microphones, 2 for the conference microphone.
    int m_nMicrophoneMode;
};
