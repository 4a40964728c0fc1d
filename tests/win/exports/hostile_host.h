// A host that misuses every export, seeded: thousands of calls over a changing set of pages
// with valid, stale, foreign and made-up handles, garbage strings and counts, every parameter
// with extreme values, calls back into the library from inside its callback and from inside
// its modal loops, and parents destroyed under live pages. It counts what it did and fails the
// running test on every answer the library must not give.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "dll.h"
#include "guarded_buffer.h"
#include "test_support.h"

namespace testing_support {

// Making a page costs 100 to 250 ms under Wine: the run makes a few dozen.
constexpr int kMaxCreations = 36;

// Stereo pages (and the two without a layout) work with the two channels the run sets; the
// surround pages then refuse every click with a message.
inline const char* const kCodes[] = {"ZP21", "ZP22", "ZP23", "ZP11", "ZP25", "ZP44", "ZP40", "ZP42", "ZP36", "ZP14"};
inline const char* const kSurroundCodes[] = {"ZP20", "ZP01"};

// The last calls, for a failure, a crash or a hang.
struct CallLog {
    static constexpr int kKept = 48;
    std::mutex mutex;
    char lines[kKept][200] = {};
    long long next = 0;
    std::atomic<int> step{-1};
    uint64_t seed = 0;

    void Add(int depth, const char* fmt, va_list args)
    {
        std::lock_guard<std::mutex> lock(mutex);
        char* line = lines[next % kKept];
        const int n = snprintf(line, 200, "step %5d %*s", step.load(), depth * 2, "");
        vsnprintf(line + n, static_cast<size_t>(200 - n), fmt, args);
        ++next;
    }
    // Without the lock when it cannot be had: a hang may hold it.
    void Print(FILE* out, bool lock)
    {
        std::unique_lock<std::mutex> guard(mutex, std::defer_lock);
        if (lock) guard.lock();
        else (void)guard.try_lock();
        fprintf(out,
                "hostile host: seed %" PRIu64 " (VEXA_HOSTILE_SEED=%" PRIu64 " repeats it), step %d; last calls:\n",
                seed, seed, step.load());
        for (long long i = std::max(0LL, next - kKept); i < next; ++i) fprintf(out, "  %s\n", lines[i % kKept]);
        fflush(out);
    }
};

// The calls of the run going on; the test sets the seed and prints the log on a failure, a
// crash or a hang.
extern CallLog g_log;

// The user data of one page; kept for the whole run, so that a late callback is caught, not
// a crash of the test itself.
struct PageCtx {
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    std::string code;
    bool hostParent = false;  // a host window of the run, not a page or another window
    bool creating = false;
    bool released = false;  // Uninitialize said 1
    int callbacks = 0;
};

class HostileHost {
public:
    HostileHost(const Dll& dll, uint64_t seed, int calls, int maxCreations);
    ~HostileHost();

    // Counters for the report.
    struct Stats {
        int calls = 0, invalidHandleCalls = 0, garbageArgs = 0, reentrant = 0, callbacks = 0, creations = 0,
            failedCreations = 0, parentsDestroyed = 0, inputs = 0, posted = 0, prompts = 0, failures = 0;
    } stats;

    void Run();

    // Every page alive with its window: found, still inside its parent, painted, and a click
    // on its master switch still reaches the callback.
    void CheckSurvivors();

    // Lets every page go and the host windows with them; the factory presets the run added go too.
    void CloseAll(HWND renderKeeper, HWND captureKeeper);

private:
    // -- random choices ------------------------------------------------------------------------
    template <class R>
    static uint32_t Below(R& rng, uint32_t n)
    {
        return n ? static_cast<uint32_t>(rng() % n) : 0;
    }
    uint32_t Below(uint32_t n) { return Below(m_rng, n); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    template <class T, size_t N>
    T Pick(const T (&a)[N])
    {
        return a[Below(N)];
    }

    int32_t AnyId();
    int32_t AnyValue();

    // Wide text of length n: letters, blanks, separators, controls and unpaired surrogates.
    std::wstring GarbageWide(size_t n);
    std::string GarbageBytes(size_t n);
    size_t AnyLength();

    // -- handles -------------------------------------------------------------------------------
    HWND LivePage();
    HWND WindowedPage();
    HWND ChildOf(HWND page);
    // Anything a confused host might pass for a page.
    HWND AnyHandle();
    HWND AnyInvalidHandle();
    int WindowedPages() const;
    // Whether a page may go now: the run keeps some alive to the end.
    bool CanLose() const;
    HWND HostParent();
    void NewHost();
    void CloseHostWindow(HWND h);
    bool IsRegistered(HWND h) const { return h && m_registered.count(h) != 0; }

    // -- checks --------------------------------------------------------------------------------
    bool Stopped() const { return stats.failures >= 20; }
    void Fault(const std::string& what);
    void Log(const char* fmt, ...);
    // An export's result against what the registry of pages must answer.
    void Expect(int32_t got, int32_t expected, const char* what, HWND h);

    void PumpBriefly(DWORD ms);

    // -- the callback --------------------------------------------------------------------------
    static void Callback(const int32_t* ids, const int32_t* values, int32_t count, void* user);

    void OnCallback(const int32_t* ids, const int32_t* values, int32_t count, PageCtx* ctx);

    void ReentrantAction(PageCtx* ctx);

    // What the host posts before a modal question; runs inside the question's message loop.
    void PostedAction(int action, uint32_t salt);

    // -- one top-level step --------------------------------------------------------------------
    void Step();

    // -- the calls -----------------------------------------------------------------------------
    void CallSetParameter(HWND h);

    void CallUninitialize(HWND h);

    void CallAddPreset(HWND h);

    void CallSetProperty(HWND h);

    void CallPrompt(HWND h);

    void CallInitializeGarbage();

    // A page on a host window mostly; sometimes inside another page, a page's control or the
    // desktop, with a garbage tail on the initialisation string.
    void CreateAnywhere();

    void CreatePage(int tail, HWND parent, const char* code, bool hostParent);

    // The host window goes with its pages still registered.
    void DestroyParent(HWND parent);

    // -- input to a page's children ------------------------------------------------------------
    void ClickChild(HWND page, int id);

    void Input(HWND page);

    const Dll& m_dll;
    std::mt19937_64 m_rng;
    uint64_t m_seed;
    int m_calls;
    int m_maxCreations;
    uint64_t m_nCallbackSerial = 0;
    DWORD m_threadId = GetCurrentThreadId();
    std::vector<int32_t> m_ids;
    std::deque<PageCtx> m_pages;
    std::map<HWND, PageCtx*> m_registered;  // what the library must find
    std::vector<HWND> m_stale;              // handles Uninitialize let go
    std::vector<HWND> m_hosts;              // live host windows
    std::vector<HWND> m_deadHosts;          // destroyed ones
    uintptr_t m_postedPage = 0;
    int m_creations = 0;
    int m_factoryAdded = 0;
    int m_depth = 0;
    bool m_quiet = false;
    GuardedBuffer m_narrow{1 << 17}, m_wide{1 << 18}, m_wide2{1 << 18}, m_ids32{1 << 14}, m_values32{1 << 14};
    // Every host window of the run, live or destroyed; they go before the rest of the run.
    std::vector<std::unique_ptr<HostWindow>> m_windows;
};

}  // namespace testing_support
