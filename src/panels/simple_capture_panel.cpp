#include "simple_capture_panel.h"

#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"
#include "model/classification.h"

IMPLEMENT_DYNAMIC(CKelvarBasicPluginDlg_Capture, CGuiContainer)

CKelvarBasicPluginDlg_Capture::CKelvarBasicPluginDlg_Capture(CString strInit) : CGuiContainer(strInit, 2) {}

CKelvarBasicPluginDlg_Capture::~CKelvarBasicPluginDlg_Capture() = default;

BOOL CKelvarBasicPluginDlg_Capture::OnInitDialog()
{
    BuildPage();
    return CGuiContainer::OnInitDialog();
}

void CKelvarBasicPluginDlg_Capture::BuildPage()
{
    const bool bFamily = m_effectFamily == 2 || m_effectFamily == 4 || m_effectFamily == 7;
    if (bFamily && m_panelLayout == kLayoutCapture && m_catalogEdition == kThisEdition) BuildLayout();
    FillPresetList(2);
    if (m_pSwitch) ShowInitialState();
}

void CKelvarBasicPluginDlg_Capture::ClearPage()
{
    m_pSectionLabel = m_pSwitch = m_pPresetCombo = m_pPresetLabel = m_pStatusLabel = nullptr;
}

void CKelvarBasicPluginDlg_Capture::BuildLayout()
{
    InitSkin();
    SizePage(636, 545);
    SetBackground(SkinImage(2000), -100, -152, false);
    CLayoutScope scope = LayoutScope();

    m_pSectionLabel = AddTextLabel(this, IDC_TEXT_LABEL, 0, 0, 580, 21);
    FitLabel(m_pSectionLabel, LoadUiString(IDS_MICROPHONE_ENHANCEMENT), SkinFont(g_fontBold));
    m_pStatusLabel = AddStatusWord(0, 24, 100);
    m_pPresetLabel = AddPresetCaption(150, 24);
    m_pSwitch = AddSwitch(this, IDC_CAPTURE_ON, 0, 50, 72, 19);
    m_pPresetCombo = AddPresetCombo(this, IDC_PRESET_LIST, 150, 49, 300, 300);
    if (m_pSwitch) ::SetWindowTextW(m_pSwitch->m_hWnd, L"");
}

void CKelvarBasicPluginDlg_Capture::UpdatePanelState() { ShowStatusWord(m_pStatusLabel, EffectsRun(m_nCaptureOn)); }
