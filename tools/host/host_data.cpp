#include "host_data.h"

#include <mmdeviceapi.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <sstream>

#include "VexaAudioCorvane3.h"

const wchar_t kHostSettingsKey[] = L"Software\\Vexa Audio Sample Host";

namespace {

struct NamedId {
    int32_t id;
    const char* name;
};
// Generated from the public header when the host is built.
const NamedId kParameterNames[] = {
#include "parameter_names.inc"
};

std::wstring SafeKeyName(const std::wstring& id)
{
    // A key name cannot hold a backslash; an endpoint identifier never needs one.
    std::wstring name = id.empty() ? std::wstring(L"default") : id;
    for (wchar_t& c : name)
        if (c == L'\\') c = L'_';
    return name;
}

}  // namespace

const std::vector<HostPage>& HostPages()
{
    using G = PageGroup;
    // clang-format off
    static const std::vector<HostPage> pages = {
        {L"ZP40", G::Playback, L"Playback"},
        {L"ZP41", G::Playback, L"Playback"},
        {L"ZP24", G::Playback, L"Playback"},
        {L"ZP34", G::Playback, L"Playback"},
        {L"ZP19", G::Playback, L"Playback"},
        {L"ZP08", G::Playback, L"Playback"},
        {L"ZP12", G::Playback, L"Playback"},
        {L"ZP16", G::Playback, L"Playback"},
        {L"ZP11", G::Playback, L"Playback, compact"},
        {L"ZP28", G::Playback, L"Playback, volume"},
        {L"ZP36", G::Playback, L"Playback, volume"},
        {L"ZP01", G::Playback, L"Playback, surround"},
        {L"ZP20", G::Playback, L"Playback, surround"},
        {L"ZP21", G::Playback, L"Simple playback"},
        {L"ZP02", G::Playback, L"Simple playback"},
        {L"ZP07", G::Playback, L"Simple playback"},
        {L"ZP37", G::Playback, L"Simple playback"},
        {L"ZP31", G::Playback, L"Simple playback"},
        {L"ZP33", G::Playback, L"Simple playback"},
        {L"ZP39", G::Playback, L"Simple playback"},
        {L"ZP09", G::Playback, L"Simple playback"},
        {L"ZP13", G::Playback, L"Simple playback"},
        {L"ZP23", G::Equaliser, L"Equaliser"},
        {L"ZP29", G::Equaliser, L"Equaliser"},
        {L"ZP35", G::Equaliser, L"Equaliser"},
        {L"ZP38", G::Equaliser, L"Equaliser"},
        {L"ZP04", G::Equaliser, L"Equaliser"},
        {L"ZP05", G::Equaliser, L"Equaliser"},
        {L"ZP15", G::Equaliser, L"Equaliser (no page)"},
        {L"ZP42", G::Microphone, L"Microphone"},
        {L"ZP43", G::Microphone, L"Microphone"},
        {L"ZP44", G::Microphone, L"Microphone"},
        {L"ZP45", G::Microphone, L"Microphone"},
        {L"ZP25", G::Microphone, L"Microphone"},
        {L"ZP10", G::Microphone, L"Microphone"},
        {L"ZP26", G::Microphone, L"Microphone"},
        {L"ZP27", G::Microphone, L"Microphone"},
        {L"ZP17", G::Microphone, L"Microphone"},
        {L"ZP18", G::Microphone, L"Microphone"},
        {L"ZP32", G::Microphone, L"Conference microphone"},
        {L"ZP22", G::Microphone, L"Simple microphone"},
        {L"ZP30", G::Microphone, L"Simple microphone"},
        {L"ZP03", G::Microphone, L"Simple microphone"},
        {L"ZP06", G::Microphone, L"Simple microphone"},
        {L"ZP14", G::Microphone, L"Simple microphone (no page)"},
    };
    // clang-format on
    return pages;
}

const HostPage* FindHostPage(const std::wstring& code)
{
    for (const HostPage& page : HostPages())
        if (code == page.code) return &page;
    return nullptr;
}

bool IsCapturePage(const HostPage& page) { return page.group == PageGroup::Microphone; }

const wchar_t* GroupName(PageGroup group)
{
    switch (group) {
    case PageGroup::Playback: return L"Playback";
    case PageGroup::Equaliser: return L"Equaliser";
    case PageGroup::Microphone: return L"Microphone";
    }
    return L"";
}

// ---------------------------------------------------------------------------------------------

ParameterStore::ParameterStore(std::wstring endpointId)
    : m_keyPath(std::wstring(kHostSettingsKey) + L"\\Settings\\" + SafeKeyName(endpointId))
{
}

void ParameterStore::Store(int32_t id, int32_t value) const
{
    const std::wstring name = std::to_wstring(id);
    const DWORD data = static_cast<DWORD>(value);
    const LONG rc = RegSetKeyValueW(HKEY_CURRENT_USER, m_keyPath.c_str(), name.c_str(), REG_DWORD, &data, sizeof data);
    if (rc != ERROR_SUCCESS) std::fprintf(stderr, "cannot store parameter %d (error %ld)\n", id, rc);
}

ParameterPairs ParameterStore::Load() const
{
    ParameterPairs pairs;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, m_keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return pairs;
    for (DWORD i = 0;; ++i) {
        wchar_t name[32];
        DWORD nameLength = 32, type = 0, data = 0, size = sizeof data;
        const LONG rc = RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof data) continue;
        wchar_t* end = nullptr;
        const long id = std::wcstol(name, &end, 10);
        if (end != name && *end == 0) pairs.emplace_back(static_cast<int32_t>(id), static_cast<int32_t>(data));
    }
    RegCloseKey(key);
    return pairs;
}

void ParameterStore::ClearAll()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(kHostSettingsKey) + L"\\Settings").c_str());
}

// ---------------------------------------------------------------------------------------------

std::vector<FactoryPreset> LoadFactoryPresets(const std::wstring& file)
{
    std::vector<FactoryPreset> presets;
    std::ifstream in(file.c_str());
    if (!in) {
        std::fprintf(stderr, "no factory presets: cannot read the data file\n");
        return presets;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream words(line);
        std::string set;
        words >> set;
        const size_t colon = line.find(':');
        bool ok = (set == "render" || set == "capture") && colon != std::string::npos;
        FactoryPreset preset;
        preset.capture = set == "capture";
        if (ok) {
            const size_t start = line.find(set) + set.size();
            std::string name = line.substr(start, colon - start);
            name.erase(0, name.find_first_not_of(' '));
            name.erase(name.find_last_not_of(' ') + 1);
            ok = !name.empty();
            preset.name.assign(name.begin(), name.end());  // the names are plain ASCII
            std::istringstream pairs(line.substr(colon + 1));
            std::string pair;
            while (ok && pairs >> pair) {
                int id = 0, value = 0;
                char equals = 0, extra = 0;
                std::istringstream one(pair);
                ok = (one >> id >> equals >> value) && equals == '=' && !(one >> extra);
                if (ok) preset.pairs.emplace_back(id, value);
            }
            ok = ok && !preset.pairs.empty();
        }
        if (!ok) {
            std::fprintf(stderr, "factory presets, line %d: expected \"render|capture Name: id=value ...\"\n", number);
            continue;
        }
        presets.push_back(std::move(preset));
    }
    return presets;
}

std::string ParameterName(int32_t id)
{
    for (const NamedId& n : kParameterNames)
        if (n.id == id) return n.name;
    return "parameter " + std::to_string(id);
}

std::wstring DefaultEndpointId(bool capture)
{
    std::wstring result;
    IMMDeviceEnumerator* enumerator = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(&enumerator))))
        return result;
    IMMDevice* device = nullptr;
    if (SUCCEEDED(enumerator->GetDefaultAudioEndpoint(capture ? eCapture : eRender, eMultimedia, &device))) {
        LPWSTR id = nullptr;
        if (SUCCEEDED(device->GetId(&id)) && id) {
            result = id;
            CoTaskMemFree(id);
        }
        device->Release();
    }
    enumerator->Release();
    return result;
}
