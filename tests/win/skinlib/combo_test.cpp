// The combo box: its CB_ messages, its height, and the open list driven by mouse and keyboard.
#include <gtest/gtest.h>

#include <utility>

#include <string>

#include "CrvGuiCompLib.h"
#include "skin_test_support.h"
#include "test_support.h"

using namespace skin_test;

namespace {

constexpr int kFaceHeight = 30;
constexpr int kItemHeight = 20;

class ComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        combo = Place(parent, CreateComboBox(parent.wnd(), CRVGUI_COMBO_DROPDOWN_LIST), 150, 10, 10, 200, 300);
        ASSERT_NE(combo, nullptr);
        hCombo = combo->m_hWnd;
        ASSERT_TRUE(SetGdiImage(combo.get(), CRVGUI_GROUP_FACE, 0, face.get()));
        SendMessageW(hCombo, CB_SETITEMHEIGHT, 0, kItemHeight);
    }
    void Add(std::initializer_list<const wchar_t*> items)
    {
        for (const wchar_t* item : items) SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    LRESULT CurSel() const { return SendMessageW(hCombo, CB_GETCURSEL, 0, 0); }
    std::wstring Text() const
    {
        wchar_t text[64] = {};
        GetWindowTextW(hCombo, text, 64);
        return text;
    }
    HWND List() const
    {
        COMBOBOXINFO info = {};
        info.cbSize = sizeof(info);
        SendMessageW(hCombo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info.hwndList;
    }
    bool Dropped() const { return SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }
    // A click on the row of the open list (0 = the first row shown).
    void ClickRow(int nRow)
    {
        const int y = nRow * kItemHeight + kItemHeight / 2;
        SendMouse(List(), WM_MOUSEMOVE, 20, y);
        SendMouse(List(), WM_LBUTTONDOWN, 20, y, MK_LBUTTON);
        SendMouse(List(), WM_LBUTTONUP, 20, y);
    }
    std::vector<Notice> SelChanges() const { return parent.Received(WM_COMMAND, CBN_SELCHANGE); }

    testing_support::HostWindow host;
    ParentWindow parent{host.hwnd()};
    std::unique_ptr<CImage> face = SolidImage(200, kFaceHeight, RGB(240, 240, 240));
    ControlPtr combo;
    HWND hCombo = nullptr;
};

// As a standard combo box, the height the parent gives is the height with the list open.
TEST_F(ComboTest, WindowIsAsHighAsItsFace)
{
    RECT rc;
    GetWindowRect(hCombo, &rc);
    EXPECT_EQ(rc.bottom - rc.top, kFaceHeight);
    EXPECT_EQ(rc.right - rc.left, 200);
    SendMessageW(hCombo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rc));
    EXPECT_EQ(rc.bottom - rc.top, 300);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETITEMHEIGHT, 0, 0), kItemHeight);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), kFaceHeight);

    SendMessageW(hCombo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 40);
    GetWindowRect(hCombo, &rc);
    EXPECT_EQ(rc.bottom - rc.top, 40);
    EXPECT_EQ(SendMessageW(hCombo, CB_SETITEMHEIGHT, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(hCombo, CB_SETITEMHEIGHT, 0, 300), CB_ERR);
}

TEST_F(ComboTest, ListMessagesAnswerAsAStandardComboBox)
{
    Add({L"Alpha", L"Beta", L"Gamma", L"Delta"});
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(CurSel(), CB_ERR);

    struct Find {
        UINT msg;
        WPARAM start;
        const wchar_t* text;
        LRESULT expected;
    };
    // clang-format off
    const Find finds[] = {
        {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), L"beta", 1},  // letter case ignored
        {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), L"Bet", CB_ERR},
        {CB_FINDSTRINGEXACT, 1, L"Beta", 1},                         // searches the whole list
        {CB_FINDSTRINGEXACT, 3, L"alpha", 0},
        {CB_FINDSTRING, static_cast<WPARAM>(-1), L"ga", 2},
        {CB_FINDSTRING, 2, L"", 3},
        {CB_FINDSTRING, static_cast<WPARAM>(-1), L"Alphabet", CB_ERR},
    };
    // clang-format on
    for (const Find& f : finds)
        EXPECT_EQ(SendMessageW(hCombo, f.msg, f.start, reinterpret_cast<LPARAM>(f.text)), f.expected) << f.text;

    EXPECT_EQ(SendMessageW(hCombo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(CurSel(), 2);
    EXPECT_EQ(Text(), L"Gamma");
    EXPECT_EQ(SendMessageW(hCombo, CB_GETLBTEXTLEN, 3, 0), 5);
    wchar_t item[16] = {};
    EXPECT_EQ(SendMessageW(hCombo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(item)), 5);
    EXPECT_STREQ(item, L"Delta");
    EXPECT_EQ(SendMessageW(hCombo, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(item)), CB_ERR);

    EXPECT_EQ(SendMessageW(hCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"del")), 3);
    EXPECT_EQ(Text(), L"Delta");
    EXPECT_EQ(SendMessageW(hCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"x")), CB_ERR);
    EXPECT_EQ(CurSel(), 3);

    // A name that is no item: the face shows it and no item is selected.
    SetWindowTextW(hCombo, L"My preset");
    EXPECT_EQ(Text(), L"My preset");
    EXPECT_EQ(CurSel(), CB_ERR);

    SendMessageW(hCombo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessageW(hCombo, CB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(CurSel(), 0);
    EXPECT_EQ(Text(), L"Beta");
    EXPECT_EQ(SendMessageW(hCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(CurSel(), CB_ERR);
    EXPECT_EQ(Text(), L"");
    SendMessageW(hCombo, CB_SETCURSEL, 0, 0);
    SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(CurSel(), CB_ERR);
    EXPECT_EQ(Text(), L"");

    // Nothing of this was the user's doing.
    EXPECT_TRUE(parent.notices.empty());
}

TEST_F(ComboTest, PickingAnItemWithTheMouseNotifiesOnce)
{
    Add({L"Alpha", L"Beta", L"Gamma", L"Delta"});
    SendMessageW(hCombo, CB_SETCURSEL, 0, 0);
    EXPECT_TRUE(parent.notices.empty());

    // A press on the face opens the list below it; its release there picks nothing.
    SendMouse(hCombo, WM_LBUTTONDOWN, 50, 10, MK_LBUTTON);
    ASSERT_TRUE(Dropped());
    HWND hList = List();
    ASSERT_NE(hList, nullptr);
    EXPECT_TRUE(IsWindowVisible(hList));
    EXPECT_EQ(GetCapture(), hList);
    EXPECT_EQ(GetFocus(), hCombo);
    RECT rcList, rcCombo, rcClient;
    GetWindowRect(hList, &rcList);
    GetWindowRect(hCombo, &rcCombo);
    GetClientRect(hList, &rcClient);
    EXPECT_EQ(rcList.top, rcCombo.bottom);
    EXPECT_EQ(rcClient.bottom, 4 * kItemHeight);
    SendMouse(hList, WM_LBUTTONUP, 50, rcCombo.top - rcList.top + 10);
    EXPECT_TRUE(Dropped());
    EXPECT_TRUE(SelChanges().empty());

    ClickRow(2);
    EXPECT_FALSE(Dropped());
    EXPECT_FALSE(IsWindowVisible(hList));
    EXPECT_EQ(CurSel(), 2);
    EXPECT_EQ(Text(), L"Gamma");
    const auto changes = SelChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].id, 150);
    EXPECT_EQ(changes[0].from, hCombo);
    EXPECT_EQ(changes[0].curSel, 2);  // already selected when the parent hears of it
    EXPECT_EQ(parent.Received(WM_COMMAND, CBN_DROPDOWN).size(), 1u);
    EXPECT_EQ(parent.Received(WM_COMMAND, CBN_CLOSEUP).size(), 1u);

    // A press outside the open list closes it and changes nothing.
    parent.Clear();
    SendMessageW(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(Dropped());
    SendMouse(hList, WM_LBUTTONDOWN, -200, -200, MK_LBUTTON);
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(CurSel(), 2);
    EXPECT_TRUE(SelChanges().empty());
}

TEST_F(ComboTest, KeyboardMovesTheSelectionOpenOrClosed)
{
    Add({L"Alpha", L"Beta", L"Gamma", L"Delta"});
    SendMessageW(hCombo, CB_SETCURSEL, 1, 0);
    SetFocus(hCombo);

    // Open: arrows move the highlight only; Enter picks it.
    SendKey(hCombo, VK_F4);
    ASSERT_TRUE(Dropped());
    SendKey(hCombo, VK_DOWN);
    SendKey(hCombo, VK_DOWN);
    EXPECT_TRUE(SelChanges().empty());
    SendKey(hCombo, VK_RETURN);
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(CurSel(), 3);
    EXPECT_EQ(SelChanges().size(), 1u);

    // Escape gives the highlight up.
    parent.Clear();
    SendMessageW(hCombo, WM_SYSKEYDOWN, VK_DOWN, 0x20000001);
    ASSERT_TRUE(Dropped());
    SendKey(hCombo, VK_HOME);
    SendKey(hCombo, VK_ESCAPE);
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(CurSel(), 3);
    EXPECT_TRUE(SelChanges().empty());

    // Closed: each step is a selection change; none past the ends.
    SendKey(hCombo, VK_UP);
    SendKey(hCombo, VK_HOME);
    SendKey(hCombo, VK_UP);
    const auto changes = SelChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].curSel, 2);
    EXPECT_EQ(changes[1].curSel, 0);

    // Enter and Escape belong to the open list, not to the dialog.
    MSG msg = {hCombo, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_FALSE(SendMessageW(hCombo, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTMESSAGE);
    SendMessageW(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(SendMessageW(hCombo, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTMESSAGE);
    // Losing the focus closes the list without a pick.
    parent.Clear();
    SetFocus(parent.hwnd());
    EXPECT_FALSE(Dropped());
    EXPECT_TRUE(SelChanges().empty());
}

TEST_F(ComboTest, LongListScrollsToShowItsItems)
{
    for (int i = 0; i < 30; ++i) {
        const std::wstring item = L"Preset " + std::to_wstring(i);
        SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    MoveWindow(hCombo, 10, 10, 200, kFaceHeight + 2 + 5 * kItemHeight, TRUE);  // room for five

    SendMessageW(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
    RECT rcClient;
    GetClientRect(List(), &rcClient);
    EXPECT_EQ(rcClient.bottom, 5 * kItemHeight);
    // One notch of the wheel scrolls three items.
    SendMessageW(List(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    ClickRow(0);
    EXPECT_EQ(CurSel(), 3);

    // The highlight stays in view: End, then the last row is the last item.
    SendMessageW(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
    SendKey(hCombo, VK_END);
    ClickRow(4);
    EXPECT_EQ(CurSel(), 29);
    // Opening shows the selected item: the five rows hold five items in a row, 12 among them.
    std::vector<LRESULT> shown;
    for (int row = 0; row < 5; ++row) {
        SendMessageW(hCombo, CB_SETCURSEL, 12, 0);
        SendMessageW(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
        ClickRow(row);
        shown.push_back(CurSel());
    }
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[0] + static_cast<LRESULT>(i));
    EXPECT_LE(shown.front(), 12);
    EXPECT_GE(shown.back(), 12);
    EXPECT_EQ(SelChanges().size(), 7u);
}

// The item width widens the open list; a smaller one leaves it as wide as the 200-pixel box.
TEST_F(ComboTest, ItemWidthWidensTheListButNeverBelowTheBox)
{
    Add({L"Alpha"});
    for (const auto& [itemWidth, listWidth] : {std::pair{150, 200}, {236, 236}, {0, 200}}) {
        SCOPED_TRACE(itemWidth);
        EXPECT_TRUE(ComboBoxSetItemWidth(combo.get(), itemWidth));
        SendMessageW(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
        RECT rcList, rcCombo;
        GetWindowRect(List(), &rcList);
        GetWindowRect(hCombo, &rcCombo);
        EXPECT_EQ(rcList.right - rcList.left, listWidth);
        EXPECT_EQ(rcList.left, rcCombo.left);
        EXPECT_EQ(SendMessageW(hCombo, CB_GETDROPPEDWIDTH, 0, 0), listWidth);
        SendMessageW(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
    }
    EXPECT_FALSE(ComboBoxSetItemWidth(parent.wnd(), 150));
    // A disabled box does not open.
    EnableWindow(hCombo, FALSE);
    SendMouse(hCombo, WM_LBUTTONDOWN, 50, 10, MK_LBUTTON);
    EXPECT_FALSE(Dropped());
}

}  // namespace
