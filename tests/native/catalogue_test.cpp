/*
 * Holds the catalogue to a hand-written copy of its rows, and the classifying rules to rows made
 * up for the purpose. The expected table drives two tests: one looks up each code and compares
 * what the rule functions derive from the row it finds, the other walks the catalogue by index to
 * compare order. The later tests check lookups that must fail, then call the rule functions
 * directly on synthetic rows, so those results do not depend on what the catalogue contains.
 */
#include "core/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Keeps the low byte of each character, which loses nothing for the ASCII codes used here. A null
// pointer gives an empty string.
std::string Narrow(const wchar_t* s)
{
    std::string out;
    for (; s && *s; ++s) out += static_cast<char>(*s);
    return out;
}

struct ExpectedRow {
    const wchar_t* code;
    int effectFamily;
    int layout;
    PanelClass panelClass;
    int microphoneMode;
};

constexpr PanelClass M = PanelClass::Main, E = PanelClass::Equaliser, S = PanelClass::SimpleRender,
                     C = PanelClass::CaptureMain, SC = PanelClass::SimpleCapture;

// Every code the library handles, in table order.
// clang-format off
const ExpectedRow kExpected[] = {
    {L"ZP11", 0, 0, M, 0},  {L"ZP20", 5, 4, M, 0},  {L"ZP21", 5, 2, S, 0},  {L"ZP22", 2, 3, SC, 0},
    {L"ZP23", 5, 1, E, 0},  {L"ZP24", 1, 0, M, 0},  {L"ZP25", 2, 3, C, 0},  {L"ZP10", 2, 3, C, 1},
    {L"ZP26", 4, 3, C, 0},  {L"ZP27", 4, 3, C, 1},  {L"ZP28", 4, 0, M, 0},  {L"ZP29", 4, 1, E, 0},
    {L"ZP30", 4, 3, SC, 0}, {L"ZP31", 4, 2, S, 0},  {L"ZP39", 1, 2, S, 0},  {L"ZP32", 2, 3, C, 2},
    {L"ZP33", 1, 2, S, 0},  {L"ZP34", 1, 0, M, 0},  {L"ZP35", 1, 1, E, 0},  {L"ZP36", 3, 0, M, 0},
    {L"ZP37", 3, 2, S, 0},  {L"ZP38", 3, 1, E, 0},  {L"ZP08", 0, 0, M, 0},  {L"ZP09", 0, 2, S, 0},
    {L"ZP01", 6, 4, M, 0},  {L"ZP02", 6, 2, S, 0},  {L"ZP03", 7, 3, SC, 0}, {L"ZP04", 6, 1, E, 0},
    {L"ZP40", 6, 0, M, 0},  {L"ZP44", 7, 3, C, 0},  {L"ZP45", 7, 3, C, 1},  {L"ZP42", 7, 3, C, 0},
    {L"ZP43", 7, 3, C, 1},  {L"ZP41", 7, 0, M, 0},  {L"ZP05", 7, 1, E, 0},  {L"ZP06", 7, 3, SC, 0},
    {L"ZP07", 7, 2, S, 0},  {L"ZP12", 0, 4, M, 0},  {L"ZP13", 0, 2, S, 0},  {L"ZP14", 1, 3, SC, 0},
    {L"ZP15", 0, 1, E, 0},  {L"ZP16", 0, 0, M, 0},  {L"ZP17", 1, 3, C, 0},  {L"ZP18", 1, 3, C, 0},
    {L"ZP19", 1, 0, M, 0},
};
// clang-format on

TEST(Catalogue, EveryCodeClassifiesAsItsRowSays)
{
    // The loop visits only expected rows, so a row added to the catalogue alone would go unnoticed
    // without this count.
    ASSERT_EQ(GuiTypeCatalogueSize(), std::size(kExpected));
    for (const ExpectedRow& e : kExpected) {
        SCOPED_TRACE(Narrow(e.code));
        const GuiTypeRecord* row = FindGuiTypeRecord(e.code);
        // Fatal, unlike the checks below, because they dereference the row; a missing code
        // therefore ends the whole test.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(EffectFamilyOf(*row), e.effectFamily);
        EXPECT_EQ(PanelLayoutOf(*row), e.layout);
        EXPECT_EQ(CatalogEditionOf(*row), 2);
        const PanelChoice choice = SelectPanelClass(*row);
        EXPECT_EQ(choice.panelClass, e.panelClass);
        EXPECT_EQ(choice.microphoneMode, e.microphoneMode);
    }
}

TEST(Catalogue, CodesAreDistinctAndInTableOrder)
{
    std::set<std::wstring> seen;
    for (size_t i = 0; i < GuiTypeCatalogueSize(); ++i) {
        // The second member of insert's result is false when the code was already in the set,
        // which is how a duplicate shows up.
        EXPECT_TRUE(seen.insert(GuiTypeCatalogue()[i].code).second);
        EXPECT_EQ(std::wstring(GuiTypeCatalogue()[i].code), kExpected[i].code);
    }
}

TEST(Catalogue, LookupIsExactWholeStringAndCaseSensitive)
{
    // Near misses around ZP44: the lookup may not fold case, match a prefix, trim spaces or stop
    // at a separator.
    for (const wchar_t* code : {L"", L"zp44", L"Zp44", L"ZP4", L"ZP444", L"ZP44 ", L" ZP44", L"ZP99", L"ZP44;"})
        EXPECT_EQ(FindGuiTypeRecord(code), nullptr) << Narrow(code);
    EXPECT_EQ(FindGuiTypeRecord(nullptr), nullptr);
}

GuiTypeRecord Row(const wchar_t* code, int32_t technology, int32_t generation, uint32_t flags)
{
    GuiTypeRecord r{};
    r.code = code;
    r.technology = technology;
    r.generation = generation;
    r.flags = flags;
    return r;
}

TEST(Catalogue, FirstMatchingRowWins)
{
    const GuiTypeRecord rows[] = {
        Row(L"ZP01", 0, 6, 0x444b07), Row(L"ZP44", 3, 3, 0x48b07),
        Row(L"ZP44", 0, 3, 0x44b07),  // a later repeat is never selected
    };
    // Compares addresses, since both ZP44 rows would pass a comparison by code.
    EXPECT_EQ(FindGuiTypeRecord(rows, 3, L"ZP44"), &rows[1]);
    // The count bounds the search: with 1, the match at index 1 is out of reach.
    EXPECT_EQ(FindGuiTypeRecord(rows, 1, L"ZP44"), nullptr);
    EXPECT_EQ(FindGuiTypeRecord(nullptr, 0, L"ZP44"), nullptr);
}

TEST(Catalogue, EffectFamilyRules)
{
    // Family 0 is both the result for technology 0, generation 3 and the fallback for pairs
    // without a rule, such as {3, 4}, so a 0 does not prove that a rule matched.
    struct Case {
        int32_t t, g;
        int family;
    };
    // clang-format off
    const Case cases[] = {
        {0, 3, 0}, {0, 4, 1}, {0, 5, 5}, {0, 6, 6}, {0, 7, 0}, {0, 1, 0},
        {3, 1, 2}, {3, 2, 4}, {3, 3, 7}, {3, 4, 0},
        {1, 1, 3}, {1, 9, 3},  // levelling: any generation
        {2, 3, 0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(EffectFamilyOf(Row(L"X", c.t, c.g, 0)), c.family) << "T=" << c.t << " G=" << c.g;
}

TEST(Catalogue, EditionAndClassRulesOnOtherFlags)
{
    // Edition 1 wins over 0, 0 over 2; no edition bit leaves 0.
    EXPECT_EQ(CatalogEditionOf(Row(L"X", 0, 3, 0x70000)), 1);
    // 0x50000 is 0x10000 plus 0x40000, so here 0 comes from a bit that outranks edition 2, while
    // 0x0 below gives 0 by default.
    EXPECT_EQ(CatalogEditionOf(Row(L"X", 0, 3, 0x50000)), 0);
    EXPECT_EQ(CatalogEditionOf(Row(L"X", 0, 3, 0x40000)), 2);
    EXPECT_EQ(CatalogEditionOf(Row(L"X", 0, 3, 0x0)), 0);

    // Rows of other editions create nothing, whatever their panel bits.
    EXPECT_EQ(SelectPanelClass(Row(L"X", 0, 3, 0x24b07)).panelClass, PanelClass::None);
    EXPECT_EQ(SelectPanelClass(Row(L"X", 0, 3, 0x14b07)).panelClass, PanelClass::None);
    // Edition 2 without a panel and side pair selects no class.
    EXPECT_EQ(SelectPanelClass(Row(L"X", 0, 3, 0x40800)).panelClass, PanelClass::None);
    // The row above has 0x800 without 0x4000, this one 0x4000 without 0x800; 0x45800 below has
    // both and does select a class.
    EXPECT_EQ(SelectPanelClass(Row(L"X", 0, 3, 0x44000)).panelClass, PanelClass::None);
    EXPECT_EQ(PanelLayoutOf(Row(L"X", 0, 3, 0x40800)), 0);
    // The main bit wins over the equaliser bit on the render side.
    EXPECT_EQ(SelectPanelClass(Row(L"X", 0, 3, 0x45800)).panelClass, PanelClass::Main);
}

}  // namespace
