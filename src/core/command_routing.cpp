// User input on the controls: clicks, the preset selection and slider movements become state
// changes, a notification of the host and a refresh of the controls.
#include "CrvGuiCompLib.h"
#include "afx/afxgdi.h"
#include "core/command_rules.h"
#include "core/control_table.h"
#include "core/gui_container.h"
#include "presets/query_dialog.h"
#include "settings/registry_layout.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"
#include "model/classification.h"

namespace {

void SetRedraw(HWND hWnd, bool bOn)
{
    if (hWnd) ::SendMessageW(hWnd, WM_SETREDRAW, bOn ? TRUE : FALSE, 0);
}

}  // namespace

CGuiContainer::CDeviceReadingScope::CDeviceReadingScope(CGuiContainer* pPanel)
    : m_pPanel(pPanel), m_bOuterOnce(pPanel->m_bReadDeviceOnce), m_nOuterReading(pPanel->m_nEffectsOffReading)
{
    m_pPanel->m_bReadDeviceOnce = true;
    m_pPanel->ForgetDeviceReading();
}

CGuiContainer::CDeviceReadingScope::~CDeviceReadingScope()
{
    m_pPanel->m_bReadDeviceOnce = m_bOuterOnce;
    m_pPanel->m_nEffectsOffReading = m_nOuterReading;
}

bool CGuiContainer::IsCurrentEndpointDisabled()
{
    CMyEndpoint* pEndpoint = m_audioProperties.m_pEndpoint;
    if (!pEndpoint) return false;
    if (m_bReadDeviceOnce && m_nEffectsOffReading >= 0) return m_nEffectsOffReading != 0;
    pEndpoint->ReadEndpointState();
    const bool bOff = pEndpoint->m_bSysFxEnabled == 0;
    if (m_bReadDeviceOnce) m_nEffectsOffReading = bOff ? 1 : 0;
    return bOff;
}

bool CGuiContainer::IsDeviceAvailable()
{
    if (!ChannelsSuitPanel(m_effectFamily, m_panelLayout, OutputChannelCount())) return false;
    return !IsCurrentEndpointDisabled();
}

void CGuiContainer::ShowUnavailableMessage()
{
    unsigned nText = IDS_STEREO_ONLY;
    switch (DeviceProblemOf(m_effectFamily, m_panelLayout, OutputChannelCount(), m_audioProperties.HasDevice(),
                            IsCurrentEndpointDisabled())) {
    case DeviceProblem::SystemEffectsOff: nText = IDS_DEVICE_DISABLED; break;
    case DeviceProblem::NoDevice: nText = IDS_NO_OUTPUT_DEVICE; break;
    case DeviceProblem::NeedsSurround: nText = IDS_NEEDS_SURROUND_OUTPUT; break;
    case DeviceProblem::NeedsEvenChannels: nText = IDS_NEEDS_EVEN_CHANNELS; break;
    case DeviceProblem::NeedsStereo:
    case DeviceProblem::None: break;
    }
    ShowMessage(this, LoadUiString(nText));
}

bool CGuiContainer::QueryValue(int nId, int* pnValue)
{
    nId = AliasTarget(nId);
    const ControlRow* row = FindControlRow(nId);
    if (!row || !row->bSent || !row->state) return false;
    if (row->host == HostRule::BeamMode) *pnValue = BeamModeValue({m_nBeamSingle, m_nBeamConference, m_nBeamAuto});
    else *pnValue = row->state(*this);
    return true;
}

bool CGuiContainer::Notify(int nId)
{
    nId = AliasTarget(nId);
    int32_t value = 0;
    {
        int v = 0;
        if (!QueryValue(nId, &v)) return false;
        value = v;
    }
    if (!m_pHostCallback) return false;
    int32_t id = nId;
    m_pHostCallback(&id, &value, 1, m_pHostUserData);
    if (!IsMasterSwitchId(nId)) m_bPresetModified = 1;
    return true;
}

void CGuiContainer::RefreshPanel()
{
    UpdateData(TRUE);
    const bool bAvailable = IsDeviceAvailable();
    // Every capture page follows the microphone switch, whatever its family.
    bool bOn = bAvailable && (m_panelLayout == kLayoutCapture ? m_nCaptureOn : m_nRenderOn) != 0;
    int nOnId = m_panelLayout == kLayoutCapture ? IDC_CAPTURE_ON : IDC_RENDER_ON;
    int nOffId = m_panelLayout == kLayoutCapture ? IDC_CAPTURE_OFF : IDC_RENDER_OFF;
    if (!GetDlgItem(nOnId)) {
        bOn = bAvailable && m_nEqOn != 0;
        nOnId = IDC_EQ_ON;
        nOffId = IDC_EQ_OFF;
    }

    SetControlsRedraw(false);
    // A refresh inside another one (a page's rule refreshing) applies its changes at once.
    std::vector<std::pair<HWND, bool>> plan;
    const bool bPlans = !m_pEnablePlan;
    for (HWND hChild : Children()) {
        const int id = ::GetDlgCtrlID(hChild);
        if (id == nOnId || id == nOffId) continue;
        bool bEnable;
        if (id == IDC_SAVE_PRESET) {
            bEnable = bOn && (m_strPresetName.IsEmpty() || m_bPresetModified);
        } else if (id == IDC_DELETE_PRESET) {
            const CSinglePreset* pPreset = FindPreset(m_nPresetSet, m_strPresetName);
            bEnable = bOn && pPreset && !pPreset->m_bFactory;
        } else {
            bEnable = (IsControlAllowed(bOn, id) & 1) && bOn;
        }
        // Under Wine an EnableWindow that changes nothing is still a server round trip (and a
        // WM_CANCELMODE to a disabled window), at every step of a slider drag.
        if ((::IsWindowEnabled(hChild) != FALSE) == bEnable) continue;
        if (bPlans) plan.emplace_back(hChild, bEnable);
        else ::EnableWindow(hChild, bEnable);
    }
    if (bPlans) m_pEnablePlan = &plan;
    if (bOn || m_bStateChanged) UpdatePanelState();
    if (bPlans) {
        m_pEnablePlan = nullptr;
        for (const auto& [hChild, bEnable] : plan)
            if (::IsWindow(hChild) && (::IsWindowEnabled(hChild) != FALSE) != bEnable) ::EnableWindow(hChild, bEnable);
    }
    m_bStateChanged = 0;
    SetControlsRedraw(true);
    UpdateAccessibleDescriptions();
}

// ---------------------------------------------------------------------------------------------
// Clicks

LRESULT CGuiContainer::OnClick(UINT nId, BOOL&)
{
    CCallScope scope(this);
    HandleClick(static_cast<int>(nId));
    return 0;
}

void CGuiContainer::HandleClick(int nId)
{
    CDeviceReadingScope deviceReading(this);
    m_bBusy = 1;
    UpdateData(TRUE);
    if (!IsDeviceAvailable()) {
        ShowUnavailableMessage();
        m_bBusy = 0;
        return;
    }

    if (const ControlRow* row = FindControlRow(nId)) {
        switch (row->click) {
        case ClickRule::TogglePair: {
            int& on = row->host == HostRule::SwitchOn ? row->state(*this) : row->partner(*this);
            int& off = row->host == HostRule::SwitchOn ? row->partner(*this) : row->state(*this);
            on = !on;
            off = !on;
            if (m_catalogEdition == 2) UpdatePanelState();
            break;
        }
        case ClickRule::SelectPair:
            row->state(*this) = 1;
            row->partner(*this) = 0;
            break;
        case ClickRule::SelectBeam:
            m_nBeamSingle = nId == IDC_BEAM_SINGLE;
            m_nBeamConference = nId == IDC_BEAM_CONFERENCE;
            m_nBeamAuto = nId == IDC_BEAM_AUTO;
            break;
        case ClickRule::Tuning:
            m_nTuningIndex = nId - IDC_TUNING_FIRST;
            nId = IDP_TUNING_INDEX;
            break;
        case ClickRule::WriteJackPopup:
            // The box shows what is stored: a write the registry refused puts it back, aloud.
            if (!WriteShowJackPopup(static_cast<DWORD>(m_nShowJackPopup))) {
                m_nShowJackPopup = ReadShowJackPopup();
                ShowMessage(this, LoadUiString(IDS_SETTINGS_NOT_SAVED));
            }
            break;
        case ClickRule::DeletePreset: OnDeletePresetCommand(); break;
        case ClickRule::SavePreset: OnSavePresetCommand(); break;
        case ClickRule::None: break;
        }
    }
    nId = AliasTarget(nId);

    HWND hCombo = GetDlgItem(IDC_PRESET_LIST);
    SetRedraw(hCombo, false);
    Notify(nId);
    UpdateData(FALSE);
    RefreshPanel();
    // The window may have gone inside the host's callback.
    hCombo = GetDlgItem(IDC_PRESET_LIST);
    if (hCombo) {
        SetRedraw(hCombo, true);
        ::RedrawWindow(hCombo, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    OnControlChanged(nId);
    m_bBusy = 0;
}

// ---------------------------------------------------------------------------------------------
// The preset list

LRESULT CGuiContainer::OnSelectionChange(UINT nId, BOOL& bHandled)
{
    if (nId != IDC_PRESET_LIST) {
        bHandled = FALSE;
        return 0;
    }
    CCallScope scope(this);
    CDeviceReadingScope deviceReading(this);
    UpdateData(TRUE);
    if (!IsDeviceAvailable()) ShowUnavailableMessage();
    OnSelectPresetCommand();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Sliders

LRESULT CGuiContainer::OnControlChangedMessage(UINT nId, BOOL&)
{
    // Any process can post this message: it counts only for a slider of this page.
    if (nId > 0xFFFF || !IsSliderOfPage(GetDlgItem(static_cast<int>(nId)))) return 0;
    CCallScope scope(this);
    HandleControlChanged(static_cast<int>(nId));
    return 0;
}

bool CGuiContainer::IsSliderOfPage(HWND hControl) const
{
    if (!hControl || !m_hWnd || !::IsWindow(hControl) || ::GetParent(hControl) != m_hWnd) return false;
    const ControlRow* row = FindControlRow(::GetDlgCtrlID(hControl));
    return row && row->kind == ControlKind::Slider;
}

LRESULT CGuiContainer::OnScroll(UINT nCode, int, HWND hControl, BOOL& bHandled)
{
    // The control handle comes with the message: only a slider of this page is taken.
    if (!IsSliderOfPage(hControl) || (nCode != SB_THUMBPOSITION && nCode != SB_THUMBTRACK && nCode != SB_ENDSCROLL)) {
        bHandled = FALSE;
        return 0;
    }
    CCallScope scope(this);
    HandleControlChanged(::GetDlgCtrlID(hControl));
    return 0;
}

void CGuiContainer::HandleControlChanged(int nId)
{
    if (!IsSliderAnimating(nId)) {
        UpdateData(TRUE);
        Notify(nId);
        RefreshPanel();
    }
    OnControlChanged(nId);
}
