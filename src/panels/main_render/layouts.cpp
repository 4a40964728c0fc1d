// The eight layouts of the main render page. Each is a plan of layout_rules (its rows and the
// place of its pictures) built by the same steps: header, effect rows, tuning buttons, device
// pictures, captions. The surround layout adds the speaker area (speaker_panel.cpp).
#include "main_render_panel.h"

#include <algorithm>
#include <utility>

#include "CrvGuiCompLib.h"
#include "afx/afxgdi.h"
#include "settings/registry_layout.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"

namespace {

// BuildDevicePictures reads this array, the large one and its list of member pointers with the
// same index, so all three must keep this order.
constexpr UINT kSmallPictures[3] = {1093, 1094, 1095};  // notebook, headphones, external speaker
constexpr UINT kLargePictures[3] = {2081, 2082, 2083};
constexpr UINT kPlainSpeakers4 = 1943;

// The caption of each effect check box, in the order the captions are set.
struct Caption {
    int id;
    unsigned text;
};
// clang-format off
constexpr Caption kCaptions[] = {
    {IDC_BASS, IDS_BASS},        {IDC_TREBLE, IDS_TREBLE},   {IDC_DIALOG, IDS_DIALOG},
    {IDC_STEREO, IDS_STEREO},    {IDC_SPACE, IDS_SPACE},     {IDC_VOLUME, IDS_VOLUME},
    {IDC_LEVELER, IDS_LEVELER},  {IDC_RENDER_NOISE_REDUCTION, IDS_RENDER_NR},
    {IDC_EXCITER, IDS_EXCITER},  {IDC_NOISE_TRACKER, IDS_NOISE_TRACKER},
    {IDC_LEVELER_NORMAL, IDS_LEVELER_NORMAL}, {IDC_LEVELER_MIDNIGHT, IDS_LEVELER_MIDNIGHT},
    {IDC_SURROUND, IDS_SURROUND}, {IDC_BASS_MODE_GLOBAL, IDS_BASS_MODE_SIMPLE},
    {IDC_BASS_MODE_PER_SET, IDS_BASS_MODE_CUSTOM}, {IDC_JACK_POPUP, IDS_AUTO_POPUP},
};
// clang-format on

unsigned CaptionOf(int id)
{
    // Bass Boost has no entry and gets 0: BuildRows then measures nothing and gives that box its
    // own wrapped label.
    for (const Caption& c : kCaptions)
        if (c.id == id) return c.text;
    return 0;
}

// The volume families' line under each of their three rows.
unsigned DescriptionOf(int id)
{
    // BuildRows loads the result without testing for 0, so each row of a layout with descriptions
    // needs a case here.
    switch (id) {
    case IDC_VOLUME: return IDS_EXPLAIN_VOLUME;
    case IDC_LEVELER: return IDS_EXPLAIN_LEVELER;
    case IDC_BASS: return IDS_EXPLAIN_BASS;
    default: return 0;
    }
}

constexpr UINT kBanner = 2076;
constexpr int kTitleBeforeBanner = 10;  // design units between a wrapped title and the banner

// Gives a control's window rectangle in its parent's client pixels, the common ground on which
// title and banner are compared.
RECT PlaceInPage(HWND hControl)
{
    RECT rc;
    ::GetWindowRect(hControl, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hControl), reinterpret_cast<POINT*>(&rc), 2);
    // IntersectRect takes a rectangle whose left edge is beyond its right one as empty, so the
    // edges must be in order for an overlap to be found.
    if (rc.left > rc.right) std::swap(rc.left, rc.right);
    return rc;
}

// The banner stands at the end of the title's line and paints its whole window: the window takes
// only the size of its picture, which leaves the title's line below it free.
void FitBannerToPicture(CWnd* pBanner)
{
    // The size comes from the picture in pixels and replaces the 61 by 61 the window was made
    // with; the position stays. Without a usable picture the window keeps its size.
    const CImageEx* pPicture = SkinImage(kBanner);
    if (!pBanner || !pPicture || pPicture->IsNull()) return;
    ::SetWindowPos(pBanner->m_hWnd, nullptr, 0, 0, pPicture->GetWidth(), pPicture->GetHeight(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A title too long for one line is raised for its second one, into the banner's height: it
// wraps in the room before the banner instead.
void KeepTitleBeforeBanner(CWnd* pTitle, CWnd* pBanner)
{
    if (!pTitle || !pBanner) return;
    const RECT title = PlaceInPage(pTitle->m_hWnd), banner = PlaceInPage(pBanner->m_hWnd);
    RECT overlap;
    // A title that ends before the banner, or lies below it, keeps its full width.
    if (!::IntersectRect(&overlap, &title, &banner)) return;
    // All in pixels, hence the scaled gap. At scale 1, a title at 20 and a banner at 575 leave 575
    // - 10 - 20 = 545.
    const int cx = banner.left - CDpiScaler::X(kTitleBeforeBanner) - title.left;
    ::SetWindowPos(pTitle->m_hWnd, nullptr, 0, 0, cx, title.bottom - title.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Expects m_layout to hold the same layout as the argument: BuildHeader and SetCaptions read the
// member. The controls are made first and captioned afterwards, because SetCaptions looks them up
// by id.
bool CKelvarPluginDlg::BuildLayout(MainLayout layout)
{
    InitSkin();
    const MainLayoutPlan plan = PlanMainLayout(layout, m_effectFamily, static_cast<uint32_t>(m_nOptions));
    SizePage(plan.cx, plan.cy);
    // The scope object lives until the function returns, so it covers all the controls made below,
    // those of BuildSurround included.
    CLayoutScope scope = LayoutScope();
    SetBackground(SkinImage(kCanvasImage), plan.backgroundX, -152, true);
    // The surround page leaves here because BuildSurround runs its own header, rows, tuning
    // buttons, captions and hover tip. Going on would make them twice.
    if (layout == MainLayout::Surround) {
        BuildSurround();
        return true;
    }
    if (plan.optionHeader) {
        m_pLogo = AddLogoImage(this, -1, 20, 15, 410, 31, nullptr, nullptr, 4);
        m_pBanner = AddLogoImage(this, -1, 575, 15, 61, 61, nullptr, nullptr, 5);
        FitBannerToPicture(m_pBanner);
    }
    BuildHeader(plan);
    // Compares real window places, so it has to follow both the header and the banner's fitting;
    // before the fitting, the banner's old size could report a false overlap.
    if (plan.optionHeader) KeepTitleBeforeBanner(m_pDescription, m_pBanner);
    BuildRows(plan);
    BuildTuningButtons();
    BuildDevicePictures(plan);
    SetCaptions();
    if (plan.optionHeader) {
        m_pLowerSeparator = AddSeparator(this, -1, 10, plan.lowerSeparatorY, 635, 2);
        // SetCaptions skips this check box, so it is measured, captioned and sized here.
        const int w = MeasureText(LoadUiString(IDS_AUTO_POPUP)).cx;
        m_pAutoPopup = AddCheckBox(this, IDC_JACK_POPUP, 20, plan.autoPopupY, w + 30, 29);
        SizeToText(m_pAutoPopup, LoadUiString(IDS_AUTO_POPUP), 32);
    }
    if (plan.hoverTip) CreateHoverTip();
    return true;
}

void CKelvarPluginDlg::BuildHeader(const MainLayoutPlan& plan)
{
    CHeaderPlace place;
    place.titleCx = 600;
    place.saveY = 86;
    // Moves the header down to make room for the logos. The separator at 160 stays above the first
    // row, which this layout puts at 175.
    if (plan.optionHeader) {
        place.titleY = 60;
        place.statusY = 90;
        place.switchY = 122;
        place.comboY = 115;
        place.deleteY = place.saveY = 116;
        place.separatorX = 10;
        place.separatorY = 160;
    }
    place.bWideSeparator = m_layout == MainLayout::Surround;
    AddEffectHeader(*this, IDC_RENDER_ON, place, nullptr);
}

// The radios are placed from the caption's width and not from x, so a longer word pushes them
// right. With a width of 100, Normal starts at 170 and Midnight at 290, whether the check box is
// at 17 or 20. The check box is returned so that BuildRows can tie a description to it.
CWnd* CKelvarPluginDlg::AddLevelerRow(int x, int y)
{
    const int l = MeasureText(LoadUiString(IDS_LEVELER)).cx;
    m_pLeveler = AddCheckBox(this, IDC_LEVELER, x, y, l + 30, 29);
    m_pNormal = StartRadioGroup(AddRadioButton(this, IDC_LEVELER_NORMAL, l + 70, y, 120, 29));
    m_pMidnight = AddRadioButton(this, IDC_LEVELER_MIDNIGHT, l + 190, y, 120, 29);
    return m_pLeveler;
}

// Makes the controls in the order of plan.rows and stores them in the page's members. A member
// whose row is not in the plan is not touched here.
void CKelvarPluginDlg::BuildRows(const MainLayoutPlan& plan)
{
    int nDescription = 0;
    for (const EffectRow& row : plan.rows) {
        const int x = plan.checkX, y = row.y;
        const unsigned caption = CaptionOf(row.id);
        const int w = caption ? MeasureText(LoadUiString(caption)).cx : 0;
        CWnd* pCheck = nullptr;
        switch (row.id) {
        // Shares the bass row: the bass slider runs from 150 to 451, and this box starts 10 units
        // after it.
        case IDC_BASS_BOOST:
            pCheck = m_pBassBoost = AddCheckBox(this, IDC_BASS_BOOST, 461, y, 160, 20);
            SetWrappedLabel(m_pBassBoost, LoadUiString(IDS_BASS_BOOST));
            break;
        case IDC_LEVELER: pCheck = AddLevelerRow(x, y); break;
        case IDC_VOLUME:
            pCheck = m_pVolume = AddCheckBox(this, IDC_VOLUME, x, y, plan.descriptions ? 190 : w + 30, 29);
            break;
        case IDC_BASS: {
            pCheck = m_pBass = AddCheckBox(this, IDC_BASS, x, y, w + 30, 29);
            // On the pages with descriptions the slider gives way to a long caption: at scale 1 a
            // width of 120 puts it at 175, while 80 would give 135 and is held at 150. Those pages
            // have no Bass Boost box to the right that a moved slider could run into.
            const int sliderX = plan.descriptions ? std::max(CeilToDesign(w, CDpiScaler::m_fScaleX) + 55, 150) : 150;
            m_pBassAmount = AddSlider(this, IDC_BASS_AMOUNT, sliderX, y, 301, 28);
            break;
        }
        case IDC_TREBLE:
            pCheck = m_pTreble = AddCheckBox(this, IDC_TREBLE, x, y, w + 30, 29);
            m_pTrebleAmount = AddSlider(this, IDC_TREBLE_AMOUNT, 150, y, 301, 28);
            break;
        case IDC_STEREO:
            pCheck = m_pStereo = AddCheckBox(this, IDC_STEREO, x, y, w + 30, 29);
            m_pStereoAmount = AddSlider(this, IDC_STEREO_AMOUNT, 150, y, 301, 28);
            break;
        case IDC_DIALOG:
            pCheck = m_pDialog = AddCheckBox(this, IDC_DIALOG, x, y, w + 30, 29);
            // Family 0 has the check box alone, and m_pDialogAmount is then left as it was.
            if (plan.dialogSlider)
                m_pDialogAmount = AddSlider(this, IDC_DIALOG_AMOUNT, 150, y, 301, 28, nullptr, nullptr, true);
            break;
        case IDC_SPACE: pCheck = m_pSpace = AddCheckBox(this, IDC_SPACE, x, y, w + 30, 29); break;
        case IDC_RENDER_NOISE_REDUCTION:
            pCheck = m_pRenderNR = AddCheckBox(this, IDC_RENDER_NOISE_REDUCTION, x, y, w + 30, 29);
            break;
        case IDC_EXCITER: pCheck = m_pExciter = AddCheckBox(this, IDC_EXCITER, x, y, w + 30, 29); break;
        case IDC_NOISE_TRACKER:
            pCheck = m_pNoiseTracker = AddCheckBox(this, IDC_NOISE_TRACKER, x, y, w + 30, 29);
            // An enabled control receives its own mouse messages and the page does not see them,
            // so its procedure is wrapped to show the tip. UpdateAccessibleDescriptions also
            // describes this control only once it is wrapped.
            Subclass(m_pNoiseTracker);
            break;
        default: break;
        }
        // The limit matches the three rows of the volume families and keeps the index in bounds. A
        // row that made no check box uses up no line.
        if (plan.descriptions && pCheck && nDescription < 3) {
            // A reference, so that the new label lands in the page's array and not in a local
            // copy.
            CWnd*& pLine = m_apDescriptions[nDescription++];
            pLine = AddTextLabel(this, IDC_TEXT_LABEL, 25, y + 30, 580, 26);
            FitLabel(pLine, LoadUiString(DescriptionOf(row.id)), SkinFont(g_fontTitle));
            DescribeRow(pLine, pCheck);
        }
    }
}

void CKelvarPluginDlg::BuildTuningButtons()
{
    // With any other value the page has no tuning buttons and the array is not filled.
    if (m_nTuning != 1) return;
    for (int i = 0; i < kTuningCount; ++i) {
        const DesignPoint at = TuningButtonPlace(i);
        m_apTuning[i] = AddRadioButton(this, IDC_TUNING_FIRST + i, at.x, at.y, 80, 30);
        // Only the first button opens a group; opening one at each button would stop them from
        // excluding one another.
        if (i == 0) StartRadioGroup(m_apTuning[i]);
        CString strCaption;
        // The number in the caption counts from 0, like the index and the offset from
        // IDC_TUNING_FIRST.
        strCaption.Format(LoadUiString(IDS_TUNING_BUTTON_FORMAT), i);
        if (m_apTuning[i]) ::SetWindowTextW(m_apTuning[i]->m_hWnd, strCaption);
    }
}

void CKelvarPluginDlg::BuildDevicePictures(const MainLayoutPlan& plan)
{
    if (plan.pictures == PicturePlace::None) return;
    // These values stand when no screen DC can be had, and lead to the small pictures unless the
    // debug value asks for large ones.
    int dpiX = 96, dpiY = 96;
    if (CClientDC screen(nullptr); screen) {
        dpiX = ::GetDeviceCaps(screen, LOGPIXELSX);
        dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
    }
    const bool bLarge = UseLargePictures(ReadDebugDpi(), dpiX, dpiY);
    int x = plan.pictureX;
    const int y = bLarge ? plan.largePictureY : plan.pictureY;
    if (plan.pictures == PicturePlace::Formula) {
        const int l = MeasureText(LoadUiString(IDS_LEVELER)).cx;
        const int m = MeasureText(LoadUiString(IDS_LEVELER_MIDNIGHT)).cx;
        // The large pictures keep their pixels; in design units they are 271 / scale wide.
        const int width = bLarge ? CeilToDesign(271, CDpiScaler::m_fScaleX) : 133;
        // The limit is where the picture's right edge meets the page's: 636 - 133 = 503 for a
        // small one, and 636 - 136 = 500 for a large one at scale 2.
        x = FormulaPictureX(l, m, CDpiScaler::m_fScaleX, plan.cx - width);
    }
    CWnd** const fields[3] = {&m_pNotebookPicture, &m_pHeadphonesPicture, &m_pSpeakerPicture};
    // The three pictures are made at the same spot, one over the other, so showing one of them
    // means hiding the other two.
    for (int i = 0; i < 3; ++i) {
        CWnd* pPicture = nullptr;
        if (bLarge) {
            // Made without an image, which is set next; the small kind takes its image as it is
            // created.
            pPicture = AddLargePicture(this, -1, x, y, 271, 225);
            if (pPicture) SetGdiImage(pPicture, 0, 0, SkinImage(kLargePictures[i]));
        } else {
            pPicture = AddPicture(this, -1, x, y, 133, 146, SkinImage(kSmallPictures[i]));
        }
        *fields[i] = pPicture;
        // A picture that could not be made is added as null too, which keeps notebook, headphones
        // and speaker at 0, 1 and 2. Code that walks the list must expect null.
        m_devicePictures.push_back(pPicture);
    }
}

// Runs over the whole caption table whatever the layout, so it must come after the rows are built.
void CKelvarPluginDlg::SetCaptions()
{
    const bool bSurround = m_layout == MainLayout::Surround;
    for (const Caption& c : kCaptions) {
        if (c.id == IDC_JACK_POPUP) continue;  // the option panel sets it with its row
        // The speaker area captions and sizes its own rows for the channel count.
        if (bSurround && (c.id == IDC_BASS || c.id == IDC_TREBLE)) continue;
        // A caption whose control this layout lacks finds null and is passed over.
        if (CWnd* pControl = Control(c.id)) SizeToText(pControl, LoadUiString(c.text), 32);
    }
    // The starting state: the page switched on and the leveler in Normal.
    if (m_pSwitch) RadioCheckBoxSetCheck(m_pSwitch, TRUE);
    if (m_pNormal) RadioCheckBoxSetCheck(m_pNormal, TRUE);
}

void CKelvarPluginDlg::BuildSurround()
{
    // A copy that can be changed, since the plan for this layout brings its size and offsets but
    // no rows.
    MainLayoutPlan plan = PlanMainLayout(MainLayout::Surround, m_effectFamily, static_cast<uint32_t>(m_nOptions));
    BuildHeader(plan);
    // Just the two rows BuildRows can make in the usual way. The surround row follows by hand at
    // 235, keeping the pitch of 40.
    plan.rows = {{IDC_VOLUME, 155}, {IDC_LEVELER, 195}};
    BuildRows(plan);
    const int s = MeasureText(LoadUiString(IDS_SURROUND)).cx;
    m_pSurround = AddCheckBox(this, IDC_SURROUND, 17, 235, 110, 30);
    // The slider starts 60 units after the start of a caption of no width: a caption of 90 pixels
    // puts it at 150 at scale 1, and at 120 at scale 1.5.
    m_pSurroundAmount = AddSlider(this, IDC_SURROUND_AMOUNT, CeilToDesign(s, CDpiScaler::m_fScaleX) + 60, 235, 301, 28);
    m_pLowerSeparator = AddWideSeparator(this, -1, 1, 275, 653, 2);
    const int p = MeasureText(LoadUiString(IDS_BASS_MODE_SIMPLE)).cx;
    m_pModeSimple = StartRadioGroup(AddRadioButton(this, IDC_BASS_MODE_GLOBAL, 17, 290, 120, 29));
    // Starts after the measured caption of the first radio, so a longer translation moves it
    // right. It opens no group and so belongs to the one begun just above.
    m_pModeCustom = AddRadioButton(this, IDC_BASS_MODE_PER_SET, p + 60, 290, 120, 29);
    // Both radios explain themselves while enabled, so they need the same wrapping as Noise
    // Tracker.
    Subclass(m_pModeSimple);
    Subclass(m_pModeCustom);
    // Has to come before the test of m_labelTips below, as the row labels made here decide whether
    // a label tooltip is needed.
    PlaceSpeakerArea();
    m_pSpeakerDiagram = AddPicture(this, -1, 445, 320, 206, 128, SkinImage(kPlainSpeakers4));
    CreateHoverTip();
    BuildTuningButtons();
    SetCaptions();
    // The page starts in global bass mode, matching the radio that opens the group.
    if (m_pModeSimple) RadioCheckBoxSetCheck(m_pModeSimple, TRUE);
    // Only a cut row label has a tip, and which are cut is settled as they are made: a page
    // whose labels all fit makes no tip window.
    if (!m_labelTips.empty()) {
        // While this member is null RefreshLabelTips returns at once, so a page without cut labels
        // needs no other check.
        m_pLabelTooltip = new CCustomTooltip;
        m_pLabelTooltip->Create(m_hWnd);
    }
    // Last, when the controls, captions and starting checks it may depend on are all in place.
    UpdateSpeakerPanel();
}
