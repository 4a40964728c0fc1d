// What the host pushes: parameter values and the technology-change question. None of it calls
// the host back.
#include "core/command_rules.h"
#include "core/control_table.h"
#include "core/gui_container.h"
#include "presets/preset_store.h"
#include "presets/query_dialog.h"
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
    case HostRule::None:
        break;
    case HostRule::Plain:
        changed = Store(row->state(*this), nValue);
        break;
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
    case HostRule::Pair:
        changed = SetPair(row->state(*this), row->partner(*this), nValue);
        break;
    case HostRule::SwitchOn:
    case HostRule::SwitchOff:
        changed = SetPair(row->state(*this), row->partner(*this), nValue);
        m_bStateChanged = changed;
        break;
    case HostRule::BeamMode:
        changed = SetBeamMode({m_nBeamSingle, m_nBeamConference, m_nBeamAuto}, nValue);
        break;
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

int CGuiContainer::PromptTechnologyChange(const wchar_t* pszEnabling, const wchar_t* pszDisabling, int32_t* pnDontRemind)
{
    CString strText;
    strText.Format(LoadUiString(IDS_TECH_CHANGE_FORMAT), pszEnabling ? pszEnabling : L"",
                   pszDisabling ? pszDisabling : L"");
    int nCheck = pnDontRemind ? *pnDontRemind : 0;
    AskWithCheckBox(this, strText, LoadUiString(IDS_DONT_REMIND), nCheck);
    if (pnDontRemind) *pnDontRemind = nCheck;
    return 1;
}
