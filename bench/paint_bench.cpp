// Painting of live pages: a full repaint of the main playback page and of the equaliser page
// against a plain window with as many plain controls in the same places, and a drag of a
// skinned slider step by step against the same drag of a plain trackbar. Floor and page runs
// alternate, so that drift of the machine falls on both.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <gdiplus.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CrvGuiCompLib.h"
#include "afx/afxwin.h"
#include "bench_support.h"
#include "page_support.h"

namespace {

const int kRuns = 15;
const int kDragSteps = 100;

// Every host callback, and those of one control.
struct CallbackCount {
    int watchedId = 0;
    int all = 0;
    int watched = 0;
    int lastValue = 0;
};

void CountCallback(const int32_t* ids, const int32_t* values, int32_t count, void* userData)
{
    auto* c = static_cast<CallbackCount*>(userData);
    ++c->all;
    for (int32_t i = 0; i < count; ++i)
        if (ids[i] == c->watchedId) {
            ++c->watched;
            c->lastValue = values[i];
        }
}

// The page's master switch on, as the host's stored settings would have it: the controls are
// enabled. A page ignores the identifiers it does not have.
HWND OpenSwitchedOn(HWND host, const char* code, HostCallback callback = nullptr, void* userData = nullptr)
{
    HWND page = KelvarCrvGUI_Initialize(host, code, 0, callback, userData);
    if (!page) Fail(std::string("page ") + code + " did not open");
    for (int id : {VEXA_PARAM_RENDER_ON, VEXA_PARAM_EQ_ON, VEXA_PARAM_CAPTURE_ON})
        KelvarCrvGUI_SetParameter(page, id, 1);
    Repaint(page);
    Pump();
    return page;
}

// Page and floor beside each other, so that neither covers the other.
void FullRepaint(HWND host, const char* code, const char* what)
{
    HWND page = OpenSwitchedOn(host, code);
    RECT rcPage;
    GetWindowRect(page, &rcPage);
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rcPage), 2);
    const PlainCopy plain = CopyPlain(host, page, POINT{rcPage.right, rcPage.top});
    RECT rcHost;
    GetClientRect(host, &rcHost);
    if (rcPage.right + (rcPage.right - rcPage.left) > rcHost.right)
        std::printf("note: the floor of %s does not fit beside the page\n", code);
    Repaint(page);
    Repaint(plain.window);
    Pump();
    const Pair r = Alternate(
        kRuns,
        [&] {
            Repaint(plain.window);
            Pump();
        },
        [&] {
            Repaint(page);
            Pump();
        });
    Report((std::string("repaint ") + code + " " + what + " (" + std::to_string(plain.sliders) + " sliders, " +
            std::to_string(plain.others) + " other)")
               .c_str(),
           r.floorMs, r.measuredMs);
    DestroyWindow(plain.window);
    Close(page);
}

// How a slider is dragged: the pointer's coordinate along the length stays between `low` and
// `high` (the thumb's centre at either end, a trackbar's channel) and moves by `step` pixels,
// turning at an end.
struct Track {
    bool vertical;
    int low, high;  // the pointer's bounds along the length
    int step;
};

LPARAM At(const Track& t, int cross, int along)
{
    return t.vertical ? MAKELPARAM(cross, along) : MAKELPARAM(along, cross);
}

int NextAlong(const Track& t, int along, int& direction)
{
    int next = along + direction * t.step;
    if (next > t.high) {
        next = 2 * t.high - next;
        direction = -1;
    } else if (next < t.low) {
        next = 2 * t.low - next;
        direction = 1;
    }
    return next;
}

// A control to drag: the track of the pointer, the coordinate across the length at which it
// runs, the thumb's centre along the length and the control's position.
struct Draggable {
    HWND hwnd;
    Track track;
    int cross;
    std::function<int()> thumbCentre;
    std::function<int()> position;
};

struct DragResult {
    double msPerStep;
    int movedSteps;
    bool pressMoved;  // the press missed the thumb
};

// Presses on the thumb, moves kDragSteps times, each step painted before the next, and
// releases; only the steps are timed.
DragResult Drag(const Draggable& d)
{
    HWND parent = GetParent(d.hwnd);
    int along = d.thumbCentre();
    int direction = along - d.track.low < d.track.high - along ? 1 : -1;
    int last = d.position();
    SendMessageW(d.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(d.track, d.cross, along));
    UpdateWindow(d.hwnd);
    Pump();
    DragResult r = {0, 0, d.position() != last};
    LARGE_INTEGER freq, a, b;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&a);
    for (int i = 0; i < kDragSteps; ++i) {
        along = NextAlong(d.track, along, direction);
        SendMessageW(d.hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(d.track, d.cross, along));
        UpdateWindow(d.hwnd);
        UpdateWindow(parent);
        Pump();
        const int now = d.position();
        if (now != last) ++r.movedSteps;
        last = now;
    }
    QueryPerformanceCounter(&b);
    SendMessageW(d.hwnd, WM_LBUTTONUP, 0, At(d.track, d.cross, along));
    UpdateWindow(d.hwnd);
    Pump();
    r.msPerStep =
        1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(freq.QuadPart) / kDragSteps;
    return r;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The skinned slider's range, probed at its two ends with SliderSetPos (which tells nobody)
// and its position put back. This product's sliders have their low end on the left and, the
// vertical ones, their high end at the top; a press beside the thumb would show as a change.
struct SkinSlider {
    HWND hwnd;
    CWnd* control;
    bool vertical;
    int first, last;
    int thumbLength;
};

SkinSlider Inspect(HWND h)
{
    SkinSlider s = {};
    s.hwnd = h;
    s.control = CWnd::FromHandlePermanent(h);
    if (!s.control) Fail("the page does not map its slider");
    RECT rc;
    GetClientRect(h, &rc);
    s.vertical = rc.bottom > rc.right;
    const int pos = SliderGetPos(s.control);
    SliderSetPos(s.control, INT_MIN);
    const int low = SliderGetPos(s.control);
    SliderSetPos(s.control, INT_MAX);
    const int high = SliderGetPos(s.control);
    SliderSetPos(s.control, pos);
    s.first = s.vertical ? high : low;
    s.last = s.vertical ? low : high;
    CrvGuiControlParams params = {};
    params.cbSize = sizeof params;
    if (!GetControlParams(s.control, &params)) Fail("no parameters of the slider");
    const CrvGuiImageParams& thumb = params.images[CRVGUI_GROUP_THUMB][CRVGUI_STATE_NORMAL];
    s.thumbLength = 11;  // the control's own thumb when it has no image
    if (thumb.pBitmap)
        s.thumbLength = static_cast<int>(s.vertical ? thumb.pBitmap->GetHeight() : thumb.pBitmap->GetWidth());
    return s;
}

int Length(HWND h, bool vertical)
{
    RECT rc;
    GetClientRect(h, &rc);
    return vertical ? rc.bottom : rc.right;
}

// Steps of one and a half units of the range, so that every step moves the value.
int StepFor(int travel, int span) { return std::max(2, (travel * 3 + 2 * span - 1) / (2 * span)); }

Draggable SkinDraggable(const SkinSlider& s)
{
    const int length = Length(s.hwnd, s.vertical), travel = length - s.thumbLength;
    RECT rc;
    GetClientRect(s.hwnd, &rc);
    Draggable d;
    d.hwnd = s.hwnd;
    d.track = {s.vertical, s.thumbLength / 2, travel + s.thumbLength / 2, StepFor(travel, std::abs(s.last - s.first))};
    d.cross = (s.vertical ? rc.right : rc.bottom) / 2;
    d.thumbCentre = [s, travel] {
        const double fraction = static_cast<double>(SliderGetPos(s.control) - s.first) / (s.last - s.first);
        return static_cast<int>(fraction * travel + 0.5) + s.thumbLength / 2;
    };
    d.position = [s] { return SliderGetPos(s.control); };
    return d;
}

// A plain trackbar with the slider's range and position, its track its channel.
Draggable TrackbarDraggable(HWND trackbar, const SkinSlider& s)
{
    SendMessageW(trackbar, TBM_SETRANGEMIN, TRUE, std::min(s.first, s.last));
    SendMessageW(trackbar, TBM_SETRANGEMAX, TRUE, std::max(s.first, s.last));
    SendMessageW(trackbar, TBM_SETPOS, TRUE, SliderGetPos(s.control));
    Repaint(trackbar);
    RECT rcChannel, rcThumb;
    SendMessageW(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&rcChannel));
    SendMessageW(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rcThumb));
    // Windows answers a vertical trackbar's channel as if it lay horizontally, Wine does not.
    const bool upright = rcChannel.bottom - rcChannel.top > rcChannel.right - rcChannel.left;
    const int low = upright ? rcChannel.top : rcChannel.left, high = upright ? rcChannel.bottom : rcChannel.right;
    const bool vertical = s.vertical;
    Draggable d;
    d.hwnd = trackbar;
    d.track = {vertical, low, high, StepFor(high - low, std::abs(s.last - s.first))};
    d.cross = vertical ? (rcThumb.left + rcThumb.right) / 2 : (rcThumb.top + rcThumb.bottom) / 2;
    d.thumbCentre = [trackbar, vertical] {
        RECT rc;
        SendMessageW(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rc));
        return static_cast<int>(vertical ? (rc.top + rc.bottom) / 2 : (rc.left + rc.right) / 2);
    };
    d.position = [trackbar] { return static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0)); };
    return d;
}

void DragBench(HWND host, const char* code, int sliderId, const char* what, double goal)
{
    CallbackCount count;
    HWND page = OpenSwitchedOn(host, code, CountCallback, &count);
    HWND hSlider = nullptr;
    for (HWND h : VisibleDescendants(page))
        if (IsSkinSlider(h) && IsWindowEnabled(h) && (sliderId == 0 || GetDlgCtrlID(h) == sliderId)) {
            hSlider = h;
            break;
        }
    if (!hSlider) Fail(std::string("no enabled slider on ") + code);
    count.watchedId = GetDlgCtrlID(hSlider);
    const SkinSlider s = Inspect(hSlider);

    // The floor: a plain trackbar of the same size beside the page.
    const RECT rcPage = RectIn(page, host);
    HWND plainPage = CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE, rcPage.right,
                                     rcPage.top, rcPage.right - rcPage.left, rcPage.bottom - rcPage.top, host, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    const DWORD dwAxis = s.vertical ? TBS_VERT : TBS_HORZ;
    HWND trackbar = PlainControl(plainPage, TRACKBAR_CLASSW, dwAxis, RectIn(hSlider, page), L"", 100);
    // The skinned slider shows its value beside the thumb while dragged; a trackbar does so
    // with its tooltip, a top-level window moved at every step as the hint is.
    HWND tippedTrackbar =
        PlainControl(plainPage, TRACKBAR_CLASSW, dwAxis | TBS_TOOLTIPS, RectIn(hSlider, page), L"", 101);
    ShowWindow(tippedTrackbar, SW_HIDE);
    const Draggable plain = TrackbarDraggable(trackbar, s), tipped = TrackbarDraggable(tippedTrackbar, s),
                    skinned = SkinDraggable(s);
    Repaint(plainPage);
    Pump();

    std::vector<double> floorTimes, tippedTimes, pageTimes;
    int plainMoved = 0, tippedMoved = 0, skinMoved = 0, missedPresses = 0;
    for (int run = 0; run < kRuns; ++run) {
        ShowWindow(trackbar, SW_SHOW);
        const DragResult f = Drag(plain);
        ShowWindow(trackbar, SW_HIDE);
        ShowWindow(tippedTrackbar, SW_SHOW);
        const DragResult t = Drag(tipped);
        ShowWindow(tippedTrackbar, SW_HIDE);
        const DragResult p = Drag(skinned);
        floorTimes.push_back(f.msPerStep);
        tippedTimes.push_back(t.msPerStep);
        pageTimes.push_back(p.msPerStep);
        plainMoved += f.movedSteps;
        tippedMoved += t.movedSteps;
        skinMoved += p.movedSteps;
        missedPresses += f.pressMoved + t.pressMoved + p.pressMoved;
    }
    const int steps = kRuns * kDragSteps;
    std::printf(
        "%s slider %d: moved in %d of %d steps, %d reported to the host (%d callbacks in all); "
        "trackbar moved in %d, the one with a tip in %d\n",
        code, count.watchedId, skinMoved, steps, count.watched, count.all, plainMoved, tippedMoved);
    ReportSpread((std::string("drag, per step: ") + what).c_str(), SpreadOf(floorTimes, pageTimes), goal);
    Report((std::string("drag, per step: ") + what + ", against a trackbar with its tip").c_str(), Median(tippedTimes),
           Median(pageTimes));
    if (missedPresses) Fail("a press on the computed thumb moved a slider: it missed the thumb");
    if (skinMoved < steps * 9 / 10 || count.watched != skinMoved) Fail("the slider did not follow the drag");
    if (count.lastValue != SliderGetPos(s.control)) Fail("the host was told another position than the slider shows");
    if (plainMoved < steps * 9 / 10 || tippedMoved < steps * 9 / 10) Fail("a plain trackbar did not follow the drag");
    DestroyWindow(plainPage);
    Close(page);
}

}  // namespace

int main()
{
    BenchSession session;
    AllowEveryPage();
    SetScale(100);
    HWND host = MakeHost(WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Another page keeps the skin, as in a host that shows several.
    HWND keeper = OpenPainted(host, "ZP21");
    if (!keeper) Fail("page ZP21 did not open");
    ShowWindow(keeper, SW_HIDE);

    FullRepaint(host, "ZP40", "main playback page");
    FullRepaint(host, "ZP23", "equaliser page");
    DragBench(host, "ZP23", VEXA_PARAM_EQ_BAND_1, "equaliser band 1", 1.5);
    DragBench(host, "ZP40", 0, "main page's first slider", 2.0);

    Close(keeper);
    DestroyWindow(host);
    return 0;
}
