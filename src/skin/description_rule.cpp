#include "description_rule.h"

#include <initializer_list>

#include "model/classification.h"

namespace {

bool CodeIn(const std::wstring& code, std::initializer_list<const wchar_t*> codes)
{
    for (const wchar_t* c : codes)
        if (code == c) return true;
    return false;
}

bool In(int v, std::initializer_list<int> values)
{
    for (int x : values)
        if (v == x) return true;
    return false;
}

}  // namespace

unsigned DescriptionStringId(const DescriptionInputs& in)
{
    const bool voiceSpeakers = In(in.speakerByte, {5, 6, 8});
    const int family = in.effectFamily, layout = in.panelLayout, edition = in.catalogEdition;
    if (CodeIn(in.code, {L"ZP01", L"ZP02", L"ZP03", L"ZP04", L"ZP40", L"ZP44", L"ZP45"})) return 1831;
    if (CodeIn(in.code, {L"ZP42", L"ZP43", L"ZP41", L"ZP05", L"ZP06", L"ZP07"})) return 1832;
    if (CodeIn(in.code, {L"ZP25", L"ZP10"})) return voiceSpeakers ? 2085 : 2068;
    if (CodeIn(in.code, {L"ZP24"})) return voiceSpeakers ? 2086 : 2067;
    if (CodeIn(in.code, {L"ZP32"})) return 1088;
    if (family == 4 && layout == 1 && edition == 1) return 1908;
    if (IsSurroundFamily(family) && In(layout, {0, 1, 4})) return family == 5 && voiceSpeakers ? 2086 : 2067;
    if (family == 4 && In(layout, {0, 1, 3, 4}) && edition == 0) return 1907;
    if (In(family, {2, 4, 7}) && In(layout, {0, 1, 3, 4})) return 1907;
    if (family == 3) return 1827;
    return 1088;
}
