#include "skin/description_rule.h"

#include <gtest/gtest.h>

namespace {

TEST(DescriptionRule, FirstMatchingRuleDecides)
{
    struct Case {
        const wchar_t* code;
        int family, layout, edition, speaker;
        unsigned id;
    };
    // clang-format off
    const Case cases[] = {
        {L"ZP01", 6, 4, 2, 0, 1831}, {L"ZP45", 7, 3, 2, 8, 1831},  // rule 1 wins over the family rules
        {L"ZP42", 7, 3, 2, 0, 1832}, {L"ZP07", 7, 2, 2, 0, 1832},
        {L"ZP25", 2, 3, 2, 0, 2068}, {L"ZP10", 2, 3, 2, 5, 2085}, {L"ZP25", 2, 3, 2, 7, 2068},
        {L"ZP24", 1, 0, 2, 0, 2067}, {L"ZP24", 1, 0, 2, 6, 2086},
        {L"ZP32", 2, 3, 2, 8, 1088},
        {L"XX01", 4, 1, 1, 0, 1908},
        {L"ZP20", 5, 4, 2, 0, 2067}, {L"ZP20", 5, 4, 2, 8, 2086}, {L"ZP23", 5, 1, 2, 5, 2086},
        {L"XX02", 6, 0, 2, 8, 2067},  // family 6 ignores the speaker byte
        {L"ZP21", 5, 2, 2, 8, 1088},  // simple layout: no family-5 rule applies
        {L"XX03", 4, 3, 0, 0, 1907}, {L"ZP26", 4, 3, 2, 0, 1907}, {L"ZP22", 2, 3, 2, 0, 1907},
        {L"ZP44x", 7, 2, 2, 0, 1088},  // codes compare whole; layout 2 is no rule-9 layout
        {L"ZP36", 3, 0, 2, 0, 1827}, {L"ZP37", 3, 2, 2, 0, 1827},
        {L"ZP11", 0, 0, 2, 0, 1088}, {L"ZP14", 1, 3, 2, 0, 1088},
    };
    // clang-format on
    for (const Case& c : cases) {
        DescriptionInputs in{c.code, c.family, c.layout, c.edition, c.speaker};
        EXPECT_EQ(DescriptionStringId(in), c.id) << testing::PrintToString(std::wstring(c.code)) << " family "
                                                 << c.family << " layout " << c.layout << " speaker " << c.speaker;
    }
}

}  // namespace
