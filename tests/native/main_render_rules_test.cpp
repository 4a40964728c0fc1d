// The main render page's choice among its eight layouts, rule by rule in their order.
#include <gtest/gtest.h>

#include "panels/main_render/layout_rules.h"

namespace {

TEST(MainLayoutRule, FirstMatchingRuleWins)
{
    struct Case {
        int family, layout, edition;
        uint32_t options;
        const wchar_t* code;
        MainLayout expected;
    };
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
        {0, 0, 2, 0, L"ZP111", MainLayout::Family0},           // the whole code only
        {0, 0, 2, 0, L"ZP1", MainLayout::Family0},
        {0, 0, 2, 0, L"zp11", MainLayout::Family0},
        {0, 0, 2, 0x20, L"ZP11", MainLayout::OptionPanel},
        {6, 0, 2, 0, L"ZP02", MainLayout::StereoFamily6},
        {0, 4, 2, 0, L"ZP08", MainLayout::Family0},
        {2, 0, 2, 0, L"ZP25", MainLayout::None},
        {6, 2, 2, 0x20, L"ZP02", MainLayout::None},            // a simple page's layout is no main one
        {6, 4, 1, 0, L"ZP01", MainLayout::None},               // another edition
        {0, 0, 0, 0, L"ZP11", MainLayout::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " layout " << c.layout << " edition "
                                        << c.edition << " options " << c.options);
        MainLayoutInputs in;
        in.effectFamily = c.family;
        in.panelLayout = c.layout;
        in.catalogEdition = c.edition;
        in.options = c.options;
        in.code = c.code;
        EXPECT_EQ(SelectMainLayout(in), c.expected);
    }
}

}  // namespace
