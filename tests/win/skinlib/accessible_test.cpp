// What a screen reader gets from the library's controls: the object answered to WM_GETOBJECT
// (role, name, state, value, description, default action) and the events raised on changes.
#include <windows.h>
#include <oleacc.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CrvGuiCompLib.h"
#include "skin_test_support.h"
#include "test_support.h"

using namespace skin_test;

namespace {

struct ComPtr {
    IAccessible* p = nullptr;
    ~ComPtr()
    {
        if (p) p->Release();
    }
    IAccessible* operator->() const { return p; }
};

VARIANT Self()
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

// A BSTR answer as a string; "<none>" when the call did not answer one.
std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible* acc)
{
    BSTR b = nullptr;
    const HRESULT hr = (acc->*get)(Self(), &b);
    std::wstring s = hr == S_OK && b ? std::wstring(b, SysStringLen(b)) : L"<none>";
    if (b) SysFreeString(b);
    return s;
}

LONG Role(IAccessible* acc)
{
    VARIANT v;
    VariantInit(&v);
    return SUCCEEDED(acc->get_accRole(Self(), &v)) && v.vt == VT_I4 ? v.lVal : -1;
}

LONG State(IAccessible* acc)
{
    VARIANT v;
    VariantInit(&v);
    return SUCCEEDED(acc->get_accState(Self(), &v)) && v.vt == VT_I4 ? v.lVal : -1;
}

using testing_support::EventLog;

class AccessibleTest : public ::testing::Test {
protected:
    // The object a reader gets for the control's window.
    static void Get(HWND hWnd, ComPtr& acc)
    {
        ASSERT_EQ(
            AccessibleObjectFromWindow(hWnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&acc.p)),
            S_OK);
        ASSERT_NE(acc.p, nullptr);
    }

    testing_support::HostWindow host;
    ParentWindow parent{host.hwnd()};
};

TEST_F(AccessibleTest, EachKindAnswersItsRoleNameStateAndValue)
{
    struct Case {
        const char* what;
        CWnd* control;
        const wchar_t* text;
        LONG role;
        const wchar_t* name;
        const wchar_t* value;  // "<none>" for a control without one
    };
    // clang-format off
    const Case cases[] = {
        {"push button", CreateButton(parent.wnd(), CRVGUI_PUSH_BUTTON), L"&Save", ROLE_SYSTEM_PUSHBUTTON, L"Save", L"<none>"},
        {"check box", CreateButton(parent.wnd(), CRVGUI_CHECK_BOX), L"Bass && Treble", ROLE_SYSTEM_CHECKBUTTON,
         L"Bass & Treble", L"<none>"},
        {"switch", CreateButton(parent.wnd(), CRVGUI_SWITCH), L"On", ROLE_SYSTEM_CHECKBUTTON, L"On", L"<none>"},
        {"radio button", CreateButton(parent.wnd(), CRVGUI_RADIO_BUTTON), L"Music", ROLE_SYSTEM_RADIOBUTTON, L"Music",
         L"<none>"},
        {"slider", CreateSlider(parent.wnd(), CRVGUI_SLIDER_VERTICAL), L"", ROLE_SYSTEM_SLIDER, L"<none>", L"0"},
        {"combo box", CreateComboBox(parent.wnd(), CRVGUI_COMBO_DROPDOWN_LIST), L"", ROLE_SYSTEM_COMBOBOX, L"<none>",
         L"<none>"},
        {"label", CreateStatic(parent.wnd(), CRVGUI_STATIC_PLAIN), L"Surround", ROLE_SYSTEM_STATICTEXT, L"Surround",
         L"<none>"},
        {"edit", CreateEdit(parent.wnd(), CRVGUI_EDIT_SINGLE_LINE), L"My preset", ROLE_SYSTEM_TEXT, L"My preset",
         L"My preset"},
    };
    // clang-format on
    std::vector<ControlPtr> keep;
    int id = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.control, nullptr);
        keep.push_back(Place(parent, c.control, id++, 10, 10, 120, 40));
        HWND hWnd = c.control->m_hWnd;
        SetWindowTextW(hWnd, c.text);
        ComPtr acc;
        Get(hWnd, acc);
        EXPECT_EQ(Role(acc.p), c.role);
        EXPECT_EQ(Text(&IAccessible::get_accName, acc.p), c.name);
        // An empty list has no selection to read: its value is empty.
        const std::wstring value = Text(&IAccessible::get_accValue, acc.p);
        if (c.role == ROLE_SYSTEM_COMBOBOX) EXPECT_EQ(value, L"<none>");
        else EXPECT_EQ(value, c.value);
        const LONG state = State(acc.p);
        EXPECT_EQ(state & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_INVISIBLE), 0);
        if (c.role != ROLE_SYSTEM_STATICTEXT) EXPECT_NE(state & STATE_SYSTEM_FOCUSABLE, 0);
        else EXPECT_NE(state & STATE_SYSTEM_READONLY, 0);
        // The place is the window's, through the system's object.
        long x = 0, y = 0, cx = 0, cy = 0;
        EXPECT_EQ(acc->accLocation(&x, &y, &cx, &cy, Self()), S_OK);
        RECT rc;
        GetWindowRect(hWnd, &rc);
        EXPECT_EQ(x, rc.left);
        EXPECT_EQ(cx, rc.right - rc.left);
    }
}

TEST_F(AccessibleTest, StateValueNameAndDescriptionFollowTheControlWithTheirEvents)
{
    ControlPtr box = Place(parent, CreateButton(parent.wnd(), CRVGUI_CHECK_BOX), 301, 10, 10, 120, 24);
    ControlPtr slider = Place(parent, CreateSlider(parent.wnd(), CRVGUI_SLIDER_HORIZONTAL), 302, 10, 50, 200, 30);
    ControlPtr combo = Place(parent, CreateComboBox(parent.wnd(), CRVGUI_COMBO_DROPDOWN_LIST), 303, 10, 100, 150, 120);
    HWND hBox = box->m_hWnd, hSlider = slider->m_hWnd, hCombo = combo->m_hWnd;
    ComPtr boxAcc, sliderAcc, comboAcc;
    Get(hBox, boxAcc);
    Get(hSlider, sliderAcc);
    Get(hCombo, comboAcc);
    EventLog log;

    RadioCheckBoxSetCheck(box.get(), TRUE);
    EXPECT_NE(State(boxAcc.p) & STATE_SYSTEM_CHECKED, 0);
    EnableWindow(hBox, FALSE);
    EXPECT_NE(State(boxAcc.p) & STATE_SYSTEM_UNAVAILABLE, 0);
    EXPECT_EQ(State(boxAcc.p) & STATE_SYSTEM_FOCUSABLE, 0);
    SetAccessibleDescription(box.get(), L"Turn on Surround first.");
    EXPECT_EQ(Text(&IAccessible::get_accDescription, boxAcc.p), L"Turn on Surround first.");
    EnableWindow(hBox, TRUE);

    SliderSetRange(slider.get(), -12, 12);
    SliderSetPos(slider.get(), 6);
    SliderSetValueUnit(slider.get(), L"dB");
    SetAccessibleName(slider.get(), L"Bass");
    EXPECT_EQ(Text(&IAccessible::get_accValue, sliderAcc.p), L"6 dB");
    EXPECT_EQ(Text(&IAccessible::get_accName, sliderAcc.p), L"Bass");
    SliderSetHintValueFactor(slider.get(), 0.5f);
    EXPECT_EQ(Text(&IAccessible::get_accValue, sliderAcc.p), L"3.0 dB");
    SetFocus(hSlider);
    EXPECT_NE(State(sliderAcc.p) & STATE_SYSTEM_FOCUSED, 0);
    // The user's keys move it as a click would, and the reader hears the new value.
    SendMessageW(hSlider, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(SliderGetPos(slider.get()), 7);
    EXPECT_EQ(Text(&IAccessible::get_accValue, sliderAcc.p), L"3.5 dB");

    SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Jazz"));
    SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Rock"));
    SendMessageW(hCombo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(Text(&IAccessible::get_accValue, comboAcc.p), L"Rock");
    EXPECT_NE(State(comboAcc.p) & STATE_SYSTEM_COLLAPSED, 0);

    SetWindowTextW(hBox, L"Surround");
    EXPECT_EQ(Text(&IAccessible::get_accName, boxAcc.p), L"Surround");

    testing_support::PumpMessages(100);
    EXPECT_GE(log.Count(EVENT_OBJECT_STATECHANGE, hBox), 3);  // checked, disabled, enabled
    EXPECT_GE(log.Count(EVENT_OBJECT_DESCRIPTIONCHANGE, hBox), 1);
    EXPECT_GE(log.Count(EVENT_OBJECT_NAMECHANGE, hBox), 1);
    EXPECT_GE(log.Count(EVENT_OBJECT_VALUECHANGE, hSlider), 2);  // the set position and the key
    EXPECT_GE(log.Count(EVENT_OBJECT_FOCUS, hSlider), 1);
    EXPECT_GE(log.Count(EVENT_OBJECT_VALUECHANGE, hCombo), 1);
}

TEST_F(AccessibleTest, DefaultActionClicksLaterAndAGoneControlIsNotConnected)
{
    ControlPtr box = Place(parent, CreateButton(parent.wnd(), CRVGUI_CHECK_BOX), 301, 10, 10, 120, 24);
    ComPtr acc;
    Get(box->m_hWnd, acc);
    EXPECT_EQ(Text(&IAccessible::get_accDefaultAction, acc.p), L"Check");
    ASSERT_EQ(acc->accDoDefaultAction(Self()), S_OK);
    // Not inside the reader's call: from the message loop, as a click.
    EXPECT_TRUE(parent.Received(WM_COMMAND, BN_CLICKED).empty());
    testing_support::PumpMessages(50);
    ASSERT_EQ(parent.Received(WM_COMMAND, BN_CLICKED).size(), 1u);
    EXPECT_EQ(parent.Received(WM_COMMAND, BN_CLICKED)[0].check, BST_CHECKED);
    EXPECT_EQ(Text(&IAccessible::get_accDefaultAction, acc.p), L"Uncheck");

    box.reset();
    BSTR name = nullptr;
    EXPECT_EQ(acc->get_accName(Self(), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(name, nullptr);
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(acc->get_accState(Self(), &v), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(acc->accDoDefaultAction(Self()), CO_E_OBJNOTCONNECTED);
    long x = 0, y = 0, cx = 0, cy = 0;
    EXPECT_EQ(acc->accLocation(&x, &y, &cx, &cy, Self()), CO_E_OBJNOTCONNECTED);
}

}  // namespace
