// Painting: the background behind each control, images per state with their offsets and
// opacity, stretched bars, the filled part of sliders, text colours, and mirrored panels.
#include <objbase.h>
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "CrvGuiCompLib.h"
#include "skin_test_support.h"
#include "test_support.h"

using namespace skin_test;

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);

class PaintTest : public ::testing::Test {
protected:
    void Prepare(bool bRtl)
    {
        parent = std::make_unique<ParentWindow>(host.hwnd(), bRtl);
        parent->background = background.get();
        parent->origin = kOrigin;
    }
    ControlPtr Make(CWnd* pCtrl, int x, int y, int cx, int cy)
    {
        ControlPtr ctrl = Place(*parent, pCtrl, 100, x, y, cx, cy);
        EXPECT_NE(ctrl, nullptr);
        if (ctrl) {
            EXPECT_TRUE(SetBackgroundImage(ctrl.get(), background.get(), &parent->origin));
        }
        return ctrl;
    }
    // The background pixel the parent shows at physical point (x, y) of its client area.
    COLORREF Behind(int x, int y) const { return PatternColour(x - parent->origin.x, y - parent->origin.y); }
    // Pixels of the capture that differ from the background behind the control.
    int Mismatches(HWND hCtrl, const Pixels& pixels) const
    {
        const POINT at = PhysicalOffset(hCtrl, parent->hwnd());
        int nWrong = 0;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if (pixels.At(x, y) != Behind(at.x + x, at.y + y)) ++nWrong;
        return nWrong;
    }

    static constexpr POINT kOrigin = {-7, -5};
    testing_support::HostWindow host;
    std::unique_ptr<CImage> background = PatternImage(420, 320);
    std::unique_ptr<ParentWindow> parent;
};

constexpr POINT PaintTest::kOrigin;

// Where a control's images are transparent it shows exactly the background behind it: no
// seam at its edges, no mirrored patch in a mirrored panel, whichever way it is painted.
TEST_F(PaintTest, TransparentControlsShowTheBackgroundBehindThem)
{
    auto clear = SolidImage(10, 8, 0, 0);
    auto clearBitmap = SolidBitmap(11, 11, 0, 0);
    for (bool bRtl : {false, true}) {
        Prepare(bRtl);
        std::vector<ControlPtr> controls;
        controls.push_back(Make(CreateStatic(parent->wnd(), 0), 40, 30, 60, 20));
        controls.push_back(Make(CreateButton(parent->wnd(), CRVGUI_PUSH_BUTTON), 120, 30, 50, 25));
        controls.push_back(Make(CreateButton(parent->wnd(), CRVGUI_CHECK_BOX), 40, 70, 90, 29));
        controls.push_back(Make(CreateSlider(parent->wnd(), CRVGUI_SLIDER_HORIZONTAL), 40, 110, 201, 28));
        controls.push_back(Make(CreateSlider(parent->wnd(), CRVGUI_SLIDER_VERTICAL), 300, 40, 11, 195));
        controls.push_back(Make(CreateComboBox(parent->wnd(), 0), 40, 160, 150, 200));
        SetGdiImage(controls[0].get(), 0, 0, clear.get());
        SetGdiImage(controls[1].get(), 0, 0, clear.get());
        SetGdiImage(controls[2].get(), 1, 0, clear.get());
        for (int i : {3, 4}) {
            SetGdiPlusImage(controls[i].get(), CRVGUI_GROUP_TRACK, 0, clearBitmap.get());
            SetGdiPlusImage(controls[i].get(), CRVGUI_GROUP_THUMB, 0, clearBitmap.get());
        }
        SetGdiImage(controls[5].get(), 0, 0, clear.get());
        testing_support::PumpMessages(20);
        for (const ControlPtr& ctrl : controls) {
            HWND hCtrl = ctrl->m_hWnd;
            // Controls do not take their mirroring from the panel.
            EXPECT_FALSE(GetWindowLongPtrW(hCtrl, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
            EXPECT_EQ(Mismatches(hCtrl, Capture(hCtrl)), 0) << "rtl " << bRtl << " control " << hCtrl;
            EXPECT_EQ(Mismatches(hCtrl, Capture(hCtrl, true)), 0) << "rtl " << bRtl << " PrintWindow";
            EXPECT_EQ(Mismatches(hCtrl, CaptureScreen(hCtrl)), 0) << "rtl " << bRtl << " on screen";
        }
        // A mirrored control still shows the background as the panel draws it.
        SetWindowLongPtrW(controls[2]->m_hWnd, GWL_EXSTYLE, WS_EX_LAYOUTRTL | WS_EX_RTLREADING);
        EXPECT_EQ(Mismatches(controls[2]->m_hWnd, Capture(controls[2]->m_hWnd)), 0) << "mirrored, rtl " << bRtl;
        EXPECT_EQ(Mismatches(controls[2]->m_hWnd, CaptureScreen(controls[2]->m_hWnd)), 0) << "mirrored on screen";
        // Where the background origin moves, the control follows it at its next paint.
        parent->origin = POINT{-3, -9};
        InvalidateRect(parent->hwnd(), nullptr, TRUE);
        EXPECT_EQ(Mismatches(controls[0]->m_hWnd, CaptureScreen(controls[0]->m_hWnd)), 0) << "moved origin";
        controls.clear();
    }
}

TEST_F(PaintTest, ImagesFollowStateOffsetAndOpacity)
{
    Prepare(false);
    ControlPtr box = Make(CreateButton(parent->wnd(), CRVGUI_CHECK_BOX), 40, 30, 90, 29);
    HWND hBox = box->m_hWnd;
    auto red = SolidImage(10, 10, kRed), green = SolidImage(10, 10, kGreen), blue = SolidImage(10, 10, kBlue);
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 0, red.get());
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 1, green.get());
    SetGdiImage(box.get(), CRVGUI_GROUP_ON, 0, blue.get());
    POINT offset = {3, 4};
    SetImageParamer(box.get(), CRVGUI_GROUP_OFF, 0, &offset, 0, 255);
    const POINT at = PhysicalOffset(hBox, parent->hwnd());

    Pixels p = Capture(hBox);
    EXPECT_EQ(p.At(3, 4), kRed);
    EXPECT_EQ(p.At(12, 13), kRed);
    EXPECT_EQ(p.At(2, 4), Behind(at.x + 2, at.y + 4));
    EXPECT_EQ(p.At(13, 14), Behind(at.x + 13, at.y + 14));

    // Focused (by the keyboard), hovered and pressed, each its own image (at the offset of
    // state 0); hover shows over focus, and a press that leaves the box looks released.
    auto yellow = SolidImage(10, 10, RGB(255, 255, 0)), cyan = SolidImage(10, 10, RGB(0, 255, 255));
    auto magenta = SolidImage(10, 10, RGB(255, 0, 255));
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 2, yellow.get());
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 3, cyan.get());
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 4, magenta.get());
    FocusWithTab(hBox);
    EXPECT_EQ(Capture(hBox).At(8, 9), RGB(255, 0, 255));
    SendMouse(hBox, WM_MOUSEMOVE, 20, 20);
    EXPECT_EQ(Capture(hBox).At(8, 9), RGB(255, 255, 0));
    SendMouse(hBox, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_EQ(Capture(hBox).At(8, 9), RGB(0, 255, 255));
    SendMouse(hBox, WM_MOUSEMOVE, 300, 20, MK_LBUTTON);
    EXPECT_EQ(Capture(hBox).At(8, 9), RGB(255, 0, 255));
    SendMouse(hBox, WM_LBUTTONUP, 300, 20);
    SendMessageW(hBox, WM_MOUSELEAVE, 0, 0);
    SetFocus(parent->hwnd());
    EXPECT_EQ(Capture(hBox).At(8, 9), kRed);

    // Disabled: its own image, with the parameters of state 0 (no parameters of its own).
    EnableWindow(hBox, FALSE);
    EXPECT_EQ(Capture(hBox).At(8, 9), kGreen);
    EnableWindow(hBox, TRUE);

    // On: group 2, and an indeterminate box is drawn on as well.
    for (WPARAM check : {BST_CHECKED, BST_INDETERMINATE}) {
        SendMessageW(hBox, BM_SETCHECK, check, 0);
        p = Capture(hBox);
        EXPECT_EQ(p.At(0, 0), kBlue) << check;
        EXPECT_EQ(p.At(12, 12), Behind(at.x + 12, at.y + 12)) << check;
    }

    // Opacity 128 of 255 blends the image over the background.
    SendMessageW(hBox, BM_SETCHECK, BST_UNCHECKED, 0);
    SetImageParamer(box.get(), CRVGUI_GROUP_OFF, 0, nullptr, 0, 128);
    p = Capture(hBox);
    const COLORREF behind = Behind(at.x + 5, at.y + 5);
    const COLORREF expected =
        RGB((255 * 128 + GetRValue(behind) * 127) / 255, GetGValue(behind) * 127 / 255, GetBValue(behind) * 127 / 255);
    EXPECT_TRUE(Near(p.At(5, 5), expected)) << std::hex << p.At(5, 5) << " vs " << expected;
    EXPECT_FALSE(SetImageParamer(box.get(), 4, 0, nullptr, 0, 255));
    EXPECT_FALSE(SetImageParamer(box.get(), 1, 0, nullptr, 1, 255));
}

// Bars keep their ends and stretch their middle along the length.
TEST_F(PaintTest, PushButtonsAndTracksStretchOnlyTheirMiddle)
{
    Prepare(false);
    auto columns = MakeImage(
        21, 10, [](int x, int) { return x < 5    ? kRed
                                        : x < 16 ? kGreen
                                                 : kBlue; }, [](int, int) { return BYTE(255); });
    ControlPtr button = Make(CreateButton(parent->wnd(), CRVGUI_PUSH_BUTTON), 20, 20, 41, 10);
    SetGdiImage(button.get(), 0, 0, columns.get());
    Pixels p = Capture(button->m_hWnd);
    for (int x = 0; x < 41; ++x) {
        const COLORREF expected = x < 5 ? kRed : x < 36 ? kGreen : kBlue;
        EXPECT_EQ(p.At(x, 5), expected) << "column " << x;
    }

    // A band track 21 high in a 131-high slider: ends of 6 rows (half its width).
    Gdiplus::Bitmap track(11, 21, PixelFormat32bppARGB);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 11; ++x)
            track.SetPixel(x, y,
                           y < 6    ? Gdiplus::Color(255, 255, 0, 0)
                           : y < 15 ? Gdiplus::Color(255, 0, 255, 0)
                                    : Gdiplus::Color(255, 0, 0, 255));
    auto clearThumb = SolidBitmap(11, 11, 0, 0);
    ControlPtr band = Make(CreateSlider(parent->wnd(), CRVGUI_SLIDER_VERTICAL), 100, 20, 11, 131);
    SetGdiPlusImage(band.get(), CRVGUI_GROUP_TRACK, 0, &track);
    SetGdiPlusImage(band.get(), CRVGUI_GROUP_THUMB, 0, clearThumb.get());
    p = Capture(band->m_hWnd);
    for (int y = 0; y < 131; ++y) {
        const COLORREF expected = y < 6 ? kRed : y < 125 ? kGreen : kBlue;
        EXPECT_EQ(p.At(5, y), expected) << "row " << y;
    }
}

TEST_F(PaintTest, FilledPartRunsFromItsStartToTheThumb)
{
    Prepare(false);
    auto fill = SolidBitmap(111, 11, kGreen);
    auto clearThumb = SolidBitmap(11, 11, 0, 0);
    auto setUp = [&](CWnd* pSlider) {
        POINT offset = {0, 9};
        SetGdiPlusImage(pSlider, CRVGUI_GROUP_FILLED, 0, fill.get());
        SetImageParamer(pSlider, CRVGUI_GROUP_FILLED, 0, &offset, 0, 255);
        SetGdiPlusImage(pSlider, CRVGUI_GROUP_THUMB, 0, clearThumb.get());
    };
    ControlPtr slider = Make(CreateSlider(parent->wnd(), CRVGUI_SLIDER_HORIZONTAL), 20, 20, 111, 28);
    setUp(slider.get());
    const POINT at = PhysicalOffset(slider->m_hWnd, parent->hwnd());
    auto filled = [&](const Pixels& p, int x) { return p.At(x, 14) == kGreen; };
    auto bare = [&](const Pixels& p, int x) { return p.At(x, 14) == Behind(at.x + x, at.y + 14); };

    // Until a start is given, from the left end; the thumb of position 30 is centred at 35.
    SliderSetPos(slider.get(), 30);
    Pixels p = Capture(slider->m_hWnd);
    EXPECT_TRUE(filled(p, 0));
    EXPECT_TRUE(filled(p, 34));
    EXPECT_TRUE(bare(p, 36));
    // Rows outside the image are untouched.
    EXPECT_EQ(p.At(10, 5), Behind(at.x + 10, at.y + 5));

    // A centred slider fills from its middle, either way.
    SliderSetRange(slider.get(), -50, 50);
    SliderUpperStartPos(slider.get(), 55);
    SliderSetPos(slider.get(), 30);  // centre at 85
    p = Capture(slider->m_hWnd);
    EXPECT_TRUE(bare(p, 54));
    EXPECT_TRUE(filled(p, 55));
    EXPECT_TRUE(filled(p, 84));
    EXPECT_TRUE(bare(p, 86));
    SliderSetPos(slider.get(), -30);  // centre at 25
    p = Capture(slider->m_hWnd);
    EXPECT_TRUE(bare(p, 24));
    EXPECT_TRUE(filled(p, 25));
    EXPECT_TRUE(filled(p, 54));
    EXPECT_TRUE(bare(p, 56));

    // A vertical slider fills from its bottom end up to the thumb.
    auto vfill = SolidBitmap(11, 131, kGreen);
    ControlPtr band = Make(CreateSlider(parent->wnd(), CRVGUI_SLIDER_VERTICAL), 200, 20, 11, 131);
    SetGdiPlusImage(band.get(), CRVGUI_GROUP_FILLED, 0, vfill.get());
    SetGdiPlusImage(band.get(), CRVGUI_GROUP_THUMB, 0, clearThumb.get());
    SliderSetRange(band.get(), 60, -60);
    SliderSetPos(band.get(), 30);  // 30 pixels from the top: centre at 35
    p = Capture(band->m_hWnd);
    const POINT bandAt = PhysicalOffset(band->m_hWnd, parent->hwnd());
    EXPECT_EQ(p.At(5, 34), Behind(bandAt.x + 5, bandAt.y + 34));
    EXPECT_EQ(p.At(5, 36), kGreen);
    EXPECT_EQ(p.At(5, 130), kGreen);
}

// Text in the colour of its state, from its offset on.
TEST_F(PaintTest, TextIsDrawnInTheColourOfTheState)
{
    Prepare(false);
    ControlPtr box = Make(CreateButton(parent->wnd(), CRVGUI_CHECK_BOX), 20, 20, 190, 29);
    auto plain = SolidImage(400, 300, RGB(255, 255, 255));
    SetBackgroundImage(box.get(), plain.get(), nullptr);
    LOGFONTW lf = {};
    lf.lfHeight = -18;
    lf.lfWeight = FW_BOLD;
    wcscpy(lf.lfFaceName, L"Tahoma");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    POINT offset = {30, 3};
    SetTextParamer(box.get(), 0, kRed, &offset, &font, DT_WORDBREAK);
    SetTextParamer(box.get(), 1, kBlue, &offset, &font, DT_WORDBREAK);
    SetWindowTextW(box->m_hWnd, L"MMMM");

    auto count = [](const Pixels& p, COLORREF c, int fromX, int toX) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = fromX; x < toX; ++x) n += p.At(x, y) == c;
        return n;
    };
    Pixels p = Capture(box->m_hWnd);
    EXPECT_GT(count(p, kRed, 30, p.width), 20);
    EXPECT_EQ(count(p, kRed, 0, 30), 0);
    EXPECT_EQ(count(p, kBlue, 0, p.width), 0);
    EnableWindow(box->m_hWnd, FALSE);
    p = Capture(box->m_hWnd);
    EXPECT_GT(count(p, kBlue, 30, p.width), 20);
    EXPECT_EQ(count(p, kRed, 0, p.width), 0);
}

// A mirrored control places its images from the right. Bars (a push button's face, a combo
// box's face with its arrow) turn with it; symbols and pictures keep their orientation.
TEST_F(PaintTest, MirroredControlsPlaceImagesFromTheRight)
{
    Prepare(true);
    auto halves = MakeImage(
        90, 10, [](int x, int) { return x < 45 ? kRed : kBlue; }, [](int, int) { return BYTE(255); });
    auto small = MakeImage(
        10, 10, [](int x, int) { return x < 5 ? kRed : kBlue; }, [](int, int) { return BYTE(255); });
    ControlPtr button = Make(CreateButton(parent->wnd(), CRVGUI_PUSH_BUTTON), 40, 10, 90, 10);
    ControlPtr combo = Make(CreateComboBox(parent->wnd(), 0), 40, 30, 90, 10);
    ControlPtr box = Make(CreateButton(parent->wnd(), CRVGUI_CHECK_BOX), 40, 50, 90, 29);
    ControlPtr logo = Make(CreateStatic(parent->wnd(), 0), 40, 90, 90, 29);
    SetGdiImage(button.get(), 0, 0, halves.get());
    SetGdiImage(combo.get(), 0, 0, halves.get());
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 0, small.get());
    SetGdiImage(logo.get(), 0, 0, small.get());
    for (CWnd* pCtrl : {button.get(), combo.get(), box.get(), logo.get()})
        SetWindowLongPtrW(pCtrl->m_hWnd, GWL_EXSTYLE, WS_EX_LAYOUTRTL | WS_EX_RTLREADING);

    for (CWnd* pBar : {button.get(), combo.get()}) {
        const Pixels p = Capture(pBar->m_hWnd);
        EXPECT_EQ(p.At(0, 5), kBlue);
        EXPECT_EQ(p.At(44, 5), kBlue);
        EXPECT_EQ(p.At(45, 5), kRed);
        EXPECT_EQ(p.At(89, 5), kRed);
    }
    for (CWnd* pSymbol : {box.get(), logo.get()}) {
        const Pixels p = Capture(pSymbol->m_hWnd);
        EXPECT_NE(p.At(79, 5), kRed);
        EXPECT_EQ(p.At(80, 5), kRed);
        EXPECT_EQ(p.At(84, 5), kRed);
        EXPECT_EQ(p.At(85, 5), kBlue);
        EXPECT_EQ(p.At(89, 5), kBlue);
    }
}

}  // namespace

namespace {

// What the user sees: painted on the screen, a mirrored check box shows its box at its right
// end and its caption to the left of it, as printing it does.
TEST_F(PaintTest, MirroredCheckBoxLooksOnTheScreenAsItPrints)
{
    Prepare(true);
    auto small = MakeImage(
        10, 10, [](int x, int) { return x < 5 ? kRed : kBlue; }, [](int, int) { return BYTE(255); });
    ControlPtr box = Make(CreateButton(parent->wnd(), CRVGUI_CHECK_BOX), 40, 50, 90, 29);
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 0, small.get());
    SetWindowLongPtrW(box->m_hWnd, GWL_EXSTYLE, WS_EX_LAYOUTRTL | WS_EX_RTLREADING);
    const Pixels printed = Capture(box->m_hWnd);
    const Pixels shown = CaptureScreen(box->m_hWnd);
    for (const Pixels* p : {&printed, &shown}) {
        SCOPED_TRACE(p == &printed ? "printed" : "on the screen");
        EXPECT_EQ(p->At(80, 5), kRed);
        EXPECT_EQ(p->At(85, 5), kBlue);
        EXPECT_NE(p->At(5, 5), kRed);
    }
}

// A setter repaints a shown control by itself; a hidden control, which a page sets up before
// it shows it, shows its last settings when it is shown. With its drawing turned off
// (WM_SETREDRAW) a control keeps its pixels, stays as shown or hidden as it is made meanwhile,
// and shows what changed once drawing is on and it is repainted; so does a control inside a
// hidden parent, or a parent whose drawing is off.
TEST_F(PaintTest, SettersRepaintShownControlsAndWaitWhileDrawingIsOff)
{
    Prepare(false);
    auto red = SolidImage(10, 10, kRed), green = SolidImage(10, 10, kGreen), blue = SolidImage(10, 10, kBlue);
    // What the control's window shows after pending paints are done, nothing invalidated.
    auto shown = [](HWND h) {
        UpdateWindow(h);
        testing_support::PumpMessages(20);
        return CaptureWindowDc(h).At(5, 5);
    };

    ControlPtr box = Make(CreateButton(parent->wnd(), CRVGUI_CHECK_BOX), 40, 30, 90, 29);
    HWND hBox = box->m_hWnd;
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 0, red.get());
    EXPECT_EQ(shown(hBox), kRed);
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 0, green.get());
    EXPECT_EQ(shown(hBox), kGreen);

    ControlPtr hidden(CreateButton(parent->wnd(), CRVGUI_CHECK_BOX));
    ASSERT_NE(hidden, nullptr);
    HWND hHidden = hidden->m_hWnd;
    MoveWindow(hHidden, 40, 80, 90, 29, FALSE);
    SetBackgroundImage(hidden.get(), background.get(), &parent->origin);
    SetGdiImage(hidden.get(), CRVGUI_GROUP_OFF, 0, red.get());
    SetGdiImage(hidden.get(), CRVGUI_GROUP_OFF, 0, blue.get());
    ShowWindow(hHidden, SW_SHOW);
    EXPECT_EQ(shown(hHidden), kBlue);

    SendMessageW(hBox, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hHidden, WM_SETREDRAW, FALSE, 0);
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 0, blue.get());
    EXPECT_EQ(shown(hBox), kGreen) << "drawn while its drawing was off";
    ShowWindow(hHidden, SW_HIDE);
    SendMessageW(hBox, WM_SETREDRAW, TRUE, 0);
    SendMessageW(hHidden, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(hBox));
    EXPECT_FALSE(IsWindowVisible(hHidden)) << "hidden while its drawing was off, shown again by drawing on";
    RedrawWindow(hBox, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(shown(hBox), kBlue);
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 0, red.get());
    EXPECT_EQ(shown(hBox), kRed) << "a setter after drawing came back on";

    // Inside a hidden parent, or one with its drawing off, a setter leaves the painting to
    // whoever shows the parent or turns its drawing on again.
    ShowWindow(parent->hwnd(), SW_HIDE);
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 0, green.get());
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 0, blue.get());
    ShowWindow(parent->hwnd(), SW_SHOW);
    EXPECT_EQ(shown(hBox), kBlue) << "set up inside a hidden parent";
    SendMessageW(parent->hwnd(), WM_SETREDRAW, FALSE, 0);
    SetGdiImage(box.get(), CRVGUI_GROUP_OFF, 0, green.get());
    SendMessageW(parent->hwnd(), WM_SETREDRAW, TRUE, 0);
    RedrawWindow(parent->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(shown(hBox), kGreen) << "set up while its parent's drawing was off";
}

// Controls given one GDI+ bitmap share one copy of it: each shows it whatever became of the
// others, and a new bitmap where one no control holds any more was shows its own pixels.
TEST_F(PaintTest, ControlsGivenOneBitmapShowItWhateverBecomesOfTheOthers)
{
    Prepare(false);
    auto shown = [](HWND h) {
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        testing_support::PumpMessages(20);
        return CaptureWindowDc(h).At(5, 5);
    };
    // One place for both bitmaps, so that the second has the first one's address.
    alignas(Gdiplus::Bitmap) unsigned char place[sizeof(Gdiplus::Bitmap)];
    auto solid = [&place](Gdiplus::ARGB colour) {
        auto* bitmap = ::new (static_cast<void*>(place)) Gdiplus::Bitmap(10, 10, PixelFormat32bppARGB);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) bitmap->SetPixel(x, y, Gdiplus::Color(colour));
        return bitmap;
    };

    Gdiplus::Bitmap* red = solid(0xFFFF0000);
    ControlPtr first = Make(CreateButton(parent->wnd(), CRVGUI_CHECK_BOX), 40, 30, 90, 29);
    ControlPtr second = Make(CreateButton(parent->wnd(), CRVGUI_CHECK_BOX), 40, 80, 90, 29);
    ASSERT_TRUE(SetGdiPlusImage(first.get(), CRVGUI_GROUP_OFF, 0, red));
    ASSERT_TRUE(SetGdiPlusImage(second.get(), CRVGUI_GROUP_OFF, 0, red));
    EXPECT_EQ(shown(first->m_hWnd), kRed);
    first.reset();
    EXPECT_EQ(shown(second->m_hWnd), kRed) << "after the other control went";
    second.reset();
    red->~Bitmap();

    Gdiplus::Bitmap* blue = solid(0xFF0000FF);
    ASSERT_EQ(static_cast<void*>(blue), static_cast<void*>(place));
    ControlPtr third = Make(CreateButton(parent->wnd(), CRVGUI_CHECK_BOX), 40, 130, 90, 29);
    ASSERT_TRUE(SetGdiPlusImage(third.get(), CRVGUI_GROUP_OFF, 0, blue));
    EXPECT_EQ(shown(third->m_hWnd), kBlue) << "a new bitmap at a gone one's address";
    third.reset();
    blue->~Bitmap();
}

}  // namespace
