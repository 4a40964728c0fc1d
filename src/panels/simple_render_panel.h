// The simple render panel: a logo (whose mark links to the product's web page), the
// description line, an optional section heading, the master switch with its status word, and
// the preset list.
#pragma once

#include "core/gui_container.h"
#include "afx/live_count.h"

class CKelvarBasicPluginDlg : public CGuiContainer {
    VEXA_LIVE_COUNTED(CKelvarBasicPluginDlg);
    DECLARE_DYNAMIC(CKelvarBasicPluginDlg)
public:
    explicit CKelvarBasicPluginDlg(CString strInit);
    ~CKelvarBasicPluginDlg() override;

    BOOL OnInitDialog() override;
    void BuildPage() override;
    void ClearPage() override;
    void UpdatePanelState() override;

    BEGIN_MSG_MAP(CKelvarBasicPluginDlg)
        MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
    END_MSG_MAP(CGuiContainer)

    // The controls, owned by m_controls; null when not built.
    CWnd* m_pSectionLabel = nullptr;
    CWnd* m_pSwitch = nullptr;
    CWnd* m_pPresetCombo = nullptr;
    CWnd* m_pPresetLabel = nullptr;
    CWnd* m_pDescription = nullptr;
    CWnd* m_pLogo = nullptr;
    CWnd* m_pStatusLabel = nullptr;
    // The logo's mark, panel client coordinates; empty without a logo.
    RECT m_rcLogoLink = {0, 0, 0, 0};

private:
    void BuildLayout();
    bool IsOverLogoMark() const;
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
};
