#include "capture_main_panel.h"

#include <commctrl.h>
#include <windowsx.h>

#include <initializer_list>
#include <utility>

#include "CrvGuiCompLib.h"
#include "panels/hover_tip.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"
#include "model/classification.h"

IMPLEMENT_DYNAMIC(CKelvarCapturePluginDlg, CGuiContainer)

namespace {

constexpr UINT kSpeechLogo = 2071;

bool IsFamily(int nFamily, std::initializer_list<int> families)
{
    for (int f : families)
        if (f == nFamily) return true;
    return false;
}

}  // namespace

CKelvarCapturePluginDlg::CKelvarCapturePluginDlg(CString strInit, int nMicMode)
    : CGuiContainer(strInit, 2), m_nMicMode(nMicMode)
{
}

// The controls go with m_controls in the base class, the skin share with it too.
CKelvarCapturePluginDlg::~CKelvarCapturePluginDlg() { ClearPage(); }

void CKelvarCapturePluginDlg::ClearPage()
{
    if (m_hHoverTip && ::IsWindow(m_hHoverTip)) ::DestroyWindow(m_hHoverTip);
    m_hHoverTip = nullptr;
    delete m_pSpeechTip;
    m_pSpeechTip = nullptr;
    m_bHoverTipShown = 0;
    m_strHoverTip.Empty();
    m_pHoverTipControl = nullptr;
    static_cast<CEffectHeader&>(*this) = CEffectHeader();
    m_pNoiseReduction = m_pBeam = m_pEchoCancel = m_pSibilance = m_pSpare = nullptr;
    m_pBeamSingle = m_pBeamConference = m_pBeamAuto = nullptr;
    m_pNoiseReductionText = m_pBeamText = m_pEchoCancelText = m_pSibilanceText = nullptr;
    m_pSpeechLogo = m_pSpeechLabel = m_pKeyboard = m_pKeyboardText = nullptr;
}

CKelvarCapturePluginDlg::Layout CKelvarCapturePluginDlg::ChooseLayout() const
{
    if (m_strGuiType == L"ZP44" || m_strGuiType == L"ZP45") return Layout::C;
    if (IsFamily(m_effectFamily, {2, 4, 7}) && m_panelLayout == kLayoutCapture && m_catalogEdition == kThisEdition)
        return Layout::A;
    return Layout::B;
}

BOOL CKelvarCapturePluginDlg::OnInitDialog()
{
    BuildPage();
    return CGuiContainer::OnInitDialog();
}

void CKelvarCapturePluginDlg::BuildPage()
{
    const Layout layout = ChooseLayout();
    InitSkin();
    SizePage(636, 545);
    {
        CLayoutScope scope = LayoutScope();
        SetBackground(SkinImage(2000), -162, -152, true);
        BuildCommon();
        BuildEffectRows(layout);
        if (layout != Layout::B) BuildSpeechRow();
        m_hHoverTip = CreateHoverTipWindow();
        SizeCheckBoxes(layout);
        if (layout != Layout::B && m_nMicMode == 0) ArrangeBeamModes(CDpiScaler::Y(225));
    }
    FillPresetList(2);
    ShowInitialState();
    RemirrorChildren();
}

void CKelvarCapturePluginDlg::BuildCommon()
{
    CHeaderPlace place;
    place.statusCx = 120;
    AddEffectHeader(*this, IDC_CAPTURE_ON, place, nullptr);
    m_pNoiseReduction = AddEffect(IDC_CAPTURE_NOISE_REDUCTION, 155, IDS_EXPLAIN_CAPTURE_NR, &m_pNoiseReductionText);
}

CWnd* CKelvarCapturePluginDlg::AddEffect(int nId, int y, unsigned nExplanation, CWnd** ppExplanation, int cx, int cy)
{
    CWnd* pCheck = AddCheckBox(this, nId, 20, y, cx, cy);
    *ppExplanation = AddTextLabel(this, IDC_TEXT_LABEL, 25, y + 30, 580, 26);
    FitLabel(*ppExplanation, LoadUiString(nExplanation), SkinFont(g_fontTitle));
    DescribeRow(*ppExplanation, pCheck);
    return pCheck;
}

void CKelvarCapturePluginDlg::BuildEffectRows(Layout layout)
{
    const bool bKeyboard = IsFamily(m_effectFamily, {4, 7}) && !(m_nOptions & 0x2);
    auto beamRow = [&](bool bAutomatic) {
        m_pBeam = AddEffect(IDC_BEAM, 225, IDS_EXPLAIN_BEAM, &m_pBeamText);
        m_pBeamSingle = StartRadioGroup(AddRadioButton(this, IDC_BEAM_SINGLE, 166, 225, 204, 30));
        m_pBeamConference = AddRadioButton(this, IDC_BEAM_CONFERENCE, 372, 225, 150, 30);
        if (bAutomatic) m_pBeamAuto = AddRadioButton(this, IDC_BEAM_AUTO, 500, 225, 150, 30);
    };
    // The rows below the first one: echo cancelling, then Typeguard and EssTamer where shown.
    auto rowsFrom = [&](int y, bool bLaterRows) {
        m_pEchoCancel = AddEffect(IDC_ECHO_CANCEL, y, IDS_EXPLAIN_ECHO_CANCEL, &m_pEchoCancelText);
        if (!bLaterRows) return;
        y += 70;
        if (bKeyboard) {
            m_pKeyboard = AddEffect(IDC_KEYBOARD, y, IDS_EXPLAIN_KEYBOARD, &m_pKeyboardText);
            y += 70;
        }
        m_pSibilance = AddEffect(IDC_SIBILANCE, y, IDS_EXPLAIN_SIBILANCE, &m_pSibilanceText);
    };
    switch (layout) {
    case Layout::A:
        if (m_nMicMode == 2) {
            m_pEchoCancel = AddEffect(IDC_ECHO_CANCEL, 225, IDS_EXPLAIN_ECHO_CANCEL, &m_pEchoCancelText, 150, 30);
        } else if (m_nMicMode == 0) {
            beamRow(m_effectFamily == 7);
            rowsFrom(295, true);
        } else {
            rowsFrom(225, true);
        }
        break;
    case Layout::B: rowsFrom(225, false); break;
    case Layout::C:
        if (m_nMicMode == 0) {
            beamRow(true);
            rowsFrom(295, false);
        } else {
            rowsFrom(225, false);
        }
        break;
    }
}

void CKelvarCapturePluginDlg::BuildSpeechRow()
{
    if (!(m_nOptions & 0x10)) return;
    m_pSpeechLogo = AddPicture(this, -1, 20, 505, 168, 26, SkinImage(kSpeechLogo));
    m_pSpeechLabel = AddTextLabel(this, IDC_TEXT_LABEL, 193, 512, 410, 26);
    FitLabel(m_pSpeechLabel, LoadUiString(IDS_SPEECH_RECOGNITION), SkinFont(g_fontTitle));
    m_pSpeechTip = new CCustomTooltip;
    if (m_pSpeechTip->Create(m_hWnd) && m_pSpeechLogo) {
        RECT rc;
        ::GetWindowRect(m_pSpeechLogo->m_hWnd, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        if (rc.left > rc.right) std::swap(rc.left, rc.right);
        m_pSpeechTip->AddTool(m_hWnd, rc, LoadUiString(IDS_TIP_SPEECH_RECOGNITION), 1);
    }
}

void CKelvarCapturePluginDlg::SizeCheckBoxes(Layout layout)
{
    SizeToText(m_pNoiseReduction, LoadUiString(IDS_CAPTURE_NR), 32);
    if (layout == Layout::A && m_nMicMode != 2) {
        SizeToText(m_pSibilance, LoadUiString(IDS_SIBILANCE), 32);
        if (IsFamily(m_effectFamily, {4, 7})) SizeToText(m_pKeyboard, LoadUiString(IDS_KEYBOARD), 32);
    }
    SizeToText(m_pEchoCancel, LoadUiString(IDS_ECHO_CANCEL), 32);
    if (layout != Layout::B && m_nMicMode == 0) {
        SizeToText(m_pBeam, LoadUiString(IDS_BEAM), 32);
        SizeToText(m_pBeamSingle, LoadUiString(IDS_BEAM_SINGLE_SPEAKER), 32);
        SizeToText(m_pBeamConference, LoadUiString(IDS_BEAM_CONFERENCE), 32);
        SizeToText(m_pBeamAuto, LoadUiString(IDS_BEAM_AUTOMATIC), 32);
    }
}

void CKelvarCapturePluginDlg::ArrangeBeamModes(int y)
{
    if (!m_pBeam) return;
    RECT rcBeam;
    ::GetWindowRect(m_pBeam->m_hWnd, &rcBeam);
    const int w = rcBeam.right - rcBeam.left;
    if (w <= 0) return;
    // Pixels, not design units: the gaps follow the caption as drawn.
    int x = w + 35;
    CWnd* const radios[] = {m_pBeamSingle, m_pBeamConference, m_pBeamAuto};
    for (CWnd* pRadio : radios) {
        if (!pRadio) continue;
        ::SetWindowPos(pRadio->m_hWnd, nullptr, x, y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        RECT rc;
        ::GetWindowRect(pRadio->m_hWnd, &rc);
        x += rc.right - rc.left + 15;
    }
}

void CKelvarCapturePluginDlg::UpdatePanelState()
{
    const bool bOn = EffectsRun(m_nCaptureOn);
    if (m_panelLayout == kLayoutCapture) ShowStatusWord(m_pStatusLabel, bOn);
    const int input = m_nInputDeviceType;
    m_bInput8To10 = input >= 8 && input <= 10;
    m_bInputNot0Or7 = input != 0 && input != 7;

    const bool bFamily7 = m_effectFamily == 7;
    const bool bLive = bOn && m_nCaptureDisabled == 0;
    const bool bSpeakerOut = m_nOutputDeviceType == 0;
    const bool bNotRecording = m_nRecordingMode == 0;
    const bool bInputOk = input == 0 || input == 7 ||
                          (bFamily7 && (input == 2 || input == 4 || input == 6 || (input >= 40 && input <= 59)));
    const bool bBeam = bLive && bSpeakerOut && m_nMicMode == 0 && bNotRecording;
    const bool bBeamModes = bBeam && m_nBeamOn != 0 && bNotRecording;

    if (m_pSaveButton) EnableControl(m_pSaveButton, m_nCaptureDisabled == 0 && IsControlEnabled(m_pSaveButton));
    EnableControl(m_pNoiseReduction, bLive);
    EnableControl(m_pEchoCancel, bLive && bSpeakerOut && bInputOk && bNotRecording);
    EnableControl(m_pBeam, bBeam);
    EnableControl(m_pBeamSingle, bBeamModes);
    EnableControl(m_pBeamConference, bBeamModes);
    EnableControl(m_pBeamAuto, bBeamModes);
    EnableControl(m_pSibilance, bLive && m_nMicMode != 2 && (bFamily7 ? bSpeakerOut : !bSpeakerOut));
    EnableControl(m_pKeyboard, bLive && bSpeakerOut && bNotRecording);
    FollowRowDescriptions();
}

// ---------------------------------------------------------------------------------------------
// The tracking tip over disabled effects.

LRESULT CKelvarCapturePluginDlg::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (m_panelLayout == kLayoutCapture) {
        if (uMsg == WM_MOUSELEAVE || PageLeavesItsPlace(uMsg, wParam, lParam)) HideHoverTip();
        else if (uMsg == WM_MOUSEMOVE) TrackHover(lParam);
    }
    return CGuiContainer::WindowProc(uMsg, wParam, lParam);
}

bool CKelvarCapturePluginDlg::IsOverDisabled(CWnd* pControl, POINT ptScreen) const
{
    if (!pControl || ::IsWindowEnabled(pControl->m_hWnd)) return false;
    const RECT rc = ScreenRectOf(pControl->m_hWnd);
    return ::PtInRect(&rc, ptScreen) != 0;
}

void CKelvarCapturePluginDlg::TrackHover(LPARAM lParam)
{
    // Only while the effects are on and the panel's window tree is the one the user works in;
    // a tip shown before goes.
    const HWND hForeground = ::GetForegroundWindow();
    bool bForeground = false;
    for (HWND h = m_hWnd; h && h != ::GetDesktopWindow(); h = ::GetAncestor(h, GA_PARENT))
        bForeground |= h == hForeground;
    if (!DisabledEffectsExplainThemselves() || !bForeground) {
        if (m_bHoverTipShown) HideHoverTip();
        return;
    }

    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(m_hWnd, &pt);
    CWnd* pOver = nullptr;
    for (CWnd* pControl : ExplainingEffects())
        if (IsOverDisabled(pControl, pt)) {
            pOver = pControl;
            break;
        }
    // A shown tip stays while the pointer is over any of the four; it goes when over none.
    if (pOver) {
        if (!m_bHoverTipShown) ShowHoverTip(pOver);
    } else if (m_bHoverTipShown) {
        HideHoverTip();
    }
}

CString CKelvarCapturePluginDlg::HoverTextFor(CWnd* pControl) const
{
    const bool bRecording = m_nRecordingMode == 1;
    unsigned id = 0;
    if (pControl == m_pBeam) {
        id = bRecording ? IDS_TIP_BEAM_RECORDING_MODE : IDS_TIP_BEAM_INTEGRATED_ONLY;
    } else if (pControl == m_pEchoCancel) {
        if (bRecording) id = IDS_TIP_EC_RECORDING_MODE;
        else if (m_nOutputDeviceType == 1) id = IDS_TIP_EC_INTEGRATED_ONLY;
        else if (m_bInput8To10) id = IDS_TIP_EC_SURROUND;
        else if (m_bInputNot0Or7) id = IDS_TIP_EC_HEADPHONE;
    } else if (pControl == m_pSibilance) {
        id = m_effectFamily == 7 ? IDS_TIP_SIBILANCE_INTEGRATED_ONLY : IDS_TIP_SIBILANCE_EXTERNAL_ONLY;
    } else if (pControl == m_pKeyboard) {
        id = bRecording ? IDS_TIP_KEYBOARD_RECORDING_MODE : IDS_TIP_KEYBOARD_INTEGRATED_ONLY;
    }
    return id ? LoadUiString(id) : CString();
}

void CKelvarCapturePluginDlg::UpdateAccessibleDescriptions()
{
    const bool bPageOn = DisabledEffectsExplainThemselves();
    // After each refresh: a tip whose reason went (the effects off, the device gone, its
    // effect enabled since) goes with it, wherever the pointer is.
    if (m_bHoverTipShown) {
        CWnd* pControl = m_pHoverTipControl;
        if (!bPageOn || !pControl || !pControl->m_hWnd || !::IsWindowVisible(pControl->m_hWnd) ||
            ::IsWindowEnabled(pControl->m_hWnd))
            HideHoverTip();
    }
    for (CWnd* pControl : ExplainingEffects()) {
        if (!pControl || !pControl->m_hWnd) continue;
        const bool bExplains = bPageOn && !::IsWindowEnabled(pControl->m_hWnd);
        SetAccessibleDescription(pControl, bExplains ? HoverTextFor(pControl).GetString() : L"");
    }
}

void CKelvarCapturePluginDlg::ShowHoverTip(CWnd* pControl)
{
    m_strHoverTip = HoverTextFor(pControl);
    m_pHoverTipControl = pControl;
    ShowHoverTipFor(m_hHoverTip, m_hWnd, pControl->m_hWnd, m_strHoverTip, IsMirrored());
    m_bHoverTipShown = 1;
}

void CKelvarCapturePluginDlg::HideHoverTip()
{
    HideHoverTipOf(m_hHoverTip, m_hWnd);
    m_strHoverTip.Empty();
    m_pHoverTipControl = nullptr;
    m_bHoverTipShown = 0;
}
