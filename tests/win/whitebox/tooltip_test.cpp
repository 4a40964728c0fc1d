// The custom tooltip over a panel window: one tip and one subclass, gone with the owner; placed
// over its tool in either reading direction; in the skin's font at the display's scale.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "skin/custom_tooltip.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "afx_printers.h"
#include "test_support.h"

using namespace testing_support;

namespace {

struct TipCount {
    HWND owner;
    int count = 0;
};

BOOL CALLBACK CountTips(HWND hWnd, LPARAM lp)
{
    auto* c = reinterpret_cast<TipCount*>(lp);
    wchar_t cls[64] = {};
    GetClassNameW(hWnd, cls, 64);
    if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0 && GetWindow(hWnd, GW_OWNER) == c->owner) ++c->count;
    return TRUE;
}

int TipsOwnedBy(HWND owner)
{
    TipCount c{owner};
    EnumThreadWindows(GetCurrentThreadId(), CountTips, reinterpret_cast<LPARAM>(&c));
    return c.count;
}

// Counts the tool queries the tip window receives: each subclass of the owner that places the
// tip on TTN_SHOW asks the tip once for its current tool.
struct ToolQueryCounter {
    int count = 0;
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR ref)
    {
        if (m == TTM_GETCURRENTTOOLW) ++reinterpret_cast<ToolQueryCounter*>(ref)->count;
        return DefSubclassProc(h, m, w, l);
    }
};

LRESULT SendShowNotice(HWND owner, HWND tip)
{
    NMHDR hdr = {tip, 1, static_cast<UINT>(TTN_SHOW)};
    return SendMessageW(owner, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&hdr));
}

TEST(CustomTooltip, CreateTwiceLeavesOneTipAndOneSubclass)
{
    HostWindow owner;
    CCustomTooltip tip;
    ASSERT_TRUE(tip.Create(owner.hwnd()));
    const HWND first = tip.m_hTooltip;
    ASSERT_TRUE(tip.Create(owner.hwnd()));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(TipsOwnedBy(owner.hwnd()), 1);
    EXPECT_TRUE(GetWindowLongW(tip.m_hTooltip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT r = {10, 10, 200, 60};
    EXPECT_TRUE(tip.AddTool(owner.hwnd(), r, L"First line\nSecond line", 7));
    EXPECT_EQ(SendMessageW(tip.m_hTooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(tip.m_hTooltip, TTM_GETMAXTIPWIDTH, 0, 0), 1000);

    // One show notice reaches exactly one placing subclass, which answers it.
    ToolQueryCounter queries;
    ASSERT_TRUE(SetWindowSubclass(tip.m_hTooltip, ToolQueryCounter::Proc, 99, reinterpret_cast<DWORD_PTR>(&queries)));
    EXPECT_EQ(SendShowNotice(owner.hwnd(), tip.m_hTooltip), TRUE);
    EXPECT_EQ(queries.count, 1);
    RemoveWindowSubclass(tip.m_hTooltip, ToolQueryCounter::Proc, 99);

    // Moved to another panel, the tip leaves no subclass behind on the first: nothing there
    // answers a show notice any more.
    HostWindow other;
    ASSERT_TRUE(tip.Create(other.hwnd()));
    EXPECT_EQ(SendShowNotice(owner.hwnd(), tip.m_hTooltip), 0);
    EXPECT_EQ(SendShowNotice(other.hwnd(), tip.m_hTooltip), TRUE);
}

TEST(CustomTooltip, OwnerDestroyedFirstLeavesNothing)
{
    auto* owner = new HostWindow;
    auto* tip = new CCustomTooltip;
    ASSERT_TRUE(tip->Create(owner->hwnd()));
    const HWND tipWindow = tip->m_hTooltip;
    owner->Destroy();
    EXPECT_FALSE(IsWindow(tipWindow));
    EXPECT_EQ(tip->m_hTooltip, nullptr);
    EXPECT_FALSE(tip->m_bSubclassed);
    delete tip;  // finds nothing more to do
    delete owner;
}

TEST(CustomTooltip, RightToLeftOwnerGivesARightToLeftTip)
{
    HostWindow owner;
    SetWindowLongW(owner.hwnd(), GWL_EXSTYLE, GetWindowLongW(owner.hwnd(), GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    CCustomTooltip tip;
    ASSERT_TRUE(tip.Create(owner.hwnd()));
    EXPECT_TRUE(GetWindowLongW(tip.m_hTooltip, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
}

// Shows the tip over its tool: a mouse move relayed inside the tool's rectangle, then the
// tip's own timer; true once the tip is visible.
bool ShowTip(HWND tip, HWND owner, POINT clientPoint)
{
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 1);
    POINT screen = clientPoint;
    ClientToScreen(owner, &screen);
    SetCursorPos(screen.x, screen.y);
    MSG msg = {};
    msg.hwnd = owner;
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(clientPoint.x, clientPoint.y);
    msg.pt = screen;
    msg.time = GetTickCount();
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    return PumpUntil([&] { return IsWindowVisible(tip) != FALSE; });
}

// The tip's window lies over the tool: its text rectangle starts at the tool's rectangle, at
// the tool's left edge as the reader sees it, in both reading directions, and a text of two
// lines makes a tip of two lines.
// The tip's text starts where its tool does, and the tip lies just below the tool, clear of what
// it explains; a tool at the foot of the screen gets its tip just above.
TEST(CustomTooltip, ShownTipSitsBesideItsToolInBothDirections)
{
    struct Case {
        bool rtl;
        bool atFoot;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.rtl ? "right to left" : "left to right") +
                     (c.atFoot ? ", at the screen's foot" : ""));
        HostWindow owner;
        if (c.rtl)
            SetWindowLongW(owner.hwnd(), GWL_EXSTYLE, GetWindowLongW(owner.hwnd(), GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(owner.hwnd(), MONITOR_DEFAULTTONEAREST), &monitor));
        if (c.atFoot) {
            RECT frame;
            GetWindowRect(owner.hwnd(), &frame);
            SetWindowPos(owner.hwnd(), nullptr, frame.left, monitor.rcWork.bottom - (frame.bottom - frame.top), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        RECT client;
        GetClientRect(owner.hwnd(), &client);
        CCustomTooltip tip;
        ASSERT_TRUE(tip.Create(owner.hwnd()));
        const RECT tool = c.atFoot ? RECT{300, client.bottom - 40, 560, client.bottom} : RECT{300, 200, 560, 320};
        ASSERT_TRUE(tip.AddTool(owner.hwnd(), tool, L"First line of the tip\nSecond", 1));
        ASSERT_TRUE(ShowTip(tip.m_hTooltip, owner.hwnd(), {400, (tool.top + tool.bottom) / 2}));
        PumpMessages(50);

        // Where the tool's text rectangle is on the screen, as the reader sees it.
        RECT screenTool = tool;
        MapWindowPoints(owner.hwnd(), nullptr, reinterpret_cast<POINT*>(&screenTool), 2);
        const LONG toolLeft = std::min(screenTool.left, screenTool.right);
        const LONG toolRight = std::max(screenTool.left, screenTool.right);
        RECT shown;
        GetWindowRect(tip.m_hTooltip, &shown);
        RECT text = shown;
        SendMessageW(tip.m_hTooltip, TTM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&text));
        EXPECT_EQ(text.left, toolLeft);
        const RECT tool2 = {toolLeft, screenTool.top, toolRight, screenTool.bottom};
        RECT overlap;
        EXPECT_FALSE(IntersectRect(&overlap, &shown, &tool2));
        if (c.atFoot) {
            EXPECT_GE(shown.bottom, tool2.top - 4);
        } else {
            EXPECT_LE(shown.top, tool2.bottom + 4);
        }
        EXPECT_LE(shown.bottom, monitor.rcWork.bottom);

        // Two lines: the tip is taller than one line of its font and at least two.
        HDC dc = GetDC(tip.m_hTooltip);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tip.m_hTooltip, WM_GETFONT, 0, 0)));
        TEXTMETRICW tm = {};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(tip.m_hTooltip, dc);
        EXPECT_GE(text.bottom - text.top, 2 * tm.tmHeight);
    }
}

// The tip in the skin's look: the face and ink of the controls, padding round its text, and a
// one-pixel border in the skin's border colour with rounded corners cut out of the window.
TEST(CustomTooltip, ShownTipHasTheSkinsLook)
{
    HostWindow owner;
    CCustomTooltip tip;
    ASSERT_TRUE(tip.Create(owner.hwnd()));
    const RECT tool = {300, 200, 560, 320};
    ASSERT_TRUE(tip.AddTool(owner.hwnd(), tool, L"Padded text", 1));
    ASSERT_TRUE(ShowTip(tip.m_hTooltip, owner.hwnd(), {400, 250}));
    PumpMessages(50);
    HWND h = tip.m_hTooltip;

    EXPECT_FALSE(GetWindowLongW(h, GWL_STYLE) & WS_BORDER);
    EXPECT_EQ(SendMessageW(h, TTM_GETTIPBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(0xFF, 0xFF, 0xFF)));
    EXPECT_EQ(SendMessageW(h, TTM_GETTIPTEXTCOLOR, 0, 0), static_cast<LRESULT>(RGB(0x33, 0x33, 0x33)));
    RECT margin = {};
    SendMessageW(h, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    EXPECT_GE(margin.left, 6);
    EXPECT_GE(margin.top, 4);

    RECT rc;
    GetClientRect(h, &rc);
    ASSERT_GT(rc.right, 20);
    // The corners are cut away, the middle of each edge is not.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(h, shape), ERROR);
    EXPECT_FALSE(PtInRegion(shape, 0, 0));
    EXPECT_TRUE(PtInRegion(shape, rc.right / 2, 0));
    DeleteObject(shape);
    // The border, then the face inside it.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    EXPECT_EQ(GetPixel(dc, rc.right / 2, 0), RGB(0xB4, 0xBE, 0xC9));
    EXPECT_EQ(GetPixel(dc, 0, rc.bottom / 2), RGB(0xB4, 0xBE, 0xC9));
    EXPECT_EQ(GetPixel(dc, 2, rc.bottom / 2), RGB(0xFF, 0xFF, 0xFF));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// A shown tip goes with its owner: hidden or moved, the owner leaves it over nothing.
TEST(CustomTooltip, ShownTipGoesWhenItsOwnerIsHiddenOrMoved)
{
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "moved");
        HostWindow owner;
        CCustomTooltip tip;
        ASSERT_TRUE(tip.Create(owner.hwnd()));
        ASSERT_TRUE(tip.AddTool(owner.hwnd(), {100, 100, 300, 200}, L"A tip", 1));
        ASSERT_TRUE(ShowTip(tip.m_hTooltip, owner.hwnd(), {150, 150}));
        if (hide) ShowWindow(owner.hwnd(), SW_HIDE);
        else SetWindowPos(owner.hwnd(), nullptr, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_FALSE(IsWindowVisible(tip.m_hTooltip));
    }
}

// Runs one case of this test program in a child process with the display at the given DPI,
// which Wine fixes when a process starts.
DWORD RunChildAtDpi(const wchar_t* filter, DWORD dpi)
{
    const wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
    DWORD savedDpi = 96;
    const bool hadDpi = ReadDword(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", savedDpi);
    SetDword(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", dpi);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring cmd =
        L"\"" + std::wstring(self) + L"\" --gtest_filter=" + filter + L" --gtest_also_run_disabled_tests";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    DWORD code = 1;
    if (CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, 60000);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    if (hadDpi) SetDword(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", savedDpi);
    else RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
    return code;
}

// The tip speaks in the skin's normal font, so it scales with the display as the labels do.
TEST(CustomTooltip, TipTextIsInTheSkinFontAtEveryDpi)
{
    for (const DWORD dpi : {96u, 144u}) {
        SCOPED_TRACE(dpi);
        EXPECT_EQ(RunChildAtDpi(L"TooltipDpiChild.*", dpi), 0u);
    }
}

// Run only by the test above, in a process of its own.
TEST(TooltipDpiChild, DISABLED_TipUsesTheNormalFont)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    HostWindow owner;
    CDpiScaler::m_nCplScalingFactor = 100;
    InitSharedSkin(owner.hwnd());
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    {
        CCustomTooltip tip;
        ASSERT_TRUE(tip.Create(owner.hwnd()));
        const auto font = reinterpret_cast<HFONT>(SendMessageW(tip.m_hTooltip, WM_GETFONT, 0, 0));
        // The tip keeps a copy of the font it is given: compare what the font is.
        LOGFONTW lf = {}, normal = {};
        ASSERT_TRUE(GetObjectW(font, sizeof(lf), &lf));
        ASSERT_TRUE(g_fontNormal.GetLogFont(&normal));
        EXPECT_STREQ(lf.lfFaceName, normal.lfFaceName);
        EXPECT_EQ(lf.lfWeight, normal.lfWeight);
        // 10 points at the display's DPI.
        EXPECT_EQ(lf.lfHeight, -MulDiv(10, dpi, 72));
        // The shown bubble is sized on that font: one line is at least its height.
        const RECT tool = {10, 10, 300, 60};
        ASSERT_TRUE(tip.AddTool(owner.hwnd(), tool, L"Tip", 1));
        HDC dc = GetDC(tip.m_hTooltip);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm = {};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(tip.m_hTooltip, dc);
        ASSERT_TRUE(ShowTip(tip.m_hTooltip, owner.hwnd(), {50, 30}));
        RECT text;
        GetWindowRect(tip.m_hTooltip, &text);
        SendMessageW(tip.m_hTooltip, TTM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&text));
        EXPECT_GE(text.bottom - text.top, tm.tmHeight);
    }
    ReleaseSharedSkin();
    Gdiplus::GdiplusShutdown(token);
}

}  // namespace
