#include "equaliser_panel.h"

#include "CrvGuiCompLib.h"
#include "panels/tuning_dump.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "skin/ui_text.h"
#include "skin/contrast_look.h"
#include "model/classification.h"

IMPLEMENT_DYNAMIC(CKelvarEqPluginDlg, CGuiContainer)

namespace {

constexpr UINT kEqualiserCanvas = 2064;
constexpr UINT kMirroredCanvas = 2069;  // the scale printed for bands laid out right to left
constexpr int kEqualiserPresetSet = 1;

}  // namespace

CKelvarEqPluginDlg::CKelvarEqPluginDlg(CString strInit) : CGuiContainer(strInit, 0) {}

CKelvarEqPluginDlg::~CKelvarEqPluginDlg() = default;

BOOL CKelvarEqPluginDlg::OnInitDialog()
{
    BuildPage();
    if (m_nTuning == 1) DumpFactoryPresets();
    return CGuiContainer::OnInitDialog();
}

void CKelvarEqPluginDlg::BuildPage()
{
    const bool bFamily = m_effectFamily == 1 || (m_effectFamily >= 3 && m_effectFamily <= 7);
    if (bFamily && m_panelLayout == kLayoutEqualiser && m_catalogEdition == kThisEdition) BuildLayout();
    FillPresetList(kEqualiserPresetSet);
    if (m_pSwitch) ShowInitialState();
}

void CKelvarEqPluginDlg::ClearPage()
{
    static_cast<CEffectHeader&>(*this) = CEffectHeader();
    for (CWnd*& pBand : m_apBands) pBand = nullptr;
}

void CKelvarEqPluginDlg::BuildLayout()
{
    InitSkin();
    SizePage(636, 545);
    CLayoutScope scope = LayoutScope();
    SetBackground(SkinImage(g_bRtlLayout ? kMirroredCanvas : kEqualiserCanvas), -162, -186, true);

    // Every control shows this page's canvas, with its printed scale, behind it.
    AddEffectHeader(*this, IDC_EQ_ON, CHeaderPlace(), m_pBackground);
    for (int i = 0; i < kBandCount; ++i) {
        const int x = g_bRtlLayout ? 430 - 43 * i : 40 + 43 * i;
        CWnd* pBand = AddBandSlider(this, IDC_BAND_FIRST + i, x, 160, 11, 195, m_pBackground);
        m_apBands[i] = pBand;
        if (!pBand) continue;
        SliderSetRange(pBand, kBandTop, kBandBottom);
        SliderSetHintValueFactor(pBand, 0.1f);
        // The frequencies are printed on the canvas, not in a label a screen reader could find.
        static const wchar_t* const kBandNames[kBandCount] = {L"31 Hz", L"63 Hz", L"125 Hz", L"250 Hz", L"500 Hz",
                                                              L"1 kHz", L"2 kHz", L"4 kHz",  L"8 kHz",  L"16 kHz"};
        SetAccessibleName(pBand, kBandNames[i]);
        SliderSetValueUnit(pBand, L"dB");
    }
}

void CKelvarEqPluginDlg::UpdatePanelState() { ShowStatusWord(m_pStatusLabel, EffectsRun(m_nEqOn)); }

void CKelvarEqPluginDlg::DumpFactoryPresets()
{
    const CPresetTable& table = PresetTable(kEqualiserPresetSet);
    for (int i = 0; i < table.GetSize(); ++i) {
        if (!table[i].m_bFactory) continue;
        ::OutputDebugStringW(TuningDumpLine(table[i].m_strName.str(), table[i].m_values).c_str());
    }
}

LRESULT CKelvarEqPluginDlg::OnEraseBkgnd(WPARAM wParam, LPARAM, BOOL& bHandled)
{
    HDC hdc = reinterpret_cast<HDC>(wParam);
    if (EraseInContrast(m_hWnd, hdc)) return 1;
    // A page that built nothing has no canvas: it is erased the dialog's own way.
    if (!::WindowFromDC(hdc) || !m_pBackground || m_pBackground->IsNull()) {
        bHandled = FALSE;
        return 0;
    }
    const DWORD layout = ::GetLayout(hdc);
    ::SetLayout(hdc, 0);
    if (m_panelLayout == kLayoutEqualiser && m_catalogEdition == kThisEdition)
        m_pBackground->AlphaBlend(hdc, m_ptBackground.x, m_ptBackground.y, 0xFF);
    ::SetLayout(hdc, layout);
    return 1;
}
