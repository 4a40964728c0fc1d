#include "simple_render_panel.h"

IMPLEMENT_DYNAMIC(CKelvarBasicPluginDlg, CGuiContainer)

CKelvarBasicPluginDlg::CKelvarBasicPluginDlg(CString strInit) : CGuiContainer(strInit, 0) {}

BOOL CKelvarBasicPluginDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitSkin();
    FillPresetList(0);
    return TRUE;
}
