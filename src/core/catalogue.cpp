#include "catalogue.h"

#include <initializer_list>

namespace {

// Rows of the product family's table that carry the edition-2 bit. The table also repeats
// twelve of these codes later on; the first match always wins, so the repeats are left out.
// clang-format off
const GuiTypeRecord kGuiTypeRows[] = {
    {L"ZP11", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x44b07, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP20", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x444b07, 0, {0, 0, 0, 0}, 5, {0, 0}},
    {L"ZP21", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x46307, 0, {0, 0, 0, 0}, 5, {0, 0}},
    {L"ZP22", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x4a307, 0, {0, 0, 0, 0}, 1, {0, 0}},
    {L"ZP23", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x45307, 0, {0, 0, 0, 0}, 5, {0, 0}},
    {L"ZP24", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x44b07, 0, {0, 0, 0, 0}, 4, {0, 0}},
    {L"ZP25", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x48b07, 0, {0, 0, 0, 0}, 1, {0, 0}},
    {L"ZP10", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x48b07, 0, {0, 0, 0, 0}, 1, {0, 0}},
    {L"ZP26", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x48b07, 0, {0, 0, 0, 0}, 2, {0, 0}},
    {L"ZP27", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x48b07, 0, {0, 0, 0, 0}, 2, {0, 0}},
    {L"ZP28", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x44b07, 0, {0, 0, 0, 0}, 2, {0, 0}},
    {L"ZP29", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x45307, 0, {0, 0, 0, 0}, 2, {0, 0}},
    {L"ZP30", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x4a307, 0, {0, 0, 0, 0}, 2, {0, 0}},
    {L"ZP31", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x46307, 0, {0, 0, 0, 0}, 2, {0, 0}},
    {L"ZP39", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x46307, 0, {0, 0, 0, 0}, 4, {0, 0}},
    {L"ZP32", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x48b07, 0, {0, 0, 0, 0}, 1, {0, 0}},
    {L"ZP33", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x46307, 0, {0, 0, 0, 0}, 4, {0, 0}},
    {L"ZP34", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x44b07, 0, {0, 0, 0, 0}, 4, {0, 0}},
    {L"ZP35", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x45307, 0, {0, 0, 0, 0}, 4, {0, 0}},
    {L"ZP36", nullptr, nullptr, 1, nullptr, 0, 1, 0, 0x44b07, 0, {0, 0, 0, 0}, 1, {0, 0}},
    {L"ZP37", nullptr, nullptr, 1, nullptr, 0, 1, 0, 0x46307, 0, {0, 0, 0, 0}, 1, {0, 0}},
    {L"ZP38", nullptr, nullptr, 1, nullptr, 0, 1, 0, 0x45307, 0, {0, 0, 0, 0}, 1, {0, 0}},
    {L"ZP08", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x44b07, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP09", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x46307, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP01", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x444b07, 0, {0, 0, 0, 0}, 6, {0, 0}},
    {L"ZP02", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x46307, 0, {0, 0, 0, 0}, 6, {0, 0}},
    {L"ZP03", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x4a307, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP04", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x45307, 0, {0, 0, 0, 0}, 6, {0, 0}},
    {L"ZP40", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x44b07, 0, {0, 0, 0, 0}, 6, {0, 0}},
    {L"ZP44", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x48b07, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP45", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x48b07, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP42", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x48b07, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP43", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x48b07, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP41", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x44b07, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP05", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x45307, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP06", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x4a307, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP07", nullptr, nullptr, 1, nullptr, 0, 3, 0, 0x46307, 0, {0, 0, 0, 0}, 3, {0, 0}},
    {L"ZP12", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x444b07, 0, {0, 0, 0, 0}, 7, {0, 0}},
    {L"ZP13", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x46307, 0, {0, 0, 0, 0}, 7, {0, 0}},
    {L"ZP14", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x4a307, 0, {0, 0, 0, 0}, 4, {0, 0}},
    {L"ZP15", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x45307, 0, {0, 0, 0, 0}, 7, {0, 0}},
    {L"ZP16", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x44b07, 0, {0, 0, 0, 0}, 7, {0, 0}},
    {L"ZP17", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x48b07, 0, {0, 0, 0, 0}, 4, {0, 0}},
    {L"ZP18", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x48b07, 0, {0, 0, 0, 0}, 4, {0, 0}},
    {L"ZP19", nullptr, nullptr, 1, nullptr, 0, 0, 0, 0x144b07, 0, {0, 0, 0, 0}, 4, {0, 0}},
};
// clang-format on

bool SameCode(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b) {
        if (*a != *b) return false;
        if (*a == 0) return true;
    }
}

bool Has(uint32_t flags, uint32_t bits) { return (flags & bits) == bits; }

}  // namespace

const GuiTypeRecord* GuiTypeCatalogue() { return kGuiTypeRows; }

size_t GuiTypeCatalogueSize() { return sizeof(kGuiTypeRows) / sizeof(kGuiTypeRows[0]); }

const GuiTypeRecord* FindGuiTypeRecord(const GuiTypeRecord* rows, size_t count, const wchar_t* code)
{
    if (!rows || !code) return nullptr;
    for (size_t i = 0; i < count; ++i)
        if (rows[i].code && SameCode(rows[i].code, code)) return &rows[i];
    return nullptr;
}

const GuiTypeRecord* FindGuiTypeRecord(const wchar_t* code)
{
    return FindGuiTypeRecord(kGuiTypeRows, GuiTypeCatalogueSize(), code);
}

int EffectFamilyOf(const GuiTypeRecord& row)
{
    const int t = row.technology, g = row.generation;
    if (t == 0 && g == 3) return 0;
    if (t == 0 && g == 4) return 1;
    if (t == 0 && g == 5) return 5;
    if (t == 0 && g == 6) return 6;
    if (t == 3 && g == 1) return 2;
    if (t == 3 && g == 2) return 4;
    if (t == 3 && g == 3) return 7;
    if (t == 1) return 3;
    return 0;
}

int PanelLayoutOf(const GuiTypeRecord& row)
{
    const uint32_t f = row.flags;
    if (Has(f, kGuiMainPanel | kGuiRender | kGuiSurround)) return 4;
    if (Has(f, kGuiMainPanel | kGuiRender)) return 0;
    if (Has(f, kGuiEqualiserPanel | kGuiRender)) return 1;
    if (Has(f, kGuiSimplePanel | kGuiRender)) return 2;
    if (Has(f, kGuiMainPanel | kGuiCapture) || Has(f, kGuiSimplePanel | kGuiCapture)) return 3;
    return 0;
}

int CatalogEditionOf(const GuiTypeRecord& row)
{
    if (row.flags & kGuiEdition1) return 1;
    if (row.flags & kGuiEdition0) return 0;
    if (row.flags & kGuiEdition2) return 2;
    return 0;
}

PanelChoice SelectPanelClass(const GuiTypeRecord& row)
{
    const uint32_t f = row.flags;
    if (!(f & kGuiEdition2)) return {PanelClass::None, 0};
    if (Has(f, kGuiMainPanel | kGuiRender)) return {PanelClass::Main, 0};
    if (Has(f, kGuiEqualiserPanel | kGuiRender)) return {PanelClass::Equaliser, 0};
    if (Has(f, kGuiSimplePanel | kGuiRender)) return {PanelClass::SimpleRender, 0};
    if (Has(f, kGuiMainPanel | kGuiCapture)) {
        int mode = 0;
        for (const wchar_t* single : {L"ZP10", L"ZP27", L"ZP43", L"ZP45"})
            if (SameCode(row.code, single)) mode = 1;
        if (SameCode(row.code, L"ZP32")) mode = 2;
        return {PanelClass::CaptureMain, mode};
    }
    if (Has(f, kGuiSimplePanel | kGuiCapture)) return {PanelClass::SimpleCapture, 0};
    return {PanelClass::None, 0};
}
