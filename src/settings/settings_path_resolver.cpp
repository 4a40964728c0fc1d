#include "settings_path_resolver.h"

#include <windows.h>

#include <vector>

#include "afx/afxcom.h"
#include "afx/afxreg.h"
#include "settings/device_enumerator.h"

namespace {

std::string WideToAnsi(const CString& s)
{
    if (s.IsEmpty()) return std::string();
    int n = ::WideCharToMultiByte(CP_THREAD_ACP, 0, s, s.GetLength(), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_THREAD_ACP, 0, s, s.GetLength(), &out[0], n, nullptr, nullptr);
    return out;
}

bool DeviceExists(IMMDeviceEnumerator* pEnumerator, const CString& strId)
{
    CComPtr<IMMDevice> device;
    return SUCCEEDED(pEnumerator->GetDevice(strId, &device)) && device;
}

}  // namespace

StreamMap BuildStreamMap(uint32_t kind)
{
    StreamMap map;
    for (uint32_t stream = 0; stream <= 9; ++stream) {
        wchar_t path[kRegistryPathChars] = {};
        GetModuleKeyPath(kind, stream, path);
        CRegKey key;
        if (key.Open(HKEY_LOCAL_MACHINE, path, KEY_READ) != ERROR_SUCCESS) continue;
        DWORD size = 0;
        if (::RegQueryValueExW(key, L"Property1", nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0 ||
            size >= kRegistryPathChars)
            continue;
        BYTE bytes[kRegistryPathChars] = {};
        DWORD read = sizeof(bytes) - 1;  // the last byte stays zero
        const LONG rc = ::RegQueryValueExW(key, L"Property1", nullptr, nullptr, bytes, &read);
        key.Close();
        std::string ansiId;
        if (rc != ERROR_SUCCESS || !EndpointIdFromPropertyValue(bytes, read, ansiId)) continue;

        CComPtr<IMMDeviceEnumerator> enumerator;
        if (FAILED(CreateDeviceEnumerator(&enumerator))) continue;
        if (DeviceExists(enumerator, AfxMultiByteToWide(ansiId.c_str(), CP_THREAD_ACP))) map[stream] = ansiId;
    }
    return map;
}

CString ResolveSettingsPath(const CString& strKindName, const CString& strEndpointId)
{
    if (strKindName.IsEmpty() || strEndpointId.IsEmpty()) return CString(kGeneralKeyPath);
    const std::wstring base = SettingsBasePath(strKindName.str());
    const StreamMap map = BuildStreamMap(EffectKindFromName(strKindName.str()));
    const int stream = FindStreamForEndpoint(map, WideToAnsi(strEndpointId));
    if (stream < 0) return CString(base);
    return CString(AppendStreamPart(base, static_cast<uint32_t>(stream)));
}
