#include "core/init_string.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const wchar_t* init;
    const wchar_t* code;
    const wchar_t* apoKind;
    const wchar_t* endpoint;
};

// clang-format off
const SplitCase kSplitCases[] = {
    {L"", L"", L"", L""},
    {L"ZP44", L"ZP44", L"", L""},
    // One ";" gives a code and nothing else: the panel keeps the general settings key.
    {L"ZP44;", L"ZP44", L"", L""},
    {L"ZP11;APORenderGFX", L"ZP11", L"", L""},
    {L"ZP11;APORenderGFX;", L"ZP11", L"APORenderGFX", L""},
    {L"ZP11;APORenderGFX;{0.0.0.00000000}.{abc}", L"ZP11", L"APORenderGFX", L"{0.0.0.00000000}.{abc}"},
    // Everything after the second ";" is the endpoint, further separators included.
    {L"ZP11;A;B;C", L"ZP11", L"A", L"B;C"},
    {L";;;;", L"", L"", L";;"},
    {L";APORenderGFX;id", L"", L"APORenderGFX", L"id"},
};
// clang-format on

TEST(SplitInitString, TableOfCases)
{
    for (const SplitCase& c : kSplitCases) {
        const InitStringFields f = SplitInitString(c.init);
        EXPECT_EQ(f.code, c.code) << "init: " << testing::PrintToString(std::wstring(c.init));
        EXPECT_EQ(f.apoKindName, c.apoKind) << "init: " << testing::PrintToString(std::wstring(c.init));
        EXPECT_EQ(f.endpointId, c.endpoint) << "init: " << testing::PrintToString(std::wstring(c.init));
    }
}

TEST(SplitInitString, LongStringKeepsEveryCharacter)
{
    const std::wstring code(10000, L'Z');
    const InitStringFields f = SplitInitString(code + L";kind;" + std::wstring(5000, L'e'));
    EXPECT_EQ(f.code, code);
    EXPECT_EQ(f.apoKindName, L"kind");
    EXPECT_EQ(f.endpointId.size(), 5000u);
}

}  // namespace
