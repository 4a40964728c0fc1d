// What the host pushes: parameter values and the technology-change question. None of it calls
// the host back.
#include "core/command_rules.h"
#include "core/init_string.h"
#include "core/control_table.h"
#include "core/gui_container.h"
#include "presets/preset_store.h"
#include "presets/query_dialog.h"
#include "settings/settings_path_resolver.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"

namespace {

// Stores the value; true when it differs from what the member held.
bool Store(int& member, int nValue)
{
    const bool changed = member != nValue;
    member = nValue;
    return changed;
}

}  // namespace

bool CGuiContainer::SetParameter(int nId, int nValue)
{
    if (!m_hWnd) return false;
    if (!m_bBusy) UpdateData(TRUE);

    const ControlRow* row = FindControlRow(nId);
    const HostRule rule = row ? row->host : HostRule::None;
    bool changed = false;
    switch (rule) {
    case HostRule::None: break;
    case HostRule::Plain: changed = Store(row->state(*this), nValue); break;
    case HostRule::MarksState:
        changed = Store(row->state(*this), nValue);
        if (changed) m_bStateChanged = 1;
        break;
    case HostRule::OutputType:
        changed = Store(row->state(*this), nValue);
        if (changed) {
            m_bStateChanged = 1;
            m_bPresetModified = 0;
        }
        break;
    case HostRule::Tuning:
        changed = Store(m_nTuningIndex, nValue);
        if (changed && m_nPresetSet != 1 && m_bPresetIndexPending) {
            WriteCurrentPresetIndex(PresetContextOf(), nValue);
            m_bPresetIndexPending = 0;
            m_bPresetModified = 0;
        }
        break;
    case HostRule::AssignsState:
        changed = Store(row->state(*this), nValue);
        m_bStateChanged = changed;
        break;
    // A row's state is the member the identifier names, its partner the other of the pair.
    case HostRule::Pair: changed = SetPair(row->state(*this), row->partner(*this), nValue); break;
    case HostRule::SwitchOn:
    case HostRule::SwitchOff:
        changed = SetPair(row->state(*this), row->partner(*this), nValue);
        m_bStateChanged = changed;
        break;
    case HostRule::BeamMode: changed = SetBeamMode({m_nBeamSingle, m_nBeamConference, m_nBeamAuto}, nValue); break;
    case HostRule::BeamMember:
        changed = SetBeamMember({m_nBeamSingle, m_nBeamConference, m_nBeamAuto}, nId, nValue);
        break;
    case HostRule::PresetIndex: {
        const CPresetTable& table = PresetTable(m_nPresetSet);
        if (nValue < 0 || nValue >= table.GetSize()) {
            ClearCurrentPresetIndices();
            m_bPresetModified = 0;
            m_strPresetName.Empty();
            changed = true;
        } else if (PresetNamesEqual(table[nValue].m_strName, m_strPresetName)) {
            m_strPresetName = table[nValue].m_strName;
            SelectPresetByName(PresetContextOf(), m_strPresetName);
            changed = true;
        }
        break;
    }
    case HostRule::CapturePresets:
        changed = Store(row->state(*this), nValue);
        if (changed) m_nPresetSet = 2;
        break;
    }

    // The current preset may have changed behind the panel (another panel, the host).
    const CString strCurrent = GetCurrentPresetName(PresetContextOf());
    if (strCurrent != m_strPresetName) changed = true;
    if (!m_bBusy && changed) {
        if (strCurrent != m_strPresetName) FillPresetList(m_nPresetSet);
        UpdateData(FALSE);
        RefreshPanel();
    }
    return rule != HostRule::None;
}

int CGuiContainer::SetProperty(int nSelector, int nKind, const void* pData)
{
    if (nSelector != 0 || !m_hWnd) return 0;
    switch (nKind) {
    case kPropertyEndpoint: {
        // Identifiers too long for the device object are refused rather than cut.
        const auto* pszId = static_cast<const wchar_t*>(pData);
        if (!pszId) return 1;
        m_audioProperties.SetEndpoint(pszId, m_hWnd);
        ForgetDeviceReading();
        return 1;
    }
    case kPropertyInitString: {
        CString strInit;
        const auto value = reinterpret_cast<uintptr_t>(pData);
        if (value <= 0xFFFF) strInit.LoadString(static_cast<UINT>(value));
        else strInit = static_cast<const wchar_t*>(pData);
        const InitStringFields fields = SplitInitString(strInit.str());
        m_strSettingsPath = ResolveSettingsPath(fields.apoKindName.c_str(), fields.endpointId.c_str());
        FillPresetList(m_nPresetSet);
        return 1;
    }
    default: return 0;
    }
}

int CGuiContainer::PromptTechnologyChange(const wchar_t* pszEnabling, const wchar_t* pszDisabling,
                                          int32_t* pnDontRemind)
{
    CString strText;
    strText.Format(LoadUiString(IDS_TECH_CHANGE_FORMAT), pszEnabling ? pszEnabling : L"",
                   pszDisabling ? pszDisabling : L"");
    int nCheck = pnDontRemind ? *pnDontRemind : 0;
    AskWithCheckBox(this, strText, LoadUiString(IDS_DONT_REMIND), nCheck);
    if (pnDontRemind) *pnDontRemind = nCheck;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// What the notification client posts from the audio service's threads.

LRESULT CGuiContainer::OnPropertyChangedMessage(WPARAM, LPARAM, BOOL&)
{
    // Any process can post this message: only a change our client announced counts.
    if (!m_audioProperties.PropertyMessageTaken()) return 0;
    // The refresh may tell the host the channel count, and the host may let the page go then.
    CCallScope scope(this);
    // The device format may have changed, and with it whether the device can run the effects.
    m_audioProperties.Refresh();
    ForgetDeviceReading();
    UpdateData(TRUE);
    UpdateData(FALSE);
    RefreshPanel();
    UpdatePanelState();
    m_bPresetIndexPending = 0;
    return 0;
}

LRESULT CGuiContainer::OnDeviceStateMessage(WPARAM, LPARAM, BOOL&)
{
    // The message is only a signal, from our client or from anyone: its parameters are never
    // read. What the client queued is handled here, and a forged message finds the queue empty.
    CCallScope scope(this);
    const CDeviceStateBatch batch = m_audioProperties.TakeDeviceStates();
    ForgetDeviceReading();
    for (const CDeviceStateChange& change : batch.Changes()) {
        // A handler may let the window go: the rest is dropped with it.
        if (!m_hWnd) break;
        if (change.dwState == DEVICE_STATE_ACTIVE) OnEndpointActive(change.strDeviceId.c_str());
        else if (change.dwState == DEVICE_STATE_UNPLUGGED) OnEndpointUnplugged(change.strDeviceId.c_str());
    }
    return 0;
}
