// Pages made and closed as hosts do it, against plain windows with as many plain children:
// a warm page (another page keeps the skin), a page switch (the only page closed, the next
// opened) and a cold first page at 100 % and 150 %. Floor and page runs alternate, so that
// drift of the machine falls on both.
#include <windows.h>

#include <string>

#include "page_support.h"
#include "skin/shared_skin.h"

namespace {

INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The floor: a plain dialog from the page's own template, page-sized, with `children` plain
// check boxes, shown and painted, then destroyed.
void PlainPage(HWND host, int children)
{
    HWND page = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1000), host, PlainDialogProc, 0);
    SetWindowPos(page, nullptr, 0, 0, 636, 545, SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < children; ++i)
        CreateWindowExW(0, L"BUTTON", L"VexaBass", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 20 + (i % 3) * 200,
                        10 + (i / 3) * 20, 190, 19, page, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)),
                        GetModuleHandleW(nullptr), nullptr);
    ShowWindow(page, SW_SHOW);
    Repaint(page);
    DestroyWindow(page);
    Pump();
}

}  // namespace

int main()
{
    BenchSession session;
    AllowEveryPage();
    SetScale(100);
    HWND host = MakeHost();
    const int runs = 15;

    // Warm: another page keeps the shared skin loaded.
    HWND keeper = OpenPainted(host, "ZP23");
    const struct {
        const char* code;
        const char* what;
    } pages[] = {
        // clang-format off
        {"ZP21", "simple playback page"}, {"ZP22", "simple microphone page"}, {"ZP23", "equaliser page"},
        {"ZP42", "microphone page"},      {"ZP40", "playback, family 6"},     {"ZP41", "playback, family 7"},
        {"ZP24", "playback, family 1"},   {"ZP11", "playback, compact"},      {"ZP08", "playback, family 0"},
        // clang-format on
        {"ZP28", "playback, volume"},
        {"ZP01", "playback, surround"},
    };
    double warmFloor = 0;
    for (const auto& p : pages) {
        HWND probe = OpenPainted(host, p.code);
        const int children = probe ? CountChildren(probe) : 0;
        Close(probe);
        const Pair r = Alternate(
            runs, [&] { PlainPage(host, children); }, [&] { Close(OpenPainted(host, p.code)); });
        if (std::string(p.code) == "ZP40") warmFloor = r.floorMs;
        Report((std::string("warm ") + p.code + " " + p.what + " (" + std::to_string(children) + " controls)").c_str(),
               r.floorMs, r.measuredMs);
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
    Report("page switch, only page closed first", warmFloor > 0 ? warmFloor : sw.floorMs, sw.measuredMs);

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
            [](int) { EndSkinGracePeriod(); });
        Report((std::string("cold first page ZP40 at ") + std::to_string(percent) + " %").c_str(), cold.floorMs,
               cold.measuredMs);
    }
    SetScale(100);
    DestroyWindow(host);
    return 0;
}
