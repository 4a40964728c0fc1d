// Pages made and closed many times leave nothing behind: for one code of every page class and
// playback layout, cycles of a page opened, shown and painted, then closed, as hosts do it, with
// another page keeping the shared skin; and for a few pages, cycles in which the skin goes with
// each page and comes back with the next. At the end every live count of the product's classes
// (this program's panel code and the counting control library beside it), the windows of the
// thread and the GDI objects are where they started, and the memory in use is within a bound.
//
// VEXA_LEAK_CYCLES sets the cycles per page (scripts/soak.sh runs 1,000).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "VexaAudioCorvane3.h"
#include "afx/live_count.h"
#include "page_fixture.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "process_resources.h"
#include "test_support.h"

using namespace testing_support;
using namespace process_resources;

namespace {

const int kDefaultCycles = 20;
const int kWarmUpCycles = 2;
const double kMemoryBound = 1024.0 * 1024.0;

int Cycles()
{
    const char* text = std::getenv("VEXA_LEAK_CYCLES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : kDefaultCycles;
}

// Every message now in the queue, none waited for.
void Drain()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

HWND OpenPainted(HWND host, const char* code)
{
    HWND page = KelvarCrvGUI_Initialize(host, code, 0, nullptr, nullptr);
    if (page) RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Drain();
    return page;
}

void Close(HWND page)
{
    KelvarCrvGUI_Uninitialize(page);
    Drain();
}

// Live objects by class, of this program and of the control library.
using LiveCounts = std::map<std::string, long>;

const LiveCountTable* LibraryTable()
{
    using Get = const LiveCountTable* (*)();
    const auto get = reinterpret_cast<Get>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"CrvGuiCompLib.dll"), "CrvGuiLiveCountTable")));
    return get ? get() : nullptr;
}

enum class Figure { Live, Made };

void Add(LiveCounts& counts, const LiveCountTable& table, Figure figure)
{
    for (size_t i = 0; i < table.count; ++i) {
        const LiveCountSlot& slot = table.slots[i];
        counts[slot.name] = (figure == Figure::Live ? slot.live : slot.made).load();
    }
}

LiveCounts Counts(Figure figure = Figure::Live)
{
    LiveCounts counts;
    Add(counts, TheLiveCountTable(), figure);
    if (const LiveCountTable* library = LibraryTable()) Add(counts, *library, figure);
    return counts;
}

// The classes whose count differs, with both figures.
std::string Differences(const LiveCounts& start, const LiveCounts& end)
{
    std::string out;
    LiveCounts all = start;
    all.insert(end.begin(), end.end());
    for (const auto& [name, unused] : all) {
        (void)unused;
        const long a = start.count(name) ? start.at(name) : 0;
        const long b = end.count(name) ? end.at(name) : 0;
        if (a != b) out += " " + name + " " + std::to_string(a) + " -> " + std::to_string(b);
    }
    return out;
}

struct Sample {
    LiveCounts live;
    int windows;
    int gdi;
    Bytes bytes;
};

Sample Take() { return {Counts(), ThreadWindowCount(), GdiObjectCount(), PrivateBytes()}; }

double Mb(double bytes) { return bytes / (1024.0 * 1024.0); }

class PageLeakTest : public PageFixture, public ::testing::WithParamInterface<const char*> {
protected:
    PageLeakTest() : PageFixture(1100, 900) {}
    void SetUp() override
    {
        // Stereo and surround pages both count as available.
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 2);
        ASSERT_NE(LibraryTable(), nullptr) << "the control library beside the test does not count";
    }
    void TearDown() override
    {
        PageFixture::TearDown();
        EndSkinGracePeriod();
    }

    void RunCycles(const char* code, bool keepSkin);
};

// Cycles of one page; with `keepSkin` another page holds the shared skin, else the skin goes
// with each page (its grace period ended) and the next page loads it again.
void PageLeakTest::RunCycles(const char* code, bool keepSkin)
{
    const int cycles = Cycles();
    auto closeCycle = [&](HWND page) {
        Close(page);
        if (!keepSkin) EndSkinGracePeriod();
    };

    // Another page keeps the skin, as in a host that shows a page beside the one it switches.
    HWND keeper = nullptr;
    if (keepSkin) {
        keeper = OpenPainted(host.hwnd(), "ZP23");
        ASSERT_NE(keeper, nullptr);
        ShowWindow(keeper, SW_HIDE);
    }
    // First use in the process (window classes, caches, images loaded on demand) is no cycle's.
    for (int i = 0; i < kWarmUpCycles; ++i) {
        HWND page = OpenPainted(host.hwnd(), code);
        ASSERT_NE(page, nullptr) << code;
        closeCycle(page);
    }

    const Sample start = Take();
    const LiveCounts madeAtStart = Counts(Figure::Made);
    const DWORD t0 = GetTickCount();
    for (int i = 0; i < cycles; ++i) {
        HWND page = OpenPainted(host.hwnd(), code);
        ASSERT_NE(page, nullptr) << code << " cycle " << i;
        closeCycle(page);
        // A leak of one object a cycle shows at once.
        if (i < 2) {
            ASSERT_EQ(Differences(start.live, Counts()), "") << code << " after cycle " << i + 1;
        }
    }
    const DWORD elapsed = GetTickCount() - t0;
    const Sample end = Take();

    // The counters count: every cycle made a page and its controls (and, alone, its skin).
    const LiveCounts made = Counts(Figure::Made);
    EXPECT_EQ(made.at("CGuiContainer") - madeAtStart.at("CGuiContainer"), cycles);
    EXPECT_GE(made.at("CSkinControl") - madeAtStart.at("CSkinControl"), cycles);
    if (!keepSkin) {
        EXPECT_GE(made.at("CImageEx") - madeAtStart.at("CImageEx"), cycles);
    }

    EXPECT_EQ(Differences(start.live, end.live), "") << code;
    EXPECT_EQ(end.windows, start.windows) << code;
    if (start.gdi >= 0) {
        EXPECT_EQ(end.gdi, start.gdi) << code;
    }
    const Bytes drift = end.bytes - start.bytes;
    EXPECT_LT(drift.inUse, kMemoryBound) << code;
    std::printf(
        "%s%s: %d cycles in %.1f s (%.0f ms a cycle); drift: in use %+.3f MB, committed %+.3f MB, "
        "windows %+d, GDI %+d, live counts %s\n",
        code, keepSkin ? "" : " alone", cycles, elapsed / 1000.0, static_cast<double>(elapsed) / cycles,
        Mb(drift.inUse), Mb(drift.committed), end.windows - start.windows, end.gdi - start.gdi,
        Differences(start.live, end.live).empty() ? "unchanged" : "changed");
    std::printf("  objects a cycle:");
    for (const auto& [name, count] : made)
        if (const long n = count - (madeAtStart.count(name) ? madeAtStart.at(name) : 0); n > 0)
            std::printf(" %s %.1f", name.c_str(), static_cast<double>(n) / cycles);
    std::printf("\n");
    std::fflush(stdout);

    // With the last page gone and its skin's grace period ended, nothing of any page is left.
    if (keeper) Close(keeper);
    EndSkinGracePeriod();
    EXPECT_FALSE(IsSkinGracePeriodRunning());
    EXPECT_FALSE(SkinImagesLoaded());
    EXPECT_EQ(g_nSkinUsers, 0);
    EXPECT_EQ(Differences(LiveCounts{}, Counts()), "") << code;
}

TEST_P(PageLeakTest, CyclesLeaveObjectsWindowsGdiAndMemoryAsTheyWere) { RunCycles(GetParam(), true); }

// A host that shows one page at a time, long enough apart for the skin to go between them.
// Up to 6 s a page: the skin is loaded anew in each cycle.
class SkinReloadLeakTest : public PageLeakTest {};

TEST_P(SkinReloadLeakTest, CyclesThatReloadTheSkinLeaveNothingEither) { RunCycles(GetParam(), false); }

// The pages of the most different images: simple, equaliser (its own backgrounds), microphone,
// surround (speaker pictures).
INSTANTIATE_TEST_SUITE_P(SkinPerPage, SkinReloadLeakTest, ::testing::Values("ZP21", "ZP23", "ZP42", "ZP01"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// One code of each page class, and of each playback layout and microphone layout.
INSTANTIATE_TEST_SUITE_P(EveryPageClass, PageLeakTest,
                         ::testing::Values("ZP21", "ZP22", "ZP23", "ZP42", "ZP44", "ZP26", "ZP40", "ZP41", "ZP24",
                                           "ZP11", "ZP08", "ZP28", "ZP01"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
