// Memory of live pages: what one page of each class commits, against a plain copy of it; what
// the shared skin commits, against the raw bytes of its pixels, at 100 % and 150 %; and the
// drift of memory, windows and GDI objects over a thousand pages made and closed.
//
// Committed private bytes are summed from VirtualQuery: Wine answers PrivateUsage of
// GetProcessMemoryInfo with 0. Heaps keep what is freed committed and hand it out again, so a
// page opened after others were closed commits little or nothing new although it holds memory;
// the bytes in use (committed private bytes less the free blocks of the heaps) show what it
// holds. A page's own cost is its growth while another page keeps the skin; the skin's is what
// a page commits beyond that when it comes alone and loads the skin. Each is the median of a
// few runs made the same way, the plain floor measured in the same runs.
#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "page_support.h"
#include "process_resources.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"

namespace {

const int kRuns = 5;
const int kCycles = 1000;

const struct PageClass {
    const char* code;
    const char* what;
} kPages[] = {
    // clang-format off
    {"ZP21", "simple playback"}, {"ZP22", "simple microphone"}, {"ZP23", "equaliser"},
    {"ZP42", "microphone"},      {"ZP40", "main playback"},     {"ZP01", "surround"},
    // clang-format on
};

double Mb(double bytes) { return bytes / (1024.0 * 1024.0); }

// As Report does, in MB; `committed` (when given) is the committed growth beside bytes in use.
void ReportBytes(const std::string& what, double floorBytes, double measuredBytes,
                 std::optional<double> committed = std::nullopt)
{
    std::printf("%-48s %9.3f MB  floor %9.3f MB  ratio %.2f", what.c_str(), Mb(measuredBytes), Mb(floorBytes),
                floorBytes > 0 ? measuredBytes / floorBytes : 0.0);
    if (committed) std::printf("  (committed %+.3f MB)", Mb(*committed));
    std::printf("\n");
    std::fflush(stdout);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

using process_resources::Bytes;
using process_resources::GdiTableCount;
using process_resources::GdiTableWorks;
using process_resources::ThreadWindowCount;

Bytes Private() { return process_resources::PrivateBytes(); }

struct Sample {
    Bytes bytes;
    int windows;
    DWORD gdi, user;  // GetGuiResources
    int gdiTable;
};

Sample Take()
{
    return {Private(), ThreadWindowCount(), GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
            GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), GdiTableCount()};
}

HWND MustOpen(HWND host, const char* code)
{
    HWND page = OpenPainted(host, code);
    if (!page) Fail(std::string("page ") + code + " did not open");
    return page;
}

// The skin outlives the last page for a while; ended at once, the "alone" figures include
// loading it.
bool SkinGone()
{
    EndSkinGracePeriod();
    return !SkinImagesLoaded();
}

// One page class: its growth when opened alone (its skin loading with it) and when another page
// keeps the skin, and the growth of a plain copy of it made while it lives.
struct PageCost {
    Bytes alone, own, plain;
    double pixels;  // the raw bytes of the images the page loaded, alone
};

Bytes Median(const std::vector<Bytes>& v)
{
    std::vector<double> committed, inUse;
    for (const Bytes& b : v) {
        committed.push_back(b.committed);
        inUse.push_back(b.inUse);
    }
    return {Median(committed), Median(inUse)};
}

PageCost Measure(HWND host, const char* code)
{
    std::vector<Bytes> alone, own, plain;
    double pixels = 0;
    for (int run = 0; run < kRuns; ++run) {
        if (!SkinGone()) Fail("the skin stays loaded with no page alive");
        Bytes before = Private();
        HWND page = MustOpen(host, code);
        alone.push_back(Private() - before);
        pixels = static_cast<double>(SkinLoadedPixelBytes());
        Close(page);

        HWND keeper = MustOpen(host, "ZP21");
        ShowWindow(keeper, SW_HIDE);
        before = Private();
        page = MustOpen(host, code);
        const Bytes withPage = Private();
        own.push_back(withPage - before);
        const PlainCopy copy = CopyPlain(host, page, POINT{0, 0});
        Repaint(copy.window);
        Pump();
        plain.push_back(Private() - withPage);
        DestroyWindow(copy.window);
        Pump();
        Close(page);
        Close(keeper);
    }
    return {Median(alone), Median(own), Median(plain), pixels};
}

void PagesAndSkin(HWND host, DWORD percent)
{
    SetScale(percent);
    const std::string at = " at " + std::to_string(percent) + " %";
    // First use in the process (classes, fonts, caches) is not any page's.
    for (const PageClass& p : kPages) Close(MustOpen(host, p.code));

    // The skin loads the images a page asks for: its floor is the raw pixel bytes of those.
    for (const PageClass& p : kPages) {
        const PageCost c = Measure(host, p.code);
        if (c.pixels <= 0) Fail(std::string("page ") + p.code + " loaded no skin pixels");
        ReportBytes(std::string("page ") + p.code + " " + p.what + ", own, in use" + at, c.plain.inUse, c.own.inUse,
                    c.own.committed);
        ReportBytes(std::string("skin of ") + p.code + " alone, committed, vs its pixels" + at, c.pixels,
                    c.alone.committed - c.own.committed);
        ReportBytes(std::string("skin of ") + p.code + " alone, in use, vs its pixels" + at, c.pixels,
                    c.alone.inUse - c.own.inUse);
    }
}

std::string Figure(long long value, bool answered) { return answered ? std::to_string(value) : std::string("n/a"); }

void Drift(HWND host)
{
    SetScale(100);
    const bool tableWorks = GdiTableWorks();
    HWND keeper = MustOpen(host, "ZP23");
    ShowWindow(keeper, SW_HIDE);
    for (int i = 0; i < 2; ++i)
        for (const PageClass& p : kPages) Close(MustOpen(host, p.code));

    const Sample start = Take();
    LARGE_INTEGER freq, t0, now;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    auto seconds = [&] {
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - t0.QuadPart) / static_cast<double>(freq.QuadPart);
    };
    bool gdiAnswered = start.gdi != 0, userAnswered = start.user != 0;
    int cycles = 0;
    while (cycles < kCycles) {
        Close(MustOpen(host, kPages[cycles % (sizeof kPages / sizeof kPages[0])].code));
        ++cycles;
        if (cycles % 200 == 0) {
            const Sample s = Take();
            gdiAnswered |= s.gdi != 0;
            userAnswered |= s.user != 0;
            std::printf("  after %4d cycles: committed %8.3f MB, in use %8.3f MB, %d windows, GDI table %s\n", cycles,
                        Mb(s.bytes.committed), Mb(s.bytes.inUse), s.windows, Figure(s.gdiTable, tableWorks).c_str());
        }
    }
    const double elapsed = seconds();
    const Sample end = Take();
    gdiAnswered |= end.gdi != 0;
    userAnswered |= end.user != 0;
    Close(keeper);

    std::printf("drift over %d page cycles (%.1f s, %.1f ms a cycle), another page keeping the skin:\n", cycles,
                elapsed, 1000.0 * elapsed / cycles);
    const auto mb = [](const char* what, double a, double b) {
        std::printf("  %-18s start %9.3f MB  end %9.3f MB  drift %+8.3f MB%s\n", what, Mb(a), Mb(b), Mb(b - a),
                    b - a < 1024.0 * 1024.0 ? "" : "  (over the 1 MB target)");
    };
    mb("committed private", start.bytes.committed, end.bytes.committed);
    mb("private in use", start.bytes.inUse, end.bytes.inUse);
    std::printf("  windows            start %9d     end %9d     drift %+8d\n", start.windows, end.windows,
                end.windows - start.windows);
    std::printf("  GDI objects        start %9s     end %9s     drift %8s   (GetGuiResources)\n",
                Figure(start.gdi, gdiAnswered).c_str(), Figure(end.gdi, gdiAnswered).c_str(),
                Figure(static_cast<long long>(end.gdi) - start.gdi, gdiAnswered).c_str());
    std::printf("  GDI objects        start %9s     end %9s     drift %8s   (handle table)\n",
                Figure(start.gdiTable, tableWorks).c_str(), Figure(end.gdiTable, tableWorks).c_str(),
                Figure(end.gdiTable - start.gdiTable, tableWorks).c_str());
    std::printf("  user objects       start %9s     end %9s     drift %8s   (GetGuiResources)\n",
                Figure(start.user, userAnswered).c_str(), Figure(end.user, userAnswered).c_str(),
                Figure(static_cast<long long>(end.user) - start.user, userAnswered).c_str());
    std::fflush(stdout);
    if (start.bytes.committed <= 0 || start.windows <= 0) Fail("no committed memory or no windows counted");
}

}  // namespace

int main()
{
    BenchSession session;
    AllowEveryPage();
    HWND host = MakeHost();
    PagesAndSkin(host, 100);
    PagesAndSkin(host, 150);
    Drift(host);
    SetScale(100);
    DestroyWindow(host);
    return 0;
}
