// Applying a preset of 43 pairs on the playback page ZP40 as a user does it, by picking it in the
// preset list, against plain trackbars. The figures: the pick (the values set, the host callback,
// the first of the ten glide steps), without and with the repaint that follows; one glide step on
// the 10 ms timer (its handler and the repaint after it); and the wall time of the whole glide.
// The floors: 43 TBM_SETPOS to plain trackbars, then a repaint; a step that moves as many plain
// trackbars as glide on the page and repaints; and ten such steps on a 10 ms timer of their own.
// Two presets take turns, so that every pick moves the sliders, and floor and page alternate.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "bench_support.h"
#include "page_support.h"
#include "model/control_ids.h"
#include "core/control_table.h"
#include "core/gui_container.h"
#include "core/slider_step.h"
#include "host/panel_registry.h"

namespace {

const wchar_t* const kPresetNames[2] = {L"Bench preset A", L"Bench preset B"};
constexpr int kPairs = 43;
constexpr int kOutputDeviceType = 2;  // external speakers: the page keeps a current preset for them

double NowMs()
{
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Paints what is pending, now.
void PaintPending(HWND h) { RedrawWindow(h, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

// The 42 identifiers a render preset keeps, and one host parameter: 43 pairs. Preset B moves
// every slider and flips every other check of preset A. The per-set view is on, so that a page
// with the speaker sets' sliders glides those too.
struct Pairs {
    std::vector<int32_t> ids, values[2];
};

Pairs BenchPairs()
{
    Pairs p;
    for (const ControlRow* row = ControlTableBegin(); row != ControlTableEnd(); ++row) {
        if (!(row->presets & kRenderCapturePresets)) continue;
        const int i = static_cast<int>(p.ids.size());
        int a = 0, b = 0;
        switch (row->nId) {
        case IDC_LEVELER_NORMAL: a = b = 1; break;
        case IDC_BASS_MODE_GLOBAL: a = b = 0; break;
        case IDC_BASS_MODE_PER_SET: a = b = 1; break;
        case IDC_BEAM_SINGLE: a = b = 0; break;
        case IDP_TUNING_INDEX: a = b = 0; break;
        case IDP_RECORDING_MODE: a = b = 0; break;
        default:
            if (row->kind == ControlKind::Slider) {
                a = 10 + (i * 7) % 30;
                b = 60 + (i * 11) % 40;
            } else {
                a = 1;
                b = i % 2;
            }
        }
        p.ids.push_back(row->nId);
        p.values[0].push_back(a);
        p.values[1].push_back(b);
    }
    p.ids.push_back(IDP_CAPTURE_DISABLED);
    p.values[0].push_back(0);
    p.values[1].push_back(0);
    return p;
}

int g_callbacks = 0;
void Callback(const int32_t*, const int32_t*, int32_t, void*) { ++g_callbacks; }

// The floor's page: a page-sized child with 43 plain trackbars of the range the sliders have.
HWND MakePlainPage(HWND host, std::vector<HWND>& bars)
{
    HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                636, 545, host, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (int i = 0; i < kPairs; ++i) {
        HWND bar = CreateWindowExW(
            0, TRACKBAR_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | TBS_HORZ, 10 + (i % 3) * 205, 10 + (i / 3) * 36, 200,
            32, page, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
        bars.push_back(bar);
    }
    return page;
}

void PlainStep(HWND page, const std::vector<HWND>& bars, size_t count, int position)
{
    for (size_t i = 0; i < count && i < bars.size(); ++i) SendMessageW(bars[i], TBM_SETPOS, TRUE, position);
    PaintPending(page);
}

struct Figures {
    std::vector<double> work, call, step, wall;  // work: the call without its repaint
};

// The plain glide: one step at once, the other nine on a 10 ms thread timer, as the page's glide.
void PlainGlide(HWND page, const std::vector<HWND>& bars, size_t gliding, int k, Figures& f)
{
    const int from = k ? 80 : 20, by = k ? -6 : 6;
    const double start = NowMs();
    for (HWND bar : bars) SendMessageW(bar, TBM_SETPOS, TRUE, from);
    f.work.push_back(NowMs() - start);
    PaintPending(page);
    f.call.push_back(NowMs() - start);

    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    int steps = 1;
    MSG msg;
    while (steps < kGlideSteps && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == timer) {
            const double t = NowMs();
            PlainStep(page, bars, gliding, from + by * steps);
            f.step.push_back(NowMs() - t);
            ++steps;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    KillTimer(nullptr, timer);
    f.wall.push_back(NowMs() - start);
}

// Picks preset k in the page's list as a click does, then runs the page's glide to its end.
// The number of sliders that glide, or -1 when the glide did not end.
int PageGlide(HWND page, CGuiContainer* panel, int k, Figures& f)
{
    HWND combo = GetDlgItem(page, IDC_PRESET_LIST);
    const LRESULT index =
        SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kPresetNames[k]));
    const double start = NowMs();
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_PRESET_LIST, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    f.work.push_back(NowMs() - start);
    PaintPending(page);
    f.call.push_back(NowMs() - start);
    const int gliding = panel->GlidingSliderCount();

    MSG msg;
    const double limit = start + 2000;
    while (panel->GlidingSliderCount() != 0 && NowMs() < limit && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.hwnd == page && msg.wParam == kSliderTimerId) {
            const double t = NowMs();
            DispatchMessageW(&msg);
            PaintPending(page);
            f.step.push_back(NowMs() - t);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    f.wall.push_back(NowMs() - start);
    return panel->GlidingSliderCount() == 0 ? gliding : -1;
}

}  // namespace

int main()
{
    BenchSession session;
    // Two channels count as available for every playback page; an unavailable one would ask.
    AllowEveryPage();

    HWND host = MakeHost();
    HWND page = KelvarCrvGUI_Initialize(host, "ZP40", 0, Callback, nullptr);
    CGuiContainer* panel = page ? FindPanel(page) : nullptr;
    if (!panel || !panel->IsDeviceAvailable()) {
        std::printf("preset apply: the page did not open, or its device is unavailable\n");
        return 1;
    }
    KelvarCrvGUI_SetParameter(page, IDC_RENDER_ON, 1);
    KelvarCrvGUI_SetParameter(page, IDP_OUTPUT_DEVICE_TYPE, kOutputDeviceType);
    const Pairs pairs = BenchPairs();
    for (int k = 0; k < 2; ++k)
        KelvarCrvGUI_AddPreset(page, kPresetNames[k], static_cast<int32_t>(pairs.ids.size()), pairs.ids.data(),
                               pairs.values[k].data());
    PaintPending(page);
    Pump();

    std::vector<HWND> bars;
    HWND plain = MakePlainPage(host, bars);
    ShowWindow(plain, SW_HIDE);

    // Unmeasured picks of B, then A: the page is warm, and the count of sliders that glide
    // between the two presets is known for the floor's steps.
    Figures warmup;
    PageGlide(page, panel, 1, warmup);
    int gliding = PageGlide(page, panel, 0, warmup);

    const int runs = 21;
    Figures floor, measured;
    int callbacks = g_callbacks;
    for (int round = 0; round < runs && gliding > 0; ++round) {
        const int k = (round + 1) % 2;
        ShowWindow(page, SW_HIDE);
        ShowWindow(plain, SW_SHOW);
        Pump();
        PlainGlide(plain, bars, static_cast<size_t>(gliding), k, floor);
        ShowWindow(plain, SW_HIDE);
        ShowWindow(page, SW_SHOW);
        PaintPending(page);
        Pump();
        if (PageGlide(page, panel, k, measured) != gliding) gliding = -1;
    }
    callbacks = g_callbacks - callbacks;

    std::printf("preset apply: %zu pairs, %d sliders glide, %d host callbacks in %d picks\n", pairs.ids.size(), gliding,
                callbacks, runs);
    int rc = 0;
    if (gliding <= 0 || callbacks != runs) {
        std::printf("preset apply: the glide did not run as expected\n");
        rc = 1;
    } else {
        Report("apply 43 pairs: pick and first step", Median(floor.work), Median(measured.work));
        Report("apply 43 pairs: the same and repaint", Median(floor.call), Median(measured.call));
        Report("glide step: timer handler and repaint", Median(floor.step), Median(measured.step));
        Report("glide of ten steps, wall time", Median(floor.wall), Median(measured.wall));
    }
    KelvarCrvGUI_Uninitialize(page);
    DestroyWindow(plain);
    DestroyWindow(host);
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels");
    return rc;
}
