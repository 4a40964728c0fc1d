// What the sample host keeps of its own: the pages it offers, the parameters it stores per
// endpoint, its factory presets and the names of the parameter identifiers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using ParameterPairs = std::vector<std::pair<int32_t, int32_t>>;

enum class PageGroup { Playback, Equaliser, Microphone };

struct HostPage {
    const wchar_t* code;
    PageGroup group;
    const wchar_t* title;  // what the host's list shows
};

// Every GUI-type code of the library, in the order of the host's list.
const std::vector<HostPage>& HostPages();
const HostPage* FindHostPage(const std::wstring& code);
bool IsCapturePage(const HostPage& page);
const wchar_t* GroupName(PageGroup group);

// The parameters a person set on an endpoint, kept in the host's own key
// (HKCU\Software\Vexa Audio Sample Host\Settings\<endpoint>), one DWORD per identifier.
class ParameterStore {
public:
    explicit ParameterStore(std::wstring endpointId);
    void Store(int32_t id, int32_t value) const;
    ParameterPairs Load() const;
    // Forgets every endpoint's settings.
    static void ClearAll();
    std::wstring KeyPath() const { return m_keyPath; }

private:
    std::wstring m_keyPath;
};
// The host's root key under HKCU.
extern const wchar_t kHostSettingsKey[];

struct FactoryPreset {
    bool capture;  // the capture set, else the render set
    std::wstring name;
    ParameterPairs pairs;
};
// Reads "render|capture Name: id=value id=value ..." lines; '#' starts a comment. Malformed
// lines are reported on stderr and skipped.
std::vector<FactoryPreset> LoadFactoryPresets(const std::wstring& file);

// "VEXA_PARAM_BASS_ON", from the public header; "parameter N" for an unknown identifier.
std::string ParameterName(int32_t id);

// The system's default endpoint of the flow (eRender or eCapture), or empty.
std::wstring DefaultEndpointId(bool capture);
