#include "skin/scale_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleRules, FactorsFromDpiAndScalingPercent)
{
    EXPECT_FLOAT_EQ(DpiScaleFactor(96, 125), 1.25f);
    EXPECT_FLOAT_EQ(DpiScaleFactor(144, 100), 1.5f);
    EXPECT_FLOAT_EQ(DpiScaleFactor(120, 150), 1.875f);
    EXPECT_FLOAT_EQ(DpiScaleFactor(96, 100), 1.0f);
    EXPECT_FLOAT_EQ(DpiScaleFactor(72, 100), 0.75f);
}

// Each bound at its edges and beyond, and the DWORDs a damaged or hostile value is likely to be:
// 0, a negative number stored as a DWORD, the largest ones.
TEST(ScaleRules, StoredValuesOutsideTheirRangeReadAsTheDefault)
{
    struct Case {
        uint32_t stored;
        int percent, dpi, channels;
    };
    // clang-format off
    const Case cases[] = {
        {0, 100, 0, 0},          {1, 100, 0, 1},          {2, 100, 0, 2},
        {8, 100, 0, 8},          {32, 100, 0, 32},        {33, 100, 0, 0},
        {47, 100, 0, 0},         {48, 100, 48, 0},        {49, 100, 49, 0},
        {50, 50, 50, 0},         {96, 96, 96, 0},         {125, 125, 125, 0},
        {192, 192, 192, 0},      {500, 500, 500, 0},      {501, 100, 501, 0},
        {960, 100, 960, 0},      {961, 100, 0, 0},        {10000, 100, 0, 0},
        {0x7FFFFFFF, 100, 0, 0}, {0x80000000, 100, 0, 0}, {0xFFFFFF9C, 100, 0, 0},  // -100
        {0xFFFFFFFF, 100, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(BoundedScalingPercent(c.stored), c.percent) << c.stored;
        EXPECT_EQ(BoundedDebugDpi(c.stored), c.dpi) << c.stored;
        EXPECT_EQ(BoundedDebugChannels(c.stored), c.channels) << c.stored;
    }
}

TEST(ScaleRules, DesignValuesTruncateTowardZero)
{
    struct Case {
        int v;
        float f;
        int px, image;
    };
    // clang-format off
    const Case cases[] = {
        {29, 1.25f, 36, 36}, {1, 1.25f, 1, 1},     {1, 0.75f, 0, 1},     {20, 1.5f, 30, 30},
        {301, 1.5f, 451, 451}, {28, 1.5f, 42, 42}, {-7, 1.5f, -10, 1},   {0, 2.0f, 0, 1},
        {1007, 1.875f, 1888, 1888}, {9, 1.875f, 16, 16},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleDesignValue(c.v, c.f), c.px) << c.v << " x " << c.f;
        EXPECT_EQ(ScaleImageExtent(c.v, c.f), c.image) << c.v << " x " << c.f;
    }
}

TEST(ScaleRules, FontHeights)
{
    EXPECT_EQ(ScaledFontHeight(10, 96, 150), -19);  // -(13 x 150) / 100
    EXPECT_EQ(ScaledFontHeight(10, 96, 100), -13);
    EXPECT_EQ(ScaledFontHeight(11, 96, 100), -15);  // 14.67 rounds to 15
    EXPECT_EQ(ScaledFontHeight(13, 144, 100), -26);
    EXPECT_EQ(ScaledFontHeight(12, 120, 125), -25);  // -(20 x 125) / 100
    EXPECT_EQ(MulDivRound(3, 1, 2), 2);
    EXPECT_EQ(MulDivRound(-3, 1, 2), -2);
    EXPECT_EQ(MulDivRound(5, 5, 0), -1);
}

}  // namespace
