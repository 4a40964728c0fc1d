#include "equaliser_panel.h"

IMPLEMENT_DYNAMIC(CKelvarEqPluginDlg, CGuiContainer)

CKelvarEqPluginDlg::CKelvarEqPluginDlg(CString strInit) : CGuiContainer(strInit, 0) {}

BOOL CKelvarEqPluginDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitSkin();
    FillPresetList(1);
    return TRUE;
}
