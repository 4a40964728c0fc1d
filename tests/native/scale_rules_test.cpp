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

TEST(ScaleRules, DesignValuesTruncateTowardZero)
{
    struct Case {
        int v;
        float f;
        int px, image;
    };
    const Case cases[] = {
        {29, 1.25f, 36, 36}, {1, 1.25f, 1, 1},     {1, 0.75f, 0, 1},     {20, 1.5f, 30, 30},
        {301, 1.5f, 451, 451}, {28, 1.5f, 42, 42}, {-7, 1.5f, -10, 1},   {0, 2.0f, 0, 1},
        {1007, 1.875f, 1888, 1888}, {9, 1.875f, 16, 16},
    };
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
