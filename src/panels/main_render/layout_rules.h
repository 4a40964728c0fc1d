// The main render page's rules that need no window: which of the eight layouts a page builds,
// where each layout puts its effect rows and device pictures, what the output device type
// allows, and which speakers and speaker-set rows the surround page shows. No Windows header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class MainLayout {
    None,  // no rule matched: the page stays empty
    Surround,
    Family7,
    VolumeFamilies,
    OptionPanel,
    StereoFamily1,
    Family0Compact,
    StereoFamily6,
    Family0,
};

struct MainLayoutInputs {
    int effectFamily = 0;
    int panelLayout = 0;  // 0 stereo main, 4 surround main
    int catalogEdition = 0;
    uint32_t options = 0;  // "VexaAudioOptions"
    std::wstring code;     // the GUI-type code
};

// The first matching rule, in the order the rules are tried.
MainLayout SelectMainLayout(const MainLayoutInputs& in);

// Option bits of "VexaAudioOptions" that change the layouts.
constexpr uint32_t kOptionPanelBit = 0x20;
constexpr uint32_t kNoNoiseTrackerBit = 0x400;
constexpr uint32_t kNoStereoRowBit = 0x20000;

// Pixels in design units, rounded up: truncate(pixels / scale + 0.999).
int CeilToDesign(int pixels, double scale);

// One effect row: its check box and the y of the row. The rest of the row follows from the
// check box: 103, 105 and 107 have their slider (id + 1) at x 150, 110 its two-sided slider
// 118 unless the layout says otherwise, 111 its "Normal" and "Midnight" radios, and 117 (Bass
// Boost) sits at x 461 of the first row.
struct EffectRow {
    int id;
    int y;
};

enum class PicturePlace {
    None,
    Formula,  // x from the leveller row's caption widths, y from the plan
    Fixed,    // at (pictureX, pictureY); large pictures at largePictureY
};

struct MainLayoutPlan {
    int cx = 636, cy = 545;
    int backgroundX = -162;
    bool optionHeader = false;    // logos above, header 30 lower, auto-popup row below
    std::vector<EffectRow> rows;  // in creation order
    int checkX = 20;
    bool dialogSlider = true;
    bool descriptions = false;  // a description line under each row (volume families)
    PicturePlace pictures = PicturePlace::None;
    int pictureX = 0, pictureY = 0, largePictureY = 0;
    bool hoverTip = false;    // the tracking tooltip window
    int lowerSeparatorY = 0;  // option panel: the second separator and the auto-popup row
    int autoPopupY = 0;
};

// The rows and pictures of a stereo layout (every layout but Surround and None).
MainLayoutPlan PlanMainLayout(MainLayout layout, int effectFamily, uint32_t options);

// The pictures' x of the formula layouts: L and M are the pixel widths of "VexaLeveler" and
// "Midnight". Wide captions (Arabic, say) would push the pictures past the page's edge: they
// stop at maxX, where they end at the edge.
int FormulaPictureX(int levelerWidth, int midnightWidth, double scale, int maxX);

// Large pictures from an effective resolution of 192: "DebugDPI" when not 0, else the smaller
// of the screen's two logical resolutions.
bool UseLargePictures(int debugDpi, int dpiX, int dpiY);

// The tuning radio i (0 to 5): two rows of three from (20, 450).
struct DesignPoint {
    int x, y;
};
DesignPoint TuningButtonPlace(int i);

// What the output device type (host parameter 90) means for the effects and the picture.
enum class OutputKind {
    Unchanged,   // 8 to 19, 60 and above, -1: the device rules change nothing
    Internal,    // 0, 7: the notebook picture
    External,    // 2, 4, 6, 40 to 59
    Headphones,  // 1, 3, 5, 20 to 39
};
OutputKind ClassifyOutput(int outputDeviceType);

// ---------------------------------------------------------------------------------------------
// The surround page's speaker area.

// Speaker groups of the diagram.
constexpr int kSpeakersAll = 1, kSpeakersFront = 2, kSpeakersRear = 3, kSpeakersCenter = 4, kSpeakersSub = 5,
              kSpeakersSides = 6;
// The group a change of the control lights: 0 for a control that lights none.
int HighlightGroupOf(int controlId, bool globalMode);

// Enable groups of the per-set rows; the column headers belong to every group.
constexpr int kRowFront = 1, kRowCenter = 2, kRowSub = 4, kRowRear = 8, kRowSides = 16;
enum class SpeakerRow { Front, Center, Rear, Sides, Sub };

enum class SpeakerLayout {
    Unchanged,     // a channel count the area has no layout for
    StereoGlobal,  // hide the per-set controls, disable the global rows
    StereoPerSet,  // disable the per-set controls where they are
    // clang-format off
    Global4, Global6, Global8,
    PerSet4, PerSet6, PerSet8,
    // clang-format on
};
struct SpeakerPlan {
    SpeakerLayout layout = SpeakerLayout::Unchanged;
    int enableGroups = 0;  // per-set layouts: the rows enabled
};
// mode 1 global, 0 per speaker set.
SpeakerPlan PlanSpeakerArea(int mode, int channels);
// The per-set rows a layout shows, top to bottom (the Subwoofer row last).
std::vector<SpeakerRow> PerSetRows(int channels);

// The controls of one per-set row and its enable group.
struct SpeakerSet {
    SpeakerRow row;
    int group;
    unsigned label;                                        // string id of the row label
    int bassCheck, bassSlider, trebleCheck, trebleSlider;  // 0: none (the Subwoofer row)
};
const SpeakerSet& SpeakerSetOf(SpeakerRow row);
