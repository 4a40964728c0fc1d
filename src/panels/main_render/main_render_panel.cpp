/*
 * Runs the main render page: it picks a layout, builds the controls for it, and keeps their
 * enabled state and pictures in step with the effects switch, the output device and the power
 * source. BuildPage turns the product settings into a layout; after that UpdatePanelState is the
 * refresh, branching by effect family to the speaker area, a picture swap or the full device
 * rules. A changed control on a surround page starts a two-timer chain that lights its speaker
 * group and then restores the plain diagram. ClearPage undoes a build, so a page can be built
 * again or destroyed.
 */
#include "main_render_panel.h"

#include <windowsx.h>

#include "CrvGuiCompLib.h"
#include "panels/hover_tip.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"
#include "afx/afxsubclass.h"
#include "model/classification.h"

IMPLEMENT_DYNAMIC(CKelvarPluginDlg, CGuiContainer)

namespace {

// The speaker highlight: timer 1000 lights the group, timer 1001 puts the plain diagram back.
constexpr UINT_PTR kHighlightOnTimer = 1000;
constexpr UINT_PTR kHighlightOffTimer = 1001;
// Both times are in milliseconds: a change at 0 lights the group at about 10 and the plain diagram
// returns at about 1010.
constexpr UINT kHighlightOnDelay = 10;
constexpr UINT kHighlightDuration = 1000;

}  // namespace

CKelvarPluginDlg::CKelvarPluginDlg(CString strInit) : CGuiContainer(strInit, 0) {}

// The controls go with m_controls in the base class, the skin share with it too (only a page
// that built a layout took one).
CKelvarPluginDlg::~CKelvarPluginDlg() { ClearPage(); }

// Takes the page back to its state before a layout was built. Handlers come off before
// m_subclassed is cleared, since that set is the only record here of which windows carry them. The
// control pointers are only nulled, not deleted, because m_controls owns what they point to; the
// label tooltip belongs to the page and is deleted here. m_nRulesOutputType is not reset, so a
// rebuilt page still knows the last device it took rules from.
void CKelvarPluginDlg::ClearPage()
{
    delete m_pLabelTooltip;
    m_pLabelTooltip = nullptr;
    // Controls whose windows outlive the page (deleted with the control set below) lose the
    // page's handler now: none may reach a page that is gone.
    for (HWND hWnd : m_subclassed)
        if (::IsWindow(hWnd)) AfxUnsubclass(hWnd, &CKelvarPluginDlg::HoverSubclassProc);
    m_subclassed.clear();
    m_devicePictures.clear();
    if (m_hHoverTip && ::IsWindow(m_hHoverTip)) ::DestroyWindow(m_hHoverTip);
    m_hHoverTip = nullptr;
    m_labelTips.clear();
    m_strHoverTip.Empty();
    // The destructor also comes through here, possibly with no window left to hold timers.
    if (m_hWnd) {
        KillTimer(kHighlightOnTimer);
        KillTimer(kHighlightOffTimer);
    }
    // What the layout made, as a page not yet laid out has it.
    static_cast<CEffectHeader&>(*this) = CEffectHeader();
    m_layout = MainLayout::None;
    for (CWnd** pp : {&m_pBass,
                      &m_pTreble,
                      &m_pStereo,
                      &m_pVolume,
                      &m_pDialog,
                      &m_pLeveler,
                      &m_pNormal,
                      &m_pMidnight,
                      &m_pAutoPopup,
                      &m_pLogo,
                      &m_pBanner,
                      &m_pBassAmount,
                      &m_pTrebleAmount,
                      &m_pStereoAmount,
                      &m_pDialogAmount,
                      &m_pSpace,
                      &m_pBassBoost,
                      &m_pNotebookPicture,
                      &m_pHeadphonesPicture,
                      &m_pSpeakerPicture,
                      &m_pHoverTipControl,
                      &m_pSurround,
                      &m_pSurroundAmount,
                      &m_pModeSimple,
                      &m_pModeCustom,
                      &m_pBassHeader,
                      &m_pTrebleHeader,
                      &m_pLowerSeparator,
                      &m_pRenderNR,
                      &m_pExciter,
                      &m_pNoiseTracker,
                      &m_pSpeakerDiagram})
        *pp = nullptr;
    for (CWnd*& p : m_apTuning) p = nullptr;
    for (CWnd*& p : m_apDescriptions) p = nullptr;
    for (CWnd*& p : m_apRowLabels) p = nullptr;
    for (CWnd*& p : m_apSpeakerControls) p = nullptr;
    m_bHoverTipShown = 0;
    // No real channel count equals -1, so the next UpdateSpeakerPanel cannot return early and
    // treats its pass as the first layout.
    m_nShownChannels = -1;
    m_nColumnX = m_nRunningY = m_nBlockTop = 0;
    m_nShownBassMode = 0;
    m_nHighlightChannels = m_nHighlightGroup = 0;
    m_nTrebleOffset = m_nRowLabelWidth = 0;
    m_bSubclassTipShown = 0;
}

BOOL CKelvarPluginDlg::OnInitDialog()
{
    BuildPage();
    return CGuiContainer::OnInitDialog();
}

// Layout choice comes first, then the controls, then the presets and mirroring, and last the
// initial state, which needs the controls to exist. With MainLayout::None the && skips
// BuildLayout, so bBuilt stays false and ShowInitialState is not run.
void CKelvarPluginDlg::BuildPage()
{
    MainLayoutInputs in;
    in.effectFamily = m_effectFamily;
    in.panelLayout = m_panelLayout;
    in.catalogEdition = m_catalogEdition;
    in.options = static_cast<uint32_t>(m_nOptions);
    in.code = m_strGuiType.GetString();
    m_layout = SelectMainLayout(in);
    bool bBuilt = false;
    {
        // With the effects off, the first refresh (ShowInitialState) disables every control
        // but the master switch: they are made so.
        CDisabledBuildScope disabled(EffectsRun(m_nRenderOn) ? nullptr : m_hWnd, {IDC_RENDER_ON, IDC_RENDER_OFF});
        bBuilt = m_layout != MainLayout::None && BuildLayout(m_layout);
    }
    FillPresetList(0);
    RemirrorChildren();
    if (bBuilt) ShowInitialState();
}

LRESULT CKelvarPluginDlg::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_MOUSEMOVE) {
        // The pointer is on the page itself, so off any control that described itself.
        if (m_bSubclassTipShown) HideHoverTips();
        if (HasDisabledHoverHelp()) TrackDisabledHover(lParam);
    } else if (uMsg == WM_MOUSELEAVE || PageLeavesItsPlace(uMsg, wParam, lParam)) {
        HideHoverTips();
    }
    // The hover code above only watches; every message still goes on to the base class.
    return CGuiContainer::WindowProc(uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// State

int CKelvarPluginDlg::IsControlAllowed(int bEffectsOn, int nControlId)
{
    // The two leveler modes need the leveler itself on as well as the effects; other controls
    // follow the effects alone.
    if (nControlId == IDC_LEVELER_NORMAL || nControlId == IDC_LEVELER_MIDNIGHT) return bEffectsOn && m_nLevelerOn;
    return bEffectsOn;
}

void CKelvarPluginDlg::UpdatePanelState()
{
    // The surround page leaves before the device rules: UpdateSpeakerPanel sets its own status
    // word and enabling.
    if (IsSurroundFamily(m_effectFamily) && m_panelLayout == kLayoutMainSurround) {
        UpdateSpeakerPanel();
        return;
    }
    if (m_effectFamily == 0) {
        ShowStatusWord(m_pStatusLabel, EffectsRun(m_nRenderOn));
        UpdateFamily0Picture();
        return;
    }
    const bool bOn = EffectsRun(m_nRenderOn);
    ShowStatusWord(m_pStatusLabel, bOn);
    // Other families, 2 for example, get just the status word and the row descriptions.
    const bool bFull = m_effectFamily == 1 || m_effectFamily == 3 || m_effectFamily == 6 || m_effectFamily == 7;
    if (bFull && IsMainRenderLayout(m_panelLayout)) UpdateDeviceRules(bOn);
    FollowRowDescriptions();
}

void CKelvarPluginDlg::UpdateDeviceRules(bool bOn)
{
    // A type that names no kind of device (8 to 19, 60 and above) keeps the rules of the last
    // one that did: the effects then go on agreeing with the picture, which stays too.
    if (ClassifyOutput(m_nOutputDeviceType) != OutputKind::Unchanged) m_nRulesOutputType = m_nOutputDeviceType;
    const int type = m_nRulesOutputType;
    const OutputKind kind = ClassifyOutput(type);
    switch (kind) {
    case OutputKind::Internal:
        EnableControl(m_pSpace, false);
        EnableControl(m_pBassBoost, false);
        EnableControl(m_pStereo, bOn);
        EnableControl(m_pStereoAmount, bOn);
        break;
    case OutputKind::External:
        EnableControl(m_pSpace, false);
        EnableControl(m_pStereo, bOn);
        EnableControl(m_pStereoAmount, bOn);
        EnableControl(m_pBassBoost, bOn);
        break;
    case OutputKind::Headphones:
        EnableControl(m_pStereo, false);
        EnableControl(m_pStereoAmount, false);
        EnableControl(m_pBassBoost, false);
        EnableControl(m_pSpace, bOn);
        break;
    // Reached only while no classified device type has arrived, since m_nRulesOutputType otherwise
    // holds one; the four controls then keep their state.
    case OutputKind::Unchanged: break;
    }
    // The enabling above is repeated on every refresh, but the picture is swapped only when the
    // state has changed.
    if (kind != OutputKind::Unchanged && m_bStateChanged) ShowDevicePicture(PictureFor(kind));
    // This tests the remembered type, so an unclassified device arriving after type 0 leaves the
    // control available.
    EnableControl(m_pNoiseTracker, bOn && type == 0);
    EnableControl(m_pRenderNR, bOn && !m_nOnBattery);
    EnableControl(m_pExciter, bOn && !m_nOnBattery);
}

void CKelvarPluginDlg::UpdateFamily0Picture()
{
    if (!m_bStateChanged) return;
    // Unlike UpdateDeviceRules this keeps no remembered type: an unclassified device simply leaves
    // the current picture up.
    const OutputKind kind = ClassifyOutput(m_nOutputDeviceType);
    if (kind != OutputKind::Unchanged) ShowDevicePicture(PictureFor(kind));
}

CWnd* CKelvarPluginDlg::PictureFor(OutputKind kind) const
{
    switch (kind) {
    case OutputKind::Internal: return m_pNotebookPicture;
    case OutputKind::External: return m_pSpeakerPicture;
    case OutputKind::Headphones: return m_pHeadphonesPicture;
    case OutputKind::Unchanged: break;
    }
    return nullptr;
}

void CKelvarPluginDlg::ShowDevicePicture(CWnd* pPicture)
{
    // PictureFor gives null for a picture the layout did not build; returning here keeps the
    // others from all being hidden.
    if (!pPicture) return;
    SetWindowRedraw(pPicture->m_hWnd, false);
    for (CWnd* p : m_devicePictures) ShowControl(p, p == pPicture);
    // Switching drawing back on does not repaint by itself, so the RedrawWindow call has to
    // follow.
    SetWindowRedraw(pPicture->m_hWnd, true);
    ::RedrawWindow(pPicture->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------------------------
// The speaker highlight

void CKelvarPluginDlg::OnControlChanged(int nControlId)
{
    if (!IsSurroundFamily(m_effectFamily)) return;
    const int group = HighlightGroupOf(nControlId, m_nBassModeGlobal == 1);
    // Group 0 means the control has no speakers to light; a highlight already running is left to
    // finish.
    if (group == 0) return;
    m_nHighlightChannels = m_nShownChannels;
    m_nHighlightGroup = group;
    // SetTimer with an identifier already in use replaces that timer, so quick changes, as in a
    // slider drag, push the lighting back instead of queuing several.
    SetTimer(kHighlightOnTimer, kHighlightOnDelay);
}

void CKelvarPluginDlg::ShowSpeakerPicture(int nChannels, int nGroup)
{
    if (!m_pSpeakerDiagram) return;
    HWND h = m_pSpeakerDiagram->m_hWnd;
    SetWindowRedraw(h, false);
    SetSpeakerPicture(m_pSpeakerDiagram, nChannels, nGroup);
    SetWindowRedraw(h, true);
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CKelvarPluginDlg::OnTimer(UINT_PTR nIdEvent, BOOL& bHandled)
{
    if (nIdEvent == kHighlightOnTimer) {
        ShowSpeakerPicture(m_nHighlightChannels, m_nHighlightGroup);
        // Windows timers repeat until killed, so each step kills its own to run once. A new change
        // during the highlight comes back through here and restarts the off timer at its full
        // 1000.
        KillTimer(kHighlightOnTimer);
        SetTimer(kHighlightOffTimer, kHighlightDuration);
        return 0;
    }
    if (nIdEvent == kHighlightOffTimer) {
        ShowSpeakerPicture(m_nHighlightChannels, 0);
        KillTimer(kHighlightOffTimer);
        return 0;
    }
    bHandled = FALSE;  // the animated sliders' timer and the rest
    return 0;
}
