// The custom tooltip over a panel window: one tip and one subclass, gone with the owner.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "skin/custom_tooltip.h"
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

struct SubclassProbe {
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) { return DefSubclassProc(h, m, w, l); }
};

TEST(CustomTooltip, CreateTwiceLeavesOneTipAndOneSubclass)
{
    HostWindow owner;
    CCustomTooltip tip;
    ASSERT_TRUE(tip.Create(owner.hwnd()));
    const HWND first = tip.m_hTooltip;
    ASSERT_TRUE(tip.Create(owner.hwnd()));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(TipsOwnedBy(owner.hwnd()), 1);
    EXPECT_TRUE(tip.m_bSubclassed);
    EXPECT_TRUE(GetWindowLongW(tip.m_hTooltip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT r = {10, 10, 200, 60};
    EXPECT_TRUE(tip.AddTool(owner.hwnd(), r, L"First line\nSecond line", 7));
    EXPECT_EQ(SendMessageW(tip.m_hTooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(tip.m_hTooltip, TTM_GETMAXTIPWIDTH, 0, 0), 1000);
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

}  // namespace
