// The equaliser panel: the ten bands and their presets.
#pragma once

#include "core/gui_container.h"

class CKelvarEqPluginDlg : public CGuiContainer {
    DECLARE_DYNAMIC(CKelvarEqPluginDlg)
public:
    explicit CKelvarEqPluginDlg(CString strInit);

    BOOL OnInitDialog() override;
};
