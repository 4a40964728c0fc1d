#include "preset_store.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "afx/afxreg.h"
#include "presets/preset_format.h"
#include "settings/settings_path_rules.h"
#include "skin/ui_text.h"

namespace {

CPresetTable g_tables[kPresetSetCount];
// The settings key each table's custom presets were last loaded from.
std::wstring g_loadedFrom[kPresetSetCount];

// Key paths compare as the registry compares key names, letter case ignored, since callers
// spell the same key differently: CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN.
int CompareKeyPaths(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE);
}

// A settings key and a set.
struct DamagedValueKey {
    std::wstring strPath;
    int nPresetSet;

    bool operator<(const DamagedValueKey& other) const
    {
        if (nPresetSet != other.nPresetSet) return nPresetSet < other.nPresetSet;
        return CompareKeyPaths(strPath, other.strPath) == CSTR_LESS_THAN;
    }
};

// Values that did not read cleanly: each distinct bytes read, kept until a save has copied them
// aside before it overwrites the value.
std::map<DamagedValueKey, std::vector<std::vector<uint8_t>>> g_damagedValues;

// Backups are never replaced: each damaged value takes the first free name of
// "Presets%d.damaged", "Presets%d.damaged2", ... up to this many.
constexpr int kMaxBackups = 100;

LONG SetBinaryValue(HKEY hKey, const wchar_t* pszName, const BYTE* pData, DWORD nSize)
{
    return ::RegSetValueExW(hKey, pszName, 0, REG_BINARY, pData, nSize);
}

// Only the test build can replace the writer.
#ifdef VEXA_TEST_SEAMS
PresetValueWriter g_pfnWriteValue = SetBinaryValue;
#else
constexpr PresetValueWriter g_pfnWriteValue = SetBinaryValue;
#endif

int ClampSet(int nPresetSet) { return nPresetSet >= 0 && nPresetSet < kPresetSetCount ? nPresetSet : 0; }

CString ValueName(int nPresetSet)
{
    CString s;
    s.Format(L"Presets%d", nPresetSet);
    return s;
}

// wchar_t is a UTF-16 unit on Windows: the two string kinds share their units without a copy.
std::u16string_view U16View(const CString& s)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(s.GetString()), static_cast<size_t>(s.GetLength()));
}

CString FromU16(std::u16string_view s)
{
    return CString(reinterpret_cast<const wchar_t*>(s.data()), static_cast<int>(s.size()));
}

// Untagged names are single bytes of the thread's ANSI code page, which follows its locale.
std::u16string AnsiToUtf16ThreadAcp(const char* bytes, size_t count)
{
    if (!count) return std::u16string();
    const int n = ::MultiByteToWideChar(CP_THREAD_ACP, 0, bytes, static_cast<int>(count), nullptr, 0);
    if (n <= 0) return std::u16string();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, bytes, static_cast<int>(count), &wide[0], n);
    return std::u16string(wide.begin(), wide.end());
}

bool QueryValue(HKEY hKey, int nPresetSet, std::vector<uint8_t>& bytes)
{
    const CString name = ValueName(nPresetSet);
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(hKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY)
        return false;
    bytes.resize(size);
    DWORD read = size;
    if (::RegQueryValueExW(hKey, name, nullptr, &type, bytes.empty() ? nullptr : bytes.data(), &read) !=
            ERROR_SUCCESS ||
        type != REG_BINARY)
        return false;
    bytes.resize(read);
    return true;
}

// The records of the key's value; a value that did not read cleanly is remembered, so that a
// save keeps it aside before replacing it.
std::vector<PresetRecord> ReadRecords(const PresetContext& ctx, HKEY hRoot, HKEY hKey, const CString& strKey)
{
    std::vector<uint8_t> bytes;
    if (!QueryValue(hKey, ctx.nPresetSet, bytes)) return {};
    PresetReadResult result = ReadPresetValue(bytes, ctx.nEffectFamily, AnsiToUtf16ThreadAcp);
    if (!result.clean && hRoot == HKEY_CURRENT_USER) {
        std::vector<std::vector<uint8_t>>& pending = g_damagedValues[{strKey.str(), ctx.nPresetSet}];
        if (std::find(pending.begin(), pending.end(), bytes) == pending.end()) pending.push_back(bytes);
    }
    return std::move(result.records);
}

// A record as the table lists it.
CSinglePreset PresetOf(const PresetContext& ctx, PresetRecord&& record, LANGID language, int bFactory)
{
    CSinglePreset preset;
    preset.m_bFactory = bFactory;
    preset.m_strName = FromU16(ShownPresetNameView(record, language));
    if (ctx.nTuning == 1) preset.m_names = std::move(record.localisedNames);
    preset.m_values = std::move(record.values);
    if (bFactory)
        if (const UINT id = EnglishNameId(preset.m_strName)) preset.m_strName = LoadUiString(id);
    return preset;
}

// Appends the presets of one value to the table. Reading needs no more than read access, so a
// key the user may not change still shows its presets.
void ReadPresets(const PresetContext& ctx, HKEY hRoot, const CString& strKey, int bFactory)
{
    CRegKey key;
    const LONG rc =
        hRoot == HKEY_LOCAL_MACHINE ? key.Open(hRoot, strKey, KEY_READ) : key.Create(hRoot, strKey, KEY_READ);
    if (rc != ERROR_SUCCESS) return;
    const LANGID language = UiLanguage();
    CPresetTable& table = g_tables[ClampSet(ctx.nPresetSet)];
    for (PresetRecord& record : ReadRecords(ctx, hRoot, key, strKey))
        table.Add(PresetOf(ctx, std::move(record), language, bFactory));
}

CString BackupName(int nPresetSet, int nNumber)
{
    CString s = ValueName(nPresetSet) + L".damaged";
    if (nNumber > 1) {
        CString number;
        number.Format(L"%d", nNumber);
        s += number;
    }
    return s;
}

// Writes the bytes under the first free backup name; bytes that a backup already holds count as
// kept. False when the registry refused them or every name is taken.
bool KeepAside(HKEY hKey, int nPresetSet, const std::vector<uint8_t>& bytes)
{
    for (int n = 1; n <= kMaxBackups; ++n) {
        const CString name = BackupName(nPresetSet, n);
        DWORD type = 0, size = 0;
        const LONG rc = ::RegQueryValueExW(hKey, name, nullptr, &type, nullptr, &size);
        if (rc == ERROR_FILE_NOT_FOUND)
            return g_pfnWriteValue(hKey, name, bytes.empty() ? nullptr : bytes.data(),
                                   static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
        if (rc == ERROR_SUCCESS && type == REG_BINARY && size == bytes.size()) {
            std::vector<uint8_t> held(size);
            DWORD read = size;
            if (::RegQueryValueExW(hKey, name, nullptr, &type, held.empty() ? nullptr : held.data(), &read) ==
                    ERROR_SUCCESS &&
                read == size && held == bytes)
                return true;
        }
    }
    return false;
}

// Keeps every damaged value read from this key before a save replaces it. False when one could
// not be kept: the save must then leave the value as it is.
bool BackUpDamagedValues(const CRegKey& key, const PresetContext& ctx)
{
    auto it = g_damagedValues.find({ctx.strSettingsPath.str(), ctx.nPresetSet});
    if (it == g_damagedValues.end()) return true;
    std::vector<std::vector<uint8_t>>& pending = it->second;
    while (!pending.empty()) {
        if (!KeepAside(key, ctx.nPresetSet, pending.front())) return false;
        pending.erase(pending.begin());
    }
    g_damagedValues.erase(it);
    return true;
}

// The records become the key's value once every damaged value read from the key is kept aside.
// False when the registry refused either: the value is then as it was.
bool WriteRecords(const CRegKey& key, const PresetContext& ctx, const std::vector<PresetRecord>& records)
{
    std::vector<uint8_t> bytes;
    if (!WritePresetValue(records, bytes)) return false;
    if (!BackUpDamagedValues(key, ctx)) return false;
    return g_pfnWriteValue(key, ValueName(ctx.nPresetSet), bytes.data(), static_cast<DWORD>(bytes.size())) ==
           ERROR_SUCCESS;
}

// The table's custom presets become the records the key holds; returns the number of factory
// presets, which stand before them.
int ReplaceCustomPresets(const PresetContext& ctx, std::vector<PresetRecord>&& records)
{
    const int set = ClampSet(ctx.nPresetSet);
    CPresetTable& table = g_tables[set];
    for (int i = table.GetSize() - 1; i >= 0; --i)
        if (!table[i].m_bFactory) table.RemoveAt(i);
    const int nFactory = table.GetSize();
    const LANGID language = UiLanguage();
    for (PresetRecord& record : records) table.Add(PresetOf(ctx, std::move(record), language, 0));
    g_loadedFrom[set] = ctx.strSettingsPath.str();
    return nFactory;
}

// The first record listed under the name in the interface language, or -1.
int FindRecord(const std::vector<PresetRecord>& records, const CString& strName)
{
    const LANGID language = UiLanguage();
    for (size_t i = 0; i < records.size(); ++i)
        if (PresetNamesEqualNoCase(ShownPresetNameView(records[i], language), U16View(strName)))
            return static_cast<int>(i);
    return -1;
}

// Opens the panel settings key for a change of its presets and reads what it holds now.
bool OpenForChange(const PresetContext& ctx, CRegKey& key, std::vector<PresetRecord>& records)
{
    if (key.Create(HKEY_CURRENT_USER, ctx.strSettingsPath, KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
    records = ReadRecords(ctx, HKEY_CURRENT_USER, key, ctx.strSettingsPath);
    return true;
}

}  // namespace

void ResetPresetStore()
{
    for (int i = 0; i < kPresetSetCount; ++i) {
        g_tables[i].RemoveAll();
        g_loadedFrom[i].clear();
    }
    g_damagedValues.clear();
}

CPresetTable& PresetTable(int nPresetSet) { return g_tables[ClampSet(nPresetSet)]; }

bool PresetNamesEqual(const CString& a, const CString& b) { return PresetNamesEqualNoCase(U16View(a), U16View(b)); }

CSinglePreset* FindPreset(int nPresetSet, const CString& strName, int* pIndex)
{
    CPresetTable& table = PresetTable(nPresetSet);
    for (int i = 0; i < table.GetSize(); ++i) {
        if (PresetNamesEqual(table[i].m_strName, strName)) {
            if (pIndex) *pIndex = i;
            return &table[i];
        }
    }
    return nullptr;
}

CString PresetNameAt(int nPresetSet, int nIndex)
{
    const CPresetTable& table = PresetTable(nPresetSet);
    return nIndex >= 0 && nIndex < table.GetSize() ? table[nIndex].m_strName : CString();
}

CString LoadPresets(const PresetContext& ctx)
{
    const CString strCurrent = GetCurrentPresetName(ctx);
    const int set = ClampSet(ctx.nPresetSet);
    CPresetTable& table = g_tables[set];
    if (set == 1) {
        table.RemoveAll();
        ReadPresets(ctx, HKEY_LOCAL_MACHINE, kGeneralKeyPath, 1);
    } else {
        for (int i = table.GetSize() - 1; i >= 0; --i)
            if (!table[i].m_bFactory) table.RemoveAt(i);
    }
    ReadPresets(ctx, HKEY_CURRENT_USER, ctx.strSettingsPath, 0);
    g_loadedFrom[set] = ctx.strSettingsPath.str();
    return strCurrent;
}

bool HoldsCustomPresetsOf(const PresetContext& ctx)
{
    // Stream 0's path ends in a backslash and names the same key as the base path.
    auto trimmed = [](std::wstring path) {
        while (!path.empty() && path.back() == L'\\') path.pop_back();
        return path;
    };
    return CompareKeyPaths(trimmed(g_loadedFrom[ClampSet(ctx.nPresetSet)]), trimmed(ctx.strSettingsPath.str())) ==
           CSTR_EQUAL;
}

bool SavePresets(const PresetContext& ctx)
{
    std::vector<uint8_t> bytes;
    PresetValueEncoder encoder(bytes);
    const CPresetTable& table = PresetTable(ctx.nPresetSet);
    for (int i = 0; i < table.GetSize(); ++i) {
        const CSinglePreset& preset = table[i];
        if (!preset.m_bFactory) encoder.AddRecord(U16View(preset.m_strName), preset.m_names, preset.m_values);
    }
    if (!encoder.Finish()) return false;

    CRegKey key;
    if (key.Create(HKEY_CURRENT_USER, ctx.strSettingsPath, KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
    if (!BackUpDamagedValues(key, ctx)) return false;
    return g_pfnWriteValue(key, ValueName(ctx.nPresetSet), bytes.data(), static_cast<DWORD>(bytes.size())) ==
           ERROR_SUCCESS;
}

bool StorePreset(const PresetContext& ctx, const CSinglePreset& preset, int* pIndex)
{
    CRegKey key;
    std::vector<PresetRecord> records;
    if (!OpenForChange(ctx, key, records)) return false;
    PresetRecord record;
    record.name.assign(U16View(preset.m_strName));
    record.localisedNames = preset.m_names;
    record.values = preset.m_values;
    int at = FindRecord(records, preset.m_strName);
    if (at >= 0) {
        records[static_cast<size_t>(at)] = std::move(record);
    } else {
        at = static_cast<int>(records.size());
        records.push_back(std::move(record));
    }
    if (!WriteRecords(key, ctx, records)) return false;
    const int nFactory = ReplaceCustomPresets(ctx, std::move(records));
    if (pIndex) *pIndex = nFactory + at;
    return true;
}

bool RemoveStoredPreset(const PresetContext& ctx, const CString& strName, int* pIndex)
{
    CRegKey key;
    std::vector<PresetRecord> records;
    if (!OpenForChange(ctx, key, records)) return false;
    // Gone already (another page or process deleted it): nothing to write.
    const int at = FindRecord(records, strName);
    if (at >= 0) {
        records.erase(records.begin() + at);
        if (!WriteRecords(key, ctx, records)) return false;
    }
    const int nFactory = ReplaceCustomPresets(ctx, std::move(records));
    if (pIndex && at >= 0) *pIndex = nFactory + at;
    return true;
}

#ifdef VEXA_TEST_SEAMS
PresetValueWriter SetPresetValueWriter(PresetValueWriter writer)
{
    const PresetValueWriter previous = g_pfnWriteValue;
    g_pfnWriteValue = writer ? writer : SetBinaryValue;
    return previous;
}
#endif

CString CurrentPresetIndexName(const PresetContext& ctx)
{
    CString s;
    s.Format(L"CurrentPresetIndex%d,%d", ctx.nPresetSet == 1 ? 0 : ctx.nOutputDeviceType, ctx.nPresetSet);
    return s;
}

int ReadCurrentPresetIndex(const PresetContext& ctx)
{
    if (ctx.nOutputDeviceType < 0) return -1;
    CRegKey key;
    if (key.Create(HKEY_CURRENT_USER, ctx.strSettingsPath, KEY_READ) != ERROR_SUCCESS) return -1;
    DWORD stored = 0;
    if (key.QueryDWORDValue(CurrentPresetIndexName(ctx), stored, true) == ERROR_SUCCESS)
        return static_cast<int>(stored);

    // The earlier form kept the preset's name.
    CString legacyName;
    legacyName.Format(L"CurrentPreset%d,%d", ctx.nPresetSet == 1 ? 0 : ctx.nOutputDeviceType, ctx.nPresetSet);
    BYTE buffer[200] = {};
    DWORD type = 0, size = sizeof(buffer);
    CString name;
    if (::RegQueryValueExW(key, legacyName, nullptr, &type, buffer, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        const auto* text = reinterpret_cast<const wchar_t*>(buffer);
        const DWORD chars = size / sizeof(wchar_t);
        if (size != 0 && size % 2 == 0 && text[chars - 1] == 0) name = text;
    }
    key.Close();
    if (name == LoadUiString(1120)) name = LoadUiString(1132);

    int index = -1;
    FindPreset(ctx.nPresetSet, name, &index);
    if (index == -1 && ctx.nPresetSet == 1) FindPreset(ctx.nPresetSet, LoadUiString(1106), &index);
    if (index == -1) {
        index = ctx.nTuningIndex;
        if (ctx.pbPresetIndexPending) *ctx.pbPresetIndexPending = 1;
    }
    if (index != -1) WriteCurrentPresetIndex(ctx, index);
    return index;
}

bool WriteCurrentPresetIndex(const PresetContext& ctx, int nIndex)
{
    CRegKey key;
    if (key.Create(HKEY_CURRENT_USER, ctx.strSettingsPath, KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
    if (nIndex != -1)
        return key.SetDWORDValue(CurrentPresetIndexName(ctx), static_cast<DWORD>(nIndex)) == ERROR_SUCCESS;
    const LONG rc = ::RegDeleteValueW(key, CurrentPresetIndexName(ctx));
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool SelectPresetByName(const PresetContext& ctx, const CString& strName)
{
    int index = -1;
    FindPreset(ctx.nPresetSet, strName, &index);
    return WriteCurrentPresetIndex(ctx, index);
}

CString GetCurrentPresetName(const PresetContext& ctx)
{
    return PresetNameAt(ctx.nPresetSet, ReadCurrentPresetIndex(ctx));
}

bool ClearCurrentPresetIndices()
{
    bool bCleared = true;
    for (const wchar_t* kindName : {L"APORenderA", L"APORenderDockA"}) {
        for (uint32_t stream = 0; stream <= 9; ++stream) {
            CRegKey key;
            const std::wstring path = SettingsPathForStream(kindName, stream);
            const LONG rc = key.Open(HKEY_CURRENT_USER, path.c_str(), KEY_ALL_ACCESS);
            if (rc != ERROR_SUCCESS) {
                if (rc != ERROR_FILE_NOT_FOUND) bCleared = false;
                continue;
            }
            for (int type = 0; type <= 59; ++type) {
                for (int set = 0; set <= 2; ++set) {
                    CString name;
                    name.Format(L"CurrentPresetIndex%d,%d", type, set);
                    const LONG deleted = ::RegDeleteValueW(key, name);
                    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) bCleared = false;
                }
            }
        }
    }
    return bCleared;
}
