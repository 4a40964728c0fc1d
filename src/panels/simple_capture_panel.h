// The simple capture panel: microphone master switch and presets.
#pragma once

#include "core/gui_container.h"

class CKelvarBasicPluginDlg_Capture : public CGuiContainer {
    DECLARE_DYNAMIC(CKelvarBasicPluginDlg_Capture)
public:
    explicit CKelvarBasicPluginDlg_Capture(CString strInit);

    BOOL OnInitDialog() override;
};
