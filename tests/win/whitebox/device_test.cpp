// The panel's device object: Wine's real endpoints where they can show it, the test's own
// enumerator for formats, notification threads and registration counts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "afx/afxcom.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "panels/main_render/main_render_panel.h"
#include "settings/audio_properties.h"
#include "settings/device_enumerator.h"
#include "device_panel_test.h"
#include "fake_enumerator.h"
#include "afx_printers.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

using DeviceTest = DevicePanelTest;

// The test's enumerator in place of the system's, with one stereo render endpoint "a" as the
// default.
class FakeDeviceTest : public DeviceTest {
protected:
    FakeDeviceTest()
    {
        fake.AddDevice(L"a", L"{a}", eRender, DeviceFormat(2));
        fake.SetDefault(L"a");
    }

    // A panel of `T` created in the host window; null when its window could not be made.
    template <class T>
    T* CreateInHost()
    {
        auto* panel = new T;
        return panel->CreateChildOf(IDD_PANEL, host.hwnd()) ? panel : nullptr;
    }

    FakeDeviceEnumerator fake;
    ScopedFakeEnumerator use{fake};
};

CComPtr<IMMDevice> DefaultRender()
{
    CComPtr<IMMDeviceEnumerator> e;
    CComPtr<IMMDevice> d;
    if (SUCCEEDED(CreateDeviceEnumerator(&e))) e->GetDefaultAudioEndpoint(eRender, eMultimedia, &d);
    return d;
}

TEST_F(DeviceTest, ChannelCountOfRealEndpointsReachesTheHost)
{
    if (!DefaultRender()) GTEST_SKIP() << "Wine shows no render endpoint here";
    // The default endpoint (the test script makes a 6-channel sink the default).
    CallbackRecorder rec;
    HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP20;APORenderGFX;ignored", 0, CallbackRecorder::Callback, &rec);
    ASSERT_NE(h, nullptr);
    CGuiContainer* panel = FindPanel(h);
    const int defaultChannels = PanelProbe(panel).Device().ChannelCount();
    EXPECT_GT(defaultChannels, 0);
    ASSERT_EQ(rec.batches.size(), 1u);
    EXPECT_EQ(rec.batches[0], (Pairs{{200, defaultChannels}}));
    EXPECT_NE(PanelProbe(panel).Device().m_pEndpoint, nullptr);
    KelvarCrvGUI_Uninitialize(h);

    // Endpoints named through the host's property.
    for (int channels : {2, 6, 8}) {
        SCOPED_TRACE(channels);
        const std::wstring id = RealEndpoint(channels);
        if (id.empty()) {
            ADD_FAILURE() << "no " << channels << "-channel endpoint (the test script provides PulseAudio sinks)";
            continue;
        }
        HWND p = KelvarCrvGUI_Initialize(host.hwnd(), "ZP20", 0, nullptr, nullptr);
        ASSERT_EQ(KelvarCrvGUI_SetProperty(p, 0, 1, id.c_str()), 1);
        CGuiContainer* pp = FindPanel(p);
        EXPECT_EQ(PanelProbe(pp).Device().ChannelCount(), channels);
        EXPECT_STREQ(PanelProbe(pp).Device().m_strDeviceId, id.c_str());
        EXPECT_TRUE(PanelProbe(pp).Device().IsRegistered());
        KelvarCrvGUI_Uninitialize(p);
    }
}

TEST_F(FakeDeviceTest, SecondRefreshWithTheSameFormatDoesNotReopen)
{
    CAudioProperties device;
    EXPECT_EQ(device.Refresh(), 1);
    IPropertyStore* store = device.m_pPropertyStore;
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(device.Refresh(), 0);
    EXPECT_EQ(device.m_pPropertyStore, store);
    EXPECT_EQ(fake.propertyStoreOpens.load(), 1);
    // A changed format is seen without reopening.
    fake.SetFormat(L"a", DeviceFormat(6));
    EXPECT_EQ(device.Refresh(), 1);
    EXPECT_EQ(device.ChannelCount(), 6);
    EXPECT_EQ(fake.propertyStoreOpens.load(), 1);
    ASSERT_NE(device.m_pEndpoint, nullptr);
    EXPECT_EQ(device.m_pEndpoint->m_endpointKind, 1);
    EXPECT_EQ(device.m_pEndpoint->m_strEndpointGuid, L"{a}");
    device.Unregister();
}

TEST_F(DeviceTest, FormatBlobsOfAnySizeFillTheRecordFromTheFront)
{
    for (size_t size : {0u, 3u, 18u, 40u, 64u}) {
        SCOPED_TRACE(size);
        FakeDeviceEnumerator fake;
        fake.AddDevice(L"a", L"{a}", eRender, DeviceFormat(8, size));
        fake.SetDefault(L"a");
        ScopedFakeEnumerator use(fake);
        CAudioProperties device;
        device.Refresh();
        const std::vector<BYTE> blob = DeviceFormat(8, size);
        for (size_t i = 0; i < 40; ++i) EXPECT_EQ(device.m_deviceFormat[i], i < size ? blob[i] : 0) << "byte " << i;
    }
}

TEST_F(FakeDeviceTest, EndpointThatDoesNotExistLeavesNoDevice)
{
    HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
    CGuiContainer* panel = FindPanel(h);
    ASSERT_EQ(PanelProbe(panel).Device().ChannelCount(), 2);

    KelvarCrvGUI_SetProperty(h, 0, 1, L"no such device");
    const CAudioProperties& d = PanelProbe(panel).Device();
    EXPECT_EQ(d.m_pPropertyStore, nullptr);
    EXPECT_EQ(d.m_pEndpoint, nullptr);
    for (BYTE b : d.m_deviceFormat) EXPECT_EQ(b, 0);
    // The next successful setting opens it again.
    KelvarCrvGUI_SetProperty(h, 0, 1, L"a");
    EXPECT_EQ(d.ChannelCount(), 2);
    // An identifier too long for the device object is refused: nothing changes.
    KelvarCrvGUI_SetProperty(h, 0, 1, std::wstring(260, L'x').c_str());
    EXPECT_STREQ(d.m_strDeviceId, L"a");
    EXPECT_EQ(d.ChannelCount(), 2);
    KelvarCrvGUI_SetProperty(h, 0, 1, std::wstring(259, L'x').c_str());
    EXPECT_EQ(wcslen(d.m_strDeviceId), 259u);
    EXPECT_EQ(d.ChannelCount(), 0);
    // Without an identifier the panel shows the default endpoint again.
    KelvarCrvGUI_SetProperty(h, 0, 1, L"");
    EXPECT_EQ(d.ChannelCount(), 2);
    EXPECT_EQ(fake.RegisteredClients(), 1u);
    KelvarCrvGUI_Uninitialize(h);
    EXPECT_EQ(fake.RegisteredClients(), 0u);
}

struct NotifiedPanel : CKelvarPluginDlg {
    NotifiedPanel() : CKelvarPluginDlg(L"QQ99") {}  // builds nothing, so nothing updates
    void UpdatePanelState() override { ++updates; }
    void OnEndpointActive(const wchar_t* id) override { active.push_back(id); }
    void OnEndpointUnplugged(const wchar_t* id) override { unplugged.push_back(id); }
    int updates = 0;
    std::vector<std::wstring> active, unplugged;
};

TEST_F(FakeDeviceTest, NotificationsFromAnotherThreadArriveOnTheUiThread)
{
    NotifiedPanel* panel = CreateInHost<NotifiedPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(fake.RegisteredClients(), 1u);

    fake.SetFormat(L"a", DeviceFormat(6));
    fake.FirePropertyValueChanged(L"other endpoint");  // no filter: any endpoint counts
    fake.FireDeviceStateChanged(L"a", DEVICE_STATE_UNPLUGGED);
    fake.FireDeviceStateChanged(L"a", DEVICE_STATE_ACTIVE);
    fake.FireDeviceStateChanged(L"a", DEVICE_STATE_NOTPRESENT);
    EXPECT_EQ(g_nDeviceIdCopies.load(), 3);
    EXPECT_EQ(panel->updates, 0);  // nothing ran on the notification thread
    ASSERT_TRUE(PumpUntil([&] { return g_nDeviceIdCopies.load() == 0 && panel->updates == 1; }));
    EXPECT_EQ(PanelProbe(panel).Device().ChannelCount(), 6);
    EXPECT_EQ(panel->unplugged, std::vector<std::wstring>{L"a"});
    EXPECT_EQ(panel->active, std::vector<std::wstring>{L"a"});

    // Copies still queued when the window goes are freed with it; after that nothing is posted.
    fake.FireDeviceStateChanged(L"a", DEVICE_STATE_ACTIVE);
    fake.FireDeviceStateChanged(L"a", DEVICE_STATE_ACTIVE);
    EXPECT_EQ(g_nDeviceIdCopies.load(), 2);
    panel->DestroyWindow();
    EXPECT_EQ(g_nDeviceIdCopies.load(), 0);
    EXPECT_EQ(fake.RegisteredClients(), 0u);
    delete panel;
}

// The surround page tells the host the new channel count from inside its refresh; a host that
// lets the page go right then must not leave the refresh running on a deleted page.
TEST_F(FakeDeviceTest, HostLettingASurroundPageGoWhenItsChannelsChangeIsSafe)
{
    fake.SetFormat(L"a", DeviceFormat(6));
    CallbackRecorder rec;
    HWND page = nullptr;
    rec.onBatch = [&](const Pairs& batch) {
        if (batch == Pairs{{200, 8}}) {
            EXPECT_EQ(KelvarCrvGUI_Uninitialize(page), 1);
            // Its handler still runs on the object: it goes when the handler returns.
            EXPECT_EQ(CGuiContainer::LiveCount(), 1);
        }
    };
    page = KelvarCrvGUI_Initialize(host.hwnd(), "ZP20", 0, CallbackRecorder::Callback, &rec);
    ASSERT_NE(page, nullptr);
    fake.SetFormat(L"a", DeviceFormat(8));
    fake.FirePropertyValueChanged(L"a");
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(page); }));
    PumpMessages(100);
    EXPECT_EQ(rec.batches.back(), (Pairs{{200, 8}}));
    EXPECT_EQ(CGuiContainer::LiveCount(), 0);
    EXPECT_EQ(FindPanel(page), nullptr);
}

// A burst of property changes while the panel is busy costs it one refresh, not one each; a
// change after the panel took the message is seen again.
TEST_F(FakeDeviceTest, PropertyChangesWaitingForThePanelAreOneMessage)
{
    NotifiedPanel* panel = CreateInHost<NotifiedPanel>();
    ASSERT_NE(panel, nullptr);
    PumpMessages(20);
    const int before = panel->updates;

    for (int i = 0; i < 50; ++i) fake.FirePropertyValueChanged(L"a");
    PumpMessages(20);
    EXPECT_EQ(panel->updates, before + 1);

    fake.SetFormat(L"a", DeviceFormat(8));
    fake.FirePropertyValueChanged(L"a");
    ASSERT_TRUE(PumpUntil([&] { return panel->updates == before + 2; }));
    EXPECT_EQ(PanelProbe(panel).Device().ChannelCount(), 8);
    panel->DestroyWindow();
    delete panel;
}

TEST_F(FakeDeviceTest, CopyIsFreedWhenTheWindowIsAlreadyGone)
{
    NotifiedPanel panel;  // registered, but never given a window
    ASSERT_EQ(fake.RegisteredClients(), 1u);
    fake.FireDeviceStateChanged(L"a", DEVICE_STATE_ACTIVE);
    fake.FirePropertyValueChanged(L"a");
    EXPECT_EQ(g_nDeviceIdCopies.load(), 0);
}

// Every panel registers once and unregisters once, so no notification can reach a deleted one.
TEST_F(FakeDeviceTest, RegistrationsBalanceOverManyPanels)
{
    // A render and a capture panel in turn, of types whose classes build no page, so that no
    // round loads the whole skin again.
    for (int i = 0; i < 200; ++i) {
        HWND h = KelvarCrvGUI_Initialize(host.hwnd(), i % 2 ? "ZP15" : "ZP14", 0, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        if (i % 3 == 0) KelvarCrvGUI_SetProperty(h, 0, 1, L"a");  // re-registers
        ASSERT_EQ(fake.RegisteredClients(), 1u);
        KelvarCrvGUI_Uninitialize(h);
        ASSERT_EQ(fake.RegisteredClients(), 0u);
        fake.FireDeviceStateChanged(L"a", DEVICE_STATE_ACTIVE);  // reaches no one
    }
    EXPECT_EQ(fake.registrations.load(), fake.unregistrations.load());
    EXPECT_EQ(fake.registrations.load(), 200 + 67);
    EXPECT_EQ(fake.AddRef(), 2u);  // every enumerator reference was released
    fake.Release();
}

// An enumerator that can no longer be created, as on a host thread that uninitialised COM.
HRESULT NoEnumerator(IMMDeviceEnumerator**) { return CO_E_NOTINITIALIZED; }

// Unregistering fails at teardown: the enumerator keeps its client, so the client must be an
// object of its own that outlives the panel and posts nothing.
TEST_F(FakeDeviceTest, ClientOfAPanelThatCouldNotUnregisterOutlivesItSilently)
{
    HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    const auto* panelStart = reinterpret_cast<const BYTE*>(FindPanel(h));
    const auto* panelEnd = panelStart + sizeof(CKelvarPluginDlg);
    ASSERT_EQ(fake.RegisteredClients(), 1u);

    const DeviceEnumeratorFactory fakeFactory = SetDeviceEnumeratorFactory(NoEnumerator);
    EXPECT_EQ(KelvarCrvGUI_Uninitialize(h), 1);
    SetDeviceEnumeratorFactory(fakeFactory);

    const std::vector<IMMNotificationClient*> held = fake.Clients();
    ASSERT_EQ(held.size(), 1u);
    const auto* client = reinterpret_cast<const BYTE*>(held[0]);
    ASSERT_FALSE(client >= panelStart && client < panelEnd) << "the enumerator holds a pointer into the deleted panel";
    const int made = g_nDeviceIdCopiesMade.load();
    fake.FireDeviceStateChanged(L"a", DEVICE_STATE_ACTIVE);
    fake.FirePropertyValueChanged(L"a");
    EXPECT_EQ(g_nDeviceIdCopiesMade.load(), made);  // detached: not even a copy is made
    IMMNotificationClient* again = nullptr;
    EXPECT_EQ(held[0]->QueryInterface(kIidMMNotificationClient, reinterpret_cast<void**>(&again)), S_OK);
    if (again) again->Release();
}

// Only the device object's destructor runs when a panel's constructor fails after registering.
TEST_F(FakeDeviceTest, DeviceObjectDestroyedWhileRegisteredLeavesNoDanglingClient)
{
    {
        CAudioProperties device;
        device.Refresh();
        ASSERT_TRUE(device.Register(nullptr));
        ASSERT_EQ(fake.RegisteredClients(), 1u);
    }
    ASSERT_EQ(fake.RegisteredClients(), 0u);
    EXPECT_EQ(fake.unregistrations.load(), 1);

    // When even that unregistering fails, what the enumerator keeps is alive.
    DeviceEnumeratorFactory fakeFactory = nullptr;
    {
        CAudioProperties device;
        ASSERT_TRUE(device.Register(nullptr));
        fakeFactory = SetDeviceEnumeratorFactory(NoEnumerator);
    }
    SetDeviceEnumeratorFactory(fakeFactory);
    ASSERT_EQ(fake.RegisteredClients(), 1u);
    fake.FireDeviceStateChanged(L"a", DEVICE_STATE_ACTIVE);
    fake.FirePropertyValueChanged(L"a");
    EXPECT_EQ(g_nDeviceIdCopies.load(), 0);
}

// A client the panel had to let go posts nothing, even while the panel's window lives on.
TEST_F(FakeDeviceTest, ClientLetGoPostsNothingToTheLiveWindow)
{
    NotifiedPanel* panel = CreateInHost<NotifiedPanel>();
    ASSERT_NE(panel, nullptr);

    const DeviceEnumeratorFactory fakeFactory = SetDeviceEnumeratorFactory(NoEnumerator);
    PanelProbe(panel).Device().Unregister();
    SetDeviceEnumeratorFactory(fakeFactory);
    EXPECT_FALSE(PanelProbe(panel).Device().IsRegistered());
    ASSERT_EQ(fake.RegisteredClients(), 1u);
    fake.FireDeviceStateChanged(L"a", DEVICE_STATE_ACTIVE);
    PumpMessages(30);
    EXPECT_TRUE(panel->active.empty());

    // A new registration is heard again; the old client still says nothing.
    EXPECT_EQ(panel->SetProperty(0, kPropertyEndpoint, L"a"), 1);
    EXPECT_EQ(fake.RegisteredClients(), 2u);
    fake.FireDeviceStateChanged(L"a", DEVICE_STATE_ACTIVE);
    EXPECT_TRUE(PumpUntil([&] { return !panel->active.empty(); }));
    PumpMessages(30);
    EXPECT_EQ(panel->active.size(), 1u);
    panel->DestroyWindow();
    delete panel;
    EXPECT_EQ(fake.RegisteredClients(), 1u);
}

// The audio service notifies from several threads at any moment of a panel's life.
TEST_F(FakeDeviceTest, NotificationsFromSeveralThreadsWhilePanelsComeAndGo)
{
    const int made = g_nDeviceIdCopiesMade.load();
    std::atomic<bool> stop{false};
    std::vector<std::thread> notifiers;
    for (int t = 0; t < 3; ++t)
        notifiers.emplace_back([&, t] {
            while (!stop) {
                if (t == 2) fake.NotifyPropertyValueChanged(L"a");
                else fake.NotifyDeviceStateChanged(L"a", t ? DEVICE_STATE_UNPLUGGED : DEVICE_STATE_ACTIVE);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    int created = 0;
    for (int i = 0; i < 25; ++i) {
        HWND a = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
        {
            CKelvarPluginDlg windowless(L"ZP11");
        }
        HWND b = KelvarCrvGUI_Initialize(host.hwnd(), "ZP20", 0, nullptr, nullptr);
        created += (a != nullptr) + (b != nullptr);
        PumpMessages(3);
        KelvarCrvGUI_Uninitialize(a);
        PumpMessages(1);
        KelvarCrvGUI_Uninitialize(b);
        EXPECT_GE(g_nDeviceIdCopies.load(), 0);
    }
    stop = true;
    for (std::thread& t : notifiers) t.join();
    PumpMessages(30);
    EXPECT_EQ(created, 50);
    EXPECT_GT(g_nDeviceIdCopiesMade.load(), made);  // notifications did reach live panels
    EXPECT_EQ(g_nDeviceIdCopies.load(), 0);
    EXPECT_EQ(fake.RegisteredClients(), 0u);
    EXPECT_EQ(fake.registrations.load(), fake.unregistrations.load());
}

TEST_F(DeviceTest, NoEnumeratorLeavesThePanelWithoutDevice)
{
    struct Failing {
        static HRESULT Create(IMMDeviceEnumerator**) { return REGDB_E_CLASSNOTREG; }
    };
    SetDeviceEnumeratorFactory(Failing::Create);
    HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP20", 0, nullptr, nullptr);
    SetDeviceEnumeratorFactory(nullptr);
    ASSERT_NE(h, nullptr);
    CGuiContainer* panel = FindPanel(h);
    EXPECT_EQ(PanelProbe(panel).Device().ChannelCount(), 0);
    EXPECT_EQ(PanelProbe(panel).Device().m_pEndpoint, nullptr);
    EXPECT_FALSE(PanelProbe(panel).Device().IsRegistered());
    KelvarCrvGUI_Uninitialize(h);
}

}  // namespace
