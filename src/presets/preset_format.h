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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr uint32_t kPresetValueMagic = 0x46435052;
constexpr uint8_t kPresetValueVersion = 2;  // the newest version this reader knows, and the one written

// A small map kept as one block of (key, value) pairs sorted by key: a preset has a few dozen
// pairs, so a search of one block beats a tree node per pair, and keys that arrive in ascending
// order, as a value holds them, are appended. Iteration is read-only so the order cannot break.
template <class Key, class Value>
class SortedPairs {
public:
    using value_type = std::pair<Key, Value>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = const_iterator;
    using const_reverse_iterator = typename std::vector<value_type>::const_reverse_iterator;

    SortedPairs() = default;
    // As std::map's: of equal keys the first is kept.
    SortedPairs(std::initializer_list<value_type> pairs)
    {
        for (const value_type& pair : pairs) {
            auto at = LowerBound(pair.first);
            if (at == m_pairs.end() || at->first != pair.first) m_pairs.insert(at, pair);
        }
    }

    const_iterator begin() const { return m_pairs.begin(); }
    const_iterator end() const { return m_pairs.end(); }
    const_reverse_iterator rbegin() const { return m_pairs.rbegin(); }
    const_reverse_iterator rend() const { return m_pairs.rend(); }
    size_t size() const { return m_pairs.size(); }
    bool empty() const { return m_pairs.empty(); }
    void clear() { m_pairs.clear(); }
    void reserve(size_t count) { m_pairs.reserve(count); }

    const_iterator find(const Key& key) const
    {
        const auto at = std::lower_bound(m_pairs.begin(), m_pairs.end(), key, KeyLess);
        return at != m_pairs.end() && at->first == key ? at : m_pairs.end();
    }
    size_t count(const Key& key) const { return find(key) != end() ? 1 : 0; }
    const Value& at(const Key& key) const
    {
        const auto it = find(key);
        if (it == end()) throw std::out_of_range("SortedPairs::at");
        return it->second;
    }

    // The value of the key, inserted as Value() when missing. The reference lasts until the
    // next insertion.
    Value& operator[](const Key& key) { return Slot(key)->second; }
    void insert_or_assign(const Key& key, Value value) { Slot(key)->second = std::move(value); }
    size_t erase(const Key& key)
    {
        const auto at = LowerBound(key);
        if (at == m_pairs.end() || at->first != key) return 0;
        m_pairs.erase(at);
        return 1;
    }

    bool operator==(const SortedPairs& other) const { return m_pairs == other.m_pairs; }
    bool operator!=(const SortedPairs& other) const { return m_pairs != other.m_pairs; }

private:
    static bool KeyLess(const value_type& pair, const Key& key) { return pair.first < key; }

    typename std::vector<value_type>::iterator LowerBound(const Key& key)
    {
        return std::lower_bound(m_pairs.begin(), m_pairs.end(), key, KeyLess);
    }
    typename std::vector<value_type>::iterator Slot(const Key& key)
    {
        if (m_pairs.empty() || m_pairs.back().first < key) {
            m_pairs.emplace_back(key, Value());
            return m_pairs.end() - 1;
        }
        auto at = LowerBound(key);
        if (at->first != key) at = m_pairs.emplace(at, key, Value());
        return at;
    }

    std::vector<value_type> m_pairs;
};

using PresetValues = SortedPairs<int32_t, int32_t>;            // parameter identifier -> value
using LocalisedNames = SortedPairs<uint16_t, std::u16string>;  // language identifier -> name

// One preset as the value stores it. Whether a preset is a factory or a custom one is not stored:
// it follows from where the value was read (HKLM factory, HKCU custom).
struct PresetRecord {
    std::u16string name;  // as stored: neither trimmed nor localised
    LocalisedNames localisedNames;
    PresetValues values;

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
    int version = -1;       // the version the value declares (0 without magic); -1 if unread
    size_t wholeBytes = 0;  // offset just past the last whole record (or the header)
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

// Serialises a value as version 2 into `out`, which it empties first, one record at a time, so
// that a caller with its own table writes from it without building records. The one writer of
// the layout: WritePresetValue goes through it too.
class PresetValueEncoder {
public:
    explicit PresetValueEncoder(std::vector<uint8_t>& out);
    // Localised names by ascending language, pairs by ascending identifier (the order the maps
    // keep), so equal tables give equal bytes. Beyond a count, the first kMaxLocalisedNames
    // names and kMaxPresetPairs pairs in that order.
    void AddRecord(std::u16string_view name, const LocalisedNames& localisedNames, const PresetValues& values);
    // Writes the number of records into the header; false for more than 2^31-1 records.
    bool Finish();

private:
    std::vector<uint8_t>& m_out;
    size_t m_nRecords = 0;
};

// The records through PresetValueEncoder. A record beyond a count keeps what the count holds;
// the other records are written whole. False (out untouched) only for more than 2^31-1 records.
bool WritePresetValue(const std::vector<PresetRecord>& records, std::vector<uint8_t>& out);

// True for the characters that the Windows C runtime's iswspace classifies as white space.
bool IsPresetNameSpace(char16_t c);

// The name without leading and trailing white space (IsPresetNameSpace).
std::u16string TrimPresetName(const std::u16string& name);

// Preset-name equality: only the ASCII letters A-Z fold to a-z, every other unit compares as is.
bool PresetNamesEqualNoCase(std::u16string_view a, std::u16string_view b);

// The name a preset is listed under in a user-interface language: the localised name of that
// language when the record has one, else the stored name; then trimmed.
std::u16string ShownPresetName(const PresetRecord& record, uint16_t uiLanguage);
// The same as a view into the record, for a caller that copies it once into its own string.
std::u16string_view ShownPresetNameView(const PresetRecord& record, uint16_t uiLanguage);
