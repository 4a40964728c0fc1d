// The simple capture panel: the section heading, the microphone-effect switch with its status
// word, and the capture preset list.
#pragma once

#include "core/gui_container.h"
#include "afx/live_count.h"

class CKelvarBasicPluginDlg_Capture : public CGuiContainer {
    VEXA_LIVE_COUNTED(CKelvarBasicPluginDlg_Capture);
    DECLARE_DYNAMIC(CKelvarBasicPluginDlg_Capture)
public:
    explicit CKelvarBasicPluginDlg_Capture(CString strInit);
    ~CKelvarBasicPluginDlg_Capture() override;

    BOOL OnInitDialog() override;
    void BuildPage() override;
    void ClearPage() override;
    void UpdatePanelState() override;

    // The controls, owned by m_controls; null when not built.
    CWnd* m_pSectionLabel = nullptr;
    CWnd* m_pSwitch = nullptr;
    CWnd* m_pPresetCombo = nullptr;
    CWnd* m_pPresetLabel = nullptr;
    CWnd* m_pStatusLabel = nullptr;

private:
    void BuildLayout();
};
