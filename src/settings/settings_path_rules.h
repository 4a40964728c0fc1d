// The string rules of the settings layout: module keys by effect kind, effect kinds by APO
// kind name, and the settings key of a stream. No Windows header: these build natively too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// Length of the buffers that hold a registry path, in characters, terminator included.
constexpr size_t kRegistryPathChars = 260;

extern const wchar_t kGeneralKeyPath[];      // HKLM and HKCU
extern const wchar_t kDockGeneralKeyPath[];  // HKCU

// Writes the HKLM module key of an effect kind and stream into `buffer` (kRegistryPathChars
// characters): the "\General" form for stream 0, "\Stream%u" otherwise. Kinds without a module
// (1, 3, 10 and above 14) leave the buffer as it was; the result says whether it was written.
bool GetModuleKeyPath(uint32_t kind, uint32_t stream, wchar_t* buffer);

// 0 for every name not listed, the empty one included; names compare whole and case-sensitively.
uint32_t EffectKindFromName(const std::wstring& kindName);
bool IsDockKindName(const std::wstring& kindName);
// The dock general key for a dock name, the general key otherwise.
std::wstring SettingsBasePath(const std::wstring& kindName);
// base + "\" + ("Stream%u" when stream > 0).
std::wstring AppendStreamPart(const std::wstring& base, uint32_t stream);
// The general key for an empty name or a stream above 9; no registry or device lookup.
std::wstring SettingsPathForStream(const std::wstring& kindName, uint32_t stream);

// Stream number (0 to 9) -> the endpoint identifier bound to it, as ANSI bytes.
using StreamMap = std::map<uint32_t, std::string>;

// The lowest stream whose identifier equals `ansiEndpointId` byte for byte, or -1 (also for
// an empty identifier).
int FindStreamForEndpoint(const StreamMap& map, const std::string& ansiEndpointId);

// The endpoint identifier in a module key's "Property1" value: the bytes up to the first zero.
// Values of 0 bytes or of 260 bytes or more bind nothing: false.
bool EndpointIdFromPropertyValue(const uint8_t* bytes, size_t size, std::string& ansiId);
