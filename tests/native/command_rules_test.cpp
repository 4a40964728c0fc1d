#include "core/command_rules.h"
#include "core/slider_step.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CommandRules, AliasesStandForTheirTargetsOnly)
{
    const int cases[][2] = {{194, 103}, {195, 104}, {196, 180}, {197, 181}, {198, 105}, {199, 106},
                            {103, 103}, {193, 193}, {200, 200}, {91, 91},   {164, 164}};
    for (const auto& c : cases) EXPECT_EQ(AliasTarget(c[0]), c[1]) << c[0];
}

TEST(CommandRules, OnlyTheSixMasterIdentifiersAreMasters)
{
    for (int id = 90; id <= 210; ++id) {
        const bool master = id == 101 || id == 102 || id == 114 || id == 115 || id == 166 || id == 167;
        EXPECT_EQ(IsMasterSwitchId(id), master) << id;
    }
}

TEST(CommandRules, ChannelTableByFamilyAndLayout)
{
    struct Case {
        int family, layout;
        std::vector<int> passing;  // of the counts 0 to 9
    };
    // clang-format off
    const Case cases[] = {
        {5, 1, {2, 4, 6, 8}}, {6, 1, {2, 4, 6, 8}}, {5, 2, {2, 4, 6, 8}}, {6, 2, {2, 4, 6, 8}},
        {5, 4, {4, 6, 8}},    {6, 4, {4, 6, 8}},
        {5, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {2, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, 0, {2}}, {1, 2, {2}}, {7, 2, {2}}, {4, 1, {2}}, {5, 0, {2}}, {6, 0, {2}}, {0, 4, {2}},
    };
    // clang-format on
    for (const Case& c : cases)
        for (int channels = 0; channels <= 9; ++channels) {
            bool expected = false;
            for (int p : c.passing) expected |= p == channels;
            EXPECT_EQ(ChannelsSuitPanel(c.family, c.layout, channels), expected)
                << "family " << c.family << " layout " << c.layout << " channels " << channels;
        }
}

TEST(CommandRules, DeviceProblemNamesTheRealReason)
{
    using P = DeviceProblem;
    struct Case {
        int family, layout, channels;
        bool open, sysFxOff;
        P problem;
    };
    // clang-format off
    const Case cases[] = {
        {1, 0, 2, true, false, P::None},
        {1, 0, 4, true, false, P::NeedsStereo},
        {0, 4, 6, true, false, P::NeedsStereo},         // a family-0 surround row is a stereo page
        {5, 4, 2, true, false, P::NeedsSurround},
        {6, 4, 5, true, false, P::NeedsSurround},
        {5, 2, 3, true, false, P::NeedsEvenChannels},
        {6, 1, 1, true, false, P::NeedsEvenChannels},
        {5, 4, 0, false, false, P::NoDevice},
        {1, 0, 0, false, false, P::NoDevice},
        {1, 0, 0, true, false, P::NeedsStereo},         // open, but its format says nothing
        {1, 0, 4, false, false, P::NeedsStereo},        // "DebugChannels" without a device
        {1, 0, 2, false, false, P::None},
        {5, 4, 2, true, true, P::SystemEffectsOff},     // the switch the user can change first
        {1, 0, 2, true, true, P::SystemEffectsOff},
        {2, 3, 0, false, false, P::None},               // capture pages take any count
        {2, 3, 2, true, true, P::SystemEffectsOff},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(DeviceProblemOf(c.family, c.layout, c.channels, c.open, c.sysFxOff), c.problem)
            << "family " << c.family << " layout " << c.layout << " channels " << c.channels << " open " << c.open
            << " effects off " << c.sysFxOff;
}

TEST(CommandRules, PairSettersKeepOppositeTruthValues)
{
    int on = 0, off = 1;
    EXPECT_TRUE(SetPair(on, off, 1));
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 0);
    EXPECT_FALSE(SetPair(on, off, 1));
    EXPECT_TRUE(SetPair(off, on, 1));
    EXPECT_EQ(on, 0);
    EXPECT_EQ(off, 1);
    // Any non-zero value counts as on, and is stored as given.
    EXPECT_TRUE(SetPair(on, off, 5));
    EXPECT_EQ(on, 5);
    EXPECT_EQ(off, 0);
}

struct Beam {
    int single, conference, automatic;
    bool operator==(const Beam& o) const
    {
        return single == o.single && conference == o.conference && automatic == o.automatic;
    }
};

void PrintTo(const Beam& b, std::ostream* os) { *os << b.single << b.conference << b.automatic; }

TEST(CommandRules, BeamGroupKeepsExactlyOneMemberSet)
{
    struct Case {
        Beam before;
        int id, value;
        Beam after;
        bool changed;
    };
    // clang-format off
    const Case cases[] = {
        {{1, 0, 0}, 164, 0, {0, 1, 0}, true},  {{1, 0, 0}, 164, 1, {1, 0, 0}, false},
        {{0, 1, 0}, 164, 2, {0, 0, 1}, true},  {{0, 0, 1}, 164, 2, {0, 0, 1}, false},
        {{1, 0, 0}, 165, 1, {0, 1, 0}, true},  {{0, 0, 1}, 165, 1, {0, 1, 0}, true},
        {{1, 0, 0}, 172, 1, {0, 0, 1}, true},
        // Clearing the set member falls back to Single Speaker; clearing an unset one changes nothing.
        {{0, 1, 0}, 165, 0, {1, 0, 0}, true},  {{0, 0, 1}, 172, 0, {1, 0, 0}, true},
        {{1, 0, 0}, 165, 0, {1, 0, 0}, false}, {{0, 0, 1}, 165, 0, {0, 0, 1}, false},
        {{0, 1, 0}, 172, 0, {0, 1, 0}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        Beam b = c.before;
        const bool changed = c.id == 164 ? SetBeamMode({b.single, b.conference, b.automatic}, c.value)
                                         : SetBeamMember({b.single, b.conference, b.automatic}, c.id, c.value);
        EXPECT_EQ(b, c.after) << c.id << "=" << c.value;
        EXPECT_EQ(changed, c.changed) << c.id << "=" << c.value;
    }
}

TEST(CommandRules, BeamModeValueFollowsTheFirstSetMember)
{
    const int cases[][4] = {{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 2}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 1, 0}};
    for (const auto& c : cases) {
        int s = c[0], k = c[1], a = c[2];
        EXPECT_EQ(BeamModeValue({s, k, a}), c[3]);
    }
}

std::vector<int> Glide(int shown, int target)
{
    double position = shown;
    const double step = GlideStep(shown, target);
    int left = kGlideSteps;
    std::vector<int> shownValues;
    for (int tick = 0; tick < 20; ++tick) {
        const int v = NextGlideValue(position, step, target, left);
        shownValues.push_back(v);
        if (v == target) break;
    }
    return shownValues;
}

TEST(SliderGlide, TenStepsTruncatedTowardZero)
{
    EXPECT_EQ(Glide(0, 10), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Glide(0, 5), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5}));
    EXPECT_EQ(Glide(10, -10), (std::vector<int>{8, 6, 4, 2, 0, -2, -4, -6, -8, -10}));
    // A glide whose truncated position meets the target early ends early.
    EXPECT_EQ(Glide(-3, 0), (std::vector<int>{-2, -2, -2, -1, -1, -1, 0}));
}

}  // namespace
