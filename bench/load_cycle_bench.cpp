// Memory one LoadLibrary/FreeLibrary cycle of the panel DLL leaves behind, against a DLL of
// plain C linked the same way (the loader's and the C runtime's own cost per cycle), measured
// in the same run: the bare cycle, the control library's share of it (the panel DLL loads it),
// and a cycle that also opens and frees one page.
//
// Bytes in use are committed private bytes less the free blocks of the heaps
// (tests/win/support/process_resources.h): a heap keeps freed memory committed, so committed
// bytes alone would hide a block freed at unload, and show a block reused as growth.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "process_resources.h"

namespace {

const int kRuns = 7;
const int kCycles = 20;

[[noreturn]] void Fail(const std::string& what)
{
    std::printf("load_cycle_bench: %s\n", what.c_str());
    std::fflush(stdout);
    ExitProcess(1);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Growth of bytes in use per cycle: the median over runs of kCycles cycles each.
double PerCycle(const std::function<void()>& cycle)
{
    for (int i = 0; i < 3; ++i) cycle();  // what the first loads make once
    std::vector<double> growth;
    for (int run = 0; run < kRuns; ++run) {
        const double before = process_resources::PrivateBytes().inUse;
        for (int i = 0; i < kCycles; ++i) cycle();
        growth.push_back((process_resources::PrivateBytes().inUse - before) / kCycles);
    }
    return Median(growth);
}

void LoadAndFree(const wchar_t* name)
{
    HMODULE module = LoadLibraryW(name);
    if (!module) Fail("cannot load the DLL");
    FreeLibrary(module);
    if (GetModuleHandleW(name)) Fail("the DLL stayed loaded");
}

void PumpAll()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

HWND MakeHost()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LoadCycleBenchHost";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"host", WS_OVERLAPPEDWINDOW, 0, 0, 900, 600, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

void LoadPageAndFree(HWND host)
{
    HMODULE module = LoadLibraryW(L"VexaAudioCorvane3.dll");
    if (!module) Fail("cannot load the DLL");
    auto initialize = reinterpret_cast<PFN_KelvarCrvGUI_Initialize>(
        reinterpret_cast<void*>(GetProcAddress(module, "KelvarCrvGUI_Initialize")));
    auto uninitialize = reinterpret_cast<PFN_KelvarCrvGUI_Uninitialize>(
        reinterpret_cast<void*>(GetProcAddress(module, "KelvarCrvGUI_Uninitialize")));
    HWND page = initialize ? initialize(host, "ZP11", 0, nullptr, nullptr) : nullptr;
    if (!page) Fail("the page did not open");
    PumpAll();
    uninitialize(page);
    FreeLibrary(module);
    PumpAll();
    if (GetModuleHandleW(L"VexaAudioCorvane3.dll")) Fail("the DLL stayed loaded");
}

// The floor is often no growth at all; a ratio to it is then shown as "-".
void Report(const char* what, double floorBytes, double measuredBytes)
{
    std::printf("%-48s %9.1f KB  floor %9.1f KB  ratio ", what, measuredBytes / 1024.0, floorBytes / 1024.0);
    if (floorBytes >= 64) std::printf("%.2f\n", measuredBytes / floorBytes);
    else std::printf("-\n");
    std::fflush(stdout);
}

}  // namespace

int main()
{
    const double floor = PerCycle([] { LoadAndFree(L"bench_floor_dll.dll"); });
    const double bare = PerCycle([] { LoadAndFree(L"VexaAudioCorvane3.dll"); });
    Report("load and free, bytes in use per cycle", floor, bare);
    const double library = PerCycle([] { LoadAndFree(L"CrvGuiCompLib.dll"); });
    Report("the control library alone, per cycle", floor, library);
    HWND host = MakeHost();
    if (!host) Fail("no host window");
    const double withPage = PerCycle([host] { LoadPageAndFree(host); });
    Report("load, one page, free: bytes in use per cycle", floor, withPage);
    DestroyWindow(host);
    return 0;
}
