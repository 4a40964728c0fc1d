// Loading and saving 200 presets of 43 pairs each, against reading and writing the same bytes
// with plain registry calls.
#include <windows.h>

#include <vector>

#include "bench_support.h"
#include "presets/preset_format.h"
#include "presets/preset_store.h"

namespace {

const wchar_t kKey[] = L"Software\\Kelvar Audio\\VexaAudio\\General\\Stream9";

void FillTable()
{
    CPresetTable& table = PresetTable(0);
    table.RemoveAll();
    for (int p = 0; p < 200; ++p) {
        CSinglePreset preset;
        preset.m_strName.Format(L"Custom preset %d", p);
        for (int i = 0; i < 43; ++i) preset.m_values[100 + i] = p * 7 + i;
        table.Add(preset);
    }
}

}  // namespace

int main()
{
    PresetContext ctx;
    ctx.strSettingsPath = kKey;
    ctx.nOutputDeviceType = 0;
    FillTable();
    SavePresets(ctx);

    // The floor: the same bytes through the registry and nothing else.
    std::vector<BYTE> bytes(1 << 20);
    DWORD size = static_cast<DWORD>(bytes.size());
    RegGetValueW(HKEY_CURRENT_USER, kKey, L"Presets0", RRF_RT_REG_BINARY, nullptr, bytes.data(), &size);
    bytes.resize(size);
    const int runs = 21;
    const double floorRead = MedianMilliseconds(runs, [&] {
        HKEY key;
        RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        std::vector<BYTE> buffer(size);
        DWORD n = size, type = 0;
        RegQueryValueExW(key, L"Presets0", nullptr, &type, nullptr, &n);
        RegQueryValueExW(key, L"Presets0", nullptr, &type, buffer.data(), &n);
        RegCloseKey(key);
    });
    const double floorWrite = MedianMilliseconds(runs, [&] {
        HKEY key;
        RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        RegSetValueExW(key, L"Presets0", 0, REG_BINARY, bytes.data(), size);
        RegCloseKey(key);
    });
    const double load = MedianMilliseconds(runs, [&] { LoadPresets(ctx); });
    const double save = MedianMilliseconds(runs, [&] { SavePresets(ctx); });

    std::printf("presets: %d presets, value of %lu bytes\n", PresetTable(0).GetSize(), size);
    Report("load 200 presets of 43 pairs", floorRead, load);
    Report("save 200 presets of 43 pairs", floorWrite, save);
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
    return 0;
}
