// A host that misuses every export, seeded: thousands of calls over a changing set of pages with
// valid, stale, foreign and made-up handles, garbage strings and counts, every parameter with
// extreme values, calls back into the library from inside its callback and from inside its
// modal loops, and parents destroyed under live pages. Nothing may crash or hang, the process
// must end where it started (memory, windows, GDI objects), and every page still alive must
// still work.
//
// VEXA_HOSTILE_SEED repeats a run (every failure prints the seed, the step and the last calls);
// VEXA_HOSTILE_CALLS makes it longer, e.g. VEXA_HOSTILE_CALLS=200000 for a soak run.
#include <windows.h>

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "dll.h"
#include "hostile_host.h"
#include "process_resources.h"
#include "progress_watchdog.h"
#include "test_support.h"

using namespace testing_support;

namespace {

constexpr uint64_t kDefaultSeed = 0x5EED2026;
constexpr int kDefaultCalls = 10000;
// A step that takes longer than this is a hang.
constexpr DWORD kHangMs = 30000;

// ---------------------------------------------------------------------------------------------
// What the process holds: tests/win/support/process_resources.h measures it as Wine lets it.

struct Footprint {
    // Bytes, as doubles, so that end minus start can go below zero when the run gives memory back.
    double committed, inUse;
    // Both are counts. A negative gdi is treated by the test as no measurement, and the GDI
    // comparison is then left out.
    int windows, gdi;
};

Footprint Take()
{
    const process_resources::Bytes bytes = process_resources::PrivateBytes();
    return {bytes.committed, bytes.inUse, process_resources::ThreadWindowCount(), process_resources::GdiObjectCount()};
}

double Mb(double bytes) { return bytes / (1024.0 * 1024.0); }

// Last-chance filter for the process. It asks for the log without waiting for its mutex, since the
// crash may have come while a line was being written. Exit code 4 tells a crash from the
// watchdog's 3.
LONG WINAPI OnCrash(EXCEPTION_POINTERS* info)
{
    fprintf(stdout, "hostile host: crash, exception 0x%08lx at %p\n",
            static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode), info->ExceptionRecord->ExceptionAddress);
    g_log.Print(stdout, false);
    // Ended here: under Wine the debugger that would start next waits for ever.
    TerminateProcess(GetCurrentProcess(), 4);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Base 0 lets the seed be written as decimal or as 0x hex; a leading 0 means octal, so 010 is 8.
// An unset or empty variable gives the fallback, while text that is no number gives 0.
uint64_t EnvNumber(const char* name, uint64_t fallback)
{
    const char* text = getenv(name);
    return text && *text ? strtoull(text, nullptr, 0) : fallback;
}

// About 16 s: ten thousand calls, each page they reach painted and checked, and the process
// measured after every few hundred.
TEST(HostileHostTest, TenThousandMisusesLeaveNoCrashNoLeakAndWorkingPages)
{
    AllowTestTime(180);
    const Dll& dll = TheDll();
    ASSERT_NE(dll.module, nullptr);
    ProductRegistry registry;
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 2);
    const uint64_t seed = EnvNumber("VEXA_HOSTILE_SEED", kDefaultSeed);
    const int calls = static_cast<int>(EnvNumber("VEXA_HOSTILE_CALLS", kDefaultCalls));
    g_log.seed = seed;
    printf("hostile host: seed %" PRIu64 ", %d export calls\n", seed, calls);
    fflush(stdout);
    SetUnhandledExceptionFilter(OnCrash);
    // Ends the process when one step runs too long, after printing where it stood.
    ProgressWatchdog watchdog(
        kHangMs, [] { return static_cast<long long>(g_log.step.load()); },
        [] {
            fprintf(stdout, "hostile host: hang, no progress for %lu ms\n", kHangMs);
            g_log.Print(stdout, false);
        });
    // Every question and message is closed with Cancel, as a user closing it would.
    ModalWatcher closer(ModalWatcher::EveryDialog{},
                        [](HWND dlg) { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });

    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);

    // Two pages outside the run keep the shared skin (and the module) up, so that the start and
    // the end are measured in the same state; every page class and the question are made once
    // before the start, so that first-use caches are not counted.
    HostWindow keeperHost;
    HWND renderKeeper = dll.Initialize(keeperHost.hwnd(), "ZP21", 0, nullptr, nullptr);
    HWND captureKeeper = dll.Initialize(keeperHost.hwnd(), "ZP22", 0, nullptr, nullptr);
    ASSERT_TRUE(renderKeeper && captureKeeper);
    {
        HostWindow warm;
        auto paintOnce = [&](const char* code) {
            HWND page = dll.Initialize(warm.hwnd(), code, 0, nullptr, nullptr);
            for (int id : {102, 115, 166}) dll.SetParameter(page, id, 1);
            RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            PumpMessages(20);
            dll.Uninitialize(page);
        };
        for (const char* code : kCodes) paintOnce(code);
        for (const char* code : kSurroundCodes) paintOnce(code);
        int32_t flag = 0;
        dll.PromptTechnologyChange(renderKeeper, L"a", L"b", &flag);
        const int32_t ids[] = {103}, values[] = {1};
        dll.AddPreset(renderKeeper, L"warm", 1, ids, values);
        dll.AddPreset(renderKeeper, nullptr, 0, nullptr, nullptr);
    }
    // A short run first: what the first misuses and checks leave in heaps and caches is not a
    // leak (the first survivor check alone keeps some 3 MB, and a second one nothing more).
    {
        HostileHost warmRun(dll, seed ^ 0xA5A5A5A5u, 2000, 8);
        warmRun.Run();
        warmRun.CheckSurvivors();
        warmRun.CloseAll(renderKeeper, captureKeeper);
    }
    PumpMessages(300);
    const Footprint start = Take();

    HostileHost::Stats stats;
    {
        HostileHost host(dll, seed, calls, kMaxCreations);
        host.Run();
        host.CheckSurvivors();
        host.CloseAll(renderKeeper, captureKeeper);
        stats = host.stats;
    }
    PumpMessages(300);
    const Footprint end = Take();
    QueryPerformanceCounter(&t1);
    const double seconds = static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(freq.QuadPart);

    const HostileHost::Stats& s = stats;
    printf(
        "hostile host: %d export calls (%d on handles that are no page, %d with garbage arguments), "
        "%d re-entrant from the callback, %d posted into modal loops, %d callbacks, %d inputs, %d prompts, "
        "%d dialogs closed, %d pages made (%d refused), %d parents destroyed first; %.1f s\n",
        s.calls, s.invalidHandleCalls, s.garbageArgs, s.reentrant, s.posted, s.callbacks, s.inputs, s.prompts,
        closer.dialogs(), s.creations, s.failedCreations, s.parentsDestroyed, seconds);
    printf("hostile host: committed %+.3f MB, in use %+.3f MB, windows %d -> %d, GDI objects %d -> %d\n",
           Mb(end.committed - start.committed), Mb(end.inUse - start.inUse), start.windows, end.windows, start.gdi,
           end.gdi);
    fflush(stdout);

    // Nothing of the run is left: its windows are gone and its memory and GDI objects came back,
    // within what heaps and caches keep.
    EXPECT_EQ(end.windows, start.windows);
    if (start.gdi >= 0) {
        EXPECT_LE(end.gdi - start.gdi, 16);
    }
    EXPECT_LT(end.inUse - start.inUse, 0.5 * 1024 * 1024);
    EXPECT_LT(end.committed - start.committed, 4.0 * 1024 * 1024);
    EXPECT_EQ(dll.SetParameter(renderKeeper, 102, 1), 1);
    EXPECT_EQ(dll.Uninitialize(renderKeeper), 1);
    EXPECT_EQ(dll.Uninitialize(captureKeeper), 1);
    if (HasFailure()) g_log.Print(stdout, true);
}

}  // namespace
