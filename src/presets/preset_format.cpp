#include "presets/preset_format.h"

#include <algorithm>
#include <limits>

#include "model/control_ids.h"

namespace {

// A cursor over the value's bytes: every read checks what remains first.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}

    size_t Position() const { return m_nPos; }
    size_t Remaining() const { return m_nSize - m_nPos; }
    void Rewind() { m_nPos = 0; }

    bool ReadU8(uint8_t& out)
    {
        if (Remaining() < 1) return false;
        out = m_pData[m_nPos++];
        return true;
    }

    bool ReadU16(uint16_t& out)
    {
        if (Remaining() < 2) return false;
        out = static_cast<uint16_t>(m_pData[m_nPos] | (m_pData[m_nPos + 1] << 8));
        m_nPos += 2;
        return true;
    }

    bool ReadU32(uint32_t& out)
    {
        if (Remaining() < 4) return false;
        out = 0;
        for (int i = 3; i >= 0; --i) out = (out << 8) | m_pData[m_nPos + i];
        m_nPos += 4;
        return true;
    }

    bool ReadU64(uint64_t& out)
    {
        if (Remaining() < 8) return false;
        out = 0;
        for (int i = 7; i >= 0; --i) out = (out << 8) | m_pData[m_nPos + i];
        m_nPos += 8;
        return true;
    }

    bool ReadI32(int32_t& out)
    {
        uint32_t u;
        if (!ReadU32(u)) return false;
        out = static_cast<int32_t>(u);  // two's complement, as stored
        return true;
    }

    // Points at the next count bytes and moves past them.
    bool Take(size_t count, const uint8_t*& out)
    {
        if (Remaining() < count) return false;
        out = m_pData + m_nPos;
        m_nPos += count;
        return true;
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

// The length forms after a first byte of 0xFF whose word was not the Unicode tag.
bool ReadLongLength(ByteReader& r, uint16_t word, uint64_t& length)
{
    if (word < 0xFFFF) {
        length = word;
        return true;
    }
    uint32_t dword;
    if (!r.ReadU32(dword)) return false;
    if (dword < 0xFFFFFFFFu) {
        length = dword;
        return true;
    }
    return r.ReadU64(length);
}

bool ReadString(ByteReader& r, const AnsiToUtf16& ansiToUtf16, std::u16string& out)
{
    bool unicode = false;
    uint64_t length = 0;
    uint8_t byte;
    if (!r.ReadU8(byte)) return false;
    if (byte < 0xFF) {
        length = byte;
    } else {
        uint16_t word;
        if (!r.ReadU16(word)) return false;
        if (word == 0xFFFE) {
            // The tag, then the length once more. A second 0xFFFE word here is taken as a
            // length: only one tag can precede a length.
            unicode = true;
            if (!r.ReadU8(byte)) return false;
            if (byte < 0xFF) {
                length = byte;
            } else {
                if (!r.ReadU16(word)) return false;
                if (!ReadLongLength(r, word, length)) return false;
            }
        } else if (!ReadLongLength(r, word, length)) {
            return false;
        }
    }

    const uint8_t* chars;
    if (unicode) {
        if (length > r.Remaining() / 2) return false;
        const size_t count = static_cast<size_t>(length);
        if (!r.Take(count * 2, chars)) return false;
        out.resize(count);
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<char16_t>(chars[2 * i] | (chars[2 * i + 1] << 8));
        return true;
    }

    if (length > r.Remaining()) return false;
    const size_t count = static_cast<size_t>(length);
    if (!r.Take(count, chars)) return false;
    if (count == 0) {
        out.clear();
    } else if (ansiToUtf16) {
        out = ansiToUtf16(reinterpret_cast<const char*>(chars), count);
    } else {
        out.assign(chars, chars + count);
    }
    return true;
}

bool ReadRecord(ByteReader& r, int version, int effectFamily, const AnsiToUtf16& ansiToUtf16, PresetRecord& record)
{
    if (!ReadString(r, ansiToUtf16, record.name)) return false;

    uint32_t pairCount;
    if (version != 0) {
        uint8_t nameCount;
        if (!r.ReadU8(nameCount)) return false;
        for (unsigned i = 0; i < nameCount; ++i) {
            std::u16string localised;
            uint16_t language;
            if (!ReadString(r, ansiToUtf16, localised) || !r.ReadU16(language)) return false;
            record.localisedNames.insert_or_assign(language, std::move(localised));  // a later one replaces
        }
        uint16_t count16;
        if (!r.ReadU16(count16)) return false;
        pairCount = count16;
    } else if (!r.ReadU32(pairCount)) {
        return false;
    }

    if (pairCount > r.Remaining() / 8) return false;
    record.values.reserve(pairCount);
    for (uint32_t i = 0; i < pairCount; ++i) {
        int32_t id = 0, value = 0;
        r.ReadI32(id);
        r.ReadI32(value);
        // Before version 2 this parameter was stored 50 higher by the panels of family 1.
        if (version < 2 && effectFamily == 1 && id == IDC_DIALOG_AMOUNT)
            value = static_cast<int32_t>(static_cast<uint32_t>(value) - 50u);
        record.values.insert_or_assign(id, value);  // a repeated identifier keeps its last value
    }
    return true;
}

// The writer's stores go through a cursor into room sized beforehand: one resize per record
// instead of a growth check per byte.
uint8_t* PutU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    return p + 2;
}

uint8_t* PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    return p + 4;
}

uint8_t* PutU64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    return p + 8;
}

// Tag and length: FF FE FF, then the shortest length form that holds the length.
size_t StringHeaderSize(uint64_t length)
{
    if (length < 0xFF) return 4;
    if (length < 0xFFFE) return 6;
    if (length < 0xFFFFFFFFu) return 10;
    return 18;
}

size_t StringSize(std::u16string_view s) { return StringHeaderSize(s.size()) + 2 * s.size(); }

uint8_t* PutString(uint8_t* p, std::u16string_view s)
{
    *p++ = 0xFF;
    p = PutU16(p, 0xFFFE);
    const uint64_t length = s.size();
    if (length < 0xFF) {
        *p++ = static_cast<uint8_t>(length);
    } else if (length < 0xFFFE) {
        *p++ = 0xFF;
        p = PutU16(p, static_cast<uint16_t>(length));
    } else if (length < 0xFFFFFFFFu) {
        *p++ = 0xFF;
        p = PutU16(p, 0xFFFF);
        p = PutU32(p, static_cast<uint32_t>(length));
    } else {
        *p++ = 0xFF;
        p = PutU16(p, 0xFFFF);
        p = PutU32(p, 0xFFFFFFFFu);
        p = PutU64(p, length);
    }
    for (char16_t c : s) p = PutU16(p, static_cast<uint16_t>(c));
    return p;
}

constexpr size_t kHeaderSize = 9;  // magic, version, record count

// What the Windows C runtime's iswspace answers true for. Below U+0100 it uses its own Latin-1
// table, in which U+0085 (NEXT LINE) is a control character only; above, it asks
// GetStringTypeW(CT_CTYPE1) for C1_SPACE, which holds the Unicode space separators (Zs, Zl, Zp)
// but not U+200B, U+180E or U+FEFF. Measured the same way under Wine 8.0, whose GetStringTypeW
// does mark U+0085 as C1_SPACE while iswspace does not. The set is written out so that a trimmed
// name is the same in every build, whatever the host C library thinks.
constexpr char16_t kNameSpaces[] = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
    0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};

char16_t FoldAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

}  // namespace

PresetReadResult ReadPresetValue(const uint8_t* data, size_t size, int effectFamily, const AnsiToUtf16& ansiToUtf16)
{
    PresetReadResult result;
    if (!data) size = 0;
    ByteReader r(data, size);

    uint32_t first;
    if (!r.ReadU32(first)) return result;
    if (first == kPresetValueMagic) {
        uint8_t version;
        if (!r.ReadU8(version)) return result;
        result.version = version;
        if (version > kPresetValueVersion) {
            // Its layout is unknown: read nothing rather than misread it.
            result.status = PresetReadStatus::NewerVersion;
            result.wholeBytes = r.Position();
            return result;
        }
    } else {
        r.Rewind();
        result.version = 0;
    }

    int32_t count;
    if (!r.ReadI32(count)) return result;
    result.wholeBytes = r.Position();
    if (count < 0) {
        result.status = PresetReadStatus::NegativeCount;
        return result;
    }

    // No reservation from count: it is checked only by the records that follow.
    for (int32_t i = 0; i < count; ++i) {
        PresetRecord record;
        if (!ReadRecord(r, result.version, effectFamily, ansiToUtf16, record)) return result;
        result.records.push_back(std::move(record));
        result.wholeBytes = r.Position();
    }

    if (r.Remaining() != 0) {
        result.status = PresetReadStatus::TrailingBytes;
        return result;
    }
    result.status = PresetReadStatus::Complete;
    result.clean = true;
    return result;
}

PresetReadResult ReadPresetValue(const std::vector<uint8_t>& value, int effectFamily, const AnsiToUtf16& ansiToUtf16)
{
    return ReadPresetValue(value.data(), value.size(), effectFamily, ansiToUtf16);
}

PresetValueEncoder::PresetValueEncoder(std::vector<uint8_t>& out) : m_out(out)
{
    m_out.assign(kHeaderSize, 0);
    uint8_t* p = PutU32(m_out.data(), kPresetValueMagic);
    *p = kPresetValueVersion;
}

void PresetValueEncoder::AddRecord(std::u16string_view name, const LocalisedNames& localisedNames,
                                   const PresetValues& values)
{
    // A record beyond a count keeps what the count can hold rather than costing the whole
    // value: the lowest languages and identifiers, the maps' own order.
    const size_t nameCount = std::min<size_t>(localisedNames.size(), kMaxLocalisedNames);
    const size_t pairCount = std::min<size_t>(values.size(), kMaxPresetPairs);
    const auto namesEnd = localisedNames.begin() + static_cast<std::ptrdiff_t>(nameCount);
    const auto pairsEnd = values.begin() + static_cast<std::ptrdiff_t>(pairCount);

    size_t size = StringSize(name) + 1 + 2 + 8 * pairCount;
    for (auto it = localisedNames.begin(); it != namesEnd; ++it) size += StringSize(it->second) + 2;
    const size_t at = m_out.size();
    m_out.resize(at + size);

    uint8_t* p = PutString(m_out.data() + at, name);
    *p++ = static_cast<uint8_t>(nameCount);
    for (auto it = localisedNames.begin(); it != namesEnd; ++it) {
        p = PutString(p, it->second);
        p = PutU16(p, it->first);
    }
    p = PutU16(p, static_cast<uint16_t>(pairCount));
    for (auto it = values.begin(); it != pairsEnd; ++it) {
        p = PutU32(p, static_cast<uint32_t>(it->first));
        p = PutU32(p, static_cast<uint32_t>(it->second));
    }
    ++m_nRecords;
}

bool PresetValueEncoder::Finish()
{
    if (m_nRecords > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    PutU32(m_out.data() + 5, static_cast<uint32_t>(m_nRecords));
    return true;
}

bool WritePresetValue(const std::vector<PresetRecord>& records, std::vector<uint8_t>& out)
{
    if (records.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    PresetValueEncoder encoder(out);
    for (const PresetRecord& record : records) encoder.AddRecord(record.name, record.localisedNames, record.values);
    return encoder.Finish();
}

bool IsPresetNameSpace(char16_t c)
{
    for (char16_t space : kNameSpaces) {
        if (c == space) return true;
    }
    return false;
}

namespace {

std::u16string_view TrimmedView(std::u16string_view name)
{
    size_t first = 0;
    while (first < name.size() && IsPresetNameSpace(name[first])) ++first;
    size_t last = name.size();
    while (last > first && IsPresetNameSpace(name[last - 1])) --last;
    return name.substr(first, last - first);
}

}  // namespace

std::u16string TrimPresetName(const std::u16string& name) { return std::u16string(TrimmedView(name)); }

bool PresetNamesEqualNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAsciiLetter(a[i]) != FoldAsciiLetter(b[i])) return false;
    }
    return true;
}

std::u16string_view ShownPresetNameView(const PresetRecord& record, uint16_t uiLanguage)
{
    const auto localised = record.localisedNames.find(uiLanguage);
    return TrimmedView(localised != record.localisedNames.end() ? localised->second : record.name);
}

std::u16string ShownPresetName(const PresetRecord& record, uint16_t uiLanguage)
{
    return std::u16string(ShownPresetNameView(record, uiLanguage));
}
