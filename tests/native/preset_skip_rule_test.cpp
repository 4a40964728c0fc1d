#include "presets/preset_skip_rule.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int family, layout, output, input, id;
    bool skipped;
};

TEST(PresetSkipRule, OutputDeviceDecidesForRenderLayouts)
{
    // clang-format off
    const Case cases[] = {
        // Internal speakers: the headphone effect and bass boost are left out.
        {1, 0, 0, -1, 116, true}, {1, 0, 0, -1, 117, true}, {1, 0, 0, -1, 107, false}, {6, 4, 7, -1, 116, true},
        // Headphones.
        {6, 2, 1, -1, 107, true}, {6, 2, 3, -1, 108, true}, {6, 2, 5, -1, 117, true}, {6, 2, 1, -1, 116, false},
        {2, 0, 25, -1, 107, true}, {2, 0, 39, -1, 117, true}, {2, 0, 20, -1, 116, false},
        // External speakers.
        {5, 4, 2, -1, 116, true}, {5, 4, 4, -1, 117, false}, {7, 0, 45, -1, 116, true}, {7, 0, 59, -1, 107, false},
        // Other device types leave everything in.
        {1, 0, 8, -1, 116, false}, {1, 0, 19, -1, 107, false}, {1, 0, 60, -1, 116, false}, {1, 0, -1, -1, 117, false},
        // Layouts outside the rule: nothing is unavailable through the output device.
        {1, 1, 0, -1, 116, false}, {2, 2, 0, -1, 116, false}, {5, 2, 0, -1, 117, false}, {3, 0, 0, -1, 116, false},
        {0, 0, 0, -1, 116, false}, {1, 3, 0, -1, 117, false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(SkipPresetValue(c.family, c.layout, c.output, c.input, c.id), c.skipped)
            << "F" << c.family << " L" << c.layout << " T" << c.output << " I" << c.input << " id " << c.id;
}

TEST(PresetSkipRule, CaptureIdentifiersHaveTheirOwnRules)
{
    // clang-format off
    const Case cases[] = {
        // 160 and 175 only with internal speakers, and only when the output allows them.
        {2, 3, 0, 0, 160, false}, {2, 3, 1, 0, 160, true}, {2, 3, -1, 0, 175, true}, {2, 3, 0, 0, 175, false},
        {1, 0, 1, 0, 160, true},
        // 162 in families 2 and 4: internal speakers and an input of type 0 or 7.
        {2, 3, 0, 0, 162, false}, {2, 3, 0, 7, 162, false}, {4, 3, 0, 2, 162, true}, {4, 3, 2, 0, 162, true},
        // 162 in family 7: more input types, each kept and its neighbours left out.
        {7, 3, 0, 0, 162, false}, {7, 3, 0, 2, 162, false}, {7, 3, 0, 4, 162, false}, {7, 3, 0, 6, 162, false},
        {7, 3, 0, 7, 162, false}, {7, 3, 0, 40, 162, false}, {7, 3, 0, 59, 162, false},
        {7, 3, 0, 1, 162, true}, {7, 3, 0, 3, 162, true}, {7, 3, 0, 5, 162, true}, {7, 3, 0, 8, 162, true},
        {7, 3, 0, 39, 162, true}, {7, 3, 0, 60, 162, true}, {7, 3, 1, 0, 162, true}, {7, 3, 1, 7, 162, true},
        // 162 in other families follows the output rule alone.
        {6, 2, 1, 99, 162, true}, {6, 2, 0, 99, 162, false}, {1, 3, 1, 99, 162, false},
        // 163.
        {4, 3, 0, 0, 163, true}, {4, 3, 1, 0, 163, false}, {7, 3, 1, 0, 163, true}, {7, 3, 0, 0, 163, false},
        {2, 3, 0, 0, 163, false},
        // Everything else: the output rule alone.
        {2, 3, 5, 5, 161, false}, {2, 3, 5, 5, 164, false}, {6, 2, 0, 0, 91, false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(SkipPresetValue(c.family, c.layout, c.output, c.input, c.id), c.skipped)
            << "F" << c.family << " L" << c.layout << " T" << c.output << " I" << c.input << " id " << c.id;
}

}  // namespace
