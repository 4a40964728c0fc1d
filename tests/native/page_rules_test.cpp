// The pages' pure rules: which configured address the logo link may open, and the tuning
// dump's line for one preset.
#include <gtest/gtest.h>

#include "panels/tuning_dump.h"
#include "panels/web_address_rule.h"

namespace {

TEST(WebAddressRule, OnlyAWebAddressWithAHostIsOpened)
{
    struct Case {
        const wchar_t* configured;
        bool opened;
    };
    // clang-format off
    const Case cases[] = {
        {L"https://example.org/", true},
        {L"HTTP://example.org/a?b=c#d", true},
        {L"https://example.org", true},
        {L"", false},
        {L"calc.exe", false},
        {L"C:\\Windows\\system32\\cmd.exe", false},
        {L"file:///C:/Windows/system32/cmd.exe", false},
        {L"\\\\server\\share\\setup.exe", false},
        {L"javascript:alert(1)", false},
        {L"ms-settings:sound", false},
        {L"https://", false},
        {L"https:///path", false},
        {L"https:example.org", false},
        {L" https://example.org/", false},          // leading blank: the shell would trim and look
        {L"https://example.org/ -x", false},        // a second argument
        {L"https://example.org/\"a\"", false},
        {L"https://exa\\mple.org/", false},
        {L"httpx://example.org/", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.configured)));
        EXPECT_EQ(IsWebAddress(c.configured), c.opened);
        EXPECT_EQ(ProductWebPage(c.configured), c.opened ? std::wstring(c.configured) : kDefaultProductWebPage);
    }
    EXPECT_TRUE(IsWebAddress(kDefaultProductWebPage));
    // Longer than any address a browser takes from the shell.
    EXPECT_FALSE(IsWebAddress(L"https://example.org/" + std::wstring(3000, L'a')));
}

TEST(TuningDumpLine, NameInQuotesThenTheTenBandsInDecibels)
{
    EXPECT_EQ(TuningDumpLine(L"Rock", {{130, 40}, {131, -35}, {139, 60}, {132, 5}}),
              L"\"Rock\"\t4\t-3.5\t0.5\t0\t0\t0\t0\t0\t0\t6\n");
    // Identifiers outside the bands are not printed; a preset without bands prints zeros.
    EXPECT_EQ(TuningDumpLine(L"", {{102, 1}, {129, 9}, {140, 9}}), L"\"\"\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n");
}

}  // namespace
