// Pages as hosts make them, for the benchmarks: a host window, pages opened painted and
// closed, floor and measurement alternated, the display scale.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <functional>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "bench_support.h"

inline const wchar_t kGeneralKey[] = L"Software\\Kelvar Audio\\VexaAudio\\General";
inline const wchar_t kScalingKey[] = L"Software\\Corvane\\Audio\\GUI_INFORMATION";

inline HWND MakeHost(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, int x = 0, int y = 0, int cx = 1100, int cy = 900)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PageBenchHost";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"bench", style, x, y, cx, cy, nullptr, nullptr, wc.hInstance, nullptr);
}

inline void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

inline int CountChildren(HWND h)
{
    int n = 0;
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++n;
    return n;
}

// Paints the window and every child now.
inline void Repaint(HWND h)
{
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

inline HWND OpenPainted(HWND host, const char* code, HostCallback callback = nullptr, void* userData = nullptr)
{
    HWND page = KelvarCrvGUI_Initialize(host, code, 0, callback, userData);
    if (page) Repaint(page);
    Pump();
    return page;
}

inline void Close(HWND page)
{
    KelvarCrvGUI_Uninitialize(page);
    Pump();
}

// The display scale the next skin load uses, in percent.
inline void SetScale(DWORD percent)
{
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, kScalingKey, L"CplScalingFactor", REG_DWORD, &percent, sizeof percent);
}

// Stereo and surround pages both count as available.
inline void AllowEveryPage()
{
    const DWORD stereo = 2;
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", REG_DWORD, &stereo, sizeof stereo);
}

// COM, GDI+ and the common controls' bar classes for the life of a benchmark.
class BenchSession {
public:
    BenchSession()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
    }
    ~BenchSession()
    {
        Gdiplus::GdiplusShutdown(m_token);
        CoUninitialize();
    }
    BenchSession(const BenchSession&) = delete;
    BenchSession& operator=(const BenchSession&) = delete;

private:
    ULONG_PTR m_token = 0;
};

[[noreturn]] inline void Fail(const std::string& why)
{
    std::printf("FAILED: %s\n", why.c_str());
    std::fflush(stdout);
    std::exit(1);
}

inline std::wstring ClassOf(HWND h)
{
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

inline bool IsSkinSlider(HWND h) { return ClassOf(h) == L"CrvGuiSlider"; }

// Every shown window inside `parent`, at any depth.
inline std::vector<HWND> VisibleDescendants(HWND parent)
{
    std::vector<HWND> all;
    EnumChildWindows(
        parent,
        [](HWND h, LPARAM l) {
            if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

// The window's rectangle in the client coordinates of `parent`.
inline RECT RectIn(HWND h, HWND parent)
{
    RECT rc;
    GetWindowRect(h, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

inline HWND PlainControl(HWND parent, const wchar_t* cls, DWORD style, const RECT& rc, const wchar_t* text, int id)
{
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, rc.left, rc.top, rc.right - rc.left,
                           rc.bottom - rc.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

// A plain window of the page's size at `at` in the host, with a plain trackbar (comctl32's
// bar classes initialised) where the page shows a skinned slider and a check box with the
// same text where it shows any other window.
struct PlainCopy {
    HWND window = nullptr;
    int sliders = 0;
    int others = 0;
};

inline PlainCopy CopyPlain(HWND host, HWND page, POINT at)
{
    RECT rcPage;
    GetClientRect(page, &rcPage);
    PlainCopy copy;
    copy.window = CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE, at.x, at.y,
                                  rcPage.right, rcPage.bottom, host, nullptr, GetModuleHandleW(nullptr), nullptr);
    int id = 100;
    for (HWND h : VisibleDescendants(page)) {
        const RECT rc = RectIn(h, page);
        if (IsSkinSlider(h)) {
            const bool vertical = rc.bottom - rc.top > rc.right - rc.left;
            PlainControl(copy.window, TRACKBAR_CLASSW, vertical ? TBS_VERT : TBS_HORZ, rc, L"", id++);
            ++copy.sliders;
        } else {
            wchar_t text[128] = {};
            GetWindowTextW(h, text, 128);
            PlainControl(copy.window, L"BUTTON", BS_AUTOCHECKBOX, rc, text, id++);
            ++copy.others;
        }
    }
    return copy;
}

// The matched floor: the page's own dialog template holding, for every window of the page,
// one plain control of the same kind at the same place, with the same text, identifier and
// visibility, the dialog's font set on each.
struct MatchedWindow {
    const wchar_t* plainClass;
    DWORD style;
    RECT rc;
    std::wstring text;
    int id;
};

struct MatchedPage {
    RECT rc;  // the page in the host
    std::vector<MatchedWindow> windows;
};

inline const wchar_t* PlainClassFor(HWND h, DWORD& style)
{
    const std::wstring cls = ClassOf(h);
    RECT rc;
    GetClientRect(h, &rc);
    if (cls == L"CrvGuiSlider") {
        style = rc.bottom > rc.right ? TBS_VERT : TBS_HORZ;
        return TRACKBAR_CLASSW;
    }
    if (cls == L"CrvGuiComboBox") {
        style = CBS_DROPDOWNLIST | WS_TABSTOP;
        return L"COMBOBOX";
    }
    if (cls == L"CrvGuiEdit") {
        style = ES_AUTOHSCROLL | WS_TABSTOP;
        return L"EDIT";
    }
    if (cls == L"CrvGuiButton") {
        style = BS_AUTOCHECKBOX | WS_TABSTOP;
        return L"BUTTON";
    }
    style = 0;
    return L"STATIC";
}

inline MatchedPage MatchPage(HWND host, HWND page)
{
    MatchedPage m;
    m.rc = RectIn(page, host);
    for (HWND h = GetWindow(page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        MatchedWindow w;
        w.plainClass = PlainClassFor(h, w.style);
        if (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) w.style |= WS_VISIBLE;
        if (!IsWindowEnabled(h)) w.style |= WS_DISABLED;
        w.rc = RectIn(h, page);
        wchar_t text[256] = {};
        GetWindowTextW(h, text, 256);
        w.text = text;
        w.id = GetDlgCtrlID(h);
        m.windows.push_back(w);
    }
    return m;
}

inline INT_PTR CALLBACK MatchedDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Created, placed and shown, not painted.
inline HWND OpenMatched(HWND host, const MatchedPage& m)
{
    HINSTANCE hInstance = GetModuleHandleW(nullptr);
    HWND page = CreateDialogParamW(hInstance, MAKEINTRESOURCEW(1000), host, MatchedDialogProc, 0);
    SetWindowPos(page, nullptr, m.rc.left, m.rc.top, m.rc.right - m.rc.left, m.rc.bottom - m.rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const WPARAM font = static_cast<WPARAM>(SendMessageW(page, WM_GETFONT, 0, 0));
    for (const MatchedWindow& w : m.windows) {
        HWND h = CreateWindowExW(0, w.plainClass, w.text.c_str(), WS_CHILD | w.style, w.rc.left, w.rc.top,
                                 w.rc.right - w.rc.left, w.rc.bottom - w.rc.top, page,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(w.id)), hInstance, nullptr);
        SendMessageW(h, WM_SETFONT, font, FALSE);
    }
    ShowWindow(page, SW_SHOW);
    return page;
}

inline HWND OpenMatchedPainted(HWND host, const MatchedPage& m)
{
    HWND page = OpenMatched(host, m);
    Repaint(page);
    Pump();
    return page;
}

// The page as it stands in the host, for its matched floor.
inline MatchedPage MatchOf(HWND host, const char* code)
{
    HWND probe = OpenPainted(host, code);
    if (!probe) Fail(std::string("page ") + code + " did not open");
    const MatchedPage m = MatchPage(host, probe);
    Close(probe);
    return m;
}
