// The binary form of a "Presets%d" registry value, and the name rules that go with presets.
// No Windows header: this file also builds natively, so the reader runs under the sanitizers
// and a fuzzer. Names are UTF-16 code units in std::u16string so that both builds agree; the
// Windows side converts to and from CString.
//
// Layout (little-endian):
//   value   = [magic 52 50 43 46, version byte]  N:int32  record*N
//             (no magic: version 0, the value starts with N)
//   record  = string name
//             v1, v2: count:u8 (string localised, lang:u16)*count  pairs:u16
//             v0:     pairs:u32
//             (id:int32 value:int32)*pairs
//   string  = [FF FE FF: UTF-16LE follows; else single ANSI bytes] length characters
//   length  = <FF: u8 | FF u16 | FF FFFF u32 | FF FFFF FFFFFFFF u64
// The writer always writes version 2 and tags every string as UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t kPresetValueMagic = 0x46435052;
constexpr uint8_t kPresetValueVersion = 2;  // the newest version this reader knows, and the one written

// One preset as the value stores it. Whether a preset is a factory or a custom one is not stored:
// it follows from where the value was read (HKLM factory, HKCU custom).
struct PresetRecord {
    std::u16string name;                                 // as stored: neither trimmed nor localised
    std::map<uint16_t, std::u16string> localisedNames;   // language identifier -> name
    std::map<int32_t, int32_t> values;                   // parameter identifier -> value

    bool operator==(const PresetRecord& other) const
    {
        return name == other.name && localisedNames == other.localisedNames && values == other.values;
    }
    bool operator!=(const PresetRecord& other) const { return !(*this == other); }
};

// Why a read ended.
enum class PresetReadStatus {
    Complete,       // every announced record read, nothing left over
    Truncated,      // the value ends before the data it announces (a count or length too large)
    NegativeCount,  // N below 0
    NewerVersion,   // version byte above kPresetValueVersion: written by a newer product
    TrailingBytes,  // every record read, but bytes follow the last one
};

struct PresetReadResult {
    std::vector<PresetRecord> records;  // the records read whole, up to any damage
    bool clean = false;                 // status == Complete
    PresetReadStatus status = PresetReadStatus::Truncated;
    int version = -1;                   // the version the value declares (0 without magic); -1 if unread
    size_t wholeBytes = 0;              // offset just past the last whole record (or the header)
};

// Converts single-byte characters of the ANSI code page to UTF-16. The Windows side passes
// MultiByteToWideChar with the thread's code page; an empty function widens each byte as Latin-1.
using AnsiToUtf16 = std::function<std::u16string(const char* bytes, size_t count)>;

// Reads a value of version 0, 1 or 2. Never reads outside [data, data + size). Records before a
// damaged point are kept; a value of a newer version yields no record. effectFamily is the
// reading panel's: values below version 2 stored identifier 118 50 higher for family 1.
PresetReadResult ReadPresetValue(const uint8_t* data, size_t size, int effectFamily,
                                 const AnsiToUtf16& ansiToUtf16 = AnsiToUtf16());
PresetReadResult ReadPresetValue(const std::vector<uint8_t>& value, int effectFamily,
                                 const AnsiToUtf16& ansiToUtf16 = AnsiToUtf16());

// What one record of the value can hold: its counts are one byte and 16 bits wide.
constexpr size_t kMaxLocalisedNames = 0xFF;
constexpr size_t kMaxPresetPairs = 0xFFFF;

// Serialises records as version 2: localised names by ascending language, pairs by ascending
// identifier, so equal tables give equal bytes. A record with more names or pairs than the
// counts hold is written with the first kMaxLocalisedNames names and kMaxPresetPairs pairs in
// that order; the other records are written whole. False (out untouched) only for more than
// 2^31-1 records.
bool WritePresetValue(const std::vector<PresetRecord>& records, std::vector<uint8_t>& out);

// True for the characters that the Windows C runtime's iswspace classifies as white space.
bool IsPresetNameSpace(char16_t c);

// The name without leading and trailing white space (IsPresetNameSpace).
std::u16string TrimPresetName(const std::u16string& name);

// Preset-name equality: only the ASCII letters A-Z fold to a-z, every other unit compares as is.
bool PresetNamesEqualNoCase(const std::u16string& a, const std::u16string& b);

// The name a preset is listed under in a user-interface language: the localised name of that
// language when the record has one, else the stored name; then trimmed.
std::u16string ShownPresetName(const PresetRecord& record, uint16_t uiLanguage);
