#include "presets/preset_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const char* hex)
{
    std::vector<uint8_t> out;
    int high = -1;
    for (const char* p = hex; *p; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9') digit = *p - '0';
        else if (*p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
        else if (*p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
        else continue;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    EXPECT_EQ(high, -1) << "odd number of hex digits in: " << hex;
    return out;
}

// Reads from a heap block of exactly the value's size, so that the sanitizer sees any overread.
PresetReadResult ReadExact(const std::vector<uint8_t>& value, int effectFamily,
                           const AnsiToUtf16& convert = AnsiToUtf16())
{
    std::unique_ptr<uint8_t[]> block(new uint8_t[value.size() ? value.size() : 1]);
    if (!value.empty()) std::memcpy(block.get(), value.data(), value.size());
    return ReadPresetValue(value.empty() ? nullptr : block.get(), value.size(), effectFamily, convert);
}

PresetRecord Record(std::u16string name, LocalisedNames localised, PresetValues values)
{
    PresetRecord r;
    r.name = std::move(name);
    r.localisedNames = std::move(localised);
    r.values = std::move(values);
    return r;
}

std::string Show(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[10];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

// Two presets as version 2 lays them out, worked out by hand:
//   "Live" with German "Bühne" (0x0407) and Japanese "ライブ" (0x0411), 118 -> 60, 130 -> -3;
//   "Flat" with no localised name, 100 -> 1.
// The first record ends at byte 68, the second at byte 91.
const char kTwoPresetsV2[] =
    "52 50 43 46  02  02 00 00 00"
    "FF FE FF 04  4C 00 69 00 76 00 65 00"
    "02"
    "FF FE FF 05  42 00 FC 00 68 00 6E 00 65 00  07 04"
    "FF FE FF 03  E9 30 A4 30 D6 30  11 04"
    "02 00  76 00 00 00 3C 00 00 00  82 00 00 00 FD FF FF FF"
    "FF FE FF 04  46 00 6C 00 61 00 74 00"
    "00"
    "01 00  64 00 00 00 01 00 00 00";
constexpr size_t kFirstRecordEnd = 68;

std::vector<PresetRecord> TwoPresets()
{
    return {Record(u"Live", {{0x0407, u"Bühne"}, {0x0411, u"ライブ"}}, {{118, 60}, {130, -3}}),
            Record(u"Flat", {}, {{100, 1}})};
}

// Version 0: no magic, 32-bit pair counts, ANSI names. "Jazz" {118: 60, 101: 0}, then the two
// bytes 80 35, which are "€5" in Windows-1252.
const char kTwoPresetsV0[] =
    "02 00 00 00"
    "04 4A 61 7A 7A  02 00 00 00  76 00 00 00 3C 00 00 00  65 00 00 00 00 00 00 00"
    "02 80 35  00 00 00 00";

// Version 1: an ANSI name with a trailing space, a tagged and an ANSI localised name for the same
// language (the later wins), and 118 stored twice (60, then 70: the later wins).
const char kOnePresetV1[] =
    "52 50 43 46  01  01 00 00 00"
    "04 50 6F 70 20"
    "02"
    "FF FE FF 03  50 00 6F 00 70 00  09 04"
    "04 50 6F 70 21  09 04"
    "02 00  76 00 00 00 3C 00 00 00  76 00 00 00 46 00 00 00";

// A Windows-1252 stand-in for the ANSI code page, enough to tell it from Latin-1 widening.
std::u16string Cp1252(const char* bytes, size_t count)
{
    std::u16string out;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = static_cast<uint8_t>(bytes[i]);
        out += b == 0x80 ? u'\u20AC' : static_cast<char16_t>(b);
    }
    return out;
}

TEST(PresetValueRead, Version2TwoPresetsWithLocalisedNames)
{
    const PresetReadResult r = ReadExact(Bytes(kTwoPresetsV2), 1);
    EXPECT_TRUE(r.clean);
    EXPECT_EQ(r.status, PresetReadStatus::Complete);
    EXPECT_EQ(r.version, 2);
    EXPECT_EQ(r.wholeBytes, 91u);
    // Family 1, yet 118 stays 60: version 2 stores it uncorrected.
    EXPECT_EQ(r.records, TwoPresets());
}

TEST(PresetValueRead, Version0WithAnsiNamesAndWideCounts)
{
    int calls = 0;
    const AnsiToUtf16 convert = [&calls](const char* b, size_t n) {
        ++calls;
        return Cp1252(b, n);
    };
    const PresetReadResult r = ReadExact(Bytes(kTwoPresetsV0), 1, convert);
    EXPECT_TRUE(r.clean);
    EXPECT_EQ(r.version, 0);
    const std::vector<PresetRecord> expected = {Record(u"Jazz", {}, {{101, 0}, {118, 10}}), Record(u"\u20AC"
                                                                                                   u"5",
                                                                                                   {}, {})};
    EXPECT_EQ(r.records, expected);
    EXPECT_EQ(calls, 2);

    // Without a converter the bytes are widened one by one.
    EXPECT_EQ(ReadExact(Bytes(kTwoPresetsV0), 0).records[1].name, std::u16string(u"\u0080"
                                                                                 u"5"));
}

TEST(PresetValueRead, Version1MixedStringsAndRepeats)
{
    const PresetReadResult r = ReadExact(Bytes(kOnePresetV1), 1, Cp1252);
    ASSERT_TRUE(r.clean);
    EXPECT_EQ(r.version, 1);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.records[0], Record(u"Pop ", {{0x0409, u"Pop!"}}, {{118, 20}}));
    EXPECT_EQ(ReadExact(Bytes(kOnePresetV1), 0).records[0].values.at(118), 70);

    EXPECT_EQ(ShownPresetName(r.records[0], 0x0409), u"Pop!");
    EXPECT_EQ(ShownPresetName(r.records[0], 0x0407), u"Pop");
}

TEST(PresetValueRead, Parameter118CorrectedBeforeVersion2ForFamily1Only)
{
    struct Case {
        const char* hex;  // one record: empty name, no localised names, one pair
        int family;
        int32_t id;
        int32_t expected;
    };
    // clang-format off
    const Case cases[] = {
        {"52 50 43 46 01 01 00 00 00  00 00 01 00  76 00 00 00 3C 00 00 00", 1, 118, 10},
        {"52 50 43 46 01 01 00 00 00  00 00 01 00  76 00 00 00 3C 00 00 00", 0, 118, 60},
        {"52 50 43 46 01 01 00 00 00  00 00 01 00  76 00 00 00 3C 00 00 00", 2, 118, 60},
        {"52 50 43 46 02 01 00 00 00  00 00 01 00  76 00 00 00 3C 00 00 00", 1, 118, 60},
        {"01 00 00 00  00  01 00 00 00  76 00 00 00 3C 00 00 00", 1, 118, 10},
        {"01 00 00 00  00  01 00 00 00  76 00 00 00 3C 00 00 00", 7, 118, 60},
        {"52 50 43 46 01 01 00 00 00  00 00 01 00  77 00 00 00 3C 00 00 00", 1, 119, 60},
        // Wraps like the 32-bit arithmetic it replaces, without undefined behaviour.
        {"52 50 43 46 01 01 00 00 00  00 00 01 00  76 00 00 00 00 00 00 80", 1, 118, INT_MAX - 49},
    };
    // clang-format on
    for (const Case& c : cases) {
        const PresetReadResult r = ReadExact(Bytes(c.hex), c.family);
        ASSERT_TRUE(r.clean) << c.hex;
        ASSERT_EQ(r.records.size(), 1u) << c.hex;
        EXPECT_EQ(r.records[0].values, (PresetValues{{c.id, c.expected}})) << c.hex << " family " << c.family;
    }
}

TEST(PresetValueRead, EveryLengthFormOfAString)
{
    struct Case {
        const char* name;  // the encoded name of a one-record version-2 value
        std::u16string expected;
    };
    // clang-format off
    const Case cases[] = {
        {"00", u""},
        {"02 41 42", u"AB"},
        {"FF 02 00 41 42", u"AB"},
        {"FF FF FF 02 00 00 00 41 42", u"AB"},
        {"FF FF FF FF FF FF FF 02 00 00 00 00 00 00 00 41 42", u"AB"},
        {"FF FE FF 00", u""},
        {"FF FE FF 02 41 00 42 00", u"AB"},
        {"FF FE FF FF 02 00 41 00 42 00", u"AB"},
        {"FF FE FF FF FF FF 02 00 00 00 41 00 42 00", u"AB"},
        {"FF FE FF FF FF FF FF FF FF FF 02 00 00 00 00 00 00 00 41 00 42 00", u"AB"},
        // Characters of the tagged form are whole UTF-16 units: NUL and surrogates stay as stored.
        {"FF FE FF 03 00 00 3D D8 00 DE", std::u16string(u"\x0000\xD83D\xDE00", 3)},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::vector<uint8_t> value =
            Bytes((std::string("52 50 43 46 02 01 00 00 00") + c.name + "00 00 00").c_str());
        const PresetReadResult r = ReadExact(value, 0);
        ASSERT_TRUE(r.clean) << c.name;
        ASSERT_EQ(r.records.size(), 1u) << c.name;
        EXPECT_EQ(r.records[0].name, c.expected) << c.name;
    }

    // After the tag, a word of 0xFFFE is a length: 65534 characters in the 16-bit form, which
    // the writer never uses (it writes 65534 in the 32-bit form).
    std::vector<uint8_t> value = Bytes("52 50 43 46 02 01 00 00 00  FF FE FF FF FE FF");
    for (int i = 0; i < 0xFFFE; ++i) value.insert(value.end(), {0x41, 0x00});
    value.insert(value.end(), {0, 0, 0});
    const PresetReadResult r = ReadExact(value, 0);
    ASSERT_TRUE(r.clean);
    EXPECT_EQ(r.records.at(0).name, std::u16string(0xFFFE, u'A'));
}

TEST(PresetValueRead, HeaderStatuses)
{
    struct Case {
        const char* hex;
        PresetReadStatus status;
        int version;
        size_t records;
    };
    // clang-format off
    const Case cases[] = {
        {"", PresetReadStatus::Truncated, -1, 0},
        {"01 00 00", PresetReadStatus::Truncated, -1, 0},
        {"52 50 43 46", PresetReadStatus::Truncated, -1, 0},
        {"52 50 43 46 02 01 00 00", PresetReadStatus::Truncated, 2, 0},
        {"00 00 00 00", PresetReadStatus::Complete, 0, 0},
        {"52 50 43 46 02 00 00 00 00", PresetReadStatus::Complete, 2, 0},
        {"52 50 43 46 02 00 00 00 00 00", PresetReadStatus::TrailingBytes, 2, 0},
        {"52 50 43 46 02 FF FF FF FF", PresetReadStatus::NegativeCount, 2, 0},
        // Magic with version 0: the version-0 layout after the header.
        {"52 50 43 46 00 01 00 00 00 00 00 00 00 00", PresetReadStatus::Complete, 0, 1},
        // A newer product's value: nothing is read from it, whatever follows.
        {"52 50 43 46 03 01 00 00 00 00 00 00 00", PresetReadStatus::NewerVersion, 3, 0},
        {"52 50 43 46 FF", PresetReadStatus::NewerVersion, 255, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const PresetReadResult r = ReadExact(Bytes(c.hex), 0);
        EXPECT_EQ(r.status, c.status) << c.hex;
        EXPECT_EQ(r.clean, c.status == PresetReadStatus::Complete) << c.hex;
        EXPECT_EQ(r.version, c.version) << c.hex;
        EXPECT_EQ(r.records.size(), c.records) << c.hex;
    }
}

TEST(PresetValueRead, CountsAndLengthsBeyondTheValue)
{
    // Each: a version-2 (or, without magic, version-0) value whose last record announces more
    // than follows. Some lengths overflow when multiplied by the character size.
    struct Case {
        const char* hex;
        size_t records;
    };
    // clang-format off
    const Case cases[] = {
        {"52 50 43 46 02 01 00 00 00  FF FE FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF  00 00 00", 0},
        {"52 50 43 46 02 01 00 00 00  FF FE FF FF FF FF FF FF FF FF 00 00 00 00 00 00 00 80  00 00 00", 0},
        {"52 50 43 46 02 01 00 00 00  FF FE FF FF FF FF 00 00 00 80  00 00 00", 0},
        {"52 50 43 46 02 01 00 00 00  FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF  00 00 00", 0},
        {"52 50 43 46 02 01 00 00 00  FF FE FF FF FD FF  41 00", 0},
        {"52 50 43 46 02 01 00 00 00  FF FE", 0},
        {"52 50 43 46 02 01 00 00 00  FF FE FF", 0},
        {"52 50 43 46 02 01 00 00 00  FF FF", 0},
        {"52 50 43 46 02 01 00 00 00  00 FF", 0},
        {"52 50 43 46 02 01 00 00 00  00 01 01 41", 0},
        {"52 50 43 46 02 01 00 00 00  00 01 01 41 09", 0},
        {"52 50 43 46 02 01 00 00 00  00 00 FF FF  01 00 00 00 02 00 00 00", 0},
        {"52 50 43 46 02 01 00 00 00  00 00 01 00  01 00 00 00 02 00 00", 0},
        {"01 00 00 00  00  00 00 00 20  01 00 00 00 02 00 00 00", 0},
        {"01 00 00 00  00  FF FF FF FF  01 00 00 00 02 00 00 00", 0},
        // One whole version-0 record before it runs out.
        {"FF FF FF 7F  00 00 00 00 00", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        const PresetReadResult r = ReadExact(Bytes(c.hex), 1);
        EXPECT_EQ(r.status, PresetReadStatus::Truncated) << c.hex;
        EXPECT_FALSE(r.clean) << c.hex;
        EXPECT_EQ(r.records.size(), c.records) << c.hex;
    }
}

TEST(PresetValueRead, EveryTruncationKeepsOnlyWholeRecords)
{
    const std::vector<uint8_t> full = Bytes(kTwoPresetsV2);
    const std::vector<PresetRecord> expected = TwoPresets();
    for (size_t length = 0; length < full.size(); ++length) {
        const std::vector<uint8_t> cut(full.begin(), full.begin() + length);
        const PresetReadResult r = ReadExact(cut, 1);
        EXPECT_FALSE(r.clean) << "length " << length;
        EXPECT_EQ(r.status, PresetReadStatus::Truncated) << "length " << length;
        const size_t whole = length >= kFirstRecordEnd ? 1 : 0;
        ASSERT_EQ(r.records.size(), whole) << "length " << length;
        if (whole) {
            EXPECT_EQ(r.records[0], expected[0]) << "length " << length;
        }
    }

    // The same for version 0, whose first record ends at byte 29.
    const std::vector<uint8_t> v0 = Bytes(kTwoPresetsV0);
    for (size_t length = 0; length < v0.size(); ++length) {
        const PresetReadResult r = ReadExact(std::vector<uint8_t>(v0.begin(), v0.begin() + length), 0);
        EXPECT_FALSE(r.clean) << "length " << length;
        EXPECT_EQ(r.records.size(), length >= 29 ? 1u : 0u) << "length " << length;
    }
}

// What must hold for any bytes at all: the reader stops inside them, the records it returns are
// exactly those of the whole bytes it reports, and anything read can be written and read back.
void CheckReaderInvariants(const std::vector<uint8_t>& value)
{
    const PresetReadResult r0 = ReadExact(value, 0);
    const PresetReadResult r1 = ReadExact(value, 1);
    ASSERT_EQ(r0.status, r1.status);
    ASSERT_EQ(r0.records.size(), r1.records.size());
    ASSERT_EQ(r0.clean, r0.status == PresetReadStatus::Complete);
    ASSERT_LE(r0.wholeBytes, value.size());
    if (r0.clean) {
        ASSERT_EQ(r0.wholeBytes, value.size());
    }

    const std::vector<uint8_t> whole(value.begin(), value.begin() + r0.wholeBytes);
    ASSERT_EQ(ReadExact(whole, 0).records, r0.records);

    std::vector<uint8_t> rewritten;
    ASSERT_TRUE(WritePresetValue(r0.records, rewritten));
    const PresetReadResult again = ReadExact(rewritten, 1);
    ASSERT_TRUE(again.clean);
    ASSERT_EQ(again.records, r0.records);
}

TEST(PresetValueRead, RandomValuesStayInsideTheirBytes)
{
    std::mt19937 rng(0x5EED1234u);
    const std::vector<std::vector<uint8_t>> seeds = {Bytes(kTwoPresetsV2), Bytes(kTwoPresetsV0), Bytes(kOnePresetV1)};
    auto byte = [&rng] { return static_cast<uint8_t>(rng() & 0xFF); };
    for (int i = 0; i < 10000; ++i) {
        std::vector<uint8_t> value;
        switch (i % 4) {
        case 0:  // noise
            value.resize(rng() % 64);
            for (uint8_t& b : value) b = byte();
            break;
        case 1:  // a header of any version, then noise biased towards small counts and 0xFF
            value = {0x52, 0x50, 0x43, 0x46, static_cast<uint8_t>(rng() % 4), static_cast<uint8_t>(rng() % 4), 0, 0, 0};
            for (unsigned n = rng() % 80; n > 0; --n) value.push_back(rng() % 3 == 0 ? 0xFF : byte() % 8);
            break;
        default: {  // a valid value with a few bytes changed, inserted or removed
            value = seeds[rng() % seeds.size()];
            for (unsigned edits = 1 + rng() % 4; edits > 0; --edits) {
                const size_t at = rng() % (value.size() + 1);
                switch (rng() % 3) {
                case 0:
                    if (at < value.size()) value[at] = byte();
                    break;
                case 1: value.insert(value.begin() + at, byte()); break;
                default:
                    if (at < value.size()) value.erase(value.begin() + at);
                }
            }
        }
        }
        CheckReaderInvariants(value);
        if (HasFatalFailure()) {
            ADD_FAILURE() << "iteration " << i << ", " << value.size() << " bytes";
            return;
        }
    }
}

TEST(PresetValueWrite, TwoPresetsGiveTheExpectedBytes)
{
    std::vector<uint8_t> out;
    ASSERT_TRUE(WritePresetValue(TwoPresets(), out));
    EXPECT_EQ(out, Bytes(kTwoPresetsV2));

    ASSERT_TRUE(WritePresetValue({}, out));
    EXPECT_EQ(out, Bytes("52 50 43 46 02 00 00 00 00"));
}

TEST(PresetValueWrite, LengthFormAtEachBoundary)
{
    struct Case {
        size_t length;
        const char* prefix;  // tag and length as written
    };
    // clang-format off
    const Case cases[] = {
        {0, "FF FE FF 00"},
        {254, "FF FE FF FE"},
        {255, "FF FE FF FF FF 00"},
        {65533, "FF FE FF FF FD FF"},
        {65534, "FF FE FF FF FF FF FE FF 00 00"},
        {65535, "FF FE FF FF FF FF FF FF 00 00"},
        {65536, "FF FE FF FF FF FF 00 00 01 00"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::u16string name(c.length, u'\u00E9');
        std::vector<uint8_t> out;
        ASSERT_TRUE(WritePresetValue({Record(name, {}, {})}, out));
        const std::vector<uint8_t> prefix = Bytes(c.prefix);
        ASSERT_EQ(out.size(), 9 + prefix.size() + 2 * c.length + 3) << c.length;
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + 9, out.begin() + 9 + prefix.size()), prefix) << c.length;
        EXPECT_EQ(ReadExact(out, 0).records.at(0).name, name) << c.length;
    }
}

TEST(PresetValueWrite, RecordBeyondTheCountsKeepsWhatTheyCanHold)
{
    // One name and one pair more than the one-byte and 16-bit counts hold, each beside
    // records that fit exactly and one that is small.
    PresetRecord names = Record(u"names", {}, {{103, 1}});
    for (unsigned lang = 0; lang < 256; ++lang) names.localisedNames[static_cast<uint16_t>(lang)] = u"n";
    PresetRecord values = Record(u"values", {{0x0409, u"v"}}, {});
    for (int32_t id = -1; id < 65535; ++id) values.values[id] = id;
    PresetRecord fullNames = names, fullValues = values;
    fullNames.localisedNames.erase(255);
    fullValues.values.erase(65534);
    const PresetRecord small = Record(u"small", {}, {{104, 2}});

    std::vector<uint8_t> out;
    ASSERT_TRUE(WritePresetValue({small, names, fullNames, values, fullValues}, out));
    const PresetReadResult r = ReadExact(out, 1);
    ASSERT_TRUE(r.clean);
    // The lowest languages and identifiers are the ones kept, so the cut ones are 255 and 65534.
    EXPECT_EQ(r.records, (std::vector<PresetRecord>{small, fullNames, fullNames, fullValues, fullValues}));
}

std::u16string RandomName(std::mt19937& rng, size_t length)
{
    // Any code unit, with white space, NUL and surrogates over-represented.
    static const char16_t kAwkward[] = {0x0000, 0x0020, 0x00A0, 0x3000, 0xD800, 0xDFFF, 0xFFFE, 0xFFFF, 0x00FF};
    std::u16string s(length, u'x');
    for (char16_t& c : s)
        c = rng() % 4 == 0 ? kAwkward[rng() % (sizeof kAwkward / sizeof kAwkward[0])]
                           : static_cast<char16_t>(rng() & 0xFFFF);
    return s;
}

TEST(PresetValueRoundTrip, GeneratedRecordsSurviveWriteAndRead)
{
    std::mt19937 rng(20240607u);
    const size_t kLengths[] = {0, 1, 254, 255, 256, 65533, 65534, 65535, 65536};

    std::vector<PresetRecord> records;
    for (size_t length : kLengths) records.push_back(Record(RandomName(rng, length), {}, {}));

    PresetRecord localised = Record(u"many names", {}, {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {118, 60}});
    while (localised.localisedNames.size() < 255) {
        const uint16_t lang = localised.localisedNames.empty() ? 0xFFFF : static_cast<uint16_t>(rng());
        localised.localisedNames[lang] = RandomName(rng, kLengths[rng() % 5]);
    }
    records.push_back(localised);

    for (int i = 0; i < 200; ++i) {
        PresetRecord r = Record(RandomName(rng, rng() % 300), {}, {});
        for (unsigned n = rng() % 4; n > 0; --n)
            r.localisedNames[static_cast<uint16_t>(rng())] = RandomName(rng, rng() % 20);
        for (unsigned n = rng() % 40; n > 0; --n) r.values[static_cast<int32_t>(rng())] = static_cast<int32_t>(rng());
        records.push_back(r);
    }

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WritePresetValue(records, bytes));
    const PresetReadResult r = ReadExact(bytes, 1);
    ASSERT_TRUE(r.clean);
    ASSERT_EQ(r.records.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(r.records[i], records[i]) << "record " << i;

    // Equal tables give equal bytes, whatever order the maps were filled in.
    std::vector<uint8_t> again;
    ASSERT_TRUE(WritePresetValue(r.records, again));
    EXPECT_EQ(again, bytes);
}

TEST(PresetValues, BehaveAsAMapUnderRandomEdits)
{
    // A narrow key range, so that keys repeat, arrive in and out of order and hit both ends.
    std::mt19937 rng(0xF1A7u);
    PresetValues pairs;
    std::map<int32_t, int32_t> model;
    for (int i = 0; i < 20000; ++i) {
        const int32_t key = static_cast<int32_t>(rng() % 24) - 8;
        const int32_t value = static_cast<int32_t>(rng());
        switch (rng() % 5) {
        case 0:
            pairs[key] = value;
            model[key] = value;
            break;
        case 1:
            pairs.insert_or_assign(key, value);
            model[key] = value;
            break;
        case 2: {
            // Ascending runs, as a value is read.
            const int32_t next = pairs.empty() ? key : pairs.rbegin()->first + 1 + static_cast<int32_t>(rng() % 2);
            pairs.insert_or_assign(next, value);
            model[next] = value;
            break;
        }
        case 3: ASSERT_EQ(pairs.erase(key), model.erase(key)) << i; break;
        default:
            ASSERT_EQ(pairs.count(key), model.count(key)) << i;
            if (model.count(key)) {
                ASSERT_EQ(pairs.at(key), model.at(key)) << i;
            } else {
                ASSERT_EQ(pairs.find(key), pairs.end()) << i;
                ASSERT_THROW(pairs.at(key), std::out_of_range) << i;
            }
        }
        if (rng() % 997 == 0) {
            pairs.clear();
            model.clear();
        }
        ASSERT_EQ(pairs.size(), model.size()) << i;
        ASSERT_TRUE(std::equal(pairs.begin(), pairs.end(), model.begin(), model.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first && a.second == b.second; }))
            << i;
    }

    // A list of pairs keeps the first of equal keys, in key order.
    const PresetValues listed = {{5, 1}, {3, 2}, {5, 3}, {-1, 4}};
    EXPECT_EQ(std::vector<PresetValues::value_type>(listed.begin(), listed.end()),
              (std::vector<PresetValues::value_type>{{-1, 4}, {3, 2}, {5, 1}}));
}

TEST(PresetNames, TrimRemovesExactlyTheWindowsWhiteSpace)
{
    const char16_t spaces[] = {0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x00A0, 0x1680,
                               0x2000, 0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (char16_t c : spaces) {
        const std::u16string pad(2, c);
        EXPECT_EQ(TrimPresetName(pad + u"Rock" + pad), u"Rock") << Show(pad);
        EXPECT_EQ(TrimPresetName(pad), u"") << Show(pad);
        EXPECT_EQ(TrimPresetName(u"Hard" + pad + u"Rock"), u"Hard" + pad + u"Rock") << Show(pad);
    }
    // Not white space to the Windows C runtime, though some C libraries or Unicode say so.
    const char16_t kept[] = {0x0000, 0x001F, 0x0085, 0x180E, 0x200B, 0x200C, 0x2060, 0xFEFF, 0x00AD, u'_'};
    for (char16_t c : kept) {
        const std::u16string s = std::u16string(1, c) + u"Rock" + std::u16string(1, c);
        EXPECT_EQ(TrimPresetName(s), s) << Show(s);
    }
    EXPECT_EQ(TrimPresetName(u" \u0085 Rock \u0085 "), u"\u0085 Rock \u0085");
}

TEST(PresetNames, OnlyAsciiLettersFoldWhenCompared)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool equal;
    };
    // clang-format off
    const Case cases[] = {
        {u"Rock", u"rOCK", true},
        {u"AZaz09", u"azAZ09", true},
        {u"", u"", true},
        {u"Rock", u"Rock ", false},
        {u"\u00C9cho", u"\u00E9cho", false},  // É / é: not ASCII
        {u"K", u"\u212A", false},             // KELVIN SIGN
        {u"i", u"\u0130", false},
        {u"[", u"{", false},                  // 0x20 apart, but not letters
        {u"@", u"`", false},
        {u"\u0410", u"\u0430", false},        // Cyrillic А / а
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(PresetNamesEqualNoCase(c.a, c.b), c.equal) << Show(c.a) << " vs " << Show(c.b);
        EXPECT_EQ(PresetNamesEqualNoCase(c.b, c.a), c.equal) << Show(c.b) << " vs " << Show(c.a);
    }
}

TEST(PresetNames, ShownNameTakesTheLanguagesNameThenTrims)
{
    const PresetRecord r = Record(u"  Live ", {{0x0407, u"\u3000B\u00FChne\t"}, {0x0411, u"ライブ"}}, {});
    EXPECT_EQ(ShownPresetName(r, 0x0407), u"B\u00FChne");
    EXPECT_EQ(ShownPresetName(r, 0x0411), u"ライブ");
    EXPECT_EQ(ShownPresetName(r, 0x0409), u"Live");
}

}  // namespace
