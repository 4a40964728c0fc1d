// Push buttons, check boxes, radio buttons and switches, driven by real messages.
#include <objbase.h>
#include <gdiplus.h>
#include <gtest/gtest.h>

#include "CrvGuiCompLib.h"
#include "skin_test_support.h"
#include "test_support.h"

using namespace skin_test;

namespace {

class ButtonTest : public ::testing::Test {
protected:
    ControlPtr Make(int nKind, int nId = 103)
    {
        ControlPtr button = Place(parent, CreateButton(parent.wnd(), nKind), nId, 20, 20, 120, 24);
        EXPECT_NE(button, nullptr);
        return button;
    }
    void ClickWithMouse(HWND hWnd)
    {
        SendMouse(hWnd, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
        SendMouse(hWnd, WM_LBUTTONUP, 10, 10);
    }

    testing_support::HostWindow host;
    ParentWindow parent{host.hwnd()};
};

TEST_F(ButtonTest, CreateRefusesUnknownKindsAndMissingParents)
{
    for (int kind : {3, 4, 5, 7, -1}) EXPECT_EQ(CreateButton(parent.wnd(), kind), nullptr) << kind;
    EXPECT_EQ(CreateButton(nullptr, 0), nullptr);
    CWnd notAWindow;
    EXPECT_EQ(CreateButton(&notAWindow, 0), nullptr);
    // Pointers the library did not make are refused, not followed.
    EXPECT_FALSE(RadioCheckBoxSetCheck(parent.wnd(), TRUE));
    EXPECT_FALSE(SetGdiImage(nullptr, 0, 0, nullptr));
    EXPECT_FALSE(SetTextParamer(parent.wnd(), 0, 0, nullptr, nullptr, 0));
}

// The query gives back exactly what each setter stored, per group and state, with no
// fallback to state 0; a cleared image is gone, and a foreign pointer or a wrong size is refused.
TEST_F(ButtonTest, ParamsReadBackAsStored)
{
    ControlPtr box = Make(CRVGUI_CHECK_BOX);
    auto off = SolidImage(8, 8, RGB(1, 2, 3));
    auto bitmap = SolidBitmap(8, 8, RGB(4, 5, 6));
    CFont font;
    POINT origin = {-7, -9}, imageOffset = {3, 4}, textOffset = {30, 3};
    ASSERT_TRUE(SetBackgroundImage(box.get(), off.get(), &origin));
    ASSERT_TRUE(SetGdiImage(box.get(), 1, 4, off.get()));
    ASSERT_TRUE(SetGdiPlusImage(box.get(), 2, 3, bitmap.get()));
    ASSERT_TRUE(SetImageParamer(box.get(), 2, 3, &imageOffset, 0, 100));
    ASSERT_TRUE(SetTextParamer(box.get(), 1, 0x999999, &textOffset, &font, DT_WORDBREAK));

    CrvGuiControlParams p = {};
    EXPECT_FALSE(GetControlParams(box.get(), &p));  // cbSize not set
    p.cbSize = sizeof(p);
    EXPECT_FALSE(GetControlParams(parent.wnd(), &p));
    EXPECT_FALSE(GetControlParams(box.get(), nullptr));
    ASSERT_TRUE(GetControlParams(box.get(), &p));
    EXPECT_EQ(p.pBackground, off.get());
    EXPECT_EQ(p.pBackgroundOrigin, &origin);
    for (int group = 0; group < 4; ++group)
        for (int state = 0; state < 6; ++state) {
            const CrvGuiImageParams& slot = p.images[group][state];
            const bool bOff = group == 1 && state == 4, bOn = group == 2 && state == 3;
            EXPECT_EQ(slot.pImage, bOff ? off.get() : nullptr) << group << state;
            EXPECT_EQ(slot.pBitmap, bOn ? bitmap.get() : nullptr) << group << state;
            EXPECT_EQ(slot.bParamsSet, bOn) << group << state;
        }
    EXPECT_EQ(p.images[2][3].ptOffset.x, 3);
    EXPECT_EQ(p.images[2][3].ptOffset.y, 4);
    EXPECT_EQ(p.images[2][3].nAlpha, 100);
    for (int state = 0; state < 6; ++state) EXPECT_EQ(p.text[state].bSet, state == 1) << state;
    EXPECT_EQ(p.text[1].color, 0x999999u);
    EXPECT_EQ(p.text[1].ptOffset.x, 30);
    EXPECT_EQ(p.text[1].pFont, &font);
    EXPECT_EQ(p.text[1].nFormat, static_cast<UINT>(DT_WORDBREAK));

    // Replacing a GDI+ image by a plain one, and clearing one, leaves no stale pointer.
    ASSERT_TRUE(SetGdiImage(box.get(), 2, 3, off.get()));
    ASSERT_TRUE(SetGdiImage(box.get(), 1, 4, nullptr));
    ASSERT_TRUE(GetControlParams(box.get(), &p));
    EXPECT_EQ(p.images[2][3].pBitmap, nullptr);
    EXPECT_EQ(p.images[2][3].pImage, off.get());
    EXPECT_EQ(p.images[1][4].pImage, nullptr);
}

TEST_F(ButtonTest, CheckStateRoundTripsWithoutNotifying)
{
    struct Case {
        int kind;
        WPARAM set;
        LRESULT expected;
    };
    const Case cases[] = {
        {CRVGUI_CHECK_BOX, BST_CHECKED, BST_CHECKED},   {CRVGUI_CHECK_BOX, BST_INDETERMINATE, BST_INDETERMINATE},
        {CRVGUI_CHECK_BOX, BST_UNCHECKED, BST_UNCHECKED}, {CRVGUI_CHECK_BOX, 5, BST_CHECKED},
        {CRVGUI_RADIO_BUTTON, BST_CHECKED, BST_CHECKED},  {CRVGUI_RADIO_BUTTON, BST_INDETERMINATE, BST_INDETERMINATE},
        {CRVGUI_SWITCH, BST_CHECKED, BST_CHECKED},        {CRVGUI_SWITCH, BST_UNCHECKED, BST_UNCHECKED},
        {CRVGUI_PUSH_BUTTON, BST_CHECKED, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        ControlPtr button = Make(c.kind);
        SendMessageW(button->m_hWnd, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(SendMessageW(button->m_hWnd, BM_GETCHECK, 0, 0), c.expected) << c.kind << " " << c.set;
    }
    for (int kind : {CRVGUI_CHECK_BOX, CRVGUI_RADIO_BUTTON, CRVGUI_SWITCH}) {
        ControlPtr button = Make(kind);
        EXPECT_TRUE(RadioCheckBoxSetCheck(button.get(), TRUE));
        EXPECT_EQ(SendMessageW(button->m_hWnd, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_TRUE(RadioCheckBoxSetCheck(button.get(), FALSE));
        EXPECT_EQ(SendMessageW(button->m_hWnd, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    }
    ControlPtr push = Make(CRVGUI_PUSH_BUTTON);
    EXPECT_FALSE(RadioCheckBoxSetCheck(push.get(), TRUE));
    EXPECT_TRUE(parent.notices.empty());
}

// A check box changes its state before the parent hears of the click (as an automatic check
// box); radio buttons and switches leave their state to the parent.
TEST_F(ButtonTest, ClickNotifiesOnceAfterTheCheckBoxToggled)
{
    struct Case {
        int kind;
        WPARAM before;
        LRESULT after;
    };
    const Case cases[] = {
        {CRVGUI_CHECK_BOX, BST_UNCHECKED, BST_CHECKED},   {CRVGUI_CHECK_BOX, BST_CHECKED, BST_UNCHECKED},
        {CRVGUI_CHECK_BOX, BST_INDETERMINATE, BST_UNCHECKED}, {CRVGUI_RADIO_BUTTON, BST_UNCHECKED, BST_UNCHECKED},
        {CRVGUI_RADIO_BUTTON, BST_CHECKED, BST_CHECKED},  {CRVGUI_SWITCH, BST_UNCHECKED, BST_UNCHECKED},
        {CRVGUI_SWITCH, BST_CHECKED, BST_CHECKED},        {CRVGUI_PUSH_BUTTON, BST_UNCHECKED, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        for (int how = 0; how < 3; ++how) {
            ControlPtr button = Make(c.kind, 107);
            HWND hWnd = button->m_hWnd;
            SendMessageW(hWnd, BM_SETCHECK, c.before, 0);
            parent.Clear();
            if (how == 0) ClickWithMouse(hWnd);
            else if (how == 1) SendMessageW(hWnd, BM_CLICK, 0, 0);
            else SendKey(hWnd, VK_SPACE);
            const auto clicks = parent.Received(WM_COMMAND, BN_CLICKED);
            ASSERT_EQ(clicks.size(), 1u) << c.kind << " way " << how;
            EXPECT_EQ(parent.notices.size(), 1u);
            EXPECT_EQ(clicks[0].id, 107);
            EXPECT_EQ(clicks[0].from, hWnd);
            EXPECT_EQ(clicks[0].check, c.after) << c.kind << " way " << how;
            EXPECT_EQ(SendMessageW(hWnd, BM_GETCHECK, 0, 0), c.after);
        }
    }
}

TEST_F(ButtonTest, DisabledButtonsAndReleasesOutsideSendNothing)
{
    ControlPtr box = Make(CRVGUI_CHECK_BOX);
    HWND hWnd = box->m_hWnd;
    EnableWindow(hWnd, FALSE);
    ClickWithMouse(hWnd);
    SendMessageW(hWnd, BM_CLICK, 0, 0);
    SendKey(hWnd, VK_SPACE);
    EXPECT_TRUE(parent.notices.empty());
    EXPECT_EQ(SendMessageW(hWnd, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    EnableWindow(hWnd, TRUE);
    // Pressed, then released after leaving the button: no click.
    SendMouse(hWnd, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(hWnd, WM_MOUSEMOVE, 300, 10, MK_LBUTTON);
    EXPECT_NE(SendMessageW(hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    SendMouse(hWnd, WM_LBUTTONUP, 300, 10);
    EXPECT_TRUE(parent.notices.empty());
    EXPECT_EQ(SendMessageW(hWnd, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // Disabled in the middle of a press: the release clicks nothing either.
    SendMouse(hWnd, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    EXPECT_EQ(SendMessageW(hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    EnableWindow(hWnd, FALSE);
    SendMouse(hWnd, WM_LBUTTONUP, 10, 10);
    EXPECT_TRUE(parent.notices.empty());
}

TEST_F(ButtonTest, TakesFocusAndTellsTheDialogManagerWhatItIs)
{
    ControlPtr push = Make(CRVGUI_PUSH_BUTTON);
    ControlPtr box = Make(CRVGUI_CHECK_BOX);
    for (HWND hWnd : {push->m_hWnd, box->m_hWnd})
        EXPECT_TRUE(GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(SendMessageW(push->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
    SendMessageW(push->m_hWnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    EXPECT_TRUE(SendMessageW(push->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendMessageW(box->m_hWnd, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);

    // A click focuses the button, as a standard button does; the caption is its window text.
    SetFocus(parent.hwnd());
    ClickWithMouse(box->m_hWnd);
    EXPECT_EQ(GetFocus(), box->m_hWnd);
    EXPECT_TRUE(SendMessageW(box->m_hWnd, BM_GETSTATE, 0, 0) & BST_FOCUS);
    SetWindowTextW(box->m_hWnd, L"VexaBass");
    wchar_t text[32] = {};
    GetWindowTextW(box->m_hWnd, text, 32);
    EXPECT_STREQ(text, L"VexaBass");
}

}  // namespace
