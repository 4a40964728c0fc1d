// libFuzzer target for the "Presets%d" value reader: any bytes must leave the reader inside
// them (the sanitizers watch), and what it reads must be consistent and survive a rewrite.
#include "presets/preset_format.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "preset reader invariant broken: %s\n", what);
        std::abort();
    }
}

// A converter that differs from plain widening, so that the ANSI path is taken with one.
std::u16string EuroForByte80(const char* bytes, size_t count)
{
    std::u16string out;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        out += b == 0x80 ? u'\u20AC' : static_cast<char16_t>(b);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PresetReadResult plain = ReadPresetValue(data, size, 0);
    const PresetReadResult family1 = ReadPresetValue(data, size, 1, EuroForByte80);

    // The family and the converter change values and characters, never where a read stops.
    Require(plain.status == family1.status, "status depends on the family or converter");
    Require(plain.records.size() == family1.records.size(), "record count depends on the family");
    Require(plain.wholeBytes == family1.wholeBytes, "whole bytes depend on the family");
    Require(plain.clean == (plain.status == PresetReadStatus::Complete), "clean without Complete");
    Require(plain.wholeBytes <= size, "whole bytes beyond the value");
    Require(!plain.clean || plain.wholeBytes == size, "clean read left bytes over");

    // The whole records alone read the same.
    const PresetReadResult prefix = ReadPresetValue(data, plain.wholeBytes, 0);
    Require(prefix.records == plain.records, "prefix of whole records reads differently");

    // Whatever was read can be saved and read back unchanged (tuning mode keeps the names).
    std::vector<uint8_t> rewritten;
    Require(WritePresetValue(plain.records, rewritten), "records read cannot be written");
    const PresetReadResult again = ReadPresetValue(rewritten, 1);
    Require(again.clean && again.records == plain.records, "rewritten value reads differently");

    // The name shown in a language is that language's localised name, else the stored one,
    // trimmed; the trimmed name reads as is.
    static const uint16_t kLanguages[] = {0x0409, 0x0407, 0x0411, 0x041E, 0x0000, 0xFFFF};
    for (const PresetRecord& record : plain.records) {
        for (uint16_t language : kLanguages) {
            const auto it = record.localisedNames.find(language);
            const std::u16string& source = it != record.localisedNames.end() ? it->second : record.name;
            const std::u16string shown = ShownPresetName(record, language);
            Require(shown == TrimPresetName(source), "shown name is not the trimmed localised or stored name");
            Require(std::u16string(ShownPresetNameView(record, language)) == shown, "name view differs");
            Require(TrimPresetName(shown) == shown, "trimmed name trims again");
        }
    }

    // Tuning mode off: the table keeps no names, and a save writes the rest as read.
    PresetValueEncoder encoder(rewritten);
    for (const PresetRecord& record : plain.records) encoder.AddRecord(record.name, LocalisedNames(), record.values);
    Require(encoder.Finish(), "records without names cannot be written");
    const PresetReadResult nameless = ReadPresetValue(rewritten, 0);
    Require(nameless.clean && nameless.records.size() == plain.records.size(), "nameless value reads differently");
    for (size_t i = 0; i < nameless.records.size(); ++i) {
        Require(nameless.records[i].localisedNames.empty(), "names written with tuning mode off");
        Require(nameless.records[i].name == plain.records[i].name, "stored name changed without names");
        Require(nameless.records[i].values == plain.records[i].values, "values changed without names");
    }
    return 0;
}
