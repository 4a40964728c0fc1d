#include "settings_path_rules.h"

#include <cwchar>

const wchar_t kGeneralKeyPath[] = L"Software\\Kelvar Audio\\VexaAudio\\General";
const wchar_t kDockGeneralKeyPath[] = L"Software\\Kelvar Audio\\VexaAudio_Dock\\General";

namespace {

struct KindName {
    const wchar_t* name;
    uint32_t kind;
    bool dock;
};

// clang-format off
const KindName kKindNames[] = {
    {L"APORenderGFX", 0, false},       {L"APORenderA", 0, false},         {L"ExternalModule", 0, false},
    {L"APOQXCaptureLFX", 4, false},    {L"APOQXCaptureA", 4, false},      {L"APORenderB", 6, false},
    {L"APORenderDockA", 8, true},      {L"APORenderDockB", 9, true},      {L"APOQXCaptureDock", 12, true},
    {L"APOQXCaptureDockA", 12, true},  {L"APOQXCaptureB", 13, false},     {L"APOQXCaptureDockB", 14, true},
};
// clang-format on

const KindName* FindKindName(const std::wstring& kindName)
{
    for (const KindName& k : kKindNames)
        if (kindName == k.name) return &k;
    return nullptr;
}

// Product folder of each effect kind; null where the kind has no module.
const wchar_t* const kModuleFolders[15] = {
    L"VexaAudio",
    nullptr,
    L"VexaVolumeSD",
    nullptr,
    L"VexaVoice",
    L"VexaSpeech",
    L"VexaAudio_B",
    L"VexaVoice_PSS",
    L"VexaAudio_DockA",
    L"VexaAudio_DockB",
    nullptr,
    L"VexaAudio",
    L"VexaVoice_Dock_A",
    L"VexaVoice_B",
    L"VexaVoice_Dock_B",
};

}  // namespace

bool GetModuleKeyPath(uint32_t kind, uint32_t stream, wchar_t* buffer)
{
    if (!buffer || kind >= 15 || !kModuleFolders[kind]) return false;
    std::wstring path = L"SOFTWARE\\Kelvar Audio\\";
    path += kModuleFolders[kind];
    path += stream == 0 ? L"\\General" : L"\\Stream" + std::to_wstring(stream);
    if (path.size() >= kRegistryPathChars) return false;
    std::wmemcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

uint32_t EffectKindFromName(const std::wstring& kindName)
{
    const KindName* k = FindKindName(kindName);
    return k ? k->kind : 0;
}

bool IsDockKindName(const std::wstring& kindName)
{
    const KindName* k = FindKindName(kindName);
    return k && k->dock;
}

std::wstring SettingsBasePath(const std::wstring& kindName)
{
    return IsDockKindName(kindName) ? kDockGeneralKeyPath : kGeneralKeyPath;
}

std::wstring AppendStreamPart(const std::wstring& base, uint32_t stream)
{
    std::wstring path = base + L"\\";
    if (stream > 0) path += L"Stream" + std::to_wstring(stream);
    return path;
}

std::wstring SettingsPathForStream(const std::wstring& kindName, uint32_t stream)
{
    if (kindName.empty() || stream > 9) return kGeneralKeyPath;
    return AppendStreamPart(SettingsBasePath(kindName), stream);
}

int FindStreamForEndpoint(const StreamMap& map, const std::string& ansiEndpointId)
{
    if (ansiEndpointId.empty()) return -1;
    for (const auto& [stream, id] : map)
        if (id == ansiEndpointId) return static_cast<int>(stream);
    return -1;
}

bool EndpointIdFromPropertyValue(const uint8_t* bytes, size_t size, std::string& ansiId)
{
    if (!bytes || size == 0 || size >= kRegistryPathChars) return false;
    size_t n = 0;
    while (n < size && bytes[n] != 0) ++n;
    ansiId.assign(reinterpret_cast<const char*>(bytes), n);
    return true;
}
