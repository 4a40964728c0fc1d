// The control builders: converted rectangles, identifiers, the right-to-left styles and the
// ownership of the controls by their panel.
#include <gtest/gtest.h>

#include "CrvGuiCompLib.h"
#include "VexaAudioCorvane3.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "skin/control_factory.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "afx_printers.h"
#include "test_support.h"

using namespace testing_support;

namespace {

class ControlFactoryTest : public ::testing::Test {
protected:
    CGuiContainer* Panel(bool rtl = false)
    {
        if (rtl) SetWindowLongW(host.hwnd(), GWL_EXSTYLE, GetWindowLongW(host.hwnd(), GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
        HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
        CGuiContainer* panel = h ? FindPanel(h) : nullptr;
        if (panel) panel->InitSkin();
        return panel;
    }
    void TearDown() override
    {
        for (HWND p : host.Children()) KelvarCrvGUI_Uninitialize(p);
        CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.0f;
    }
    static RECT Rect(CWnd* c)
    {
        RECT rc;
        GetWindowRect(c->m_hWnd, &rc);
        MapWindowPoints(nullptr, GetParent(c->m_hWnd), reinterpret_cast<POINT*>(&rc), 2);
        if (rc.left > rc.right) std::swap(rc.left, rc.right);
        return rc;
    }
    static LONG_PTR ExStyle(CWnd* c) { return GetWindowLongPtrW(c->m_hWnd, GWL_EXSTYLE); }

    ProductRegistry registry;
    HostWindow host{1400, 1000};
};

TEST_F(ControlFactoryTest, RectanglesScaleByTruncation)
{
    CGuiContainer* panel = Panel();
    ASSERT_NE(panel, nullptr);
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.5f;
    CWnd* slider = AddSlider(panel, 104, 20, 100, 0, 0);
    ASSERT_NE(slider, nullptr);
    RECT rc = Rect(slider);
    EXPECT_EQ(rc.left, 30);
    EXPECT_EQ(rc.top, 150);
    EXPECT_EQ(rc.right - rc.left, 451);
    EXPECT_EQ(rc.bottom - rc.top, 42);
    EXPECT_EQ(GetDlgCtrlID(slider->m_hWnd), 104);
    EXPECT_EQ(CWnd::FromHandlePermanent(slider->m_hWnd), slider);  // found from this module too

    for (float scale : {1.0f, 1.25f, 1.875f}) {
        CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = scale;
        CWnd* picture = AddLargePicture(panel, 77, 40, 60, 10, 10);
        ASSERT_NE(picture, nullptr);
        rc = Rect(picture);
        EXPECT_EQ(rc.right - rc.left, 271) << scale;
        EXPECT_EQ(rc.bottom - rc.top, 225) << scale;
        EXPECT_EQ(rc.left, static_cast<int>(40 * scale)) << scale;
        EXPECT_EQ(GetDlgCtrlID(picture->m_hWnd), -1);
    }
}

TEST_F(ControlFactoryTest, FixedRolesKeepTheirPlaceAndIdentifier)
{
    CGuiContainer* panel = Panel();
    ASSERT_NE(panel, nullptr);
    struct Case {
        CWnd* ctrl;
        int id;
        RECT rect;
    };
    const Case cases[] = {
        {AddDeletePresetButton(panel, 9, 9, 70, 9, 9), 151, {460, 70, 498, 102}},
        {AddSavePresetButton(panel, 9, 9, 70, 9, 9), 152, {503, 70, 541, 102}},
        {AddShortSlider(panel, 108, 9, 300, 9, 9), 108, {140, 300, 266, 328}},
        {AddBandSlider(panel, 131, 83, 9, 9, 9), 131, {83, 160, 94, 355}},
        {AddTitleLabel(panel, 9, 9, 9, 9, 9), 1001, {0, 37, 580, 57}},
        {AddWideSeparator(panel, 9, 9, 400, 9, 9), -1, {1, 400, 654, 402}},
        {AddSwitch(panel, 102, 30, 40, 9, 9), 102, {30, 40, 102, 59}},
        {AddLogoImage(panel, 9, 9, 9, 9, 9, nullptr, nullptr, 4), -1, {20, 15, 430, 46}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.ctrl, nullptr);
        EXPECT_EQ(GetDlgCtrlID(c.ctrl->m_hWnd), c.id);
        const RECT rc = Rect(c.ctrl);
        EXPECT_EQ(rc.left, c.rect.left) << c.id;
        EXPECT_EQ(rc.top, c.rect.top) << c.id;
        EXPECT_EQ(rc.right, c.rect.right) << c.id;
        EXPECT_EQ(rc.bottom, c.rect.bottom) << c.id;
        EXPECT_TRUE(IsWindowVisible(c.ctrl->m_hWnd));
    }
    EXPECT_EQ(AddLogoImage(panel, 9, 9, 9, 9, 9, nullptr, nullptr, 8), nullptr);
    EXPECT_EQ(panel->m_controls.size(), std::size(cases));
}

TEST_F(ControlFactoryTest, RightToLeftStyles)
{
    CGuiContainer* panel = Panel(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(GetWindowLongW(panel->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    const LONG_PTR rtl = WS_EX_LAYOUTRTL | WS_EX_RTLREADING;
    CWnd* sw = AddSwitch(panel, 102, 10, 10, 0, 0);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(ExStyle(sw) & rtl, 0);
    for (CWnd* c : {AddTextLabel(panel, 5, 10, 40, 100, 20), AddPresetCombo(panel, 150, 0, 80, 0, 0),
                    AddDialogButton(panel, IDOK, 10, 0, 0, 0, nullptr, nullptr, L"OK"), AddNameEdit(panel, 0, 0, 0, 0, 0),
                    AddCaption(panel, 0, 10, 300, 100, 20, nullptr, nullptr, L"x", true)}) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(ExStyle(c) & rtl, rtl);
    }
    // Check boxes take no style of their own.
    CWnd* box = AddCheckBox(panel, 103, 10, 400, 190, 29);
    EXPECT_EQ(ExStyle(box) & WS_EX_RTLREADING, 0);
}

TEST_F(ControlFactoryTest, ControlsGoWithTheirPanel)
{
    CGuiContainer* panel = Panel();
    ASSERT_NE(panel, nullptr);
    const HWND hPanel = panel->m_hWnd;
    CWnd* box = AddCheckBox(panel, 103, 10, 10, 190, 29);
    ASSERT_NE(box, nullptr);
    const HWND hBox = box->m_hWnd;
    // The parent goes first (a host that forgets to uninitialise): no handle stays mapped.
    host.Destroy();
    EXPECT_FALSE(IsWindow(hBox));
    EXPECT_EQ(CWnd::FromHandlePermanent(hBox), nullptr);
    // The windowless panel still deletes its controls when the host uninitialises it.
    EXPECT_EQ(KelvarCrvGUI_Uninitialize(hPanel), 1);
}

}  // namespace
