// Controls under a contrast theme: painted in the theme's colour pairs only, whatever images and
// colours they were given, and still showing what the user needs to see: on or off, disabled,
// where the thumb is, where the focus is.
#include <objbase.h>
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CrvGuiCompLib.h"
#include "contrast_themes.h"
#include "skin_test_support.h"
#include "test_support.h"

using namespace skin_test;

namespace {

// The skin's own colours, which must not show through.
const COLORREF kSkinImage = RGB(200, 100, 50);
const COLORREF kSkinText = RGB(90, 160, 20);

// One row of the table below. The create function makes the bare control under the given parent;
// Make then places it at this size and dresses it in the skin.
struct Kind {
    const char* name;
    std::function<CWnd*(CWnd*)> create;
    SIZE size;
    bool hasCheck;  // on and off look different
};

// Members are destroyed in reverse order, so the host window outlives the parent made in it. A
// control lives only inside one pass of the test's inner loop, so it is gone before TearDown runs.
class ContrastPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = std::make_unique<ParentWindow>(host.hwnd(), false, 420, 200);
        parent->background = background.get();
        Gdiplus::GdiplusStartupInput input;
        // GDI+ has to be running before the track and thumb bitmaps are made below.
        Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
        box = SolidImage(29, 29, kSkinImage);
        face = SolidImage(60, 30, kSkinImage);
        track = SolidBitmap(100, 11, kSkinImage);
        thumb = SolidBitmap(11, 11, kSkinImage);
    }
    void TearDown() override
    {
        // The parent goes while the background it points to still exists. The two bitmaps must be
        // deleted before the shutdown, as no GDI+ object may outlive it.
        parent.reset();
        track.reset();
        thumb.reset();
        Gdiplus::GdiplusShutdown(gdiplusToken);
    }
    // A control with the skin's images and text colours in every state.
    ControlPtr Make(const Kind& kind)
    {
        ControlPtr ctrl = Place(*parent, kind.create(parent->wnd()), 100, 10, 10, kind.size.cx, kind.size.cy);
        if (!ctrl) return ctrl;
        SetBackgroundImage(ctrl.get(), background.get(), &parent->origin);
        // Group 0 gets the 60 by 30 face, groups 1 and 2 the 29 by 29 box. The results are not
        // checked, so a group or state that a kind refuses does not fail the test here.
        for (int group = 0; group < 3; ++group)
            for (int state = 0; state < 5; ++state)
                SetGdiImage(ctrl.get(), group, state, group ? box.get() : face.get());
        SetGdiPlusImage(ctrl.get(), 0, 0, track.get());
        SetGdiPlusImage(ctrl.get(), 2, 0, track.get());
        SetGdiPlusImage(ctrl.get(), 3, 0, thumb.get());
        // At x = 32 the text starts 3 pixels to the right of a 29-pixel box image drawn at 0.
        POINT offset = {32, 4};
        for (int state = 0; state < 5; ++state)
            SetTextParamer(ctrl.get(), state, kSkinText, &offset, nullptr, DT_SINGLELINE);
        SetWindowTextW(ctrl->m_hWnd, L"MMMM");
        return ctrl;
    }

    testing_support::HostWindow host;
    std::unique_ptr<CImage> background = PatternImage(420, 200);
    std::unique_ptr<ParentWindow> parent;
    ULONG_PTR gdiplusToken = 0;
    std::unique_ptr<CImage> box, face;
    std::unique_ptr<Gdiplus::Bitmap> track, thumb;
};

// Counts exact matches only, so the blended edge pixels of smoothed text do not count.
int Count(const Pixels& p, COLORREF c)
{
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) n += p.At(x, y) == c;
    return n;
}

// Pixels of neither the theme's colours nor a blend of two of them: the skin's own.
int SkinPixels(const Pixels& p)
{
    int n = 0;
    // The comparison is with the two skin colours, not with the theme. The tolerance of 12 also
    // catches a skin colour slightly changed by drawing, and a pixel adds at most 1.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) n += Near(p.At(x, y), kSkinImage, 12) || Near(p.At(x, y), kSkinText, 12);
    return n;
}

// clang-format off
const Kind kKinds[] = {
    {"push button", [](CWnd* p) { return CreateButton(p, CRVGUI_PUSH_BUTTON); }, {160, 35}, false},
    {"check box", [](CWnd* p) { return CreateButton(p, CRVGUI_CHECK_BOX); }, {190, 29}, true},
    {"radio button", [](CWnd* p) { return CreateButton(p, CRVGUI_RADIO_BUTTON); }, {190, 29}, true},
    {"switch", [](CWnd* p) { return CreateButton(p, CRVGUI_SWITCH); }, {72, 29}, true},
    {"slider", [](CWnd* p) { return CreateSlider(p, CRVGUI_SLIDER_HORIZONTAL); }, {200, 28}, false},
    {"combo box", [](CWnd* p) { return CreateComboBox(p, 0); }, {200, 30}, false},
    {"static", [](CWnd* p) { return CreateStatic(p, 0); }, {200, 29}, false},
};
// clang-format on

TEST_F(ContrastPaintTest, EveryKindShowsItsStatesInTheThemeColoursOnly)
{
    int count = 0;
    const ContrastTheme* themes = ContrastThemes(&count);
    for (int t = 0; t < count; ++t) {
        const ContrastTheme& theme = themes[t];
        // The theme is on before any control is made and goes off at the end of this pass, after
        // the last control of the inner loop is destroyed.
        ScopedContrastTheme scoped(theme);
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(std::string(kind.name) + ", " + theme.name + " theme");
            ControlPtr ctrl = Make(kind);
            ASSERT_NE(ctrl, nullptr);
            const Pixels normal = Capture(ctrl->m_hWnd);
            EXPECT_EQ(SkinPixels(normal), 0);
            EXPECT_GT(Count(normal, theme.window), 0);
            EXPECT_GT(Count(normal, theme.windowText), 0) << "nothing drawn in the text colour";
            if (kind.hasCheck) {
                SendMessageW(ctrl->m_hWnd, BM_SETCHECK, BST_CHECKED, 0);
                const Pixels on = Capture(ctrl->m_hWnd);
                EXPECT_EQ(SkinPixels(on), 0);
                // An off control may use the highlight colour too, so on must show more of it, not
                // merely some.
                EXPECT_GT(Count(on, theme.highlight), Count(normal, theme.highlight)) << "on looks as off";
            }
            if (std::string(kind.name) == "slider") {
                SliderSetPos(ctrl.get(), 80);
                const Pixels moved = Capture(ctrl->m_hWnd);
                EXPECT_GT(Count(moved, theme.highlight), 0) << "no filled part";
                EXPECT_TRUE(moved.data != normal.data) << "the thumb did not move";
            }
            if (std::string(kind.name) != "static") {
                // Both captures are taken after the check and slider steps, so only the focus
                // differs between them. The earlier normal capture would differ for those reasons
                // as well.
                FocusWithTab(ctrl->m_hWnd);
                const Pixels focused = Capture(ctrl->m_hWnd);
                SetFocus(parent->hwnd());
                const Pixels unfocused = Capture(ctrl->m_hWnd);
                EXPECT_TRUE(focused.data != unfocused.data) << "the focus does not show";
            }
            // The control is still checked, or its slider still at 80, and the focus is back on
            // the parent. The disabled look is therefore tested on the changed state.
            EnableWindow(ctrl->m_hWnd, FALSE);
            const Pixels disabled = Capture(ctrl->m_hWnd);
            EXPECT_EQ(SkinPixels(disabled), 0);
            EXPECT_GT(Count(disabled, theme.grayText), 0) << "disabled is not in the grey text colour";
            // Together with the line above, this needs a theme whose grey text and window text
            // colours differ.
            EXPECT_EQ(Count(disabled, theme.windowText), 0) << "disabled still in the text colour";
        }
    }
    EXPECT_FALSE(IsContrastThemeOn());
}

}  // namespace
