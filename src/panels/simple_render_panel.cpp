#include "simple_render_panel.h"

#include "CrvGuiCompLib.h"
#include "panels/web_page.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"
#include "model/classification.h"

IMPLEMENT_DYNAMIC(CKelvarBasicPluginDlg, CGuiContainer)

namespace {

// The layouts A to D by effect family. A logo variant of 0 is the plain word mark (PNG 1565).
struct FamilyLayout {
    int nFamily;
    int nLogo;
    unsigned nDescription;
    bool bHeading;
};

// clang-format off
constexpr FamilyLayout kLayouts[] = {
    {5, 0, IDS_DESC_GENERIC, true},                     // A
    {6, 0, IDS_DESC_VEXAAUDIO_PRO_BY_KELVAR, true},     // A
    {7, 2, IDS_DESC_VEXAVOICE_PRO_BY_KELVAR, true},     // A
    {3, 6, IDS_DESC_GENERIC, false},                    // B
    {4, 1, IDS_DESC_VEXAVOICE_PRO_COMMUNICATION, true}, // B
    {1, 3, IDS_DESC_GENERIC, true},                     // C, no heading on ZP39
    {0, 7, IDS_DESC_GENERIC, false},                    // D
};
// clang-format on

const FamilyLayout* LayoutOf(int nFamily)
{
    for (const FamilyLayout& layout : kLayouts)
        if (layout.nFamily == nFamily) return &layout;
    return nullptr;
}

constexpr UINT kWordMark = 1565;

}  // namespace

CKelvarBasicPluginDlg::CKelvarBasicPluginDlg(CString strInit) : CGuiContainer(strInit, 0) {}

// The controls go with m_controls in the base class, the skin share with it too.
CKelvarBasicPluginDlg::~CKelvarBasicPluginDlg() = default;

BOOL CKelvarBasicPluginDlg::OnInitDialog()
{
    BuildPage();
    return CGuiContainer::OnInitDialog();
}

void CKelvarBasicPluginDlg::ClearPage()
{
    m_pSectionLabel = m_pSwitch = m_pPresetCombo = m_pPresetLabel = m_pDescription = m_pLogo = m_pStatusLabel = nullptr;
    m_rcLogoLink = {0, 0, 0, 0};
}

void CKelvarBasicPluginDlg::BuildPage()
{
    if (m_panelLayout == kLayoutSimpleRender && m_catalogEdition == kThisEdition && LayoutOf(m_effectFamily))
        BuildLayout();
    FillPresetList(0);
    if (m_pLogo) {
        RECT rc;
        ::GetClientRect(m_pLogo->m_hWnd, &rc);
        // The emblem: the logo's left square, less its 2-pixel edge. A mirrored page still
        // draws the logo unmirrored, so there the square lies at the logo's far end.
        m_rcLogoLink = {2, 2, rc.bottom - 4, rc.bottom - 4};
        if (IsMirrored()) m_rcLogoLink = {rc.right - rc.bottom + 4, 2, rc.right - 2, rc.bottom - 4};
        // Under a contrast theme the emblem shows in the link colour.
        ::SetPropW(m_pLogo->m_hWnd, CRVGUI_LINK_AREA_PROPERTY, CrvGuiLinkArea(m_rcLogoLink));
    }
    if (m_pSwitch) ShowInitialState();
}

void CKelvarBasicPluginDlg::BuildLayout()
{
    const FamilyLayout& layout = *LayoutOf(m_effectFamily);
    const bool bHeading = layout.bHeading && !(m_effectFamily == 1 && m_strGuiType == L"ZP39");
    const int y = bHeading ? 95 : 71;

    InitSkin();
    SizePage(636, 545);
    SetBackground(SkinImage(2000), -100, -152, false);
    CLayoutScope scope = LayoutScope();

    if (layout.nLogo) m_pLogo = AddLogoImage(this, -1, 0, 0, 0, 0, nullptr, nullptr, layout.nLogo);
    else m_pLogo = AddPicture(this, -1, 0, 0, 163, 27, SkinImage(kWordMark));

    m_pDescription = AddTitleLabel(this, IDC_TEXT_LABEL, 0, 37, 580, 20);
    FitLabel(m_pDescription, LoadUiString(layout.nDescription), SkinFont(g_fontNormal));
    if (bHeading) {
        m_pSectionLabel = AddTextLabel(this, IDC_TEXT_LABEL, 0, 71, 580, 21);
        FitLabel(m_pSectionLabel, LoadUiString(IDS_SPEAKER_ENHANCEMENT), SkinFont(g_fontBold));
    }
    m_pStatusLabel = AddStatusWord(0, y, 100);
    m_pPresetLabel = AddPresetCaption(150, y);
    m_pSwitch = AddSwitch(this, IDC_RENDER_ON, 0, y + 26, 72, 19);
    m_pPresetCombo = AddPresetCombo(this, IDC_PRESET_LIST, 150, y + 25, 300, 300);
    if (m_pSwitch) ::SetWindowTextW(m_pSwitch->m_hWnd, L"");
}

void CKelvarBasicPluginDlg::UpdatePanelState() { ShowStatusWord(m_pStatusLabel, EffectsRun(m_nRenderOn)); }

bool CKelvarBasicPluginDlg::IsOverLogoMark() const
{
    POINT pt;
    if (!::GetCursorPos(&pt)) return false;
    ::ScreenToClient(m_hWnd, &pt);
    return ::PtInRect(&m_rcLogoLink, pt) != 0;
}

LRESULT CKelvarBasicPluginDlg::OnSetCursor(WPARAM, LPARAM, BOOL&)
{
    ::SetCursor(::LoadCursorW(nullptr, IsOverLogoMark() ? IDC_HAND : IDC_ARROW));
    return TRUE;
}

LRESULT CKelvarBasicPluginDlg::OnLButtonDown(WPARAM, LPARAM, BOOL& bHandled)
{
    if (IsOverLogoMark()) OpenProductWebPage();
    bHandled = FALSE;
    return 0;
}
