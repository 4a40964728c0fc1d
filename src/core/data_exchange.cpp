// Data exchange between the controls and the panel's state, driven by the control table.
#include <windows.h>

#include "CrvGuiCompLib.h"
#include "core/control_table.h"
#include "core/gui_container.h"
#include "model/classification.h"

namespace {

bool ExchangesNow(const CGuiContainer& panel, ExchangeWhen when)
{
    switch (when) {
    case ExchangeWhen::Always: return true;
    case ExchangeWhen::NoAnimation: return panel.GlidingSliderCount() == 0;
    case ExchangeWhen::JackOption: return (panel.Options() & 0x20) != 0;
    case ExchangeWhen::PerSetView: return IsSurroundFamily(panel.EffectFamily()) && panel.BassModePerSet() != 0;
    case ExchangeWhen::Families67: return panel.EffectFamily() == 6 || panel.EffectFamily() == 7;
    }
    return false;
}

// What a switch or radio shows: its state, or "off" for every master switch while the
// device cannot run the effects.
int ShownRadioValue(CGuiContainer& panel, const ControlRow& row, bool bAvailable)
{
    if (!bAvailable && row.click == ClickRule::TogglePair) return row.host == HostRule::SwitchOff ? 1 : 0;
    return row.state(panel);
}

void ExchangeCheck(CGuiContainer& panel, const ControlRow& row, HWND hControl, bool bSave)
{
    int& state = row.state(panel);
    if (bSave) {
        state = static_cast<int>(::SendMessageW(hControl, BM_GETCHECK, 0, 0));
        return;
    }
    if (state < 0 || state > 2) state = 0;
    ::SendMessageW(hControl, BM_SETCHECK, state, 0);
}

// The six windows from the first tuning radio on, in window order.
void LoadTuningGroup(CGuiContainer& panel, HWND hFirst)
{
    HWND hRadio = hFirst;
    for (int i = 0; i < kTuningCount && hRadio; ++i, hRadio = ::GetWindow(hRadio, GW_HWNDNEXT))
        if (CWnd* pRadio = CWnd::FromHandlePermanent(hRadio)) RadioCheckBoxSetCheck(pRadio, i == panel.TuningIndex());
}

// Selects the entry equal to the name, letter case included (CB_FINDSTRINGEXACT ignores
// case); with none, the combo box shows the name as its text.
void LoadPresetCombo(HWND hCombo, const CString& strName)
{
    const int count = static_cast<int>(::SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        const int len = static_cast<int>(::SendMessageW(hCombo, CB_GETLBTEXTLEN, i, 0));
        if (len != strName.GetLength()) continue;
        std::wstring item(static_cast<size_t>(len) + 1, L'\0');
        ::SendMessageW(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&item[0]));
        item.resize(static_cast<size_t>(len));
        if (item == strName.str()) found = i;
    }
    if (found >= 0) ::SendMessageW(hCombo, CB_SETCURSEL, found, 0);
    else ::SetWindowTextW(hCombo, strName);
    ::InvalidateRect(hCombo, nullptr, FALSE);
}

}  // namespace

CWnd* CGuiContainer::Control(int nId) const
{
    HWND hControl = GetDlgItem(nId);
    return hControl ? CWnd::FromHandlePermanent(hControl) : nullptr;
}

void CGuiContainer::DoDataExchange(CDataExchange* pDX)
{
    const bool bSave = pDX->m_bSaveAndValidate != FALSE;
    const bool bAvailable = IsDeviceAvailable();
    for (const ControlRow* row = ControlTableBegin(); row != ControlTableEnd(); ++row) {
        if (row->exchange == Exchange::None || !ExchangesNow(*this, row->when)) continue;
        HWND hControl = GetDlgItem(row->nId);
        if (!hControl) continue;
        switch (row->exchange) {
        case Exchange::Load:
            if (!bSave)
                if (CWnd* pControl = CWnd::FromHandlePermanent(hControl))
                    RadioCheckBoxSetCheck(pControl, ShownRadioValue(*this, *row, bAvailable));
            break;
        case Exchange::Both:
            if (row->kind == ControlKind::Check) {
                ExchangeCheck(*this, *row, hControl, bSave);
            } else if (CWnd* pSlider = CWnd::FromHandlePermanent(hControl)) {
                if (bSave) row->state(*this) = SliderGetPos(pSlider);
                else SliderSetPos(pSlider, row->state(*this));
            }
            break;
        case Exchange::TuningGroup:
            if (!bSave && row->nId == IDC_TUNING_FIRST) LoadTuningGroup(*this, hControl);
            break;
        case Exchange::Text:
            if (bSave) m_strPresetName = AfxGetWindowText(hControl);
            else LoadPresetCombo(hControl, m_strPresetName);
            break;
        case Exchange::None: break;
        }
    }
}
