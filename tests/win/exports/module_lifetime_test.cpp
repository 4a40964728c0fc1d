// The DLL as a module of the host's process: what it says it is, when it unloads, and which
// thread it answers.
#include "VexaAudioCorvane3.h"

#include <windows.h>
#include <objbase.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dll.h"
#include "process_resources.h"
#include "product_version.h"
#include "test_support.h"

using namespace testing_support;

namespace {

std::wstring ModuleDir()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    dir.resize(dir.find_last_of(L"\\/") + 1);
    return dir;
}

std::wstring Widen(const char* text) { return std::wstring(text, text + strlen(text)); }

// A copy of the DLL under a name of its own: a module separate from the one the other tests
// share, so that it really unloads and its state starts fresh.
class DllCopy {
public:
    explicit DllCopy(const wchar_t* name) : m_path(ModuleDir() + name)
    {
        if (!CopyFileW((ModuleDir() + L"VexaAudioCorvane3.dll").c_str(), m_path.c_str(), FALSE)) return;
        dll.module = LoadLibraryW(m_path.c_str());
        if (dll.module) ResolveExports(dll);
    }
    ~DllCopy()
    {
        if (m_bHeld) FreeLibrary(dll.module);
        PumpUntil([this] { return !Loaded(); }, 2000);
        DeleteFileW(m_path.c_str());
    }
    DllCopy(const DllCopy&) = delete;
    DllCopy& operator=(const DllCopy&) = delete;

    bool Loaded() const { return GetModuleHandleW(m_path.c_str()) != nullptr; }
    // The host's FreeLibrary: its reference, once.
    BOOL Free()
    {
        m_bHeld = false;
        return FreeLibrary(dll.module);
    }

    Dll dll;

private:
    std::wstring m_path;
    bool m_bHeld = true;
};

std::wstring VersionString(const std::vector<BYTE>& info, const wchar_t* name)
{
    wchar_t* text = nullptr;
    UINT len = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&text), &len) || !text) return L"";
    return text;
}

// Both DLLs say they are the product, in the version the product's build gives them.
TEST(DllVersionTest, BothDllsReportTheProductsVersion)
{
    const WORD numbers[] = {VEXA_VERSION_NUMBERS};
    struct Case {
        const wchar_t* file;
        const wchar_t* internalName;
    };
    for (const Case& c :
         {Case{L"VexaAudioCorvane3.dll", L"VexaAudioCorvane3"}, Case{L"CrvGuiCompLib.dll", L"CrvGuiCompLib"}}) {
        SCOPED_TRACE(c.file);
        const std::wstring path = ModuleDir() + c.file;
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
        ASSERT_GT(size, 0u) << "no version resource";
        std::vector<BYTE> info(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT len = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
        ASSERT_GE(len, sizeof(VS_FIXEDFILEINFO));
        EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(numbers[1], numbers[0]));
        EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(numbers[3], numbers[2]));
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
        EXPECT_EQ(VersionString(info, L"CompanyName"), Widen(VEXA_COMPANY_NAME));
        EXPECT_EQ(VersionString(info, L"ProductName"), Widen(VEXA_PRODUCT_NAME));
        EXPECT_EQ(VersionString(info, L"FileVersion"), Widen(VEXA_VERSION_TEXT));
        EXPECT_EQ(VersionString(info, L"OriginalFilename"), c.file);
        EXPECT_EQ(VersionString(info, L"InternalName"), c.internalName);
    }
}

// A host that frees the DLL while its pages live: the pages keep working, and the module goes
// only with the last of them, from Uninitialize itself or from inside the host's callback.
TEST(DllUnloadTest, PagesKeepTheModuleLoadedUntilTheLastGoes)
{
    ProductRegistry registry;
    HostWindow host;
    const int windowsBefore = MessageOnlyWindowsOfThisThread();
    {
        SCOPED_TRACE("last page through Uninitialize");
        DllCopy copy(L"VexaUnloadLate.dll");
        ASSERT_NE(copy.dll.module, nullptr);
        const Dll dll = copy.dll;
        HWND a = dll.Initialize(host.hwnd(), "ZP40", 0, nullptr, nullptr);
        HWND b = dll.Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
        ASSERT_TRUE(a && b);
        PumpMessages(50);
        ASSERT_TRUE(copy.Free());
        ASSERT_TRUE(copy.Loaded());
        // Still the same pages, painting and answering.
        EXPECT_EQ(dll.SetParameter(a, 102, 1), 1);
        EXPECT_FALSE(PrintClient(a).empty());
        PumpMessages(50);
        EXPECT_EQ(dll.Uninitialize(a), 1);
        EXPECT_TRUE(copy.Loaded());
        EXPECT_EQ(dll.SetParameter(b, 102, 1), 1);
        EXPECT_EQ(dll.Uninitialize(b), 1);
        EXPECT_FALSE(copy.Loaded());
        EXPECT_EQ(MessageOnlyWindowsOfThisThread(), windowsBefore);
        EXPECT_TRUE(host.Children().empty());
    }
    {
        SCOPED_TRACE("last page inside the host's callback");
        DllCopy copy(L"VexaUnloadInCallback.dll");
        ASSERT_NE(copy.dll.module, nullptr);
        const Dll dll = copy.dll;
        HWND first = dll.Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(copy.Free());
        // The surround page calls back while it is created; the host lets both pages go there.
        struct Ctx {
            const Dll* dll;
            HWND host, first;
            int released = 0;
        } ctx{&dll, host.hwnd(), first};
        auto callback = [](const int32_t*, const int32_t*, int32_t, void* user) {
            auto* c = static_cast<Ctx*>(user);
            for (HWND h : [&] {
                     std::vector<HWND> v;
                     for (HWND w = GetWindow(c->host, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) v.push_back(w);
                     return v;
                 }())
                c->released += c->dll->Uninitialize(h);
        };
        EXPECT_EQ(dll.Initialize(host.hwnd(), "ZP20", 0, callback, &ctx), nullptr);
        EXPECT_EQ(ctx.released, 2);
        EXPECT_EQ(dll.Uninitialize(first), 0);
        // The module goes once the host's thread is back in its message loop.
        EXPECT_TRUE(PumpUntil([&] { return !copy.Loaded(); }, 2000));
        EXPECT_TRUE(PumpUntil([&] { return MessageOnlyWindowsOfThisThread() == windowsBefore; }, 2000));
        EXPECT_TRUE(host.Children().empty());
    }
}

// What a call refused on the wrong thread must leave alone: no window, no COM on the thread.
struct RefusedCalls {
    HWND created = reinterpret_cast<HWND>(1);
    int32_t results = -1;
    int32_t flag = 5;
    size_t hostChildren = 99;
    // The thread's COM state before and after: a page begun there would have initialised it.
    HRESULT comBefore = S_OK, comAfter = S_FALSE;
};

// CoInitializeEx's answer shows whether the thread had COM already; the probe undoes itself.
HRESULT ProbeCom()
{
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(hr)) CoUninitialize();
    return hr;
}

RefusedCalls CallFromAnotherThread(const Dll& dll, HWND page)
{
    RefusedCalls r;
    std::thread([&] {
        HostWindow own;
        const int32_t ids[] = {103}, values[] = {1};
        r.comBefore = ProbeCom();
        r.created = dll.Initialize(own.hwnd(), "ZP11", 0, nullptr, nullptr);
        if (r.created) {
            dll.Uninitialize(r.created);  // its window dies with this thread
            return;
        }
        r.results = dll.SetParameter(page, 102, 1) + dll.AddPreset(page, L"Rock", 1, ids, values) +
                    dll.SetProperty(page, 0, 77, nullptr) + dll.PromptTechnologyChange(page, L"A", L"B", &r.flag) +
                    dll.Uninitialize(page);
        r.hostChildren = own.Children().size();
        r.comAfter = ProbeCom();
    }).join();
    return r;
}

// The pages' state belongs to the thread that made the first live page: every export called
// on another thread returns 0 or NULL at once; once the pages are gone, another thread may take
// the DLL over, and then the first one is refused.
TEST(DllThreadTest, ExportsOnAnotherThreadThanThePagesAreRefused)
{
    ProductRegistry registry;
    DllCopy copy(L"VexaThreadRule.dll");
    ASSERT_NE(copy.dll.module, nullptr);
    const Dll dll = copy.dll;
    HostWindow host;
    HWND page = dll.Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
    ASSERT_NE(page, nullptr);

    const RefusedCalls refused = CallFromAnotherThread(dll, page);
    EXPECT_EQ(refused.created, nullptr);
    EXPECT_EQ(refused.results, 0);
    EXPECT_EQ(refused.flag, 5);
    EXPECT_EQ(refused.hostChildren, 0u);
    EXPECT_EQ(refused.comBefore, S_OK);
    EXPECT_EQ(refused.comAfter, S_OK);  // no page was even begun there
    EXPECT_EQ(dll.SetParameter(page, 102, 1), 1);
    EXPECT_EQ(dll.Uninitialize(page), 1);

    // With no page left, a second thread takes over; its page, in turn, is its own.
    std::atomic<HWND> theirs{nullptr};
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr), done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    int32_t theirRelease = -1;
    std::thread other([&] {
        HostWindow own;
        theirs = dll.Initialize(own.hwnd(), "ZP11", 0, nullptr, nullptr);
        SetEvent(done);
        WaitForSingleObject(go, 10000);
        theirRelease = dll.Uninitialize(theirs);
    });
    WaitForSingleObject(done, 10000);
    ASSERT_NE(theirs.load(), nullptr);
    EXPECT_EQ(dll.Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(dll.SetParameter(theirs, 102, 1), 0);
    EXPECT_EQ(dll.Uninitialize(theirs), 0);
    EXPECT_TRUE(host.Children().empty());
    SetEvent(go);
    other.join();
    EXPECT_EQ(theirRelease, 1);
    CloseHandle(go);
    CloseHandle(done);

    // And back: the first thread's pages work again.
    page = dll.Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dll.SetParameter(page, 102, 1), 1);
    EXPECT_EQ(dll.Uninitialize(page), 1);
}

// Each load of the DLLs once left the C++ runtime's reserve for exceptions behind, about 73 KB
// a DLL; now a cycle leaves about 1 KB (bench/load_cycle_bench.cpp measures it). The bound is
// coarse, an average over many cycles, so that the heaps' own noise cannot fail it.
TEST(DllUnloadTest, LoadAndFreeCyclesLeaveAlmostNothing)
{
    const std::wstring path = ModuleDir() + L"VexaLoadCycle.dll";
    ASSERT_TRUE(CopyFileW((ModuleDir() + L"VexaAudioCorvane3.dll").c_str(), path.c_str(), FALSE));
    auto cycle = [&] {
        HMODULE module = LoadLibraryW(path.c_str());
        if (!module) return false;
        FreeLibrary(module);
        return GetModuleHandleW(path.c_str()) == nullptr;
    };
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cycle());  // what the first loads make once
    const int kCycles = 20;
    const double before = process_resources::PrivateBytes().inUse;
    for (int i = 0; i < kCycles; ++i) ASSERT_TRUE(cycle());
    const double perCycle = (process_resources::PrivateBytes().inUse - before) / kCycles;
    EXPECT_LT(perCycle, 24.0 * 1024) << perCycle / 1024 << " KB a cycle";
    DeleteFileW(path.c_str());
}

bool EveryHeapValid()
{
    HANDLE heaps[256];
    const DWORD n = GetProcessHeaps(256, heaps);
    for (DWORD i = 0; i < n && i < 256; ++i)
        if (!HeapValidate(heaps[i], 0, nullptr)) return false;
    return true;
}

// Three threads of a careless host call every export at once, each with its own window, for a
// few hundred rounds: pages exist on one thread at a time, each page answers its own thread
// only, and the process and its heaps come out whole.
TEST(DllThreadTest, ThreeThreadsCallingTogetherLeaveTheProcessIntact)
{
    ProductRegistry registry;
    DllCopy copy(L"VexaThreadStorm.dll");
    ASSERT_NE(copy.dll.module, nullptr);
    const Dll dll = copy.dll;
    const int kRounds = 200;
    const char* const codes[] = {"ZP14", "ZP14", "ZP14", "ZP11"};

    std::atomic<int> threadsWithPages{0}, overlaps{0};
    std::array<std::atomic<HWND>, 3> lastPage{};
    struct Tally {
        int pages = 0, refused = 0, wrongAnswers = 0;
    };
    std::array<Tally, 3> tally{};
    auto run = [&](int me) {
        HostWindow own;
        Tally& t = tally[me];
        const int32_t ids[] = {103}, values[] = {1};
        for (int round = 0; round < kRounds; ++round) {
            HWND page = dll.Initialize(own.hwnd(), codes[(round + me) % 4], 0, nullptr, nullptr);
            // Another thread's page: never this thread's to change.
            HWND other = lastPage[(me + 1) % 3];
            if (other && other != page && dll.SetParameter(other, 102, 1) != 0) ++t.wrongAnswers;
            if (!page) {
                ++t.refused;
                continue;
            }
            ++t.pages;
            if (threadsWithPages.fetch_add(1) != 0) ++overlaps;
            lastPage[me] = page;
            if (dll.SetParameter(page, 102, round & 1) != 1) ++t.wrongAnswers;
            if (dll.AddPreset(page, L"Storm", 1, ids, values) != 1) ++t.wrongAnswers;
            if (dll.SetProperty(page, 0, 77, nullptr) != 1) ++t.wrongAnswers;
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            threadsWithPages.fetch_sub(1);
            if (dll.Uninitialize(page) != 1) ++t.wrongAnswers;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) threads.emplace_back(run, i);
    // Threads that wedge each other would hang the run: that ends it as a failure instead.
    HANDLE joined = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread watchdog([joined] {
        if (WaitForSingleObject(joined, 60000) == WAIT_OBJECT_0) return;
        std::fprintf(stdout, "the threads hang\n");
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), 3);
    });
    for (std::thread& th : threads) th.join();
    SetEvent(joined);
    watchdog.join();
    CloseHandle(joined);

    int pages = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tally[i].wrongAnswers, 0);
        EXPECT_EQ(tally[i].pages + tally[i].refused, kRounds);
        pages += tally[i].pages;
    }
    EXPECT_GT(pages, 0);
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_TRUE(EveryHeapValid());

    // The DLL still works for a thread that comes after.
    HostWindow host;
    HWND page = dll.Initialize(host.hwnd(), "ZP40", 0, nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(PrintClient(page).empty());
    EXPECT_EQ(dll.Uninitialize(page), 1);
}

// The thread's windows, top-level (tips and hidden ones too) and message-only apart: the skin's
// wait after the last page is the one message-only window the DLL keeps on purpose.
struct ThreadWindows {
    std::set<HWND> topLevel, messageOnly;

    static ThreadWindows Now()
    {
        ThreadWindows w;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM lp) -> BOOL {
                reinterpret_cast<std::set<HWND>*>(lp)->insert(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&w.topLevel));
        for (HWND h = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); h;
             h = FindWindowExW(HWND_MESSAGE, h, nullptr, nullptr))
            if (GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId()) w.messageOnly.insert(h);
        return w;
    }
    // The windows here that `before` did not have.
    std::vector<HWND> NewSince(const ThreadWindows& before) const
    {
        std::vector<HWND> added;
        for (HWND h : topLevel)
            if (!before.topLevel.count(h)) added.push_back(h);
        for (HWND h : messageOnly)
            if (!before.messageOnly.count(h)) added.push_back(h);
        return added;
    }
};

std::string ClassOf(HWND h)
{
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    return Narrow(cls);
}

std::string Describe(const std::vector<HWND>& windows)
{
    std::string text;
    for (HWND h : windows) text += ClassOf(h) + (IsWindowVisible(h) ? " (shown) " : " ");
    return text;
}

bool ShownOnThisThread(const wchar_t* cls) { return FindShownWindow(cls) != nullptr; }

std::vector<HWND> ChildrenOf(HWND parent)
{
    std::vector<HWND> children;
    EnumChildWindows(
        parent,
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

LPARAM Centre(HWND h)
{
    RECT rc;
    GetClientRect(h, &rc);
    return MAKELPARAM(rc.right / 2, rc.bottom / 2);
}

// What the page is left doing when it is closed: a tip up, a value hint up or its list dropped.
enum class Left { Nothing, TipShown, HintShown, ListDropped };

// Returns whether the page showed what was asked of it.
bool LeavePage(HWND page, Left what)
{
    for (HWND c : ChildrenOf(page)) {
        const std::string cls = ClassOf(c);
        if (what == Left::TipShown) {
            // An enabled control's own mouse move, and the page's over a disabled one.
            SendMessageW(c, WM_MOUSEMOVE, 0, Centre(c));
            POINT pt = {GET_X_LPARAM(Centre(c)), GET_Y_LPARAM(Centre(c))};
            MapWindowPoints(c, page, &pt, 1);
            SendMessageW(page, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
            if (ShownOnThisThread(L"tooltips_class32")) return true;
        } else if (what == Left::HintShown && cls == "CrvGuiSlider" && IsWindowEnabled(c)) {
            SendMessageW(c, WM_LBUTTONDOWN, MK_LBUTTON, Centre(c));
            SendMessageW(c, WM_MOUSEMOVE, MK_LBUTTON, Centre(c) - 5);
            if (ShownOnThisThread(L"CrvGuiSliderHint")) return true;
        } else if (what == Left::ListDropped && cls == "CrvGuiComboBox" && IsWindowEnabled(c)) {
            SendMessageW(c, CB_SHOWDROPDOWN, TRUE, 0);
            if (ShownOnThisThread(L"CrvGuiComboList")) return true;
        }
    }
    return what == Left::Nothing;
}

// A page closed with its tip, value hint or list up takes every window it made with it, at
// once: the thread keeps only the skin's wait, and once the host lets the DLL go, not that.
TEST(DllUnloadTest, AClosedPageLeavesNoWindowOfItsMakingBehind)
{
    ProductRegistry registry;
    HostWindow host;
    const ThreadWindows before = ThreadWindows::Now();
    DllCopy copy(L"VexaPageWindows.dll");
    ASSERT_NE(copy.dll.module, nullptr);
    const Dll dll = copy.dll;
    int shown[4] = {};
    for (const char* code : {"ZP40", "ZP24", "ZP20", "ZP01", "ZP21", "ZP23", "ZP44", "ZP45", "ZP42", "ZP43", "ZP41"}) {
        for (Left what : {Left::Nothing, Left::TipShown, Left::HintShown, Left::ListDropped}) {
            const char* const kLeft[] = {"", " with a tip up", " with a value hint up", " with its list dropped"};
            SCOPED_TRACE(std::string(code) + kLeft[static_cast<int>(what)]);
            const ThreadWindows open = ThreadWindows::Now();
            HWND page = dll.Initialize(host.hwnd(), code, 0, nullptr, nullptr);
            ASSERT_NE(page, nullptr);
            for (int on : {102, 115, 166}) dll.SetParameter(page, on, 1);  // the page's switch
            PumpMessages(20);
            shown[static_cast<int>(what)] += LeavePage(page, what);
            ASSERT_EQ(dll.Uninitialize(page), 1);
            const ThreadWindows closed = ThreadWindows::Now();
            EXPECT_EQ(closed.topLevel, open.topLevel) << Describe(closed.NewSince(open));
            EXPECT_LE(closed.messageOnly.size(), before.messageOnly.size() + 1) << Describe(closed.NewSince(open));
        }
    }
    // Each of them was really up on some pages when the page went.
    EXPECT_GT(shown[static_cast<int>(Left::TipShown)], 0);
    EXPECT_GT(shown[static_cast<int>(Left::HintShown)], 0);
    EXPECT_GT(shown[static_cast<int>(Left::ListDropped)], 0);
    ASSERT_TRUE(copy.Free());
    ASSERT_FALSE(copy.Loaded());
    EXPECT_EQ(Describe(ThreadWindows::Now().NewSince(before)), "");
}

// Waits, taking only the messages other threads send, for the condition; posted ones stay queued.
bool UntilTakingSentMessagesOnly(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return true;
}

std::wstring ModuleOfProcedure(HWND h)
{
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH] = L"";
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(h, GWLP_WNDPROC)), &module))
        GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring name(path);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    for (wchar_t& ch : name) ch = towlower(ch);
    return name;
}

// The last page goes inside the host's callback after the host let the DLL go, so the DLL is
// freed on a thread of its own once the host's thread is back in its loop. Whatever window of
// the host's thread is still there then must be served by the system alone: the common controls
// the DLL brought in may go with it (the host's manifest makes "STATIC" theirs).
TEST(DllUnloadTest, WindowsLeftWhenTheDllGoesRunNoCodeThatGoesWithIt)
{
    ProductRegistry registry;
    HostWindow host;
    const ThreadWindows before = ThreadWindows::Now();
    DllCopy copy(L"VexaUnloadWindows.dll");
    ASSERT_NE(copy.dll.module, nullptr);
    const Dll dll = copy.dll;
    ASSERT_NE(dll.Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr), nullptr);  // holds the module
    ASSERT_TRUE(copy.Free());
    struct Ctx {
        const Dll* dll;
        HWND host;
    } ctx{&dll, host.hwnd()};
    auto callback = [](const int32_t*, const int32_t*, int32_t, void* user) {
        auto* c = static_cast<Ctx*>(user);
        for (HWND w = GetWindow(c->host, GW_CHILD); w; w = GetWindow(c->host, GW_CHILD)) c->dll->Uninitialize(w);
    };
    EXPECT_EQ(dll.Initialize(host.hwnd(), "ZP20", 0, callback, &ctx), nullptr);
    ASSERT_TRUE(UntilTakingSentMessagesOnly([&] { return !copy.Loaded(); }, 2000));
    for (HWND h : ThreadWindows::Now().NewSince(before)) {
        SCOPED_TRACE(ClassOf(h));
        EXPECT_EQ(ModuleOfProcedure(h), L"user32.dll");
    }
    EXPECT_TRUE(PumpUntil([&] { return ThreadWindows::Now().NewSince(before).empty(); }, 2000));
}

}  // namespace
