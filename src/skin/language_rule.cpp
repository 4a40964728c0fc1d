#include "skin/language_rule.h"

namespace {

constexpr unsigned kLangNeutral = 0x00;
constexpr unsigned kLangInvariant = 0x7F;
constexpr unsigned kLangEnglish = 0x09;

unsigned Primary(unsigned short language) { return language & 0x3FFu; }
unsigned Sublanguage(unsigned short language) { return language >> 10; }

// Primary languages whose sublanguages are written in two scripts: the sublanguages of the
// second script; all others use the first. Every primary language not listed has one script.
struct TwoScripts {
    unsigned primary;
    unsigned secondScript[8];  // sublanguage numbers, 0-terminated (0 is always the first script)
};
// clang-format off
const TwoScripts kTwoScripts[] = {
    {0x04, {0x01, 0x03, 0x05, 0x1F}},                    // Chinese: Traditional for TW, HK, MO, Hant
    {0x1A, {0x03, 0x07, 0x08, 0x0A, 0x0C, 0x19, 0x1B}},  // Croatian/Serbian/Bosnian: Cyrillic
    {0x2C, {0x02, 0x1D}},                                // Azerbaijani: Cyrillic
    {0x43, {0x02, 0x1E}},                                // Uzbek: Cyrillic
    {0x46, {0x02, 0x1F}},                                // Punjabi: Arabic
    {0x50, {0x02, 0x03, 0x1F}},                          // Mongolian: Mongolian script
    {0x59, {0x02, 0x1F}},                                // Sindhi: Arabic
};
// clang-format on

int ScriptOf(unsigned short language)
{
    for (const TwoScripts& row : kTwoScripts) {
        if (row.primary != Primary(language)) continue;
        for (unsigned sub : row.secondScript) {
            if (sub == 0) break;
            if (sub == Sublanguage(language)) return 1;
        }
        return 0;
    }
    return 0;
}

bool Holds(const unsigned short* available, size_t count, unsigned short language)
{
    for (size_t i = 0; i < count; ++i)
        if (available[i] == language) return true;
    return false;
}

// The table of `primary` with the lowest identifier among those `accepts` lets through: the
// neutral sublanguage (the parent of the others) first, then the default one; the choice does
// not depend on the order given.
template <typename Accepts>
int BestOfPrimary(unsigned primary, const unsigned short* available, size_t count, Accepts accepts)
{
    int best = -1;
    for (size_t i = 0; i < count; ++i) {
        const unsigned short candidate = available[i];
        if (Primary(candidate) != primary || !accepts(candidate)) continue;
        if (best < 0 || candidate < best) best = candidate;
    }
    return best;
}

}  // namespace

unsigned short ChooseStringTable(unsigned short requested, const unsigned short* available, size_t count)
{
    if (Holds(available, count, requested)) return requested;
    const unsigned primary = Primary(requested);
    if (primary != kLangNeutral && primary != kLangInvariant) {
        const int script = ScriptOf(requested);
        const int same =
            BestOfPrimary(primary, available, count, [script](unsigned short c) { return ScriptOf(c) == script; });
        if (same >= 0) return static_cast<unsigned short>(same);
    }
    if (Holds(available, count, kEnglishUsLanguage)) return kEnglishUsLanguage;
    const int english = BestOfPrimary(kLangEnglish, available, count, [](unsigned short) { return true; });
    return english >= 0 ? static_cast<unsigned short>(english) : kEnglishUsLanguage;
}
