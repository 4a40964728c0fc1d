// Writes the preset reader's seed values into a folder, one file each. The seeds are the layouts
// of every version written out by hand, plus one writer output with the longer length form.
// Build and run natively:
//   g++ -std=c++17 -Isrc tests/fuzz/make_preset_corpus.cpp src/presets/preset_format.cpp -o make_corpus
//   ./make_corpus tests/fuzz/corpus/preset_reader
#include "presets/preset_format.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Digits pair up across anything that is not 0-9 or A-F, so "4A" and "4 A" both give 4 * 16 + 10 =
// 74. Lower-case letters are skipped like spaces, so seeds need capitals. An unpaired last digit
// yields no byte.
std::vector<uint8_t> Bytes(const char* hex)
{
    std::vector<uint8_t> out;
    // The pending first digit of a pair; -1 means none, since 0 is a valid digit.
    int high = -1;
    for (const char* p = hex; *p; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9') {
            digit = *p - '0';
        } else if (*p >= 'A' && *p <= 'F') {
            digit = *p - 'A' + 10;
        } else {
            continue;
        }
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return out;
}

struct Seed {
    const char* file;
    const char* hex;
};

// clang-format off
const Seed kSeeds[] = {
    {"v0_two_presets.bin",
     "02 00 00 00"
     "04 4A 61 7A 7A  02 00 00 00  76 00 00 00 3C 00 00 00  65 00 00 00 00 00 00 00"
     "02 80 35  00 00 00 00"},
    {"v0_after_magic.bin", "52 50 43 46 00 01 00 00 00 00 00 00 00 00"},
    {"v1_one_preset.bin",
     "52 50 43 46  01  01 00 00 00"
     "04 50 6F 70 20  02"
     "FF FE FF 03  50 00 6F 00 70 00  09 04"
     "04 50 6F 70 21  09 04"
     "02 00  76 00 00 00 3C 00 00 00  76 00 00 00 46 00 00 00"},
    {"v2_two_presets.bin",
     "52 50 43 46  02  02 00 00 00"
     "FF FE FF 04  4C 00 69 00 76 00 65 00  02"
     "FF FE FF 05  42 00 FC 00 68 00 6E 00 65 00  07 04"
     "FF FE FF 03  E9 30 A4 30 D6 30  11 04"
     "02 00  76 00 00 00 3C 00 00 00  82 00 00 00 FD FF FF FF"
     "FF FE FF 04  46 00 6C 00 61 00 74 00  00"
     "01 00  64 00 00 00 01 00 00 00"},
    {"v2_length_forms.bin",
     "52 50 43 46  02  04 00 00 00"
     "FF 02 00 41 42  00 00 00"
     "FF FF FF 02 00 00 00 41 42  00 00 00"
     "FF FE FF FF FF FF 02 00 00 00 41 00 42 00  00 00 00"
     "FF FE FF FF FF FF FF FF FF FF 02 00 00 00 00 00 00 00 41 00 42 00  00 00 00"},
    // Tuning mode's names: two for one language (the later wins), names with spaces to trim.
    {"v2_tuning_names.bin",
     "52 50 43 46  02  01 00 00 00"
     "FF FE FF 05  20 00 50 00 6F 00 70 00 20 00  04"
     "FF FE FF 03  50 00 6F 00 70 00  09 04"
     "FF FE FF 02  41 00 42 00  09 04"
     "FF FE FF 04  09 00 E9 30 A4 30 20 00  11 04"
     "FF FE FF 00  1E 04"
     "01 00  76 00 00 00 3C 00 00 00"},
    {"v2_empty.bin", "52 50 43 46 02 00 00 00 00"},
    {"v3_newer.bin", "52 50 43 46 03 01 00 00 00 00 00 00 00"},
};
// clang-format on

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the condition so that it happens even after a short write. Its
    // result counts too, because buffered bytes may fail only when they are flushed here.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (const Seed& seed : kSeeds) {
        // The folder must already exist, as opening a file does not create it. The first failure
        // ends the run, leaving the files written so far.
        if (!WriteFile(folder + "/" + seed.file, Bytes(seed.hex))) return 1;
    }

    // A name of 300 characters cannot have its length held in one byte, whose limit is 255. The
    // values include a negative number and the largest signed 32-bit one.
    PresetRecord longName;
    longName.name = std::u16string(300, u'x');
    longName.localisedNames[0x0409] = u"x";
    longName.values = {{118, 60}, {-1, 2147483647}};
    std::vector<uint8_t> bytes;
    // The default record after the long one makes the reader find its next record right behind the
    // long name's data.
    if (!WritePresetValue({longName, PresetRecord()}, bytes)) return 1;
    return WriteFile(folder + "/v2_long_name.bin", bytes) ? 0 : 1;
}
