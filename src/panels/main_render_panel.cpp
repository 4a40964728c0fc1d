#include "main_render_panel.h"

IMPLEMENT_DYNAMIC(CKelvarPluginDlg, CGuiContainer)

CKelvarPluginDlg::CKelvarPluginDlg(CString strInit) : CGuiContainer(strInit, 0) {}

BOOL CKelvarPluginDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitSkin();
    FillPresetList(0);
    return TRUE;
}
