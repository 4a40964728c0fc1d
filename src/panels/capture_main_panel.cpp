#include "capture_main_panel.h"

IMPLEMENT_DYNAMIC(CKelvarCapturePluginDlg, CGuiContainer)

CKelvarCapturePluginDlg::CKelvarCapturePluginDlg(CString strInit, int nMicrophoneMode) : CGuiContainer(strInit, 2), m_nMicrophoneMode(nMicrophoneMode) {}

BOOL CKelvarCapturePluginDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitSkin();
    FillPresetList(2);
    return TRUE;
}
