// The main of every test program that runs under Wine. Beyond GoogleTest's own main it keeps a
// watchdog, so that a regression fails one test in seconds instead of hanging the run:
//   - a modal dialog that stays up longer than any test waits before answering one is closed,
//     and the running test fails with the dialog's text;
//   - a test that runs past its time (VEXA_TEST_TIMEOUT seconds, 60 unless set; a test can
//     allow itself more with testing_support::AllowTestTime) ends the program, naming the test.
// --vexa_tests_from=FILE runs the tests named in FILE, one "Suite.Name" a line: the sharded
// runner (scripts/wine-shards.sh) hands each process its list that way, which no command line
// could hold.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace {

// Longer than any test takes to find and answer a dialog it expects (ModalWatcher answers within
// a few tens of milliseconds; the slowest test's own loop waits 3 s before giving up).
constexpr ULONGLONG kDialogGraceMs = 4000;

std::mutex g_lock;
std::string g_current;      // the running test, empty between tests
ULONGLONG g_started = 0;    // GetTickCount64 at its start
ULONGLONG g_allowedMs = 0;  // its time
ULONGLONG g_defaultMs = 60000;

std::vector<std::function<void()>>& Resets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}

struct DialogSeen {
    ULONGLONG since;
    int closes;
};

std::wstring DialogText(HWND dlg)
{
    std::wstring text;
    wchar_t buf[512];
    if (GetWindowTextW(dlg, buf, 512) > 0) text = buf;
    EnumChildWindows(
        dlg,
        [](HWND h, LPARAM lp) -> BOOL {
            wchar_t t[512];
            if (GetWindowTextW(h, t, 512) > 0) {
                auto* s = reinterpret_cast<std::wstring*>(lp);
                if (!s->empty()) *s += L" | ";
                *s += t;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

std::string Narrow(const std::wstring& w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, &s[0], n, nullptr, nullptr);
    return s;
}

// The process's visible top-level dialogs with a caption: message boxes and modal dialogs. A
// page is a child window and has none.
std::vector<HWND> ShownDialogs()
{
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{GetCurrentProcessId(), {}};
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid != s->pid || !IsWindowVisible(h)) return TRUE;
            wchar_t cls[16] = {};
            GetClassNameW(h, cls, 16);
            if (wcscmp(cls, L"#32770") == 0 && (GetWindowLongW(h, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
                s->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class Watchdog : public testing::EmptyTestEventListener {
public:
    // The thread lives as long as the process: nothing is joined while the program exits.
    Watchdog()
    {
        std::thread([this] { Run(); }).detach();
    }

    void OnTestStart(const testing::TestInfo& info) override
    {
        {
            std::lock_guard<std::mutex> hold(g_lock);
            g_current = std::string(info.test_suite_name()) + "." + info.name();
            g_started = GetTickCount64();
            g_allowedMs = g_defaultMs;
        }
        for (const auto& reset : Resets()) reset();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_current.clear();
    }

private:
    void Run()
    {
        std::map<HWND, DialogSeen> seen;
        for (;;) {
            Sleep(100);
            const ULONGLONG now = GetTickCount64();
            CheckTime(now);
            std::map<HWND, DialogSeen> still;
            for (HWND dlg : ShownDialogs()) {
                auto it = seen.find(dlg);
                DialogSeen s = it != seen.end() ? it->second : DialogSeen{now, 0};
                if (now - s.since >= kDialogGraceMs + 1000ull * s.closes) Close(dlg, s);
                still[dlg] = s;
            }
            seen.swap(still);
        }
    }

    void CheckTime(ULONGLONG now)
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (g_current.empty() || now - g_started < g_allowedMs) return;
        std::printf("\nwatchdog: %s ran past its %llu s; the program ends here\n", g_current.c_str(),
                    g_allowedMs / 1000);
        std::fflush(stdout);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }

    // Fails the running test once with the dialog's text, then asks the dialog to go: Cancel
    // first (Escape's answer), then OK, then a plain close.
    static void Close(HWND dlg, DialogSeen& s)
    {
        if (s.closes == 0) {
            const std::string text = Narrow(DialogText(dlg));
            std::lock_guard<std::mutex> hold(g_lock);
            if (!g_current.empty())
                ADD_FAILURE() << "an unexpected dialog stayed up and was closed: \"" << text << "\"";
            else std::printf("watchdog: an unexpected dialog between tests was closed: \"%s\"\n", text.c_str());
        }
        static const WPARAM answers[] = {IDCANCEL, IDOK, IDNO};
        if (s.closes < 3) PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(answers[s.closes], BN_CLICKED), 0);
        else PostMessageW(dlg, WM_CLOSE, 0, 0);
        ++s.closes;
    }
};

// Reads the names of the tests to run into one positive filter.
bool FilterFromFile(const char* path)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read the test list %s\n", path);
        return false;
    }
    std::string filter, line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        if (!filter.empty()) filter += ':';
        filter += line;
    }
    // An empty list runs nothing, not everything.
    GTEST_FLAG_SET(filter, filter.empty() ? std::string("-*") : filter);
    return true;
}

}  // namespace

namespace testing_support {

int ResetBeforeEachTest(std::function<void()> reset)
{
    Resets().push_back(std::move(reset));
    return 0;
}

void AllowTestTime(int seconds)
{
    std::lock_guard<std::mutex> hold(g_lock);
    const ULONGLONG ms = 1000ull * static_cast<ULONGLONG>(seconds);
    if (ms > g_allowedMs) g_allowedMs = ms;
}

}  // namespace testing_support

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        static const char kFrom[] = "--vexa_tests_from=";
        if (std::strncmp(argv[i], kFrom, sizeof kFrom - 1) == 0 && !FilterFromFile(argv[i] + sizeof kFrom - 1))
            return 2;
    }
    if (const char* t = std::getenv("VEXA_TEST_TIMEOUT")) {
        const long s = std::strtol(t, nullptr, 10);
        if (s > 0) g_defaultMs = 1000ull * static_cast<ULONGLONG>(s);
    }
    testing::UnitTest::GetInstance()->listeners().Append(new Watchdog);
    return RUN_ALL_TESTS();
}
