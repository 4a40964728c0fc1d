// The settings key of a panel, the endpoint record and the registry values of the panel's life,
// against the real (Wine) registry; with Wine's real endpoints where the test needs a device.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "VexaAudioCorvane3.h"
#include "afx/afxcom.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "panels/main_render/main_render_panel.h"
#include "settings/device_enumerator.h"
#include "settings/endpoint_record.h"
#include "settings/registry_layout.h"
#include "settings/settings_path_resolver.h"
#include "fake_enumerator.h"
#include "afx_printers.h"
#include "page_fixture.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

const std::wstring kDockGeneral = L"Software\\Kelvar Audio\\VexaAudio_Dock\\General";

std::wstring ModuleKey(const wchar_t* folder, unsigned stream)
{
    std::wstring key = std::wstring(L"SOFTWARE\\Kelvar Audio\\") + folder;
    return stream == 0 ? key + L"\\General" : key + L"\\Stream" + std::to_wstring(stream);
}

void Bind(const wchar_t* folder, unsigned stream, const std::string& ansiId)
{
    SetValue(HKEY_LOCAL_MACHINE, ModuleKey(folder, stream), L"Property1", REG_BINARY, ansiId.c_str(),
             static_cast<DWORD>(ansiId.size() + 1));
}

// Wine's active render endpoints by identifier, with their channel counts.
std::map<std::wstring, int> RealRenderEndpoints()
{
    std::map<std::wstring, int> out;
    CComPtr<IMMDeviceEnumerator> e;
    if (FAILED(CreateDeviceEnumerator(&e))) return out;
    CComPtr<IMMDeviceCollection> devices;
    if (FAILED(e->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, &devices))) return out;
    UINT n = 0;
    devices->GetCount(&n);
    for (UINT i = 0; i < n; ++i) {
        CComPtr<IMMDevice> d;
        CComPtr<IPropertyStore> store;
        LPWSTR id = nullptr;
        if (FAILED(devices->Item(i, &d)) || FAILED(d->GetId(&id))) continue;
        PROPVARIANT v;
        PropVariantInit(&v);
        int channels = 0;
        if (SUCCEEDED(d->OpenPropertyStore(STGM_READ, &store)) &&
            SUCCEEDED(store->GetValue(kPkeyAudioEngineDeviceFormat, &v)) && v.vt == VT_BLOB && v.blob.cbSize >= 4)
            channels = v.blob.pBlobData[2] | (v.blob.pBlobData[3] << 8);
        PropVariantClear(&v);
        out[id] = channels;
        CoTaskMemFree(id);
    }
    return out;
}

// The identifier and endpoint GUID of Wine's first active endpoint of a flow, or of its default one.
struct FoundEndpoint {
    std::wstring id, guid;
};
FoundEndpoint EndpointOf(EDataFlow flow, bool bDefault)
{
    FoundEndpoint out;
    CComPtr<IMMDeviceEnumerator> e;
    if (FAILED(CreateDeviceEnumerator(&e))) return out;
    CComPtr<IMMDevice> d;
    if (bDefault) {
        e->GetDefaultAudioEndpoint(flow, eMultimedia, &d);
    } else {
        CComPtr<IMMDeviceCollection> devices;
        UINT n = 0;
        if (SUCCEEDED(e->EnumAudioEndpoints(flow, DEVICE_STATE_ACTIVE, &devices))) devices->GetCount(&n);
        if (n) devices->Item(0, &d);
    }
    if (!d) return out;
    LPWSTR id = nullptr;
    if (SUCCEEDED(d->GetId(&id))) out.id = id;
    CoTaskMemFree(id);
    CComPtr<IPropertyStore> store;
    PROPVARIANT v;
    PropVariantInit(&v);
    if (SUCCEEDED(d->OpenPropertyStore(STGM_READ, &store)) && SUCCEEDED(store->GetValue(kPkeyAudioEndpointGuid, &v)) &&
        v.vt == VT_LPWSTR)
        out.guid = v.pwszVal;
    PropVariantClear(&v);
    return out;
}

std::wstring EndpointWithChannels(int channels)
{
    for (const auto& [id, c] : RealRenderEndpoints())
        if (c == channels) return id;
    return std::wstring();
}

class SettingsTest : public PageFixture {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override
    {
        PageFixture::TearDown();
        CoUninitialize();
    }
};

#define REQUIRE_ENDPOINT(var, channels)                                           \
    const std::wstring var = EndpointWithChannels(channels);                      \
    if (var.empty())                                                              \
    GTEST_SKIP() << "no " << channels << "-channel render endpoint in this Wine " \
                 << "environment (the test script provides them with PulseAudio)"

TEST_F(SettingsTest, StreamBindingsOfRealEndpointsGiveTheSettingsKey)
{
    REQUIRE_ENDPOINT(two, 2);
    REQUIRE_ENDPOINT(eight, 8);
    const std::string a = Narrow(two), b = Narrow(eight);

    // Not bound anywhere: the base key itself.
    EXPECT_EQ(ResolveSettingsPath(L"APORenderGFX", two.c_str()), kGeneralKey);

    Bind(L"VexaAudio", 0, a);
    EXPECT_EQ(ResolveSettingsPath(L"APORenderGFX", two.c_str()), (std::wstring(kGeneralKey) + L"\\").c_str());

    Bind(L"VexaAudio", 3, b);
    EXPECT_EQ(ResolveSettingsPath(L"APORenderA", eight.c_str()), (std::wstring(kGeneralKey) + L"\\Stream3").c_str());
    // An unlisted kind name is kind 0: the same module and base key.
    EXPECT_EQ(ResolveSettingsPath(L"SomethingElse", eight.c_str()), (std::wstring(kGeneralKey) + L"\\Stream3").c_str());
    // Two streams bound to one endpoint: the lower one.
    Bind(L"VexaAudio", 7, b);
    Bind(L"VexaAudio", 5, b);
    EXPECT_EQ(ResolveSettingsPath(L"APORenderGFX", eight.c_str()), (std::wstring(kGeneralKey) + L"\\Stream3").c_str());

    // Without a kind name or an endpoint, the general key whatever is bound.
    EXPECT_EQ(ResolveSettingsPath(L"", eight.c_str()), kGeneralKey);
    EXPECT_EQ(ResolveSettingsPath(L"APORenderGFX", L""), kGeneralKey);
    // Names compare whole and case-sensitively.
    EXPECT_EQ(ResolveSettingsPath(L"aporenderdocka", eight.c_str()),
              (std::wstring(kGeneralKey) + L"\\Stream3").c_str());
}

TEST_F(SettingsTest, DockNamesUseTheDockKeyAndTheirOwnModule)
{
    REQUIRE_ENDPOINT(two, 2);
    EXPECT_EQ(ResolveSettingsPath(L"APORenderDockA", two.c_str()), kDockGeneral.c_str());
    Bind(L"VexaAudio", 2, Narrow(two));  // another module's binding does not count
    EXPECT_EQ(ResolveSettingsPath(L"APORenderDockA", two.c_str()), kDockGeneral.c_str());
    Bind(L"VexaAudio_DockA", 4, Narrow(two));
    EXPECT_EQ(ResolveSettingsPath(L"APORenderDockA", two.c_str()), (kDockGeneral + L"\\Stream4").c_str());
    Bind(L"VexaVoice_Dock_A", 1, Narrow(two));
    EXPECT_EQ(ResolveSettingsPath(L"APOQXCaptureDock", two.c_str()), (kDockGeneral + L"\\Stream1").c_str());
    EXPECT_EQ(ResolveSettingsPath(L"APOQXCaptureDockA", two.c_str()), (kDockGeneral + L"\\Stream1").c_str());
    Bind(L"VexaVoice", 6, Narrow(two));
    EXPECT_EQ(ResolveSettingsPath(L"APOQXCaptureLFX", two.c_str()), (std::wstring(kGeneralKey) + L"\\Stream6").c_str());
}

TEST_F(SettingsTest, BindingsThatNameNoDeviceOrAreTooLongStayUnbound)
{
    REQUIRE_ENDPOINT(two, 2);
    const std::string id = Narrow(two);
    // The right identifier, padded with zero bytes to 260 bytes: too long, so unbound.
    std::string padded = id;
    padded.resize(260, '\0');
    SetValue(HKEY_LOCAL_MACHINE, ModuleKey(L"VexaAudio", 1), L"Property1", REG_BINARY, padded.data(), 260);
    Bind(L"VexaAudio", 2, "{0.0.0.00000000}.{00000000-0000-0000-0000-000000000000}");
    EXPECT_EQ(ResolveSettingsPath(L"APORenderGFX", two.c_str()), kGeneralKey);
    // 259 bytes is still a binding.
    padded.resize(259);
    SetValue(HKEY_LOCAL_MACHINE, ModuleKey(L"VexaAudio", 8), L"Property1", REG_BINARY, padded.data(), 259);
    EXPECT_EQ(ResolveSettingsPath(L"APORenderGFX", two.c_str()), (std::wstring(kGeneralKey) + L"\\Stream8").c_str());
}

// Registry content the installer might have left damaged never crashes and binds only what
// it holds up to its first zero byte.
TEST_F(SettingsTest, DamagedStreamBindingsAreReadWithinTheirBytes)
{
    FakeDeviceEnumerator fake;
    fake.AddDevice(L"dev", L"{guid}", eRender, DeviceFormat(2));
    fake.AddDevice(L"d\u00e9v", L"{guid2}", eRender, DeviceFormat(2));
    ScopedFakeEnumerator use(fake);

    struct Case {
        const char* what;
        std::string bytes;
        DWORD type;
        int expectedStream;  // -1 unbound
    };
    // clang-format off
    const Case cases[] = {
        {"empty", std::string(), REG_BINARY, -1},
        {"one zero byte", std::string(1, '\0'), REG_BINARY, -1},
        {"no terminator", "dev", REG_BINARY, 0},
        {"terminator and junk", std::string("dev\0\xff\xfe junk", 13), REG_BINARY, 0},
        {"as a string value", std::string("d\0e\0v\0\0\0", 8), REG_SZ, -1},  // UTF-16 bytes: "d" only
        {"259 bytes without a zero", std::string(259, 'x'), REG_BINARY, -1},
        {"260 bytes", "dev" + std::string(257, '\0'), REG_BINARY, -1},
        {"4096 bytes", "dev" + std::string(4093, 'y'), REG_BINARY, -1},
        {"non-ASCII in the ANSI code page", std::string("d\xe9v", 3), REG_BINARY, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProductRegistry clean;
        SetValue(HKEY_LOCAL_MACHINE, ModuleKey(L"VexaAudio", 0), L"Property1", c.type, c.bytes.data(),
                 static_cast<DWORD>(c.bytes.size()));
        const StreamMap map = BuildStreamMap(0);
        EXPECT_EQ(map.count(0) ? 0 : -1, c.expectedStream);
    }
    // The non-ASCII binding matches the endpoint identifier converted the same way.
    SetValue(HKEY_LOCAL_MACHINE, ModuleKey(L"VexaAudio", 4), L"Property1", REG_BINARY, "d\xe9v", 4);
    EXPECT_EQ(ResolveSettingsPath(L"APORenderGFX", L"d\u00e9v"), (std::wstring(kGeneralKey) + L"\\Stream4").c_str());
}

TEST_F(SettingsTest, SystemEffectsStateIsReadOnEveryCall)
{
    const std::wstring guid = L"{00000000-1111-2222-3333-444444444444}";
    const std::wstring fx =
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Render\\" + guid + L"\\FxProperties";
    const std::wstring value = L"{1da5d803-d492-4edd-8c23-e0c0ffee7f0e},5";
    CMyEndpoint endpoint(kEndpointRender, guid.c_str());
    EXPECT_EQ(endpoint.m_bSysFxEnabled, 1);  // no key: enabled
    SetDword(HKEY_LOCAL_MACHINE, fx, value, 1);
    endpoint.ReadEndpointState();
    EXPECT_EQ(endpoint.m_bSysFxEnabled, 0);
    SetDword(HKEY_LOCAL_MACHINE, fx, value, 0);
    endpoint.ReadEndpointState();
    EXPECT_EQ(endpoint.m_bSysFxEnabled, 1);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE,
                   (L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Render\\" + guid).c_str());

    CMyEndpoint capture(kEndpointCapture, guid.c_str());
    EXPECT_EQ(capture.m_strEndpointKey,
              (L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Capture\\" + guid).c_str());
}

const std::wstring kEndpointBranches = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\";

// Sets the system-effects value of an endpoint in Wine's own device keys and takes it out
// again, with any key it had to create.
class ScopedSysFxValue {
public:
    ScopedSysFxValue(const std::wstring& branch, const std::wstring& guid, DWORD value)
        : m_endpointKey(kEndpointBranches + branch + L"\\" + guid),
          m_bKeyExisted(KeyExists(HKEY_LOCAL_MACHINE, m_endpointKey))
    {
        SetDword(HKEY_LOCAL_MACHINE, m_endpointKey + L"\\FxProperties", kSysFxValue, value);
    }
    ~ScopedSysFxValue()
    {
        if (m_bKeyExisted) {
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, (m_endpointKey + L"\\FxProperties").c_str(), kSysFxValue);
        } else {
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_endpointKey.c_str());
            RegDeleteKeyW(HKEY_LOCAL_MACHINE, m_endpointKey.c_str());
        }
    }

private:
    std::wstring m_endpointKey;
    bool m_bKeyExisted;
};

// A real capture endpoint (the test script's PulseAudio null source) keeps its state in the
// capture branch of Windows' device keys.
TEST_F(SettingsTest, CaptureEndpointReadsItsSystemEffectsUnderTheCaptureBranch)
{
    const FoundEndpoint mic = EndpointOf(eCapture, false);
    if (mic.id.empty() || mic.guid.empty())
        GTEST_SKIP()
            << "no capture endpoint in this Wine environment (the test script provides a PulseAudio null source)";
    HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP25", 0, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(KelvarCrvGUI_SetProperty(h, 0, 1, mic.id.c_str()), 1);
    CMyEndpoint* endpoint = PanelProbe(FindPanel(h)).Device().m_pEndpoint;
    ASSERT_NE(endpoint, nullptr);
    EXPECT_EQ(endpoint->m_endpointKind, kEndpointCapture);
    EXPECT_EQ(endpoint->m_strEndpointGuid, mic.guid.c_str());
    EXPECT_EQ(endpoint->m_strEndpointKey, (kEndpointBranches + L"Capture\\" + mic.guid).c_str());
    {
        ScopedSysFxValue render(L"Render", mic.guid, 1);  // not this endpoint's branch
        endpoint->ReadEndpointState();
        EXPECT_EQ(endpoint->m_bSysFxEnabled, 1);
    }
    {
        ScopedSysFxValue capture(L"Capture", mic.guid, 1);
        endpoint->ReadEndpointState();
        EXPECT_EQ(endpoint->m_bSysFxEnabled, 0);
    }
    endpoint->ReadEndpointState();
    EXPECT_EQ(endpoint->m_bSysFxEnabled, 1);
    KelvarCrvGUI_Uninitialize(h);
}

// Until the host names an endpoint, capture panels too show the default render endpoint,
// whether the init string names the microphone, no endpoint or nothing but the code; the init
// string's endpoint only picks the settings stream.
TEST_F(SettingsTest, CapturePanelWithoutEndpointShowsTheDefaultRenderEndpoint)
{
    const FoundEndpoint speakers = EndpointOf(eRender, true);
    const FoundEndpoint mic = EndpointOf(eCapture, true);
    if (speakers.guid.empty() || mic.guid.empty())
        GTEST_SKIP() << "needs a render and a capture endpoint (the test script provides them with PulseAudio)";
    const std::string micId = Narrow(mic.id);
    for (const std::string& init :
         {"ZP25;APOQXCaptureLFX;" + micId, "ZP22;APOQXCaptureLFX;" + micId, "ZP44;APOQXCaptureLFX;" + micId,
          std::string("ZP44"), std::string("ZP42;APOQXCaptureLFX;"), std::string("ZP22;;")}) {
        SCOPED_TRACE(init);
        HWND h = KelvarCrvGUI_Initialize(host.hwnd(), init.c_str(), 0, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        const CAudioProperties& device = PanelProbe(FindPanel(h)).Device();
        ASSERT_NE(device.m_pEndpoint, nullptr);
        EXPECT_EQ(device.m_pEndpoint->m_endpointKind, kEndpointRender);
        EXPECT_EQ(device.m_pEndpoint->m_strEndpointGuid, speakers.guid.c_str());
        EXPECT_EQ(device.ChannelCount(), 6);  // the test script's default sink
        KelvarCrvGUI_Uninitialize(h);
    }
}

// Showing a panel creates its own settings key under HKCU; "ShowJackPopup" is read from the
// HKCU general key without creating it.
TEST_F(SettingsTest, ShowingAPanelCreatesOnlyItsUserSettingsKey)
{
    FakeDeviceEnumerator fake;
    fake.AddDevice(L"dev", L"{dev}", eRender, DeviceFormat(2));
    fake.SetDefault(L"dev");
    ScopedFakeEnumerator use(fake);
    Bind(L"VexaAudio_DockA", 2, "dev");
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, kGeneralKey));
    HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11;APORenderDockA;dev", 0, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(PanelProbe(FindPanel(h)).State(IDC_JACK_POPUP), 1);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kDockGeneral + L"\\Stream2"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kGeneralKey));
    KelvarCrvGUI_Uninitialize(h);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kGeneralKey));

    Bind(L"VexaAudio", 3, "dev");
    h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11;APORenderGFX;dev", 0, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, std::wstring(kGeneralKey) + L"\\Stream3"));
    KelvarCrvGUI_Uninitialize(h);
}

// Restores the thread's locale on the way out.
struct ScopedThreadLocale {
    explicit ScopedThreadLocale(LCID lcid) : previous(GetThreadLocale()) { ok = SetThreadLocale(lcid) != 0; }
    ~ScopedThreadLocale() { SetThreadLocale(previous); }
    LCID previous;
    bool ok;
};

// Endpoint identifiers, from the init string and from the stream bindings, are ANSI strings in
// the code page of the calling thread, which may differ from the process's.
TEST_F(SettingsTest, EndpointIdentifiersUseTheThreadCodePage)
{
    FakeDeviceEnumerator fake;
    fake.AddDevice(L"d\u0439v", L"{dev}", eRender, DeviceFormat(2));  // 0xE9 is U+0439 in 1251, U+00E9 in 1252
    fake.SetDefault(L"d\u0439v");
    ScopedFakeEnumerator use(fake);
    Bind(L"VexaAudio", 4, "d\xe9v");
    ASSERT_EQ(GetACP(), 1252u);
    ScopedThreadLocale russian(MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT));
    ASSERT_TRUE(russian.ok);
    wchar_t converted = 0;
    ASSERT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, "\xe9", 1, &converted, 1), 1);
    ASSERT_EQ(converted, L'\u0439') << "the thread's code page did not follow its locale";

    EXPECT_EQ(ResolveSettingsPath(L"APORenderGFX", L"d\u0439v"), (std::wstring(kGeneralKey) + L"\\Stream4").c_str());
    HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11;APORenderGFX;d\xe9v", 0, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(PanelProbe(FindPanel(h)).Settings().path, (std::wstring(kGeneralKey) + L"\\Stream4").c_str());
    KelvarCrvGUI_Uninitialize(h);
}

TEST_F(SettingsTest, ShowJackPopupIsWrittenWhenTheUserKeyIsMissing)
{
    ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, kGeneralKey));
    EXPECT_TRUE(WriteShowJackPopup(0));
    DWORD value = 7;
    ASSERT_TRUE(ReadDword(HKEY_CURRENT_USER, kGeneralKey, L"ShowJackPopup", value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(ReadShowJackPopup(), 0);
}

// A panel's whole life, with and without the machine keys present, leaves them as they were.
TEST_F(SettingsTest, PanelLifeLeavesTheMachineKeysAlone)
{
    auto machineKeys = [] {
        std::wstring dump;
        for (const auto& [root, path] : ProductKeys())
            if (root == HKEY_LOCAL_MACHINE) dump += DumpKey(root, path);
        return dump;
    };
    auto lifeOf = [this](const char* init) {
        HWND h = KelvarCrvGUI_Initialize(host.hwnd(), init, 0, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        KelvarCrvGUI_SetProperty(h, 0, 2, L"ZP11;APORenderGFX;{0.0.0.00000000}.{x}");
        KelvarCrvGUI_SetParameter(h, 102, 1);
        KelvarCrvGUI_Uninitialize(h);
    };
    const std::wstring none = machineKeys();
    for (const char* init : {"ZP11;APORenderGFX;{0.0.0.00000000}.{x}", "ZP20", "ZP23;APORenderDockA;y", "ZP25"})
        lifeOf(init);
    EXPECT_EQ(machineKeys(), none);

    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"Tuning", 1);
    Bind(L"VexaAudio", 2, "{0.0.0.00000000}.{x}");
    SetDword(HKEY_LOCAL_MACHINE, L"Software\\Halden", L"VexaAudioGUIType", 5);
    SetDword(HKEY_LOCAL_MACHINE, L"Software\\Corvane\\Audio\\GUI_INFORMATION", L"CplScalingFactor", 125);
    const std::wstring some = machineKeys();
    for (const char* init : {"ZP11;APORenderGFX;{0.0.0.00000000}.{x}", "ZP20", "ZP23;APORenderDockA;y", "ZP25"})
        lifeOf(init);
    EXPECT_EQ(machineKeys(), some);
}

TEST_F(SettingsTest, PanelTakesItsSettingsKeyFromTheInitString)
{
    FakeDeviceEnumerator fake;
    fake.AddDevice(L"{0.0.0.00000000}.{a}", L"{a}", eRender, DeviceFormat(2));
    ScopedFakeEnumerator use(fake);
    Bind(L"VexaAudio", 3, "{0.0.0.00000000}.{a}");

    HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11;APORenderGFX;{0.0.0.00000000}.{a}", 0, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    CGuiContainer* panel = FindPanel(h);
    EXPECT_EQ(PanelProbe(panel).Settings().path, (std::wstring(kGeneralKey) + L"\\Stream3").c_str());

    // A new initialisation string from the host moves the settings key.
    EXPECT_EQ(KelvarCrvGUI_SetProperty(h, 0, 2, L"ZP11;APORenderDockB;{0.0.0.00000000}.{a}"), 1);
    EXPECT_EQ(PanelProbe(panel).Settings().path, kDockGeneral.c_str());
    EXPECT_EQ(KelvarCrvGUI_SetProperty(h, 0, 2, L"ZP11;APORenderGFX;{0.0.0.00000000}.{a}"), 1);
    EXPECT_EQ(PanelProbe(panel).Settings().path, (std::wstring(kGeneralKey) + L"\\Stream3").c_str());
    // A non-zero selector changes nothing.
    EXPECT_EQ(KelvarCrvGUI_SetProperty(h, 1, 2, L"ZP11;APORenderDockB;{0.0.0.00000000}.{a}"), 1);
    EXPECT_EQ(PanelProbe(panel).Settings().path, (std::wstring(kGeneralKey) + L"\\Stream3").c_str());
    // One ";" only: the general key.
    EXPECT_EQ(KelvarCrvGUI_SetProperty(h, 0, 2, L"ZP11;APORenderGFX"), 1);
    EXPECT_EQ(PanelProbe(panel).Settings().path, kGeneralKey);
    // A value up to 0xFFFF names a string resource instead (one without separators here),
    // and a null one an empty string.
    EXPECT_EQ(KelvarCrvGUI_SetProperty(h, 0, 2, L"ZP11;APORenderGFX;{0.0.0.00000000}.{a}"), 1);
    EXPECT_EQ(KelvarCrvGUI_SetProperty(h, 0, 2, reinterpret_cast<const void*>(static_cast<uintptr_t>(1088))), 1);
    EXPECT_EQ(PanelProbe(panel).Settings().path, kGeneralKey);
    EXPECT_EQ(KelvarCrvGUI_SetProperty(h, 0, 2, nullptr), 1);
    EXPECT_EQ(PanelProbe(panel).Settings().path, kGeneralKey);
    KelvarCrvGUI_Uninitialize(h);
}

}  // namespace
