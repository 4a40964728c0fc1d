#include "layout_rules.h"

#include <algorithm>

#include "skin/string_ids.h"
#include "model/classification.h"
#include "model/control_ids.h"

MainLayout SelectMainLayout(const MainLayoutInputs& in)
{
    const int f = in.effectFamily;
    if (in.catalogEdition != kThisEdition) return MainLayout::None;
    if (IsSurroundFamily(f) && in.panelLayout == kLayoutMainSurround) return MainLayout::Surround;
    // The rules after the first ask for a main panel, stereo or surround.
    if (!IsMainRenderLayout(in.panelLayout)) return MainLayout::None;
    if (f == 7) return MainLayout::Family7;
    if (f == 4 || f == 3) return MainLayout::VolumeFamilies;
    if (in.options & kOptionPanelBit) return MainLayout::OptionPanel;
    if (f == 1) return MainLayout::StereoFamily1;
    // The whole code, terminator included: "ZP11" and nothing longer.
    if (f == 0 && in.code == L"ZP11") return MainLayout::Family0Compact;
    if (f == 6) return MainLayout::StereoFamily6;
    if (f == 0) return MainLayout::Family0;
    return MainLayout::None;
}

int CeilToDesign(int pixels, double scale)
{
    if (scale <= 0) return pixels;
    return static_cast<int>(pixels / scale + 0.999);
}

namespace {

constexpr int kRowPitch = 40;

// VexaBass with Bass Boost, VexaTreble, VexaDialog, VexaStereo unless the option removes it,
// then VexaSpace, VexaVolume and VexaLeveler: the rows of family 1 and the option panel.
// Returns A, the y of the last of the first four rows.
int Family1Rows(MainLayoutPlan& plan, int top, uint32_t options)
{
    plan.rows = {
        {IDC_BASS, top}, {IDC_BASS_BOOST, top}, {IDC_TREBLE, top + kRowPitch}, {IDC_DIALOG, top + 2 * kRowPitch}};
    int a = top + 2 * kRowPitch;
    if (!(options & kNoStereoRowBit)) {
        a += kRowPitch;
        plan.rows.push_back({IDC_STEREO, a});
    }
    plan.rows.push_back({IDC_SPACE, a + kRowPitch});
    plan.rows.push_back({IDC_VOLUME, a + 2 * kRowPitch});
    plan.rows.push_back({IDC_LEVELER, a + 3 * kRowPitch});
    return a;
}

}  // namespace

MainLayoutPlan PlanMainLayout(MainLayout layout, int effectFamily, uint32_t options)
{
    MainLayoutPlan plan;
    switch (layout) {
    case MainLayout::StereoFamily6:
    case MainLayout::Family7: {
        const bool family7 = layout == MainLayout::Family7;
        plan.rows = {{IDC_BASS, 155}};
        if (!family7) plan.rows.push_back({IDC_BASS_BOOST, 155});
        int y = 155;
        for (int id : {IDC_TREBLE, IDC_DIALOG, IDC_STEREO, IDC_SPACE, IDC_RENDER_NOISE_REDUCTION, IDC_EXCITER,
                       IDC_VOLUME, IDC_LEVELER})
            plan.rows.push_back({id, y += kRowPitch});
        if (!family7 && !(options & kNoNoiseTrackerBit)) plan.rows.push_back({IDC_NOISE_TRACKER, y += kRowPitch});
        plan.pictures = PicturePlace::Formula;
        plan.pictureY = family7 ? 345 : y - 170;
        plan.hoverTip = true;
        break;
    }
    case MainLayout::StereoFamily1: {
        const int a = Family1Rows(plan, 155, options);
        plan.pictures = PicturePlace::Fixed;
        plan.pictureX = 473;
        plan.pictureY = plan.largePictureY = a + 70;
        plan.hoverTip = true;
        break;
    }
    case MainLayout::OptionPanel: {
        const int a = Family1Rows(plan, 175, options);
        plan.cx = 656;
        plan.cy = 530;
        plan.optionHeader = true;
        plan.pictures = PicturePlace::Fixed;
        plan.pictureX = 480;
        plan.pictureY = plan.largePictureY = 309;
        plan.hoverTip = true;
        plan.lowerSeparatorY = a + 160;
        plan.autoPopupY = a + 180;
        break;
    }
    case MainLayout::Family0:
        plan.rows = {{IDC_BASS, 155},   {IDC_TREBLE, 195}, {IDC_STEREO, 235},
                     {IDC_DIALOG, 275}, {IDC_VOLUME, 315}, {IDC_LEVELER, 355}};
        plan.dialogSlider = false;
        break;
    case MainLayout::Family0Compact:
        plan.rows = {{IDC_BASS, 155}, {IDC_TREBLE, 195}, {IDC_VOLUME, 235}, {IDC_LEVELER, 275}};
        plan.pictures = PicturePlace::Fixed;
        plan.pictureX = 240;
        plan.pictureY = plan.largePictureY = 325;
        break;
    case MainLayout::VolumeFamilies:
        plan.rows = {{IDC_VOLUME, 155}, {IDC_LEVELER, 225}, {IDC_BASS, 295}};
        plan.descriptions = true;
        if (effectFamily == 3) {
            plan.pictures = PicturePlace::Fixed;
            plan.pictureX = 130;
            plan.pictureY = 360;
            plan.largePictureY = 370;
        }
        break;
    case MainLayout::Surround:
        plan.cx = 653;
        plan.backgroundX = -145;
        plan.checkX = 17;
        plan.hoverTip = true;
        break;
    case MainLayout::None: break;
    }
    if (plan.pictures == PicturePlace::Formula) plan.largePictureY = plan.pictureY;
    return plan;
}

int FormulaPictureX(int levelerWidth, int midnightWidth, double scale, int maxX)
{
    return std::min(levelerWidth + 247 + CeilToDesign(80, scale) + CeilToDesign(midnightWidth, scale), maxX);
}

bool UseLargePictures(int debugDpi, int dpiX, int dpiY)
{
    const int dpi = debugDpi != 0 ? debugDpi : std::min(dpiX, dpiY);
    return dpi >= 192;
}

DesignPoint TuningButtonPlace(int i) { return {20 + 94 * (i % 3), 450 + 25 * (i / 3)}; }

OutputKind ClassifyOutput(int t)
{
    if (t == 0 || t == 7) return OutputKind::Internal;
    if (t == 2 || t == 4 || t == 6 || (t >= 40 && t <= 59)) return OutputKind::External;
    if (t == 1 || t == 3 || t == 5 || (t >= 20 && t <= 39)) return OutputKind::Headphones;
    return OutputKind::Unchanged;
}

int HighlightGroupOf(int id, bool globalMode)
{
    // The global bass and treble (check and slider each) and the front set's own controls.
    if ((id >= IDC_BASS && id <= IDC_TREBLE_AMOUNT) || id == IDC_SET_FRONT_BASS || id == IDC_SET_FRONT_BASS_AMOUNT ||
        id == IDC_SET_FRONT_TREBLE || id == IDC_SET_FRONT_TREBLE_AMOUNT)
        return globalMode ? kSpeakersAll : kSpeakersFront;
    if (id == IDC_SUB_BASS || id == IDC_SUB_BASS_AMOUNT || id == IDC_SET_SUB_BASS || id == IDC_SET_SUB_BASS_AMOUNT)
        return kSpeakersSub;
    if (id >= IDC_SET_CENTER_BASS && id <= IDC_SET_CENTER_TREBLE_AMOUNT) return kSpeakersCenter;
    if (id >= IDC_SET_REAR_BASS && id <= IDC_SET_REAR_TREBLE_AMOUNT) return kSpeakersRear;
    if (id >= IDC_SET_SIDES_BASS && id <= IDC_SET_SIDES_TREBLE_AMOUNT) return kSpeakersSides;
    return 0;
}

SpeakerPlan PlanSpeakerArea(int mode, int channels)
{
    const bool global = mode == 1;
    switch (channels) {
    case 0:
    case 2: return {global ? SpeakerLayout::StereoGlobal : SpeakerLayout::StereoPerSet, 0};
    case 4:
        return global ? SpeakerPlan{SpeakerLayout::Global4, 0}
                      : SpeakerPlan{SpeakerLayout::PerSet4, kRowFront | kRowRear};
    case 6:
        return global ? SpeakerPlan{SpeakerLayout::Global6, 0}
                      : SpeakerPlan{SpeakerLayout::PerSet6, kRowFront | kRowCenter | kRowSub | kRowRear};
    case 8:
        return global ? SpeakerPlan{SpeakerLayout::Global8, 0}
                      : SpeakerPlan{SpeakerLayout::PerSet8, kRowFront | kRowCenter | kRowSub | kRowRear | kRowSides};
    default: return {};
    }
}

std::vector<SpeakerRow> PerSetRows(int channels)
{
    switch (channels) {
    case 8: return {SpeakerRow::Front, SpeakerRow::Center, SpeakerRow::Rear, SpeakerRow::Sides, SpeakerRow::Sub};
    case 6: return {SpeakerRow::Front, SpeakerRow::Center, SpeakerRow::Rear, SpeakerRow::Sub};
    case 4: return {SpeakerRow::Front, SpeakerRow::Rear};
    default: return {};
    }
}

const SpeakerSet& SpeakerSetOf(SpeakerRow row)
{
    // clang-format off
    static const SpeakerSet kSets[] = {
        {SpeakerRow::Front, kRowFront, IDS_SPEAKER_FRONT, IDC_SET_FRONT_BASS, IDC_SET_FRONT_BASS_AMOUNT,
         IDC_SET_FRONT_TREBLE, IDC_SET_FRONT_TREBLE_AMOUNT},
        {SpeakerRow::Center, kRowCenter, IDS_SPEAKER_CENTER, IDC_SET_CENTER_BASS, IDC_SET_CENTER_BASS_AMOUNT,
         IDC_SET_CENTER_TREBLE, IDC_SET_CENTER_TREBLE_AMOUNT},
        {SpeakerRow::Rear, kRowRear, IDS_SPEAKER_REAR, IDC_SET_REAR_BASS, IDC_SET_REAR_BASS_AMOUNT, IDC_SET_REAR_TREBLE,
         IDC_SET_REAR_TREBLE_AMOUNT},
        {SpeakerRow::Sides, kRowSides, IDS_SPEAKER_SIDES, IDC_SET_SIDES_BASS, IDC_SET_SIDES_BASS_AMOUNT,
         IDC_SET_SIDES_TREBLE, IDC_SET_SIDES_TREBLE_AMOUNT},
        {SpeakerRow::Sub, kRowSub, IDS_SPEAKER_SUBWOOFER, IDC_SET_SUB_BASS, IDC_SET_SUB_BASS_AMOUNT, 0, 0},
    };
    // clang-format on
    return kSets[static_cast<int>(row)];
}
