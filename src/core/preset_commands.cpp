// What happens to presets when the user or the host acts: apply, capture, save, delete,
// select, and the host's factory presets.
#include "core/control_table.h"
#include "core/gui_container.h"
#include "presets/preset_skip_rule.h"
#include "presets/preset_store.h"
#include "presets/query_dialog.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"
#include "model/classification.h"

#include <vector>

namespace {

unsigned char PresetSetBit(int nPresetSet) { return nPresetSet == 1 ? kEqualiserPresets : kRenderCapturePresets; }

}  // namespace

int CGuiContainer::ApplyPreset(const CString& strName)
{
    const CSinglePreset* pPreset = FindPreset(m_nPresetSet, strName);
    if (!pPreset) return 0;
    // The values are copied: a host call inside the callback may change the table.
    const PresetValues values = pPreset->m_values;
    UpdateData(TRUE);
    m_bBusy = 1;

    std::vector<int32_t> ids, sent;
    for (const auto& [id, value] : values) {
        if (SkipPresetValue(m_effectFamily, m_panelLayout, m_nOutputDeviceType, m_nInputDeviceType, id)) continue;
        SetParameter(id, value);
        ids.push_back(id);
        sent.push_back(value);
    }
    if (m_pHostCallback) m_pHostCallback(ids.data(), sent.data(), static_cast<int32_t>(ids.size()), m_pHostUserData);

    m_bBusy = 0;
    m_bPresetModified = 0;
    m_strPresetName = GetCurrentPresetName(PresetContextOf());
    if (!m_hWnd) return 1;  // the host let the panel go inside its callback
    StartSliderAnimation();
    UpdateData(FALSE);
    RefreshPanel();
    return 1;
}

void CGuiContainer::CaptureState(CSinglePreset& preset)
{
    preset.m_values.clear();
    const unsigned char bit = PresetSetBit(m_nPresetSet);
    for (const ControlRow* row = ControlTableBegin(); row != ControlTableEnd(); ++row) {
        if (!(row->presets & bit)) continue;
        int value = 0;
        if (QueryValue(row->nId, &value)) preset.m_values[row->nId] = value;
    }
}

// The table is shared by the pages of a set, and a page of another settings key may have
// reloaded it with that key's presets since this page loaded: a save or delete writes the whole
// table to this page's key, so it starts from what this key holds, or that key's presets would
// replace this one's.
void CGuiContainer::ReloadOwnPresetsIfReplaced()
{
    const PresetContext ctx = PresetContextOf();
    if (!HoldsCustomPresetsOf(ctx)) LoadPresets(ctx);
}

int CGuiContainer::SavePreset(const CSinglePreset& preset)
{
    ReloadOwnPresetsIfReplaced();
    const CSinglePreset* pFound = FindPreset(m_nPresetSet, preset.m_strName);
    if (pFound && pFound->m_bFactory) return 0;
    const bool bFound = pFound != nullptr;  // the store below rebuilds the table
    // Stored before the page changes: a save the registry refused leaves the page, its list
    // and the host as they were.
    int nIndex = -1;
    if (!StorePreset(PresetContextOf(), preset, &nIndex)) return kPresetNotStored;
    if (bFound || GetDlgItem(IDC_PRESET_LIST)) m_strPresetName = PresetTable(m_nPresetSet)[nIndex].m_strName;
    // The key may hold presets that other pages or processes saved since this list was filled.
    ListPresetTable();
    SelectPresetByName(PresetContextOf(), m_strPresetName);
    m_bPresetModified = 0;
    UpdateData(FALSE);
    RefreshPanel();

    const int nTold = m_panelLayout == kLayoutCapture ? IDC_CAPTURE_NOISE_REDUCTION : IDC_BASS;
    int32_t value = 0;
    {
        int v = 0;
        if (m_pHostCallback && QueryValue(nTold, &v)) {
            value = v;
            int32_t id = nTold;
            m_pHostCallback(&id, &value, 1, m_pHostUserData);
        }
    }
    return 1;
}

void CGuiContainer::OnSavePresetCommand()
{
    CString strName = m_strPresetName;
    if (!AskPresetName(this, strName, LoadUiString(IDS_CUSTOM_PRESET_TITLE), LoadUiString(IDS_SAVE_PRESET_AS), this))
        return;
    CSinglePreset preset;
    preset.m_strName = strName;
    preset.m_bFactory = 0;
    CaptureState(preset);
    const int result = SavePreset(preset);
    if (result == 0) ShowMessage(this, LoadUiString(IDS_CANNOT_SAVE_FACTORY));
    else if (result == kPresetNotStored) ShowMessage(this, LoadUiString(IDS_SETTINGS_NOT_SAVED));
}

void CGuiContainer::OnDeletePresetCommand()
{
    ReloadOwnPresetsIfReplaced();
    int nIndex = -1;
    const CSinglePreset* pPreset = FindPreset(m_nPresetSet, m_strPresetName, &nIndex);
    if (!pPreset) return;
    const CString strName = pPreset->m_strName;
    CString strQuestion = LoadUiString(IDS_DELETE_PRESET_QUESTION);
    strQuestion += L" \"";
    strQuestion += strName;
    strQuestion += L"\"?";
    const int answer = AskYesNo(this, LoadUiString(IDS_DELETE_PRESET_TITLE), strQuestion);
    // The table may have changed while the question was open: look the preset up again.
    pPreset = FindPreset(m_nPresetSet, strName, &nIndex);
    if (answer != IDYES || !pPreset || pPreset->m_bFactory) return;

    // Removed from the key first: a delete the registry refused keeps the preset everywhere.
    if (!RemoveStoredPreset(PresetContextOf(), strName, &nIndex)) {
        ShowMessage(this, LoadUiString(IDS_SETTINGS_NOT_SAVED));
        return;
    }
    CPresetTable& table = PresetTable(m_nPresetSet);
    ListPresetTable();
    nIndex = std::min(nIndex, table.GetSize() - 1);
    m_strPresetName = nIndex < 0 ? CString() : table[nIndex].m_strName;
    SelectPresetByName(PresetContextOf(), m_strPresetName);
    ApplyPreset(m_strPresetName);
}

void CGuiContainer::OnSelectPresetCommand()
{
    SelectPresetByName(PresetContextOf(), m_strPresetName);
    if (GetDlgItem(IDC_PRESET_LIST)) ApplyPreset(m_strPresetName);
}

void CGuiContainer::AddPreset(const wchar_t* pszName, int nCount, const int32_t* pIds, const int32_t* pValues)
{
    if (m_nPresetSet == 1) return;
    CPresetTable& table = PresetTable(m_nPresetSet);
    if (!pszName) {
        for (int i = table.GetSize() - 1; i >= 0; --i)
            if (table[i].m_bFactory) table.RemoveAt(i);
        ShowPresetTableInOpenPages(m_nPresetSet);
        return;
    }

    // A negative count names a preset without values; a count the arrays cannot back is the
    // host's mistake, and nothing is added.
    if (nCount < 0) nCount = 0;
    if (nCount > 0 && (!pIds || !pValues)) return;

    CSinglePreset preset;
    preset.m_bFactory = 1;
    preset.m_strName = pszName;
    preset.m_strName.Trim();
    if (const UINT nTextId = EnglishNameId(preset.m_strName)) preset.m_strName = LoadUiString(nTextId);
    for (int i = 0; i < nCount; ++i) preset.m_values[pIds[i]] = pValues[i];

    int nAt = table.GetSize();
    for (int i = 0; i < table.GetSize(); ++i)
        if (!table[i].m_bFactory) {
            nAt = i;
            break;
        }
    table.InsertAt(nAt, preset);
    ShowPresetTableInOpenPages(m_nPresetSet);
}

BOOL CGuiContainer::TestText(CString& strName)
{
    strName.Trim();
    if (strName.IsEmpty()) return FALSE;
    const CSinglePreset* pPreset = FindPreset(m_nPresetSet, strName);
    if (!pPreset || !pPreset->m_bFactory) return TRUE;
    ShowMessage(nullptr, LoadUiString(IDS_CANNOT_SAVE_FACTORY));
    return FALSE;
}
