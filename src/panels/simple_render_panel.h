// The simple render panel: master switch and presets.
#pragma once

#include "core/gui_container.h"

class CKelvarBasicPluginDlg : public CGuiContainer {
    DECLARE_DYNAMIC(CKelvarBasicPluginDlg)
public:
    explicit CKelvarBasicPluginDlg(CString strInit);

    BOOL OnInitDialog() override;
};
