// The main render page's rules: the choice among its eight layouts, rule by rule in their
// order; where each layout puts its rows and pictures; what the output device type allows; and
// which speakers and speaker-set rows the surround page shows.
#include <gtest/gtest.h>

#include "panels/main_render/layout_rules.h"

#include <ostream>
#include <vector>

// Found by argument lookup: EffectRow lives in the global namespace.
bool operator==(const EffectRow& a, const EffectRow& b) { return a.id == b.id && a.y == b.y; }
std::ostream& operator<<(std::ostream& os, const EffectRow& r) { return os << r.id << "@" << r.y; }

namespace {

TEST(MainLayoutRule, FirstMatchingRuleWins)
{
    struct Case {
        int family, layout, edition;
        uint32_t options;
        const wchar_t* code;
        MainLayout expected;
    };
    // clang-format off
    const Case cases[] = {
        {5, 4, 2, 0, L"ZP20", MainLayout::Surround},
        {6, 4, 2, 0x20, L"ZP01", MainLayout::Surround},        // before the option panel
        {5, 0, 2, 0, L"ZP12", MainLayout::None},               // family 5 has no stereo main layout
        {5, 0, 2, 0x20, L"ZP12", MainLayout::OptionPanel},     // unless the option asks for it
        {7, 4, 2, 0, L"ZP12", MainLayout::Family7},
        {7, 0, 2, 0x20, L"ZP12", MainLayout::Family7},         // before the option panel
        {4, 0, 2, 0, L"ZP28", MainLayout::VolumeFamilies},
        {3, 4, 2, 0, L"ZP36", MainLayout::VolumeFamilies},
        {1, 0, 2, 0x20, L"ZP24", MainLayout::OptionPanel},     // before family 1
        {1, 0, 2, 0, L"ZP24", MainLayout::StereoFamily1},
        {1, 0, 2, 0x1F, L"ZP24", MainLayout::StereoFamily1},   // other bits do not count
        {0, 0, 2, 0, L"ZP11", MainLayout::Family0Compact},
        {0, 4, 2, 0, L"ZP11", MainLayout::Family0Compact},
        {0, 0, 2, 0, L"ZP111", MainLayout::Family0},           // the whole code only
        {0, 0, 2, 0, L"ZP1", MainLayout::Family0},
        {0, 0, 2, 0, L"zp11", MainLayout::Family0},
        {0, 0, 2, 0x20, L"ZP11", MainLayout::OptionPanel},
        {0, 0, 2, 0x20, L"ZP08", MainLayout::OptionPanel},
        {6, 0, 2, 0x20, L"ZP40", MainLayout::OptionPanel},     // before family 6
        {3, 0, 2, 0x20, L"ZP36", MainLayout::VolumeFamilies},  // but not before families 3, 4 and 7
        {4, 0, 2, 0x20, L"ZP28", MainLayout::VolumeFamilies},
        {5, 4, 2, 0x20, L"ZP20", MainLayout::Surround},
        {6, 0, 2, 0, L"ZP02", MainLayout::StereoFamily6},
        {0, 4, 2, 0, L"ZP08", MainLayout::Family0},
        {2, 0, 2, 0, L"ZP25", MainLayout::None},
        {6, 2, 2, 0x20, L"ZP02", MainLayout::None},            // a simple page's layout is no main one
        {6, 4, 1, 0, L"ZP01", MainLayout::None},               // another edition
        {0, 0, 0, 0, L"ZP11", MainLayout::None},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " layout " << c.layout << " edition " << c.edition
                                        << " options " << c.options);
        MainLayoutInputs in;
        in.effectFamily = c.family;
        in.panelLayout = c.layout;
        in.catalogEdition = c.edition;
        in.options = c.options;
        in.code = c.code;
        EXPECT_EQ(SelectMainLayout(in), c.expected);
    }
}

using Rows = std::vector<EffectRow>;

TEST(MainLayoutPlan, RowsAndPicturesOfEachLayout)
{
    struct Case {
        const char* what;
        MainLayout layout;
        int family;
        uint32_t options;
        Rows rows;
        PicturePlace pictures;
        int pictureX, pictureY, largeY;  // x only for the fixed places
    };
    // clang-format off
    const Case cases[] = {
        {"family 6", MainLayout::StereoFamily6, 6, 0,
         {{103, 155}, {117, 155}, {105, 195}, {110, 235}, {107, 275}, {116, 315}, {202, 355}, {203, 395},
          {109, 435}, {111, 475}, {204, 515}},
         PicturePlace::Formula, 0, 345, 345},
        {"family 6 without Noise Tracker", MainLayout::StereoFamily6, 6, 0x400,
         {{103, 155}, {117, 155}, {105, 195}, {110, 235}, {107, 275}, {116, 315}, {202, 355}, {203, 395},
          {109, 435}, {111, 475}},
         PicturePlace::Formula, 0, 305, 305},
        {"family 7", MainLayout::Family7, 7, 0x400,
         {{103, 155}, {105, 195}, {110, 235}, {107, 275}, {116, 315}, {202, 355}, {203, 395}, {109, 435},
          {111, 475}},
         PicturePlace::Formula, 0, 345, 345},
        {"family 1", MainLayout::StereoFamily1, 1, 0,
         {{103, 155}, {117, 155}, {105, 195}, {110, 235}, {107, 275}, {116, 315}, {109, 355}, {111, 395}},
         PicturePlace::Fixed, 473, 345, 345},
        {"family 1 without VexaStereo", MainLayout::StereoFamily1, 1, 0x20000,
         {{103, 155}, {117, 155}, {105, 195}, {110, 235}, {116, 275}, {109, 315}, {111, 355}},
         PicturePlace::Fixed, 473, 305, 305},
        {"option panel", MainLayout::OptionPanel, 0, 0x20,
         {{103, 175}, {117, 175}, {105, 215}, {110, 255}, {107, 295}, {116, 335}, {109, 375}, {111, 415}},
         PicturePlace::Fixed, 480, 309, 309},
        {"option panel without VexaStereo", MainLayout::OptionPanel, 1, 0x20020,
         {{103, 175}, {117, 175}, {105, 215}, {110, 255}, {116, 295}, {109, 335}, {111, 375}},
         PicturePlace::Fixed, 480, 309, 309},
        {"family 0", MainLayout::Family0, 0, 0x20000,
         {{103, 155}, {105, 195}, {107, 235}, {110, 275}, {109, 315}, {111, 355}}, PicturePlace::None, 0, 0, 0},
        {"family 0 compact", MainLayout::Family0Compact, 0, 0,
         {{103, 155}, {105, 195}, {109, 235}, {111, 275}}, PicturePlace::Fixed, 240, 325, 325},
        {"family 3", MainLayout::VolumeFamilies, 3, 0, {{109, 155}, {111, 225}, {103, 295}}, PicturePlace::Fixed,
         130, 360, 370},
        {"family 4", MainLayout::VolumeFamilies, 4, 0, {{109, 155}, {111, 225}, {103, 295}}, PicturePlace::None, 0,
         0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MainLayoutPlan plan = PlanMainLayout(c.layout, c.family, c.options);
        EXPECT_EQ(plan.rows, c.rows);
        EXPECT_EQ(plan.pictures, c.pictures);
        if (c.pictures == PicturePlace::Fixed) {
            EXPECT_EQ(plan.pictureX, c.pictureX);
        }
        if (c.pictures != PicturePlace::None) {
            EXPECT_EQ(plan.pictureY, c.pictureY);
            EXPECT_EQ(plan.largePictureY, c.largeY);
        }
    }
    const MainLayoutPlan option = PlanMainLayout(MainLayout::OptionPanel, 1, 0x20);
    EXPECT_EQ(option.cx, 656);
    EXPECT_EQ(option.cy, 530);
    EXPECT_EQ(option.lowerSeparatorY, 455);  // A + 160
    EXPECT_EQ(option.autoPopupY, 475);
    EXPECT_EQ(PlanMainLayout(MainLayout::OptionPanel, 1, 0x20020).autoPopupY, 435);
    EXPECT_FALSE(PlanMainLayout(MainLayout::Family0, 0, 0).dialogSlider);
    EXPECT_TRUE(PlanMainLayout(MainLayout::StereoFamily1, 1, 0).dialogSlider);
    const MainLayoutPlan surround = PlanMainLayout(MainLayout::Surround, 5, 0);
    EXPECT_EQ(surround.cx, 653);
    EXPECT_EQ(surround.backgroundX, -145);
    for (MainLayout l : {MainLayout::Family0, MainLayout::Family0Compact, MainLayout::VolumeFamilies})
        EXPECT_FALSE(PlanMainLayout(l, 0, 0).hoverTip);
}

TEST(MainLayoutPlan, PictureXRoundsTheCaptionWidthsUpInDesignUnits)
{
    EXPECT_EQ(CeilToDesign(80, 1.0), 80);
    EXPECT_EQ(CeilToDesign(80, 1.5), 54);   // 53.33
    EXPECT_EQ(CeilToDesign(81, 1.5), 54);   // exactly 54
    EXPECT_EQ(CeilToDesign(52, 1.25), 42);  // 41.6
    EXPECT_EQ(FormulaPictureX(70, 52, 1.0, 503), 70 + 247 + 80 + 52);
    EXPECT_EQ(FormulaPictureX(105, 78, 1.5, 503), 105 + 247 + 54 + 52);
    // Captions wide enough to push the picture past the page's edge: it ends at the edge.
    EXPECT_EQ(FormulaPictureX(80, 100, 1.0, 503), 503);
    EXPECT_EQ(FormulaPictureX(100, 80, 1.0, 503), 503);
}

TEST(MainLayoutPlan, LargePicturesFromAnEffectiveResolutionOf192)
{
    struct Case {
        int debugDpi, dpiX, dpiY;
        bool large;
    } const cases[] = {
        {96, 200, 200, false},  // the registry value wins over the screen
        {0, 200, 200, true},    // 0 falls back to the screen
        {0, 192, 144, false},   // the smaller of the two
        {0, 192, 192, true},   {192, 96, 96, true}, {0, 96, 96, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UseLargePictures(c.debugDpi, c.dpiX, c.dpiY), c.large)
            << c.debugDpi << " " << c.dpiX << "x" << c.dpiY;
}

TEST(MainLayoutPlan, TuningButtonsInTwoRowsOfThree)
{
    const int xs[] = {20, 114, 208, 20, 114, 208}, ys[] = {450, 450, 450, 475, 475, 475};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(TuningButtonPlace(i).x, xs[i]) << i;
        EXPECT_EQ(TuningButtonPlace(i).y, ys[i]) << i;
    }
}

TEST(MainRenderRules, OutputDeviceTypes)
{
    struct Case {
        int type;
        OutputKind kind;
    } const cases[] = {
        // clang-format off
        {0, OutputKind::Internal},    {7, OutputKind::Internal},    {2, OutputKind::External},
        {4, OutputKind::External},    {6, OutputKind::External},    {40, OutputKind::External},
        {59, OutputKind::External},   {1, OutputKind::Headphones},  {3, OutputKind::Headphones},
        {5, OutputKind::Headphones},  {20, OutputKind::Headphones}, {39, OutputKind::Headphones},
        {8, OutputKind::Unchanged},   {12, OutputKind::Unchanged},  {19, OutputKind::Unchanged},
        {60, OutputKind::Unchanged},  {-1, OutputKind::Unchanged},  {1000, OutputKind::Unchanged},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyOutput(c.type), c.kind) << c.type;
}

TEST(SpeakerArea, HighlightGroups)
{
    struct Case {
        int id, global, perSet;
    } const cases[] = {
        // clang-format off
        {103, 1, 2}, {106, 1, 2}, {194, 1, 2}, {195, 1, 2}, {198, 1, 2}, {199, 1, 2},
        {180, 5, 5}, {181, 5, 5}, {196, 5, 5}, {197, 5, 5},
        {182, 4, 4}, {185, 4, 4}, {186, 3, 3}, {189, 3, 3}, {190, 6, 6}, {193, 6, 6},
        {102, 0, 0}, {107, 0, 0}, {176, 0, 0}, {178, 0, 0}, {200, 0, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HighlightGroupOf(c.id, true), c.global) << c.id;
        EXPECT_EQ(HighlightGroupOf(c.id, false), c.perSet) << c.id;
    }
}

TEST(SpeakerArea, LayoutAndEnabledRowsByModeAndChannelCount)
{
    struct Case {
        int mode, channels;
        SpeakerLayout layout;
        int groups;
    } const cases[] = {
        {1, 0, SpeakerLayout::StereoGlobal, 0},
        {1, 2, SpeakerLayout::StereoGlobal, 0},
        {1, 4, SpeakerLayout::Global4, 0},
        {1, 6, SpeakerLayout::Global6, 0},
        {1, 8, SpeakerLayout::Global8, 0},
        {0, 2, SpeakerLayout::StereoPerSet, 0},
        {0, 4, SpeakerLayout::PerSet4, kRowFront | kRowRear},
        {0, 6, SpeakerLayout::PerSet6, kRowFront | kRowCenter | kRowSub | kRowRear},
        {0, 8, SpeakerLayout::PerSet8, 31},
        {1, 3, SpeakerLayout::Unchanged, 0},
        {0, 3, SpeakerLayout::Unchanged, 0},
        {1, 1, SpeakerLayout::Unchanged, 0},
        {0, 16, SpeakerLayout::Unchanged, 0},
    };
    for (const Case& c : cases) {
        const SpeakerPlan plan = PlanSpeakerArea(c.mode, c.channels);
        EXPECT_EQ(plan.layout, c.layout) << c.mode << "/" << c.channels;
        EXPECT_EQ(plan.enableGroups, c.groups) << c.mode << "/" << c.channels;
    }
    using R = SpeakerRow;
    EXPECT_EQ(PerSetRows(8), (std::vector<R>{R::Front, R::Center, R::Rear, R::Sides, R::Sub}));
    EXPECT_EQ(PerSetRows(6), (std::vector<R>{R::Front, R::Center, R::Rear, R::Sub}));
    EXPECT_EQ(PerSetRows(4), (std::vector<R>{R::Front, R::Rear}));
    // Every row a per-set layout shows is one it enables.
    for (int channels : {4, 6, 8}) {
        int shown = 0;
        for (R row : PerSetRows(channels)) shown |= SpeakerSetOf(row).group;
        EXPECT_EQ(shown, PlanSpeakerArea(0, channels).enableGroups) << channels;
    }
}

}  // namespace
