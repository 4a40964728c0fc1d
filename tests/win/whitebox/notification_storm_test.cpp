// Notification storms: the audio service's threads notifying flat out while pages come and go
// on the UI thread. Nothing may reach a page after it is gone, and every identifier copy and
// every block of task memory must be freed exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cwchar>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "model/control_ids.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "panels/main_render/main_render_panel.h"
#include "settings/notification_client.h"
#include "fake_enumerator.h"
#include "afx_printers.h"
#include "page_fixture.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

// The test's own pages that are alive, each with the serial it was made with (UI thread only).
std::map<const void*, int>& LivePages()
{
    static std::map<const void*, int> pages;
    return pages;
}

struct StormCounts {
    int callsIntoGonePages = 0;
    int messagesForGonePages = 0;
    int stateMessages = 0;
    int updates = 0;
    int spoiledIds = 0;
};
StormCounts g_counts;

// A main render page (of a code that builds nothing, or of a real one) that checks, in every
// handler the notifications lead to, that it is still in the registry of live pages.
struct SentinelPage : CKelvarPluginDlg {
    explicit SentinelPage(const wchar_t* code) : CKelvarPluginDlg(code), m_nSerial(++s_nSerial)
    {
        LivePages()[this] = m_nSerial;
    }
    ~SentinelPage() override { LivePages().erase(this); }

    void UpdatePanelState() override
    {
        CheckAlive();
        ++g_counts.updates;
        CKelvarPluginDlg::UpdatePanelState();
    }
    void OnEndpointActive(const wchar_t* id) override { StateMessage(id); }
    void OnEndpointUnplugged(const wchar_t* id) override { StateMessage(id); }

    void CheckAlive()
    {
        auto it = LivePages().find(this);
        if (it == LivePages().end() || it->second != m_nSerial) ++g_counts.callsIntoGonePages;
    }
    void StateMessage(const wchar_t* id)
    {
        CheckAlive();
        ++g_counts.stateMessages;
        // The notifier spoils its own string after each call: a page given that string rather
        // than its own copy sees the spoiled text.
        if (wcsncmp(id, L"storm-", 6) != 0 || wcschr(id, L'#')) ++g_counts.spoiledIds;
    }

    const int m_nSerial;
    static int s_nSerial;
};
int SentinelPage::s_nSerial = 0;

// True while the test tears a page down: the page then takes its own queued messages off
// the queue to free them, which is not a delivery.
bool g_bTearingDown = false;

bool IsLivePage(HWND hWnd)
{
    if (FindPanel(hWnd)) return true;
    for (const auto& entry : LivePages())
        if (static_cast<const SentinelPage*>(entry.first)->m_hWnd == hWnd) return true;
    return false;
}

// Sees every notification message the UI thread takes off its queue before it is dispatched.
// One for a window whose page is gone would run on a deleted page: it is counted and made
// harmless, so that the fault shows as a count rather than a crash.
LRESULT CALLBACK OnMessageTaken(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && !g_bTearingDown &&
        (msg->message == WM_PANEL_PROPERTY_CHANGED || msg->message == WM_PANEL_DEVICE_STATE) &&
        !IsLivePage(msg->hwnd)) {
        ++g_counts.messagesForGonePages;
        msg->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

SentinelPage* CreateSentinel(HWND parentWnd, const wchar_t* code)
{
    auto* page = new SentinelPage(code);
    if (page->CreateChildOf(IDD_PANEL, parentWnd)) return page;
    delete page;
    return nullptr;
}

class NotificationStormTest : public PageFixture {
protected:
    NotificationStormTest()
    {
        fake.AddDevice(L"a", L"{a}", eRender, DeviceFormat(2));
        fake.AddDevice(L"b", L"{b}", eRender, DeviceFormat(8));
        fake.SetDefault(L"a");
        g_counts = StormCounts();
    }
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        hook = SetWindowsHookExW(WH_GETMESSAGE, OnMessageTaken, nullptr, GetCurrentThreadId());
    }
    void TearDown() override
    {
        if (hook) UnhookWindowsHookEx(hook);
        PageFixture::TearDown();
        CoUninitialize();
    }

    HHOOK hook = nullptr;
    ScopedTaskMemoryCount memory;
    FakeDeviceEnumerator fake;
    ScopedFakeEnumerator use{fake};
};

constexpr int kThreads = 8;
constexpr int kBursts = 125;
constexpr int kPerBurst = 10;  // per thread: 8 x 125 x 10 = 10,000 notifications

// One notification of a seeded mix: property changes of the shown endpoints and of others,
// state changes with identifiers unique to the call, and the three the pages ignore.
void Notify(FakeDeviceEnumerator& fake, std::mt19937& rng, int thread, int n)
{
    static const DWORD kStates[] = {DEVICE_STATE_ACTIVE, DEVICE_STATE_UNPLUGGED, DEVICE_STATE_NOTPRESENT,
                                    DEVICE_STATE_DISABLED};
    const std::wstring id = L"storm-" + std::to_wstring(thread) + L"-" + std::to_wstring(n);
    switch (rng() % 10) {
    case 0:
    case 1: fake.NotifyPropertyValueChanged(L"a"); break;
    case 2: fake.NotifyPropertyValueChanged(L"b"); break;
    case 3: fake.NotifyPropertyValueChanged(id); break;
    case 4:
    case 5:
    case 6: fake.NotifyDeviceStateChanged(id, kStates[rng() % 4]); break;
    case 7: fake.NotifyDeviceAdded(id); break;
    case 8: fake.NotifyDeviceRemoved(id); break;
    default: fake.NotifyDefaultDeviceChanged(eRender, static_cast<ERole>(rng() % 3), L"b"); break;
    }
}

TEST_F(NotificationStormTest, PagesComingAndGoingUnderEightNotifyingThreads)
{
    ASSERT_TRUE(memory.active()) << "COM took no malloc spy: task memory cannot be counted";
    const int copiesBefore = g_nDeviceIdCopiesMade.load();
    const auto started = std::chrono::steady_clock::now();

    // A page that lives through the whole storm; it holds the shared skin, so each round
    // builds pages without loading it again.
    CallbackRecorder rec;
    HWND steady = KelvarCrvGUI_Initialize(host.hwnd(), "ZP20", 0, CallbackRecorder::Callback, &rec);
    ASSERT_NE(steady, nullptr);
    ASSERT_EQ(KelvarCrvGUI_SetProperty(steady, 0, 1, L"b"), 1);  // surround: 8 channels

    // The UI thread moves a step on as it starts a round, once its pages exist, and as it tears
    // them down; each thread fires one burst per step, as soon as the step begins, so that the
    // bursts meet pages being built, live and being destroyed.
    std::atomic<int> step{-1};
    std::atomic<int> finished{0};
    std::atomic<int> fired{0};
    std::atomic<int> burstsDone{0};
    std::vector<std::thread> notifiers;
    for (int t = 0; t < kThreads; ++t)
        notifiers.emplace_back([&, t] {
            std::mt19937 rng(1234u + t);
            for (int burst = 0; burst < kBursts; ++burst) {
                while (step.load() < burst) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                for (int i = 0; i < kPerBurst; ++i, ++fired) Notify(fake, rng, t, burst * kPerBurst + i);
                ++burstsDone;
            }
            ++finished;
        });

    // Most rounds take pages that build nothing, so that many rounds fit; every fourth builds
    // real ones.
    static const char* const kExportCodes[] = {"ZP14", "ZP15", "ZP11", "ZP23", "ZP22", "ZP21"};
    int rounds = 0, built = 0;
    while (finished.load() < kThreads) {
        ++step;
        SentinelPage* a = CreateSentinel(host.hwnd(), rounds % 4 ? L"QQ99" : rounds % 8 ? L"ZP20" : L"ZP11");
        HWND b = KelvarCrvGUI_Initialize(host.hwnd(), kExportCodes[rounds % 4 ? rounds % 2 : 2 + rounds / 4 % 4], 0,
                                         nullptr, nullptr);
        {
            CKelvarPluginDlg windowless(L"ZP11");
        }  // registered, never given a window
        built += (a != nullptr) + (b != nullptr);
        // The live pages take this step's burst as it comes.
        ++step;
        PumpUntil([&] { return burstsDone.load() >= (step.load() + 1) * kThreads || finished.load() == kThreads; });
        ++step;
        g_bTearingDown = true;
        if (a) {
            // Torn down in both orders the host may use: window first, or the object at once.
            if (rounds % 3 == 0) a->DestroyWindow();
            delete a;
        }
        g_bTearingDown = false;
        PumpMessages(1);
        g_bTearingDown = true;
        KelvarCrvGUI_Uninitialize(b);
        g_bTearingDown = false;
        if (++rounds == 1000) {
            ADD_FAILURE() << "the notifiers did not finish";
            break;
        }
    }
    step = kBursts;  // lets any notifier still waiting run out
    for (std::thread& t : notifiers) t.join();
    PumpMessages(50);

    // The page that lived through it still answers the host and the user.
    CGuiContainer* page = FindPanel(steady);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(KelvarCrvGUI_SetParameter(steady, IDC_RENDER_ON, 1), 1);
    EXPECT_EQ(PanelProbe(page).State(IDC_RENDER_ON), 1);
    rec.batches.clear();
    ASSERT_NE(::GetDlgItem(steady, IDC_BASS), nullptr);
    SendMessageW(::GetDlgItem(steady, IDC_BASS), BM_CLICK, 0, 0);
    EXPECT_FALSE(rec.batches.empty());
    EXPECT_TRUE(RedrawWindow(steady, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN));
    g_bTearingDown = true;
    EXPECT_EQ(KelvarCrvGUI_Uninitialize(steady), 1);
    g_bTearingDown = false;
    PumpMessages(20);

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const HandedOutMemory mem = memory.Counts();
    std::printf(
        "storm: %d notifications, %d rounds, %d pages built, %d state messages and %d updates on "
        "the test's pages, %d identifier copies, %ld task-memory blocks, %.1f s\n",
        fired.load(), rounds, built, g_counts.stateMessages, g_counts.updates,
        g_nDeviceIdCopiesMade.load() - copiesBefore, mem.handedOut, seconds);

    EXPECT_EQ(fired.load(), kThreads * kBursts * kPerBurst);
    EXPECT_EQ(built, 2 * rounds);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(g_counts.messagesForGonePages, 0);
    EXPECT_EQ(g_counts.callsIntoGonePages, 0);
    EXPECT_EQ(g_counts.spoiledIds, 0);
    EXPECT_GT(g_counts.stateMessages, 0);  // the storm did reach live pages
    EXPECT_GT(g_counts.updates, 0);
    EXPECT_TRUE(LivePages().empty());
    EXPECT_EQ(CGuiContainer::LiveCount(), 0);
    // Every identifier copy the notifications made was freed: by its handler, or with the
    // window it was queued for.
    EXPECT_GT(g_nDeviceIdCopiesMade.load(), copiesBefore);
    EXPECT_EQ(g_nDeviceIdCopies.load(), 0);
    // Every identifier and property value the enumerator handed out was freed, and once.
    EXPECT_GT(mem.handedOut, 0);
    EXPECT_EQ(mem.freed, mem.handedOut);
    EXPECT_EQ(mem.freedTwice, 0);
    EXPECT_EQ(fake.RegisteredClients(), 0u);
    EXPECT_EQ(fake.registrations.load(), fake.unregistrations.load());
}

}  // namespace
