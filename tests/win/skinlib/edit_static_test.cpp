// The edit field (a real edit inside a skinned frame) and the static.
#include <gtest/gtest.h>

#include <string>

#include "CrvGuiCompLib.h"
#include "skin_test_support.h"
#include "test_support.h"

using namespace skin_test;
using testing_support::TextOf;

namespace {

HWND InnerEdit(HWND hCtrl) { return GetWindow(hCtrl, GW_CHILD); }

class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit = Place(parent, CreateEdit(parent.wnd(), CRVGUI_EDIT_SINGLE_LINE), 100, 20, 20, 200, 27);
        ASSERT_NE(edit, nullptr);
        hEdit = edit->m_hWnd;
    }

    testing_support::HostWindow host;
    ParentWindow parent{host.hwnd()};
    ControlPtr edit;
    HWND hEdit = nullptr;
};

TEST_F(EditTest, TextAndEditMessagesReachTheEditInside)
{
    EXPECT_EQ(CreateEdit(parent.wnd(), 0), nullptr);
    HWND hInner = InnerEdit(hEdit);
    ASSERT_NE(hInner, nullptr);
    wchar_t cls[16] = {};
    GetClassNameW(hInner, cls, 16);
    EXPECT_EQ(_wcsicmp(cls, L"Edit"), 0);

    SetWindowTextW(hEdit, L"Music");
    EXPECT_EQ(TextOf(hEdit), L"Music");
    EXPECT_EQ(TextOf(hInner), L"Music");
    EXPECT_EQ(GetWindowTextLengthW(hEdit), 5);

    SendMessageW(hEdit, EM_LIMITTEXT, 8, 0);
    SendMessageW(hEdit, EM_SETSEL, 5, 5);
    SendMessageW(hEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L" for all"));
    EXPECT_EQ(TextOf(hEdit), L"Music fo");
    DWORD start = 0, end = 0;
    SendMessageW(hEdit, EM_SETSEL, 1, 3);
    SendMessageW(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
    SendMessageW(hEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(10, 10));
    EXPECT_EQ(SendMessageW(hInner, EM_GETMARGINS, 0, 0), MAKELRESULT(10, 10));

    // The edit's notices reach the parent as this control's.
    const auto changes = parent.Received(WM_COMMAND, EN_CHANGE);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().id, 100);
    EXPECT_EQ(changes.back().from, hEdit);

    // Focus goes to the edit, and Tab finds it through the control.
    SetFocus(hEdit);
    EXPECT_EQ(GetFocus(), hInner);
    EXPECT_TRUE(GetWindowLongPtrW(hEdit, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    EXPECT_TRUE(GetWindowLongPtrW(hInner, GWL_STYLE) & WS_TABSTOP);

    EnableWindow(hEdit, FALSE);
    EXPECT_FALSE(IsWindowEnabled(hInner));
}

// Styles the caller adds after creation reach the edit, which keeps what it held.
TEST_F(EditTest, AddedStylesReachTheEditInside)
{
    SetWindowTextW(hEdit, L"Preset");
    SendMessageW(hEdit, EM_LIMITTEXT, 20, 0);
    SendMessageW(hEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(7, 7));
    SendMessageW(hEdit, EM_SETSEL, 2, 4);
    SetFocus(hEdit);

    SetWindowLongPtrW(hEdit, GWL_STYLE, GetWindowLongPtrW(hEdit, GWL_STYLE) | ES_AUTOHSCROLL);
    HWND hInner = InnerEdit(hEdit);
    EXPECT_TRUE(GetWindowLongPtrW(hInner, GWL_STYLE) & ES_AUTOHSCROLL);
    SetWindowLongPtrW(hEdit, GWL_EXSTYLE, GetWindowLongPtrW(hEdit, GWL_EXSTYLE) | WS_EX_LAYOUTRTL | WS_EX_RTLREADING);
    hInner = InnerEdit(hEdit);
    EXPECT_TRUE(GetWindowLongPtrW(hInner, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    EXPECT_TRUE(GetWindowLongPtrW(hInner, GWL_EXSTYLE) & WS_EX_RTLREADING);
    EXPECT_TRUE(GetWindowLongPtrW(hInner, GWL_STYLE) & ES_AUTOHSCROLL);

    EXPECT_EQ(TextOf(hEdit), L"Preset");
    EXPECT_EQ(SendMessageW(hEdit, EM_GETLIMITTEXT, 0, 0), 20);
    EXPECT_EQ(SendMessageW(hEdit, EM_GETMARGINS, 0, 0), MAKELRESULT(7, 7));
    DWORD start = 0, end = 0;
    SendMessageW(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 4u);
    EXPECT_EQ(GetFocus(), hInner);
    EXPECT_EQ(GetWindow(hInner, GW_HWNDNEXT), nullptr);  // the old one is gone
}

// The edit sits at the text offset, in the font of the text parameters.
TEST_F(EditTest, EditFollowsTheTextParameters)
{
    LOGFONTW lf = {};
    lf.lfHeight = -13;
    wcscpy(lf.lfFaceName, L"Tahoma");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    POINT offset = {10, 4};
    ASSERT_TRUE(SetTextParamer(edit.get(), 0, RGB(0x33, 0x33, 0x33), &offset, &font, DT_NOPREFIX));
    HWND hInner = InnerEdit(hEdit);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(hEdit, WM_GETFONT, 0, 0)), font.GetSafeHandle());
    RECT rcInner;
    GetWindowRect(hInner, &rcInner);
    MapWindowPoints(nullptr, hEdit, reinterpret_cast<POINT*>(&rcInner), 2);
    EXPECT_EQ(rcInner.left, 10);
    EXPECT_EQ(rcInner.top, 4);
    EXPECT_EQ(rcInner.right, 190);
}

TEST(StaticTest, LetsTheMouseThroughAndKeepsItsText)
{
    testing_support::HostWindow host;
    ParentWindow parent(host.hwnd());
    EXPECT_EQ(CreateStatic(parent.wnd(), 1), nullptr);
    ControlPtr label = Place(parent, CreateStatic(parent.wnd(), CRVGUI_STATIC_PLAIN), -1, 10, 10, 100, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(SendMessageW(label->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTTRANSPARENT);
    EXPECT_FALSE(GetWindowLongPtrW(label->m_hWnd, GWL_STYLE) & WS_TABSTOP);
    SetWindowTextW(label->m_hWnd, L"Bass Boost");
    EXPECT_EQ(TextOf(label->m_hWnd), L"Bass Boost");
    SetWindowLongPtrW(label->m_hWnd, GWL_STYLE, GetWindowLongPtrW(label->m_hWnd, GWL_STYLE) | SS_NOTIFY);
    EXPECT_NE(SendMessageW(label->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTTRANSPARENT);
}

}  // namespace
