#include "skin/language_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The languages of the module's string tables.
const std::vector<unsigned short> kTables = {
    0x0401, 0x0405, 0x0406, 0x0407, 0x0408, 0x0409, 0x0C0A, 0x040B, 0x040C, 0x040D,
    0x041A, 0x040E, 0x0410, 0x0411, 0x0412, 0x0414, 0x0413, 0x0415, 0x0416, 0x0816,
    0x0418, 0x0419, 0x041B, 0x0424, 0x041D, 0x041E, 0x041F, 0x0422, 0x0804, 0x0404,
};

unsigned short Choose(unsigned short requested, const std::vector<unsigned short>& available)
{
    return ChooseStringTable(requested, available.data(), available.size());
}

TEST(LanguageRule, EveryTableReadsItself)
{
    for (unsigned short language : kTables) EXPECT_EQ(Choose(language, kTables), language) << std::hex << language;
}

TEST(LanguageRule, LanguagesWithoutATable)
{
    struct Case {
        unsigned short requested, chosen;
        const char* what;
    };
    // clang-format off
    const Case cases[] = {
        // Chinese by script, not by the first table of the primary language.
        {0x1004, 0x0804, "zh-SG"},
        {0x0004, 0x0804, "zh-Hans"},
        {0x7804, 0x0804, "zh"},
        {0x0C04, 0x0404, "zh-HK"},
        {0x1404, 0x0404, "zh-MO"},
        {0x7C04, 0x0404, "zh-Hant"},
        // Croatian, Serbian and Bosnian share a primary language: only the Latin ones read Croatian.
        {0x101A, 0x041A, "hr-BA"},
        {0x001A, 0x041A, "hr"},
        {0x081A, 0x041A, "sr-Latn-CS"},
        {0x181A, 0x041A, "sr-Latn-BA"},
        {0x241A, 0x041A, "sr-Latn-RS"},
        {0x2C1A, 0x041A, "sr-Latn-ME"},
        {0x701A, 0x041A, "sr-Latn"},
        {0x7C1A, 0x041A, "sr"},
        {0x141A, 0x041A, "bs-Latn-BA"},
        {0x681A, 0x041A, "bs-Latn"},
        {0x781A, 0x041A, "bs"},
        {0x0C1A, 0x0409, "sr-Cyrl-CS"},
        {0x1C1A, 0x0409, "sr-Cyrl-BA"},
        {0x281A, 0x0409, "sr-Cyrl-RS"},
        {0x301A, 0x0409, "sr-Cyrl-ME"},
        {0x6C1A, 0x0409, "sr-Cyrl"},
        {0x201A, 0x0409, "bs-Cyrl-BA"},
        {0x641A, 0x0409, "bs-Cyrl"},
        // Neutral and default sublanguages read the primary language's default table.
        {0x0016, 0x0416, "pt: the default sublanguage is Brazil"},
        {0x0007, 0x0407, "de"},
        {0x0012, 0x0412, "ko"},
        {0x0812, 0x0412, "ko Johab"},
        {0x000A, 0x0C0A, "es: no traditional-sort table, the modern one"},
        {0x080A, 0x0C0A, "es-MX"},
        {0x0807, 0x0407, "de-CH"},
        {0x0C0C, 0x040C, "fr-CA"},
        {0x0809, 0x0409, "en-GB"},
        {0x0814, 0x0414, "nn-NO"},
        {0x0C01, 0x0401, "ar-EG"},
        {0x0818, 0x0418, "ro-MD"},
        {0x0819, 0x0419, "ru-MD"},
        {0x0813, 0x0413, "nl-BE"},
        // No table of the language at all.
        {0x0436, 0x0409, "af-ZA"},
        {0x042C, 0x0409, "az-Latn-AZ"},
        {0x0423, 0x0409, "be-BY"},
        {0x0439, 0x0409, "hi-IN"},
        // Language neutral, the user and system defaults, invariant: English.
        {0x0000, 0x0409, "neutral"},
        {0x0400, 0x0409, "user default"},
        {0x0800, 0x0409, "system default"},
        {0x007F, 0x0409, "invariant"},
    };
    // clang-format on
    std::vector<unsigned short> reversed(kTables.rbegin(), kTables.rend());
    for (const Case& c : cases) {
        EXPECT_EQ(Choose(c.requested, kTables), c.chosen) << c.what;
        EXPECT_EQ(Choose(c.requested, reversed), c.chosen) << c.what << ", tables in reverse order";
    }
}

// A string block may exist in fewer languages than the whole table.
TEST(LanguageRule, FewerTables)
{
    struct Case {
        unsigned short requested;
        std::vector<unsigned short> available;
        unsigned short chosen;
    };
    // clang-format off
    const Case cases[] = {
        {0x1004, {0x0404, 0x0409}, 0x0409},          // never the other Chinese script
        {0x0804, {0x0404, 0x0409}, 0x0409},
        {0x0404, {0x0804, 0x0409}, 0x0409},
        {0x1404, {0x0C04, 0x0409}, 0x0C04},          // same script, not the default sublanguage
        {0x0807, {0x0407, 0x0007, 0x0409}, 0x0007},  // the neutral table is the parent
        {0x1004, {0x7C04, 0x0404, 0x0004}, 0x0004},
        {0x1004, {0x1004, 0x0804}, 0x1004},          // its own table when there is one
        {0x0C1A, {0x281A, 0x041A, 0x0409}, 0x281A},  // Cyrillic reads Cyrillic
        {0x0416, {0x0816, 0x0409}, 0x0816},
        {0x0436, {0x0809, 0x0C09}, 0x0809},          // any English without the US table
        {0x0436, {0x0407}, 0x0409},                  // nothing fits
        {0x0407, {}, 0x0409},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Choose(c.requested, c.available), c.chosen) << std::hex << c.requested;
}

}  // namespace
