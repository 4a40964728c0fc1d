// CQueryDlg: the skinned modal dialog through which the library shows a message, asks a
// yes/no question or asks for a preset name.
#pragma once

#include "afx/afxwin.h"
#include "presets/test_text_handler.h"
#include "skin/control_factory.h"
#include "skin/image_ex.h"
#include "afx/live_count.h"
#include "model/control_ids.h"
#include "skin/contrast_look.h"

constexpr UINT IDD_QUERY = 1050;

class CQueryDlg : public CDialog {
    VEXA_LIVE_COUNTED(CQueryDlg);

public:
    enum Mode { kMessage = 0, kYesNo = 1, kName = 2 };

    // pPanel is the owner and decides the reading direction; null for none.
    CQueryDlg(int nMode, CWnd* pPanel, CTestTextHandler* pTextHandler);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    BEGIN_MSG_MAP(CQueryDlg)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
        MESSAGE_RANGE_HANDLER(WM_SYSCOLORCHANGE, WM_SYSCOLORCHANGE, OnSystemLookChange)
        MESSAGE_RANGE_HANDLER(WM_SETTINGCHANGE, WM_SETTINGCHANGE, OnSystemLookChange)
        MESSAGE_RANGE_HANDLER(WM_THEMECHANGED, WM_THEMECHANGED, OnSystemLookChange)
        COMMAND_RANGE_CODE_HANDLER(IDC_QUERY_NAME, IDC_QUERY_NAME, EN_CHANGE, OnNameChange)
        COMMAND_RANGE_CODE_HANDLER(IDOK, IDNO, BN_CLICKED, OnButton)
    END_MSG_MAP(CDialog)

    CString m_strName;
    CString m_strTitle;
    CString m_strMessage;
    CString m_strButton1, m_strButton2;
    CString m_strCheckText;
    int m_nCheck = 0;
    int m_nMode;
    CWnd* m_pPanel;
    CTestTextHandler* m_pTextHandler;
    CImageEx m_background;
    CImageEx m_icon;

private:
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSystemLookChange(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
    {
        FollowSystemLook(m_hWnd, uMsg, wParam, lParam);
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnNameChange(UINT nId, BOOL& bHandled);
    LRESULT OnButton(UINT nId, BOOL& bHandled);
    void BuildControls(bool bRtl);
    void EnableOk();

    POINT m_ptOrigin = {0, 0};
    CControlSet m_controls;
};

// Ends, with IDCANCEL, every question still open that belongs to this page: those shown over
// it and those opened from inside them. A page calls it as its window goes, so that no dialog
// outlives its page and the command or host call that asked returns as for a cancel.
void EndQueryDialogsOf(HWND hPage);

// Each runs one CQueryDlg modally over the panel and destroys it. A panel whose window is
// already gone is asked nothing: the dialog counts as cancelled.
// true when the user confirmed; strName then holds the entered (trimmed) text.
bool AskPresetName(CWnd* pPanel, CString& strName, const CString& strTitle, const CString& strMessage,
                   CTestTextHandler* pHandler);
// IDYES, IDNO, or IDCANCEL when closed otherwise.
int AskYesNo(CWnd* pPanel, const CString& strTitle, const CString& strMessage);
void ShowMessage(CWnd* pPanel, const CString& strMessage);
// nState is updated only when the user pressed OK.
void AskWithCheckBox(CWnd* pPanel, const CString& strMessage, const CString& strCheckText, int& nState);
