#include "simple_capture_panel.h"

IMPLEMENT_DYNAMIC(CKelvarBasicPluginDlg_Capture, CGuiContainer)

CKelvarBasicPluginDlg_Capture::CKelvarBasicPluginDlg_Capture(CString strInit) : CGuiContainer(strInit, 2) {}

BOOL CKelvarBasicPluginDlg_Capture::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitSkin();
    FillPresetList(2);
    return TRUE;
}
