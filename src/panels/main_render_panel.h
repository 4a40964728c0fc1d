// The main render panel: effects, presets and, in the surround layout, the speaker sets.
#pragma once

#include "core/gui_container.h"

class CKelvarPluginDlg : public CGuiContainer {
    DECLARE_DYNAMIC(CKelvarPluginDlg)
public:
    explicit CKelvarPluginDlg(CString strInit);

    BOOL OnInitDialog() override;
};
