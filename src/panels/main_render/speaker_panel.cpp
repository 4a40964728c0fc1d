// The surround page's speaker area: bass and treble for all speakers ("Simple") or per speaker
// set ("Custom"), laid out for the device's channel count, with the diagram of the speakers.
#include "main_render_panel.h"

#include <windowsx.h>

#include <algorithm>

#include "CrvGuiCompLib.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"
#include "model/classification.h"

namespace {

constexpr SpeakerRow kAllRows[] = {SpeakerRow::Front, SpeakerRow::Center, SpeakerRow::Rear, SpeakerRow::Sides,
                                   SpeakerRow::Sub};
constexpr int kGlobalControls[] = {IDC_BASS,   IDC_BASS_AMOUNT,  IDC_SUB_BASS, IDC_SUB_BASS_AMOUNT,
                                   IDC_TREBLE, IDC_TREBLE_AMOUNT};

// Moves and sizes in design units and shows (unless told not to).
void Place(CWnd* pControl, int x, int y, int cx, int cy, bool bShow = true)
{
    if (!pControl) return;
    ::SetWindowPos(pControl->m_hWnd, nullptr, CDpiScaler::X(x), CDpiScaler::Y(y), CDpiScaler::X(cx), CDpiScaler::Y(cy),
                   SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : 0));
}

// The layout UpdateSpeakerPanel gives the area. The first layout shows a count without a
// layout of its own (a mono device, say) as stereo, rather than every control where it was
// made, on top of each other.
SpeakerPlan PlanFor(int mode, int channels, bool bFirst)
{
    SpeakerPlan plan = PlanSpeakerArea(mode, channels);
    if (plan.layout == SpeakerLayout::Unchanged && bFirst) plan = PlanSpeakerArea(mode, 2);
    return plan;
}

// The layouts of the Simple mode begin by hiding every per-set control (HidePerSetControls).
bool HidesPerSetControls(SpeakerLayout layout)
{
    return layout == SpeakerLayout::StereoGlobal || layout == SpeakerLayout::Global4 ||
           layout == SpeakerLayout::Global6 || layout == SpeakerLayout::Global8;
}

}  // namespace

bool CKelvarPluginDlg::HasWordWiderThan(const CString& strText, int nPixels)
{
    // Splits at spaces: "ab cd" gives 0 to 2, then 3 to 5, after which start is 6 and the loop
    // ends. Two spaces in a row give an empty word, which is skipped, and an empty text gives
    // false. The limit is in device pixels, and a word exactly that wide still fits.
    const std::wstring text = strText.GetString();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L' ', start);
        if (end == std::wstring::npos) end = text.size();
        if (end > start && MeasureText(CString(text.substr(start, end - start).c_str())).cx > nPixels) return true;
        start = end + 1;
    }
    return false;
}

void CKelvarPluginDlg::PlaceLabel(SpeakerRow row, int y, bool bFit, bool bShow)
{
    CWnd* pLabel = m_apRowLabels[static_cast<int>(row)];
    if (!pLabel) return;
    Place(pLabel, 20, y, m_nRowLabelWidth, 20, bShow);
    const CString strText = LoadUiString(SpeakerSetOf(row).label);
    // A row label wraps onto a second line; a word longer than the label cannot, so such a
    // label is cut as the Subwoofer one is (Ukrainian "Центральний", say).
    if (!bFit && !HasWordWiderThan(strText, CDpiScaler::X(m_nRowLabelWidth))) {
        SetWrappedLabel(pLabel, strText);
        return;
    }
    // A word too long for its label is cut, and the label tooltip shows it whole.
    if (FitWithEllipsis(pLabel, strText)) m_labelTips[pLabel] = SpeakerSetOf(row).label;
}

// A row label starts where its row does, but its row's check boxes are 26 units tall: its
// first line is padded down to their middle, in the label, so the label keeps its place.
void CKelvarPluginDlg::CentreOnRow(CWnd* pLabel)
{
    if (!pLabel) return;
    const int nLine = MeasureText(L"Ag").cy;
    POINT offset = {0, std::max(0, (CDpiScaler::Y(26) - nLine) / 2)};
    SetTextParamer(pLabel, 0, 0x505050, &offset, SkinFont(g_fontNormal), DT_RIGHT | DT_WORDBREAK);
}

void CKelvarPluginDlg::PlaceSpeakerArea()
{
    m_nBlockTop = 330;
    m_nRowLabelWidth = 80;
    m_nColumnX = CeilToDesign(25, CDpiScaler::m_fScaleX) + 80;
    m_nTrebleOffset = 165;
    const int t = m_nBlockTop, x = m_nColumnX;
    // What the first layout hides is made hidden: under Wine every show and hide of a control
    // is several round trips to the server.
    const int mode = m_nBassModeGlobal == 1 ? 1 : 0;
    const bool bHidePerSet = HidesPerSetControls(PlanFor(mode, OutputChannelCount(), m_nShownChannels == -1).layout);
    CHiddenBuildScope hidden(bHidePerSet);

    int y = 355;
    for (SpeakerRow row : kAllRows) {
        m_apRowLabels[static_cast<int>(row)] = AddTextLabel(this, -1, 20, y, m_nRowLabelWidth, 20);
        CentreOnRow(m_apRowLabels[static_cast<int>(row)]);
        PlaceLabel(row, y, row == SpeakerRow::Sub, !bHidePerSet);
        y += 40;
    }
    m_pBassHeader = AddTextLabel(this, -1, x, t, 100, 20);
    m_pTrebleHeader = AddTextLabel(this, -1, x + m_nTrebleOffset, t, 100, 20);

    const int k = CeilToDesign(MeasureText(LoadUiString(IDS_SUB_BASS)).cx, CDpiScaler::m_fScaleX);
    struct GlobalRow {
        CWnd** ppCheck;
        int check;
        CWnd** ppSlider;
        int slider;
        unsigned caption;
    };
    // clang-format off
    const GlobalRow globals[] = {
        {&m_pBass, IDC_BASS, &m_pBassAmount, IDC_BASS_AMOUNT, IDS_BASS},
        {&SpeakerControl(IDC_SUB_BASS), IDC_SUB_BASS, &SpeakerControl(IDC_SUB_BASS_AMOUNT), IDC_SUB_BASS_AMOUNT,
         IDS_SUB_BASS},
        {&m_pTreble, IDC_TREBLE, &m_pTrebleAmount, IDC_TREBLE_AMOUNT, IDS_TREBLE},
    };
    // clang-format on
    y = t + 40;
    for (const GlobalRow& g : globals) {
        // Of the global rows only the sub bass one is a per-set control.
        CHiddenBuildScope globalRow(bHidePerSet && g.check == IDC_SUB_BASS);
        *g.ppCheck = AddCheckBox(this, g.check, 20, y, k + 30, 30);
        // Named from the start: a stereo device never lays these rows out again.
        if (*g.ppCheck) ::SetWindowTextW((*g.ppCheck)->m_hWnd, LoadUiString(g.caption));
        *g.ppSlider = AddMediumSlider(this, g.slider, k + 60, y, 201, 28);
        y += 40;
    }

    y = t + 25;
    for (SpeakerRow row : kAllRows) {
        const SpeakerSet& set = SpeakerSetOf(row);
        for (int id : {set.bassCheck, set.bassSlider, set.trebleCheck, set.trebleSlider}) {
            if (id == 0) continue;
            const bool bCheck = id == set.bassCheck || id == set.trebleCheck;
            SpeakerControl(id) =
                bCheck ? AddCheckBox(this, id, 20, y, 26, 26) : AddShortSlider(this, id, 140, y, 126, 28);
        }
        y += 40;
    }
    SizeToText(m_pBassHeader, LoadUiString(IDS_HEADER_BASS), 0);
    SizeToText(m_pTrebleHeader, LoadUiString(IDS_HEADER_TREBLE), 0);
}

void CKelvarPluginDlg::UpdateSpeakerPanel()
{
    ShowStatusWord(m_pStatusLabel, EffectsRun(m_nRenderOn));
    const int channels = OutputChannelCount();
    const int mode = m_nBassModeGlobal == 1 ? 1 : 0;
    if (channels == m_nShownChannels && mode == m_nShownBassMode) return;

    // WM_SETREDRAW TRUE shows a hidden window: a page still being built (or rebuilt with its
    // drawing off) is laid out as it stands, and shown and painted whole by whoever shows it.
    const bool bShown = (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (bShown) SetWindowRedraw(m_hWnd, FALSE);
    const SpeakerPlan plan = PlanFor(mode, channels, m_nShownChannels == -1);
    auto enableGlobals = [this](bool bEnable, bool bSub) {
        for (int id : kGlobalControls)
            if (bSub || (id != IDC_SUB_BASS && id != IDC_SUB_BASS_AMOUNT)) EnableControl(Control(id), bEnable);
    };
    switch (plan.layout) {
    case SpeakerLayout::StereoGlobal:
        HidePerSetControls();
        enableGlobals(false, true);
        break;
    case SpeakerLayout::Global4:
        enableGlobals(true, false);
        GlobalLayout(4);
        break;
    case SpeakerLayout::Global6:
        enableGlobals(true, true);
        GlobalLayout(6);
        break;
    case SpeakerLayout::Global8:
        GlobalLayout(8);
        enableGlobals(true, true);
        break;
    case SpeakerLayout::StereoPerSet: EnableRows(false, kRowFront | kRowCenter | kRowSub | kRowRear | kRowSides); break;
    case SpeakerLayout::PerSet4:
    case SpeakerLayout::PerSet6:
        EnableRows(true, plan.enableGroups);
        PerSetLayout(channels);
        break;
    case SpeakerLayout::PerSet8:
        PerSetLayout(channels);
        EnableRows(true, plan.enableGroups);
        break;
    case SpeakerLayout::Unchanged: break;
    }
    RefreshLabelTips();
    m_nShownChannels = channels;
    m_nShownBassMode = mode;

    if (channels != 0) {
        if (IsSurroundFamily(m_effectFamily) && m_pHostCallback) {
            const int32_t id = IDP_CHANNEL_COUNT, value = channels;
            m_pHostCallback(&id, &value, 1, m_pHostUserData);
        }
        ShowSpeakerPicture(channels, 0);
    }

    // The host may have let the page go inside its callback.
    if (!::IsWindow(m_hWnd) || !bShown) return;
    SetWindowRedraw(m_hWnd, TRUE);
    RECT rcArea;
    ::GetClientRect(m_hWnd, &rcArea);
    if (m_pLowerSeparator) {
        RECT rcLine;
        ::GetWindowRect(m_pLowerSeparator->m_hWnd, &rcLine);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcLine), 2);
        rcArea.left = std::min(rcLine.left, rcLine.right);
        rcArea.right = std::max(rcLine.left, rcLine.right);
        rcArea.top = rcLine.bottom;
    }
    ::InvalidateRect(m_hWnd, &rcArea, TRUE);
    ::UpdateWindow(m_hWnd);
}

void CKelvarPluginDlg::GlobalLayout(int nChannels)
{
    HidePerSetControls();
    if (nChannels == 4) {
        ShowControl(SpeakerControl(IDC_SUB_BASS), false);
        ShowControl(SpeakerControl(IDC_SUB_BASS_AMOUNT), false);
    }
    const int x = nChannels == 4 ? 20 : 17;
    const unsigned measure = nChannels == 4 ? IDS_TREBLE : IDS_SUB_BASS;
    const int k = CeilToDesign(MeasureText(LoadUiString(measure)).cx, CDpiScaler::m_fScaleX);
    struct Row {
        CWnd* pCheck;
        unsigned caption;
        CWnd* pSlider;
    };
    const Row quad[] = {{m_pBass, IDS_BASS, m_pBassAmount}, {m_pTreble, IDS_TREBLE, m_pTrebleAmount}};
    const Row surround[] = {{m_pBass, nChannels == 8 ? IDS_BASS_7_0 : IDS_BASS_5_0, m_pBassAmount},
                            {SpeakerControl(IDC_SUB_BASS), IDS_SUB_BASS, SpeakerControl(IDC_SUB_BASS_AMOUNT)},
                            {m_pTreble, IDS_TREBLE, m_pTrebleAmount}};
    const Row* const first = nChannels == 4 ? quad : surround;
    const Row* const last = nChannels == 4 ? std::end(quad) : std::end(surround);
    m_nRunningY = m_nBlockTop;
    for (const Row* p = first; p != last; ++p) {
        const Row& row = *p;
        Place(row.pCheck, x, m_nRunningY, k + 30, 30);
        const CString strCaption = LoadUiString(row.caption);
        if (row.pCheck && !strCaption.IsEmpty()) ::SetWindowTextW(row.pCheck->m_hWnd, strCaption);
        Place(row.pSlider, k + 60, m_nRunningY, 201, 28);
        m_nRunningY += 40;
    }
}

void CKelvarPluginDlg::PerSetLayout(int nChannels)
{
    for (int id : kGlobalControls) ShowControl(Control(id), false);
    const std::vector<SpeakerRow> used = PerSetRows(nChannels);
    auto isUsed = [&used](SpeakerRow row) { return std::find(used.begin(), used.end(), row) != used.end(); };
    for (SpeakerRow row : kAllRows) {
        if (isUsed(row)) continue;
        const SpeakerSet& set = SpeakerSetOf(row);
        ShowControl(m_apRowLabels[static_cast<int>(row)], false);
        for (int id : {set.bassCheck, set.bassSlider, set.trebleCheck, set.trebleSlider})
            if (id) ShowControl(SpeakerControl(id), false);
    }

    const int t = m_nBlockTop, x = m_nColumnX, o = m_nTrebleOffset;
    m_nRunningY = t + 25;
    for (SpeakerRow row : used) {
        PlaceLabel(row, m_nRunningY, row == SpeakerRow::Sub);
        m_nRunningY += 40;
    }
    Place(m_pBassHeader, x + 4, t, 100, 20);
    Place(m_pTrebleHeader, x + o + 4, t, 100, 20);
    SizeToText(m_pBassHeader, LoadUiString(IDS_HEADER_BASS), 0);
    SizeToText(m_pTrebleHeader, LoadUiString(IDS_HEADER_TREBLE), 0);

    m_nRunningY = t + 25;
    for (SpeakerRow row : used) {
        const SpeakerSet& set = SpeakerSetOf(row);
        if (CWnd* pCheck = SpeakerControl(set.bassCheck)) {
            Place(pCheck, x, m_nRunningY, 26, 26);
            ::SetWindowTextW(pCheck->m_hWnd, L"");
        }
        Place(SpeakerControl(set.bassSlider), x + 31, m_nRunningY, 126, 28);
        if (set.trebleCheck) {
            Place(SpeakerControl(set.trebleCheck), x + o, m_nRunningY, 26, 26);
            Place(SpeakerControl(set.trebleSlider), x + o + 31, m_nRunningY, 126, 28);
        }
        m_nRunningY += 40;
    }
}

void CKelvarPluginDlg::EnableRows(bool bEnable, int nGroups)
{
    EnableControl(m_pBassHeader, bEnable);
    EnableControl(m_pTrebleHeader, bEnable);
    for (SpeakerRow row : kAllRows) {
        const SpeakerSet& set = SpeakerSetOf(row);
        if (!(nGroups & set.group)) continue;
        EnableControl(m_apRowLabels[static_cast<int>(row)], bEnable);
        for (int id : {set.bassCheck, set.bassSlider, set.trebleCheck, set.trebleSlider})
            if (id) EnableControl(SpeakerControl(id), bEnable);
    }
}

void CKelvarPluginDlg::HidePerSetControls()
{
    ShowControl(m_pBassHeader, false);
    ShowControl(m_pTrebleHeader, false);
    for (CWnd* pLabel : m_apRowLabels) ShowControl(pLabel, false);
    for (int id = IDC_SUB_BASS; id <= IDC_SET_FRONT_TREBLE_AMOUNT; ++id) ShowControl(SpeakerControl(id), false);
}
