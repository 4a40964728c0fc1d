// A page whose endpoint goes away and comes back: through the test's enumerator, which can
// play the whole sequence (unplugged, invalidated, removed, back), and through a real
// PulseAudio sink unloaded and loaded again under a page that shows it.
#include <gtest/gtest.h>

#include <audioclient.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "VexaAudioCorvane3.h"
#include "afx/afxcom.h"
#include "model/control_ids.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "settings/audio_properties.h"
#include "settings/device_enumerator.h"
#include "settings/notification_client.h"
#include "device_panel_test.h"
#include "fake_enumerator.h"
#include "afx_printers.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

class DeviceLossTest : public DevicePanelTest {
protected:
    // The page still does its work: a host value lands, a click reaches the host (or, when
    // the page finds no usable device, the user is told why), and it repaints.
    void ExpectPageWorks(HWND page, CallbackRecorder& rec, int round)
    {
        SCOPED_TRACE(round);
        CGuiContainer* panel = FindPanel(page);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(KelvarCrvGUI_SetParameter(page, IDC_STEREO, round % 2), 1);
        EXPECT_EQ(PanelProbe(panel).State(IDC_STEREO), round % 2);
        const size_t batches = rec.batches.size();
        {
            ModalWatcher watcher;
            // Sent as the control sends it: a page without a usable device disables the control.
            HWND hBass = ::GetDlgItem(page, IDC_BASS);
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_BASS, BN_CLICKED), reinterpret_cast<LPARAM>(hBass));
            PumpMessages(10);
            EXPECT_TRUE(watcher.answered() || rec.batches.size() > batches) << "the click had no effect";
        }
        EXPECT_TRUE(RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN));
        DWORD_PTR result = 0;
        EXPECT_NE(SendMessageTimeoutW(page, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result), 0);
    }
};

class FakeDeviceLossTest : public DeviceLossTest {
protected:
    FakeDeviceLossTest()
    {
        fake.AddDevice(L"a", L"{a}", eRender, DeviceFormat(2));
        fake.AddDevice(L"b", L"{b}", eRender, DeviceFormat(8));
        fake.SetDefault(L"a");
    }

    // What the audio service tells of a change, from its own thread; returns when the page
    // has taken all of it.
    void Tell(const std::function<void()>& notify)
    {
        std::thread(notify).join();
        EXPECT_TRUE(PumpUntil([] { return g_nDeviceIdCopies.load() == 0; }));
        PumpMessages(20);
    }

    FakeDeviceEnumerator fake;
    ScopedFakeEnumerator use{fake};
};

// The sequence Windows plays when a device is pulled out: its methods begin to fail, it is
// reported unplugged and then removed, and the default moves away; later it comes back.
TEST_F(FakeDeviceLossTest, PageKeepsWorkingWhileItsEndpointIsGoneAndFollowsItBack)
{
    for (HRESULT failure : {AUDCLNT_E_DEVICE_INVALIDATED, E_NOTFOUND}) {
        SCOPED_TRACE(failure);
        CallbackRecorder rec;
        HWND page = KelvarCrvGUI_Initialize(host.hwnd(), "ZP20", 0, CallbackRecorder::Callback, &rec);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(KelvarCrvGUI_SetProperty(page, 0, 1, L"b"), 1);
        CGuiContainer* panel = FindPanel(page);
        ASSERT_EQ(PanelProbe(panel).Device().ChannelCount(), 8);
        KelvarCrvGUI_SetParameter(page, IDC_RENDER_ON, 1);
        ExpectPageWorks(page, rec, 0);

        // Unplugged: still known, but every call on it fails.
        fake.SetState(L"b", DEVICE_STATE_UNPLUGGED, failure);
        Tell([&] {
            fake.NotifyDeviceStateChanged(L"b", DEVICE_STATE_UNPLUGGED);
            fake.NotifyPropertyValueChanged(L"b");
        });
        ExpectPageWorks(page, rec, 1);

        // Removed: not found at all, and the default is another device.
        fake.SetState(L"b", DEVICE_STATE_NOTPRESENT, failure);
        Tell([&] {
            fake.NotifyDeviceStateChanged(L"b", DEVICE_STATE_NOTPRESENT);
            fake.NotifyDeviceRemoved(L"b");
            fake.NotifyDefaultDeviceChanged(eRender, eMultimedia, L"a");
        });
        ExpectPageWorks(page, rec, 2);
        // The host points the page at the endpoint again while it is gone: no device.
        ASSERT_EQ(KelvarCrvGUI_SetProperty(page, 0, 1, L"b"), 1);
        EXPECT_EQ(PanelProbe(panel).Device().ChannelCount(), 0);
        EXPECT_EQ(PanelProbe(panel).Device().m_pEndpoint, nullptr);
        EXPECT_TRUE(PanelProbe(panel).Device().IsRegistered());
        ExpectPageWorks(page, rec, 3);

        // Back: the next property change opens it again.
        fake.SetState(L"b", DEVICE_STATE_ACTIVE, S_OK);
        Tell([&] {
            fake.NotifyDeviceAdded(L"b");
            fake.NotifyDeviceStateChanged(L"b", DEVICE_STATE_ACTIVE);
            fake.NotifyPropertyValueChanged(L"b");
        });
        EXPECT_EQ(PanelProbe(panel).Device().ChannelCount(), 8);
        ASSERT_NE(PanelProbe(panel).Device().m_pEndpoint, nullptr);
        EXPECT_EQ(PanelProbe(panel).Device().m_pEndpoint->m_strEndpointGuid, L"{b}");
        ExpectPageWorks(page, rec, 4);
        EXPECT_EQ(KelvarCrvGUI_Uninitialize(page), 1);
        EXPECT_EQ(fake.RegisteredClients(), 0u);
    }
}

// Counts what the system's enumerator tells, on its own threads.
class RecordingClient : public IMMNotificationClient {
public:
    std::atomic<int> stateChanges{0}, added{0}, removed{0}, defaults{0}, properties{0};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidMMNotificationClient)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives on the test's stack
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR, DWORD) override
    {
        ++stateChanges;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) override
    {
        ++added;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR) override
    {
        ++removed;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow, ERole, LPCWSTR) override
    {
        ++defaults;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override
    {
        ++properties;
        return S_OK;
    }

    std::string Summary() const
    {
        char text[160];
        std::snprintf(text, sizeof(text), "state %d, added %d, removed %d, default %d, property %d",
                      stateChanges.load(), added.load(), removed.load(), defaults.load(), properties.load());
        return text;
    }
};

// The PulseAudio daemon of the test script: its folder holds the socket named by PULSE_SERVER.
std::string PulseFolder()
{
    const char* server = std::getenv("PULSE_SERVER");
    const std::string s = server ? server : "";
    const std::string prefix = "unix:", socket = "/native";
    if (s.compare(0, prefix.size(), prefix) != 0 || s.size() <= prefix.size() + socket.size() ||
        s.compare(s.size() - socket.size(), socket.size(), socket) != 0)
        return std::string();
    return s.substr(prefix.size(), s.size() - prefix.size() - socket.size());
}

// Runs a shell command on the Unix side and returns its exit status, or -1. Wine starts a
// Unix program given to CreateProcess but hands back no process to wait on, so the command
// leaves its status in a file that is polled for.
int RunUnixShell(const std::string& folder, const std::string& command)
{
    static int serial = 0;
    const std::string marker =
        folder + "/status." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(++serial);
    // Wine splits the line by the Windows rules: the command is one double-quoted argument.
    const std::string line =
        "sh -c \"" + command + "; echo $? > " + marker + ".tmp; mv " + marker + ".tmp " + marker + "\"";
    std::wstring wline(line.begin(), line.end());
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(L"Z:\\bin\\sh", &wline[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
    std::wstring path = L"Z:" + std::wstring(marker.begin(), marker.end());
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    for (int i = 0; i < 200; ++i) {
        if (FILE* f = _wfopen(path.c_str(), L"r")) {
            int status = -1;
            if (std::fscanf(f, "%d", &status) != 1) status = -1;
            std::fclose(f);
            DeleteFileW(path.c_str());
            return status;
        }
        PumpMessages(25);
    }
    return -1;
}

// The 8-channel sink the test script loads, as it loads it.
const char kLoadSink8[] =
    "pactl load-module module-null-sink sink_name=s8 channels=8 "
    "channel_map=front-left,front-right,front-center,lfe,rear-left,rear-right,side-left,side-right >/dev/null";
const char kUnloadSink8[] = "pactl unload-module $(pactl list short modules | grep 'sink_name=s8 ' | cut -f1)";

// What a fresh system enumerator says of the endpoint.
std::string SystemView(const std::wstring& id)
{
    CComPtr<IMMDeviceEnumerator> e;
    CComPtr<IMMDevice> d;
    DWORD state = 0;
    HRESULT hr = CreateDeviceEnumerator(&e);
    if (SUCCEEDED(hr)) hr = e->GetDevice(id.c_str(), &d);
    if (d) d->GetState(&state);
    char text[120];
    std::snprintf(text, sizeof(text), "GetDevice 0x%08lx, state %lu, 8-channel endpoint listed: %s",
                  static_cast<unsigned long>(hr), static_cast<unsigned long>(state),
                  RealEndpoint(8).empty() ? "no" : "yes");
    return text;
}

class PulseDeviceLossTest : public DeviceLossTest {
protected:
    void TearDown() override
    {
        // The other tests expect the sink the script made.
        if (unloaded && RunUnixShell(folder, kLoadSink8) != 0)
            ADD_FAILURE() << "the 8-channel sink could not be loaded again";
        DeviceLossTest::TearDown();
    }

    std::string folder = PulseFolder();
    bool unloaded = false;
};

TEST_F(PulseDeviceLossTest, PageKeepsWorkingWhenItsSinkIsUnloadedAndLoadedAgain)
{
    if (folder.empty()) GTEST_SKIP() << "no PulseAudio daemon of the test script (PULSE_SERVER unset)";
    if (RunUnixShell(folder, "pactl info >/dev/null 2>&1") != 0) GTEST_SKIP() << "pactl cannot reach PulseAudio";
    const std::wstring id = RealEndpoint(8);
    if (id.empty()) GTEST_SKIP() << "Wine shows no 8-channel endpoint";

    RecordingClient heard;
    CComPtr<IMMDeviceEnumerator> system;
    ASSERT_TRUE(SUCCEEDED(CreateDeviceEnumerator(&system)));
    ASSERT_EQ(system->RegisterEndpointNotificationCallback(&heard), S_OK);

    CallbackRecorder rec;
    HWND page = KelvarCrvGUI_Initialize(host.hwnd(), "ZP20", 0, CallbackRecorder::Callback, &rec);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(KelvarCrvGUI_SetProperty(page, 0, 1, id.c_str()), 1);
    CGuiContainer* panel = FindPanel(page);
    ASSERT_EQ(PanelProbe(panel).Device().ChannelCount(), 8);
    KelvarCrvGUI_SetParameter(page, IDC_RENDER_ON, 1);

    ASSERT_EQ(RunUnixShell(folder, kUnloadSink8), 0);
    unloaded = true;
    ASSERT_NE(RunUnixShell(folder, "pactl list short sinks | grep -q s8"), 0) << "the sink is still there";
    PumpMessages(1500);  // time for Wine to tell of it, if it does
    const std::string afterUnload = heard.Summary(), viewGone = SystemView(id);
    // The page re-reads its endpoint as on a property change, and is pointed at it anew.
    ASSERT_NE(PanelProbe(panel).Device().m_pClient, nullptr);
    PanelProbe(panel).Device().m_pClient->OnPropertyValueChanged(id.c_str(), PROPERTYKEY{});
    PumpMessages(20);
    ExpectPageWorks(page, rec, 1);
    ASSERT_EQ(KelvarCrvGUI_SetProperty(page, 0, 1, id.c_str()), 1);
    const int channelsGone = PanelProbe(panel).Device().ChannelCount();
    ExpectPageWorks(page, rec, 2);

    ASSERT_EQ(RunUnixShell(folder, kLoadSink8), 0);
    unloaded = false;
    ASSERT_EQ(RunUnixShell(folder, "pactl list short sinks | grep -q s8"), 0);
    PumpMessages(1500);
    const std::string afterLoad = heard.Summary(), viewBack = SystemView(id);
    ASSERT_EQ(KelvarCrvGUI_SetProperty(page, 0, 1, id.c_str()), 1);
    ExpectPageWorks(page, rec, 3);
    EXPECT_EQ(PanelProbe(panel).Device().ChannelCount(), 8);
    EXPECT_EQ(KelvarCrvGUI_Uninitialize(page), 1);
    system->UnregisterEndpointNotificationCallback(&heard);

    // What Wine did is a fact of Wine, not of the page: it is reported, not judged.
    std::printf("sink unloaded: notifications %s; %s; page channels %d\n", afterUnload.c_str(), viewGone.c_str(),
                channelsGone);
    std::printf("sink loaded again: notifications %s; %s\n", afterLoad.c_str(), viewBack.c_str());
    RecordProperty("wine_after_unload", afterUnload + "; " + viewGone);
    RecordProperty("wine_after_load", afterLoad + "; " + viewBack);
}

}  // namespace
