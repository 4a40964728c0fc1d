// Pages made and closed as hosts do it, against plain windows with as many plain children:
// a warm page (another page keeps the skin), a page switch (the only page closed, the next
// opened) and a cold first page at 100 % and 150 %. Floor and page runs alternate, so that
// drift of the machine falls on both.
#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <algorithm>
#include <functional>

#include <cstdio>
#include <string>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "bench_support.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"

namespace {

const wchar_t kGeneralKey[] = L"Software\\Kelvar Audio\\VexaAudio\\General";
const wchar_t kScalingKey[] = L"Software\\Corvane\\Audio\\GUI_INFORMATION";

HWND MakeHost()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PageBenchHost";
    RegisterClassW(&wc);
    HWND host = CreateWindowExW(0, wc.lpszClassName, L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1100, 900,
                                nullptr, nullptr, wc.hInstance, nullptr);
    return host;
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int CountChildren(HWND h)
{
    int n = 0;
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
    return n;
}

// The floor: a plain dialog-sized child window with `children` plain check boxes, shown and
// painted, then destroyed.
void PlainPage(HWND host, int children)
{
    HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 636, 545, host,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    for (int i = 0; i < children; ++i)
        CreateWindowExW(0, L"BUTTON", L"VexaBass", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 20 + (i % 3) * 200,
                        10 + (i / 3) * 20, 190, 19, page, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)),
                        GetModuleHandleW(nullptr), nullptr);
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    DestroyWindow(page);
    Pump();
}

HWND OpenPainted(HWND host, const char* code)
{
    HWND page = KelvarCrvGUI_Initialize(host, code, 0, nullptr, nullptr);
    if (page) RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    return page;
}

void Close(HWND page)
{
    KelvarCrvGUI_Uninitialize(page);
    Pump();
}

void SetScale(DWORD percent)
{
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, kScalingKey, L"CplScalingFactor", REG_DWORD, &percent, sizeof percent);
}

}  // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    // Stereo and surround pages both count as available.
    const DWORD stereo = 2;
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", REG_DWORD, &stereo, sizeof stereo);
    SetScale(100);
    HWND host = MakeHost();
    const int runs = 15;

    // Warm: another page keeps the shared skin loaded.
    HWND keeper = OpenPainted(host, "ZP23");
    const struct {
        const char* code;
        const char* what;
    } pages[] = {
        {"ZP21", "simple playback page"}, {"ZP22", "simple microphone page"}, {"ZP23", "equaliser page"},
        {"ZP42", "microphone page"},      {"ZP40", "playback, family 6"},     {"ZP41", "playback, family 7"},
        {"ZP24", "playback, family 1"},   {"ZP11", "playback, compact"},      {"ZP08", "playback, family 0"},
        {"ZP28", "playback, volume"},     {"ZP01", "playback, surround"},
    };
    double warmFloor = 0;
    for (const auto& p : pages) {
        HWND probe = OpenPainted(host, p.code);
        const int children = probe ? CountChildren(probe) : 0;
        Close(probe);
        const Pair r = Alternate(runs, [&] { PlainPage(host, children); }, [&] { Close(OpenPainted(host, p.code)); });
        if (std::string(p.code) == "ZP40") warmFloor = r.floorMs;
        Report((std::string("warm ") + p.code + " " + p.what + " (" + std::to_string(children) + " controls)").c_str(),
               r.floorMs, r.pageMs);
    }
    Close(keeper);

    // A host that closes its only page and opens the next one.
    HWND current = OpenPainted(host, "ZP40");
    bool toggle = false;
    const Pair sw = Alternate(
        runs, [&] { PlainPage(host, 28); },
        [&] {
            Close(current);
            current = OpenPainted(host, (toggle = !toggle) ? "ZP42" : "ZP40");
        });
    Close(current);
    Report("page switch, only page closed first", warmFloor > 0 ? warmFloor : sw.floorMs, sw.pageMs);

    // The first page of the process: the skin loads with it.
    for (DWORD percent : {100u, 150u}) {
        SetScale(percent);
        const Pair cold = Alternate(
            7,
            [&] {
                DecodeSkinForFloor();
                PlainPage(host, 28);
            },
            [&] { Close(OpenPainted(host, "ZP40")); },
            // Cold: nothing kept from the round before.
            EndSkinGracePeriod);
        Report((std::string("cold first page ZP40 at ") + std::to_string(percent) + " %").c_str(), cold.floorMs,
               cold.pageMs);
    }
    SetScale(100);
    DestroyWindow(host);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
