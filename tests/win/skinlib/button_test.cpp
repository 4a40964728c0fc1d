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
    // clang-format off
    const Case cases[] = {
        {CRVGUI_CHECK_BOX, BST_CHECKED, BST_CHECKED},   {CRVGUI_CHECK_BOX, BST_INDETERMINATE, BST_INDETERMINATE},
        {CRVGUI_CHECK_BOX, BST_UNCHECKED, BST_UNCHECKED}, {CRVGUI_CHECK_BOX, 5, BST_CHECKED},
        {CRVGUI_RADIO_BUTTON, BST_CHECKED, BST_CHECKED},  {CRVGUI_RADIO_BUTTON, BST_INDETERMINATE, BST_INDETERMINATE},
        {CRVGUI_SWITCH, BST_CHECKED, BST_CHECKED},        {CRVGUI_SWITCH, BST_UNCHECKED, BST_UNCHECKED},
        {CRVGUI_PUSH_BUTTON, BST_CHECKED, BST_UNCHECKED},
    };
    // clang-format on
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
    // clang-format off
    const Case cases[] = {
        {CRVGUI_CHECK_BOX, BST_UNCHECKED, BST_CHECKED},   {CRVGUI_CHECK_BOX, BST_CHECKED, BST_UNCHECKED},
        {CRVGUI_CHECK_BOX, BST_INDETERMINATE, BST_UNCHECKED}, {CRVGUI_RADIO_BUTTON, BST_UNCHECKED, BST_UNCHECKED},
        {CRVGUI_RADIO_BUTTON, BST_CHECKED, BST_CHECKED},  {CRVGUI_SWITCH, BST_UNCHECKED, BST_UNCHECKED},
        {CRVGUI_SWITCH, BST_CHECKED, BST_CHECKED},        {CRVGUI_PUSH_BUTTON, BST_UNCHECKED, BST_UNCHECKED},
    };
    // clang-format on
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
    for (HWND hWnd : {push->m_hWnd, box->m_hWnd}) EXPECT_TRUE(GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_TABSTOP);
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

// Radios next to each other from one with WS_GROUP form a group: Tab stops at it once, at its
// checked radio, and the arrows move the focus round it (skipping what cannot be used), each
// move a click as the mouse's, Left and Right as the eye sees them in a mirrored parent.
TEST_F(ButtonTest, RadioGroupsAreOneTabStopAndTheArrowsMoveWithinThem)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "mirrored" : "left to right");
        ParentWindow group(host.hwnd(), rtl);
        auto radio = [&](int id, bool first) {
            ControlPtr r =
                Place(group, CreateButton(group.wnd(), CRVGUI_RADIO_BUTTON), id, 10 + 60 * (id % 10), 20, 50, 24);
            if (first) SetWindowLongW(r->m_hWnd, GWL_STYLE, GetWindowLongW(r->m_hWnd, GWL_STYLE) | WS_GROUP);
            return r;
        };
        ControlPtr box = Place(group, CreateButton(group.wnd(), CRVGUI_CHECK_BOX), 200, 10, 60, 50, 24);
        ControlPtr a = radio(201, true), b = radio(202, false), c = radio(203, false);
        ControlPtr d = radio(204, true), e = radio(205, false);
        ControlPtr after = Place(group, CreateButton(group.wnd(), CRVGUI_CHECK_BOX), 206, 10, 100, 50, 24);
        auto stops = [&] {
            std::vector<int> ids;
            for (HWND h = GetWindow(group.hwnd(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
                if (GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) ids.push_back(GetDlgCtrlID(h));
            return ids;
        };
        EXPECT_EQ(stops(), (std::vector<int>{200, 201, 204, 206}));
        EXPECT_EQ(SendMessageW(b->m_hWnd, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON | DLGC_WANTARROWS);
        RadioCheckBoxSetCheck(b.get(), TRUE);
        EXPECT_EQ(stops(), (std::vector<int>{200, 202, 204, 206}));
        RadioCheckBoxSetCheck(b.get(), FALSE);
        RadioCheckBoxSetCheck(c.get(), TRUE);
        EXPECT_EQ(stops(), (std::vector<int>{200, 203, 204, 206}));

        const UINT forward = rtl ? VK_LEFT : VK_RIGHT, back = rtl ? VK_RIGHT : VK_LEFT;
        auto press = [&](HWND from, UINT key) {
            SetFocus(from);
            group.Clear();
            SendKey(from, key);
            const auto clicks = group.Received(WM_COMMAND, BN_CLICKED);
            EXPECT_EQ(clicks.size(), 1u);
            EXPECT_EQ(clicks.empty() ? nullptr : clicks[0].from, GetFocus());
            return GetDlgCtrlID(GetFocus());
        };
        EXPECT_EQ(press(a->m_hWnd, forward), 202);
        EXPECT_EQ(press(c->m_hWnd, forward), 201);  // round the end, never into the next group
        EXPECT_EQ(press(a->m_hWnd, back), 203);
        EXPECT_EQ(press(a->m_hWnd, VK_DOWN), 202);
        EXPECT_EQ(press(a->m_hWnd, VK_UP), 203);
        EXPECT_EQ(press(e->m_hWnd, VK_DOWN), 204);
        EnableWindow(b->m_hWnd, FALSE);
        EXPECT_EQ(press(a->m_hWnd, forward), 203);
        // A group without WS_GROUP ends at a window of another kind.
        SetWindowLongW(d->m_hWnd, GWL_STYLE, GetWindowLongW(d->m_hWnd, GWL_STYLE) & ~WS_GROUP);
        EXPECT_EQ(stops(), (std::vector<int>{200, 203, 206}));
        EXPECT_EQ(press(c->m_hWnd, forward), 204);
        // A disabled radio takes no key.
        group.Clear();
        SendKey(b->m_hWnd, forward);
        EXPECT_TRUE(group.Received(WM_COMMAND, BN_CLICKED).empty());
    }
}

// The focused look (the state-4 image, else the library's dotted frame) shows once the
// keyboard brought the focus or was used, never for a press of the mouse or a program's
// SetFocus alone; a press on a control that shows it leaves it.
TEST_F(ButtonTest, FocusShowsOnlyAfterTheKeyboard)
{
    auto normal = SolidImage(16, 16, RGB(0, 0, 200)), focused = SolidImage(16, 16, RGB(200, 0, 0));
    // The controls keep their images, which outlive them.
    auto pushImage = SolidImage(16, 16, RGB(230, 230, 230));
    ControlPtr box = Make(CRVGUI_CHECK_BOX, 103);
    ASSERT_TRUE(SetGdiImage(box.get(), 1, 0, normal.get()));
    ASSERT_TRUE(SetGdiImage(box.get(), 1, 4, focused.get()));
    ControlPtr push = Place(parent, CreateButton(parent.wnd(), CRVGUI_PUSH_BUTTON), 104, 20, 60, 120, 24);
    ASSERT_TRUE(SetGdiImage(push.get(), 0, 0, pushImage.get()));
    SetFocus(parent.hwnd());
    const Pixels pushAlone = Capture(push->m_hWnd);
    // The image is drawn at (0, 0), the mouse away from it (hover has a look of its own).
    auto boxColour = [&] { return Capture(box->m_hWnd).At(4, 4); };
    ASSERT_EQ(boxColour(), RGB(0, 0, 200));

    SendMouse(box->m_hWnd, WM_LBUTTONDOWN, 100, 10, MK_LBUTTON);
    SendMouse(box->m_hWnd, WM_MOUSELEAVE, 0, 0);
    ASSERT_EQ(GetFocus(), box->m_hWnd);
    EXPECT_EQ(boxColour(), RGB(0, 0, 200)) << "a press of the mouse shows no focus";
    SendMouse(box->m_hWnd, WM_LBUTTONUP, 100, 10);
    SendMouse(box->m_hWnd, WM_MOUSELEAVE, 0, 0);
    RadioCheckBoxSetCheck(box.get(), FALSE);
    SetFocus(push->m_hWnd);
    EXPECT_EQ(Capture(push->m_hWnd).data, pushAlone.data) << "a program's SetFocus shows no focus";
    FocusWithTab(box->m_hWnd);
    EXPECT_EQ(boxColour(), RGB(200, 0, 0)) << "the keyboard's focus shows the focused image";
    SendMouse(box->m_hWnd, WM_LBUTTONDOWN, 100, 10, MK_LBUTTON);
    SendMouse(box->m_hWnd, WM_MOUSEMOVE, 300, 10, MK_LBUTTON);
    EXPECT_EQ(boxColour(), RGB(200, 0, 0)) << "a press where the focus is keeps its look";
    SendMouse(box->m_hWnd, WM_LBUTTONUP, 300, 10);
    FocusWithTab(push->m_hWnd);
    EXPECT_NE(Capture(push->m_hWnd).data, pushAlone.data) << "the keyboard's focus shows the frame";
    SetFocus(parent.hwnd());

    ClickWithMouse(push->m_hWnd);
    SendMouse(push->m_hWnd, WM_MOUSELEAVE, 0, 0);
    ASSERT_EQ(GetFocus(), push->m_hWnd);
    EXPECT_EQ(Capture(push->m_hWnd).data, pushAlone.data);
    SendKey(push->m_hWnd, VK_SPACE);
    EXPECT_NE(Capture(push->m_hWnd).data, pushAlone.data) << "a key used on it shows the frame";
}

}  // namespace
