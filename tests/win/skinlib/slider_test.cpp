// Sliders: mouse drags, keyboard, ranges in either direction, the drag hint, and what the
// parent hears of it all.
#include <objbase.h>
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <string>

#include "CrvGuiCompLib.h"
#include "skin_test_support.h"
#include "test_support.h"

using namespace skin_test;
using testing_support::TextOf;

namespace {

// With an 11-pixel thumb a slider 111 pixels long (or 131) moves its thumb 100 (120) pixels:
// one pixel per step of the ranges below.
constexpr int kThumb = 11;

class SliderTest : public ::testing::Test {
protected:
    ControlPtr Make(int nKind, int nId, int cx, int cy)
    {
        ControlPtr slider = Place(parent, CreateSlider(parent.wnd(), nKind), nId, 10, 10, cx, cy);
        EXPECT_NE(slider, nullptr);
        if (slider) {
            for (int state = 0; state < 4; ++state)
                EXPECT_TRUE(SetGdiPlusImage(slider.get(), CRVGUI_GROUP_THUMB, state, thumb.get()));
        }
        return slider;
    }
    // The slider's own notices: 0x600 only, never a scroll message as well.
    std::vector<int> Positions() const
    {
        EXPECT_TRUE(parent.Received(WM_HSCROLL).empty());
        EXPECT_TRUE(parent.Received(WM_VSCROLL).empty());
        std::vector<int> out;
        for (const Notice& n : parent.Received(CRVGUI_WM_SLIDER_CHANGED)) out.push_back(n.pos);
        return out;
    }

    testing_support::HostWindow host;
    ParentWindow parent{host.hwnd()};
    std::unique_ptr<Gdiplus::Bitmap> thumb = SolidBitmap(kThumb, kThumb, RGB(0, 0, 200));
};

// The hint being shown.
HWND FindHint() { return testing_support::FindShownWindow(L"CrvGuiSliderHint"); }

TEST_F(SliderTest, DragSendsOneNoticePerChangeWithinTheRange)
{
    ControlPtr slider = Make(CRVGUI_SLIDER_HORIZONTAL, 104, 100 + kThumb, 28);
    HWND hWnd = slider->m_hWnd;
    ASSERT_EQ(SliderGetPos(slider.get()), 0);

    // Grabbed on the thumb: no jump, then one notice for each pixel of the way.
    SendMouse(hWnd, WM_LBUTTONDOWN, 5, 14, MK_LBUTTON);
    EXPECT_TRUE(parent.notices.empty());
    std::vector<int> expected;
    for (int x = 6; x <= 35; ++x) {
        SendMouse(hWnd, WM_MOUSEMOVE, x, 14, MK_LBUTTON);
        expected.push_back(x - 5);
    }
    // A move that changes nothing says nothing; past the end the position stops at 100.
    SendMouse(hWnd, WM_MOUSEMOVE, 35, 20, MK_LBUTTON);
    SendMouse(hWnd, WM_MOUSEMOVE, 900, 14, MK_LBUTTON);
    expected.push_back(100);
    SendMouse(hWnd, WM_MOUSEMOVE, 950, 14, MK_LBUTTON);
    SendMouse(hWnd, WM_MOUSEMOVE, -400, 14, MK_LBUTTON);
    expected.push_back(0);
    SendMouse(hWnd, WM_LBUTTONUP, -400, 14);
    EXPECT_EQ(Positions(), expected);
    for (const Notice& n : parent.notices) {
        EXPECT_EQ(n.id, 104);
        EXPECT_EQ(n.from, hWnd);
    }

    // After the release the mouse moves nothing.
    parent.Clear();
    SendMouse(hWnd, WM_MOUSEMOVE, 50, 14);
    EXPECT_TRUE(parent.notices.empty());

    // A press on the track brings the thumb's centre under the pointer at once.
    SendMouse(hWnd, WM_LBUTTONDOWN, 75, 14, MK_LBUTTON);
    SendMouse(hWnd, WM_LBUTTONUP, 75, 14);
    EXPECT_EQ(Positions(), std::vector<int>{70});
}

TEST_F(SliderTest, PositionsSetByTheProgramStayInRangeAndSendNothing)
{
    struct Case {
        int first, last, set, expected;
    };
    const Case cases[] = {
        // clang-format off
        {0, 100, 150, 100}, {0, 100, -5, 0}, {-50, 50, 0, 0}, {-50, 50, -51, -50},
        {60, -60, 61, 60},  {60, -60, -100, -60}, {60, -60, 25, 25}, {5, 5, 9, 5},
        // clang-format on
    };
    for (const Case& c : cases) {
        ControlPtr slider = Make(CRVGUI_SLIDER_VERTICAL, 130, kThumb, 120 + kThumb);
        EXPECT_TRUE(SliderSetRange(slider.get(), c.first, c.last));
        EXPECT_TRUE(SliderSetPos(slider.get(), c.set));
        EXPECT_EQ(SliderGetPos(slider.get()), c.expected) << c.first << ".." << c.last << " set " << c.set;
    }
    // A narrower range pulls the position in.
    ControlPtr slider = Make(CRVGUI_SLIDER_HORIZONTAL, 104, 100 + kThumb, 28);
    SliderSetPos(slider.get(), 90);
    SliderSetRange(slider.get(), 0, 40);
    EXPECT_EQ(SliderGetPos(slider.get()), 40);
    EXPECT_TRUE(SliderUpperStartPos(slider.get(), 50));
    EXPECT_TRUE(SliderSetHintValueFactor(slider.get(), 0.5f));
    EXPECT_TRUE(parent.notices.empty());
    // Slider operations refuse other controls.
    ControlPtr button = Place(parent, CreateButton(parent.wnd(), CRVGUI_PUSH_BUTTON), 1, 0, 0, 10, 10);
    EXPECT_FALSE(SliderSetPos(button.get(), 3));
    EXPECT_EQ(SliderGetPos(button.get()), 0);
}

// The top of a band slider is +60 and its bottom -60.
TEST_F(SliderTest, VerticalSliderRunsFromTheFirstValueAtTheTop)
{
    ControlPtr slider = Make(CRVGUI_SLIDER_VERTICAL, 131, kThumb, 120 + kThumb);
    HWND hWnd = slider->m_hWnd;
    SliderSetRange(slider.get(), 60, -60);
    SliderSetPos(slider.get(), 0);

    // The thumb of position 0 lies in the middle: a press there moves nothing.
    SendMouse(hWnd, WM_LBUTTONDOWN, 5, 65, MK_LBUTTON);
    SendMouse(hWnd, WM_MOUSEMOVE, 5, 55, MK_LBUTTON);   // up 10 pixels: +10
    SendMouse(hWnd, WM_MOUSEMOVE, 5, -30, MK_LBUTTON);  // past the top
    SendMouse(hWnd, WM_MOUSEMOVE, 5, 500, MK_LBUTTON);  // past the bottom
    SendMouse(hWnd, WM_LBUTTONUP, 5, 500);
    EXPECT_EQ(Positions(), (std::vector<int>{10, 60, -60}));
    EXPECT_EQ(SliderGetPos(slider.get()), -60);
}

TEST_F(SliderTest, KeyboardMovesTheFocusedSliderOneNoticePerChange)
{
    struct Case {
        int nKind, first, last, start;
        UINT vk;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {CRVGUI_SLIDER_HORIZONTAL, 0, 100, 50, VK_RIGHT, 51}, {CRVGUI_SLIDER_HORIZONTAL, 0, 100, 50, VK_LEFT, 49},
        {CRVGUI_SLIDER_HORIZONTAL, 0, 100, 50, VK_UP, 49},    {CRVGUI_SLIDER_HORIZONTAL, 0, 100, 50, VK_DOWN, 51},
        {CRVGUI_SLIDER_HORIZONTAL, 0, 100, 50, VK_NEXT, 60},  {CRVGUI_SLIDER_HORIZONTAL, 0, 100, 50, VK_PRIOR, 40},
        {CRVGUI_SLIDER_HORIZONTAL, 0, 100, 50, VK_HOME, 0},   {CRVGUI_SLIDER_HORIZONTAL, 0, 100, 50, VK_END, 100},
        {CRVGUI_SLIDER_HORIZONTAL, 0, 100, 100, VK_RIGHT, 100}, {CRVGUI_SLIDER_HORIZONTAL, -50, 50, -50, VK_LEFT, -50},
        // Up moves a band slider's thumb up, toward +60.
        {CRVGUI_SLIDER_VERTICAL, 60, -60, 0, VK_UP, 1},       {CRVGUI_SLIDER_VERTICAL, 60, -60, 0, VK_DOWN, -1},
        {CRVGUI_SLIDER_VERTICAL, 60, -60, 0, VK_PRIOR, 12},   {CRVGUI_SLIDER_VERTICAL, 60, -60, 0, VK_NEXT, -12},
        {CRVGUI_SLIDER_VERTICAL, 60, -60, 0, VK_HOME, 60},    {CRVGUI_SLIDER_VERTICAL, 60, -60, 0, VK_END, -60},
        {CRVGUI_SLIDER_VERTICAL, 60, -60, 60, VK_PRIOR, 60},
    };
    // clang-format on
    for (const Case& c : cases) {
        const bool bVertical = c.nKind == CRVGUI_SLIDER_VERTICAL;
        ControlPtr slider = bVertical ? Make(c.nKind, 132, kThumb, 120 + kThumb) : Make(c.nKind, 106, 100 + kThumb, 28);
        SliderSetRange(slider.get(), c.first, c.last);
        SliderSetPos(slider.get(), c.start);
        SetFocus(slider->m_hWnd);
        EXPECT_TRUE(SendMessageW(slider->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS);
        parent.Clear();
        SendKey(slider->m_hWnd, c.vk);
        EXPECT_EQ(SliderGetPos(slider.get()), c.expected) << c.first << ".." << c.last << " key " << c.vk;
        const std::vector<int> expected = c.expected == c.start ? std::vector<int>{} : std::vector<int>{c.expected};
        EXPECT_EQ(Positions(), expected) << "key " << c.vk;
    }
}

TEST_F(SliderTest, DisabledSliderIgnoresMouseAndKeys)
{
    ControlPtr slider = Make(CRVGUI_SLIDER_HORIZONTAL, 104, 100 + kThumb, 28);
    EnableWindow(slider->m_hWnd, FALSE);
    SendMouse(slider->m_hWnd, WM_LBUTTONDOWN, 60, 14, MK_LBUTTON);
    SendMouse(slider->m_hWnd, WM_MOUSEMOVE, 80, 14, MK_LBUTTON);
    SendMouse(slider->m_hWnd, WM_LBUTTONUP, 80, 14);
    SendKey(slider->m_hWnd, VK_END);
    EXPECT_EQ(SliderGetPos(slider.get()), 0);
    EXPECT_TRUE(parent.notices.empty());
}

TEST_F(SliderTest, HintShowsPositionTimesFactorWhileDragging)
{
    ControlPtr slider = Make(CRVGUI_SLIDER_VERTICAL, 133, kThumb, 120 + kThumb);
    HWND hWnd = slider->m_hWnd;
    SliderSetRange(slider.get(), 60, -60);
    SliderSetHintValueFactor(slider.get(), 0.1f);
    SliderSetPos(slider.get(), 0);

    SendMouse(hWnd, WM_LBUTTONDOWN, 5, 65, MK_LBUTTON);
    HWND hHint = FindHint();
    ASSERT_NE(hHint, nullptr);
    EXPECT_TRUE(IsWindowVisible(hHint));
    EXPECT_EQ(TextOf(hHint), L"0.0");
    SendMouse(hWnd, WM_MOUSEMOVE, 5, 100, MK_LBUTTON);  // 35 pixels down
    EXPECT_EQ(TextOf(hHint), L"-3.5");
    // The hint sits beside the thumb and never takes the focus or the mouse.
    RECT rcHint, rcSlider;
    GetWindowRect(hHint, &rcHint);
    GetWindowRect(hWnd, &rcSlider);
    EXPECT_GE(rcHint.left, rcSlider.right);
    EXPECT_TRUE(GetWindowLongPtrW(hHint, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    EXPECT_EQ(GetFocus(), hWnd);
    SendMouse(hWnd, WM_LBUTTONUP, 5, 100);
    EXPECT_FALSE(IsWindowVisible(hHint));

    // Whole factors show whole numbers.
    ControlPtr other = Make(CRVGUI_SLIDER_HORIZONTAL, 104, 100 + kThumb, 28);
    SendMouse(other->m_hWnd, WM_LBUTTONDOWN, 40, 14, MK_LBUTTON);
    EXPECT_EQ(TextOf(FindHint()), L"35");
    SendMouse(other->m_hWnd, WM_LBUTTONUP, 40, 14);
}

// The parent may destroy a slider while handling its notice (a panel rebuilding its page).
TEST_F(SliderTest, ParentDeletingTheSliderDuringADragEndsIt)
{
    ControlPtr slider = Make(CRVGUI_SLIDER_HORIZONTAL, 104, 100 + kThumb, 28);
    HWND hWnd = slider->m_hWnd;
    parent.onNotice = [&](const Notice& n) {
        if (n.msg == CRVGUI_WM_SLIDER_CHANGED) slider.reset();
    };
    SendMouse(hWnd, WM_LBUTTONDOWN, 5, 14, MK_LBUTTON);
    SendMouse(hWnd, WM_MOUSEMOVE, 20, 14, MK_LBUTTON);
    EXPECT_FALSE(IsWindow(hWnd));
    SendMouse(hWnd, WM_MOUSEMOVE, 30, 14, MK_LBUTTON);
    EXPECT_EQ(parent.Received(CRVGUI_WM_SLIDER_CHANGED).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
