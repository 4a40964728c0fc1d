// Loading and saving 200 custom presets of 43 pairs each as a page does it: factory presets in
// the table, tuning mode on (the localised names kept) and a current-preset index stored. The
// floor is the registry work the store cannot avoid: the index read, then reading (or writing)
// the same bytes. Each round takes another of a few values whose contents differ, and floor and
// store alternate.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "presets/preset_format.h"
#include "presets/preset_store.h"

namespace {

constexpr int kVariants = 4;
constexpr int kPresets = 200;
constexpr int kPairs = 43;
constexpr int kFactoryPresets = 12;
constexpr int kDeviceType = 3;
const wchar_t kIndexName[] = L"CurrentPresetIndex3,0";

// Variant v is stored under stream 6 + v; the saves go to streams 4 and 5.
std::wstring StreamKey(int stream)
{
    return L"Software\\Kelvar Audio\\VexaAudio\\General\\Stream" + std::to_wstring(stream);
}

std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

// A custom value of its own for each variant: other names, other values, the same shape.
std::vector<uint8_t> VariantValue(int variant)
{
    std::vector<PresetRecord> records;
    for (int p = 0; p < kPresets; ++p) {
        PresetRecord r;
        const std::wstring number = std::to_wstring(p) + L"." + std::to_wstring(variant);
        r.name = U16(L"Custom preset " + number);
        r.localisedNames[0x0407] = U16(L"Eigene Voreinstellung " + number);
        r.localisedNames[0x040C] = U16(L"Pr\u00E9r\u00E9glage " + number);
        r.localisedNames[0x0411] = U16(L"\u30D7\u30EA\u30BB\u30C3\u30C8 " + number);
        for (int i = 0; i < kPairs; ++i) r.values[100 + 2 * i] = p * 7 + i * 3 + variant * 1000;
        records.push_back(std::move(r));
    }
    std::vector<uint8_t> bytes;
    WritePresetValue(records, bytes);
    return bytes;
}

void AddFactoryPresets()
{
    CPresetTable& table = PresetTable(0);
    for (int p = 0; p < kFactoryPresets; ++p) {
        CSinglePreset preset;
        preset.m_bFactory = 1;
        preset.m_strName.Format(L"Factory preset %d", p);
        for (int i = 0; i < kPairs; ++i) preset.m_values[100 + 2 * i] = p + i;
        table.Add(preset);
    }
}

std::vector<BYTE> ReadStored(const std::wstring& key)
{
    std::vector<BYTE> bytes(1 << 20);
    DWORD size = static_cast<DWORD>(bytes.size());
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"Presets0", RRF_RT_REG_BINARY, nullptr, bytes.data(), &size) !=
        ERROR_SUCCESS)
        return {};
    bytes.resize(size);
    return bytes;
}

HKEY CreateKey(const std::wstring& key)
{
    HKEY h = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &h,
                    nullptr);
    return h;
}

// What a load must read: the current-preset index, then the value, sized first.
void FloorRead(const std::wstring& key)
{
    HKEY h = CreateKey(key);
    DWORD type = 0, index = 0, size = sizeof index;
    RegQueryValueExW(h, kIndexName, nullptr, &type, reinterpret_cast<BYTE*>(&index), &size);
    RegCloseKey(h);
    h = CreateKey(key);
    DWORD n = 0;
    RegQueryValueExW(h, L"Presets0", nullptr, &type, nullptr, &n);
    std::vector<BYTE> buffer(n);
    RegQueryValueExW(h, L"Presets0", nullptr, &type, buffer.data(), &n);
    RegCloseKey(h);
}

void FloorWrite(const std::wstring& key, const std::vector<uint8_t>& bytes)
{
    HKEY h = CreateKey(key);
    RegSetValueExW(h, L"Presets0", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(h);
}

}  // namespace

int main()
{
    std::vector<std::wstring> keys;
    std::vector<std::vector<uint8_t>> values;
    std::vector<PresetContext> contexts;
    for (int v = 0; v < kVariants; ++v) {
        keys.push_back(StreamKey(6 + v));
        values.push_back(VariantValue(v));
        FloorWrite(keys[v], values[v]);
        HKEY h = CreateKey(keys[v]);
        const DWORD index = 5;
        RegSetValueExW(h, kIndexName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&index), sizeof index);
        RegCloseKey(h);
        PresetContext ctx;
        ctx.strSettingsPath = keys[v].c_str();
        ctx.nOutputDeviceType = kDeviceType;
        ctx.nTuning = 1;
        contexts.push_back(ctx);
    }
    PresetTable(0).RemoveAll();
    AddFactoryPresets();

    const int runs = 41;
    int variant = 0;
    auto pick = [&](int round) { variant = round % kVariants; };
    const Pair load = Alternate(
        runs, [&] { FloorRead(keys[variant]); }, [&] { LoadPresets(contexts[variant]); }, pick);

    // Each save writes the table of another variant, loaded untimed before it, over a value that
    // holds the previous one: floor and store each into a key of their own.
    const std::wstring floorKey = StreamKey(4), storeKey = StreamKey(5);
    PresetContext saving = contexts[0];
    saving.strSettingsPath = storeKey.c_str();
    const Pair save = Alternate(
        runs, [&] { FloorWrite(floorKey, values[variant]); }, [&] { SavePresets(saving); },
        [&](int round) {
            pick(round);
            LoadPresets(contexts[variant]);
        });

    // The figures count only if the store writes the very bytes it read.
    int failures = 0;
    for (int v = 0; v < kVariants; ++v) {
        LoadPresets(contexts[v]);
        if (PresetTable(0).GetSize() != kFactoryPresets + kPresets) ++failures;
        SavePresets(saving);
        if (ReadStored(storeKey) != values[v]) ++failures;
    }
    keys.push_back(floorKey);
    keys.push_back(storeKey);

    std::printf("presets: %d factory and %d custom presets, values of %zu bytes, %d variants\n", kFactoryPresets,
                kPresets, values[0].size(), kVariants);
    Report("load 200 presets of 43 pairs", load.floorMs, load.measuredMs);
    Report("save 200 presets of 43 pairs", save.floorMs, save.measuredMs);
    for (const std::wstring& key : keys) {
        RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    }
    if (failures) std::printf("presets: %d variants did not save as they were read\n", failures);
    return failures ? 1 : 0;
}
