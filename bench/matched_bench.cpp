// Pages against their matched floor (bench/page_support.h): each page's own template holding
// one plain control per window of the page. Floor and page alternate in every round, and each
// figure is the median of the per-round ratios with their range: warm creation, a page switch,
// the cold first page at three scales, the close of a page among many, and the GDI objects a
// page holds.
#include <windows.h>

#include <string>
#include <vector>

#include "page_support.h"
#include "process_resources.h"
#include "skin/shared_skin.h"

namespace {

void SetChannels(DWORD channels)
{
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", REG_DWORD, &channels, sizeof channels);
}

void OpenAndCloseBare(HWND host, const char* code)
{
    KelvarCrvGUI_Uninitialize(KelvarCrvGUI_Initialize(host, code, 0, nullptr, nullptr));
    Pump();
}

void MatchedBare(HWND host, const MatchedPage& m)
{
    DestroyWindow(OpenMatched(host, m));
    Pump();
}

void MatchedPainted(HWND host, const MatchedPage& m)
{
    DestroyWindow(OpenMatchedPainted(host, m));
    Pump();
}

}  // namespace

int main()
{
    BenchSession session;
    SetScale(100);
    SetChannels(2);
    HWND host = MakeHost();
    const int runs = 15;

    // Warm: another page keeps the shared skin loaded.
    HWND keeper = OpenPainted(host, "ZP23");
    const struct {
        const char* code;
        DWORD channels;
        const char* what;
    } warm[] = {
        {"ZP24", 2, "playback, family 1"},
        {"ZP40", 2, "playback, family 6"},
        {"ZP20", 8, "playback, 8 channels"},
        {"ZP21", 2, "simple playback page"},
    };
    for (const auto& p : warm) {
        SetChannels(p.channels);
        const MatchedPage m = MatchOf(host, p.code);
        const RatioSpread r = AlternateRatios(
            runs, [&] { MatchedBare(host, m); }, [&] { OpenAndCloseBare(host, p.code); });
        ReportSpread(
            (std::string("warm ") + p.code + " " + p.what + " (" + std::to_string(m.windows.size()) + " windows)")
                .c_str(),
            r, 1.25);
    }
    SetChannels(2);
    Close(keeper);

    // A host that closes its only page and opens the next one; the floor does the same with
    // the matched pages.
    {
        const MatchedPage m40 = MatchOf(host, "ZP40"), m42 = MatchOf(host, "ZP42");
        HWND current = OpenPainted(host, "ZP40");
        HWND plain = OpenMatchedPainted(host, m40);
        bool toggle = false;
        const RatioSpread r = AlternateRatios(
            runs,
            [&] {
                DestroyWindow(plain);
                plain = OpenMatched(host, toggle ? m42 : m40);
            },
            [&] {
                KelvarCrvGUI_Uninitialize(current);
                current = KelvarCrvGUI_Initialize(host, toggle ? "ZP42" : "ZP40", 0, nullptr, nullptr);
            },
            [&](int) {
                toggle = !toggle;
                Pump();
            });
        Close(current);
        DestroyWindow(plain);
        Pump();
        ReportSpread("page switch, only page closed first", r, 1.5);
    }

    // The first page of the process, painted: the skin loads with it. The floor decodes every
    // image of the skin and paints the matched page.
    for (DWORD percent : {100u, 150u, 200u}) {
        SetScale(percent);
        const MatchedPage m = MatchOf(host, "ZP40");
        const RatioSpread r = AlternateRatios(
            7,
            [&] {
                DecodeSkinForFloor();
                MatchedPainted(host, m);
            },
            [&] { Close(OpenPainted(host, "ZP40")); }, [](int) { EndSkinGracePeriod(); });
        ReportSpread((std::string("cold first page ZP40 painted at ") + std::to_string(percent) + " %").c_str(), r,
                     percent == 100 ? 1.1 : 1.4);
    }
    SetScale(100);
    EndSkinGracePeriod();

    // Many pages: each close timed, from 150 pages open down to one; the close of one of the
    // last five against the close of one of the first five, round by round.
    {
        const int pages = 150, rounds = 3, edge = 5;
        std::vector<double> few, many;
        int gdiPerPage = 0;
        for (int round = 0; round < rounds; ++round) {
            std::vector<HWND> open;
            int gdiFirst = 0;
            for (int i = 0; i < pages; ++i) {
                if (i == 1) gdiFirst = process_resources::GdiObjectCount();
                HWND page = KelvarCrvGUI_Initialize(host, "ZP40", 0, nullptr, nullptr);
                if (!page) Fail("a page of many did not open");
                ShowWindow(page, SW_HIDE);
                open.push_back(page);
            }
            Pump();
            // The first page brings the shared skin; the others only their own objects.
            gdiPerPage = (process_resources::GdiObjectCount() - gdiFirst) / (pages - 1);
            std::vector<double> times;
            // The host shows the page it closes, the others stay hidden.
            for (HWND page : open) {
                ShowWindow(page, SW_SHOW);
                Repaint(page);
                Pump();
                times.push_back(MedianMilliseconds(1, [&] { Close(page); }));
            }
            for (int i = 0; i < edge; ++i) {
                many.push_back(times[i]);
                few.push_back(times[pages - edge + i]);
            }
            EndSkinGracePeriod();
        }
        ReportSpread("close with 150 pages open vs with one", SpreadOf(few, many), 1.5);
        std::printf("GDI objects per ZP40 page (150 open): %d\n", gdiPerPage);
    }
    DestroyWindow(host);
    return 0;
}
