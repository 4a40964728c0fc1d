// A keyboard-only session, as a user without a mouse has it: from a control of the host's
// window, Tab walks into the page, through every enabled control in the order they are seen, and
// out again; Space switches the effects on; the arrows move a slider. The host's message loop
// runs every message through IsDialogMessage of its own window, as the integration guide says.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dll.h"
#include "test_support.h"

using namespace testing_support;

namespace {

class KeyboardTest : public DllHostTest {
protected:
    void SetUp() override
    {
        DllHostTest::SetUp();
        // A stereo endpoint: the playback page refuses its switch on more channels.
        SetDword(HKEY_LOCAL_MACHINE, L"Software\\Kelvar Audio\\VexaAudio\\General", L"DebugChannels", 2);
    }
    void TearDown() override
    {
        if (page) dll.Uninitialize(page);
        DllHostTest::TearDown();
    }

    // Opens the page in a host window of its own (right-to-left when asked, as its children
    // then are), between two host buttons, with the focus on the first.
    void Open(const char* code, bool rtl = false)
    {
        window = std::make_unique<HostWindow>(900, 600, rtl ? WS_EX_LAYOUTRTL : 0);
        HWND w = window->hwnd();
        // The host's own window takes part in dialog navigation, its page inside it.
        SetWindowLongW(w, GWL_EXSTYLE, GetWindowLongW(w, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
        before = CreateWindowExW(0, L"BUTTON", L"Before", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 700, 10, 80, 24, w,
                                 reinterpret_cast<HMENU>(1), nullptr, nullptr);
        page = dll.Initialize(w, code, 0, &CallbackRecorder::Callback, &recorder);
        after = CreateWindowExW(0, L"BUTTON", L"After", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 700, 40, 80, 24, w,
                                reinterpret_cast<HMENU>(2), nullptr, nullptr);
        SetForegroundWindow(w);
        SetFocus(before);
        Pump();
    }

    // The key goes to the focused window and through the host's loop.
    void Press(UINT key, bool shift = false, bool alt = false)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_MENU] = alt ? 0x80 : 0;
        keys[key] = 0x80;  // held while its key-down is handled, as real input is
        SetKeyboardState(keys);
        HWND focus = GetFocus();
        HWND target = focus ? focus : window->hwnd();
        const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN, up = alt ? WM_SYSKEYUP : WM_KEYUP;
        const LPARAM altBit = alt ? (1 << 29) : 0;
        PostMessageW(target, down, key, 1 | altBit);
        Pump();
        keys[VK_SHIFT] = keys[VK_MENU] = keys[key] = 0;
        SetKeyboardState(keys);
        PostMessageW(GetFocus() ? GetFocus() : target, up, key, 0xC0000001 | altBit);
        Pump();
    }
    void Pump()
    {
        MSG msg;
        for (int round = 0; round < 3; ++round) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (window && IsDialogMessageW(window->hwnd(), &msg)) continue;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            Sleep(5);
        }
    }
    bool Sent(int id, int value) const
    {
        for (const Pairs& batch : recorder.batches)
            for (const auto& [i, v] : batch)
                if (i == id && v == value) return true;
        return false;
    }
    // The page's enabled tab stops as the eye reads them: row by row from the top (a control
    // whose middle lies within another's height shares its row), each row from the leading side,
    // except the equaliser's bands, which read as their printed scale does, from the left.
    std::vector<int> VisualOrder() const
    {
        std::vector<std::pair<RECT, HWND>> stops;
        for (HWND h = GetWindow(page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (!IsWindowVisible(h) || !IsWindowEnabled(h) || !(GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP)) continue;
            RECT rc;
            GetWindowRect(h, &rc);
            stops.push_back({rc, h});
        }
        const bool rtl = (GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
        std::stable_sort(stops.begin(), stops.end(), [rtl](const auto& a, const auto& b) {
            const LONG ay = (a.first.top + a.first.bottom) / 2, by = (b.first.top + b.first.bottom) / 2;
            const bool sameRow =
                (ay >= b.first.top && ay < b.first.bottom) || (by >= a.first.top && by < a.first.bottom);
            if (!sameRow) return ay < by;
            const auto band = [](HWND h) { return GetDlgCtrlID(h) >= 130 && GetDlgCtrlID(h) <= 139; };
            if (rtl && !(band(a.second) && band(b.second))) return a.first.right > b.first.right;
            return a.first.left < b.first.left;
        });
        std::vector<int> order;
        for (const auto& s : stops) order.push_back(GetDlgCtrlID(s.second));
        return order;
    }
    // The identifiers of the page's controls that Tab (or Shift+Tab) visits from one host
    // button until the focus leaves the page; 0 for a focus that is neither in it nor there.
    std::vector<int> Walk(bool backwards)
    {
        SetFocus(backwards ? after : before);
        std::vector<int> visited;
        for (int i = 0; i < 80; ++i) {
            Press(VK_TAB, backwards);
            HWND focus = GetFocus();
            if (focus == (backwards ? before : after)) break;
            visited.push_back(GetParent(focus) == page ? GetDlgCtrlID(focus) : 0);
        }
        return visited;
    }

    std::unique_ptr<HostWindow> window;
    CallbackRecorder recorder;
    HWND before = nullptr, page = nullptr, after = nullptr;
};

TEST_F(KeyboardTest, TabWalksThePageInVisualOrderAndSpaceAndArrowsAct)
{
    Open("ZP40");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(GetFocus(), before);
    EXPECT_NE(GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);

    // Into the page: its switch is the only control while the effects are off, and shows that
    // it has the focus (it did not while the host gave it the focus by program).
    HWND onOff = GetDlgItem(page, 102);
    const std::vector<DWORD> unfocused = PrintClient(onOff);
    SetFocus(onOff);
    EXPECT_EQ(PrintClient(onOff), unfocused);
    SetFocus(before);
    Press(VK_TAB);
    ASSERT_EQ(GetFocus(), onOff);
    EXPECT_NE(PrintClient(onOff), unfocused);
    recorder.batches.clear();
    Press(VK_SPACE);
    EXPECT_TRUE(Sent(102, 1));

    // Now every effect is enabled: Tab visits each once, in visual order, then leaves.
    const std::vector<int> expected = VisualOrder();
    ASSERT_GT(expected.size(), 10u);
    ASSERT_EQ(expected.front(), 102);
    std::vector<int> visited = {GetDlgCtrlID(GetFocus())};
    for (size_t i = 0; i < expected.size() + 2 && GetFocus() != after; ++i) {
        Press(VK_TAB);
        if (GetFocus() != after) visited.push_back(GetDlgCtrlID(GetFocus()));
    }
    EXPECT_EQ(GetFocus(), after);
    EXPECT_EQ(visited, expected);

    // Back in: Shift+Tab from After reaches the page's last control, and from its first the host's.
    Press(VK_TAB, true);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), expected.back());
    SetFocus(onOff);
    Press(VK_TAB, true);
    EXPECT_EQ(GetFocus(), before);

    // The arrows move the focused slider by one, the Page keys by a tenth of its range, Home
    // and End to its ends, and the host hears each new value.
    SetFocus(GetDlgItem(page, 104));
    auto stepValue = [&](UINT key) {
        recorder.batches.clear();
        Press(key);
        return recorder.batches.size() == 1 && recorder.batches[0].size() == 1 && recorder.batches[0][0].first == 104
                   ? recorder.batches[0][0].second
                   : INT32_MIN;
    };
    Press(VK_HOME);  // already there, perhaps: nothing to hear
    const int right = stepValue(VK_RIGHT), home = stepValue(VK_LEFT), pageOn = stepValue(VK_NEXT);
    const int end = stepValue(VK_END), left = stepValue(VK_LEFT), pageBack = stepValue(VK_PRIOR);
    for (int v : {right, home, pageOn, end, left, pageBack}) ASSERT_NE(v, INT32_MIN);
    const int tenth = std::max(1, (end - home) / 10);
    EXPECT_GT(end - home, 10);
    EXPECT_EQ(right, home + 1);
    EXPECT_EQ(pageOn, home + tenth);
    EXPECT_EQ(left, end - 1);
    EXPECT_EQ(pageBack, left - tenth);
}

// A page of every kind (playback, compact, volume, surround, simple playback, equaliser,
// microphone, conference and simple microphone), left to right and mirrored: with every effect
// on, Tab visits each enabled control once in the order the eye reads them and leaves;
// Shift+Tab the reverse.
struct WalkCase {
    const char* code;
    int switchId;
    bool rtl;
    DWORD channels;  // the surround page needs more than two
};
// clang-format off
const WalkCase kWalks[] = {
    {"ZP40", 102, false, 2}, {"ZP40", 102, true, 2},  {"ZP01", 102, false, 6}, {"ZP01", 102, true, 6},
    {"ZP12", 102, false, 2}, {"ZP23", 115, false, 2}, {"ZP23", 115, true, 2},  {"ZP42", 166, false, 2},
    {"ZP42", 166, true, 2},  {"ZP22", 166, false, 2}, {"ZP11", 102, false, 2}, {"ZP28", 102, true, 2},
    {"ZP21", 102, true, 2},  {"ZP32", 166, false, 2}, {"ZP03", 166, true, 2},
};
// clang-format on

// About 12 s: every kind of page is opened and walked key by key both ways, each step waiting
// for the focus to arrive.
TEST_F(KeyboardTest, EveryPageIsWalkedInVisualOrderBothWays)
{
    AllowTestTime(150);
    for (const WalkCase& c : kWalks) {
        SCOPED_TRACE(testing::Message() << c.code << (c.rtl ? " right to left" : ""));
        SetDword(HKEY_LOCAL_MACHINE, L"Software\\Kelvar Audio\\VexaAudio\\General", L"DebugChannels", c.channels);
        Open(c.code, c.rtl);
        ASSERT_NE(page, nullptr);
        dll.SetParameter(page, c.switchId, 1);
        Pump();
        const std::vector<int> expected = VisualOrder();
        EXPECT_GE(expected.size(), 2u);
        EXPECT_EQ(Walk(false), expected);
        EXPECT_EQ(Walk(true), std::vector<int>(expected.rbegin(), expected.rend()));
        dll.Uninitialize(page);
        page = nullptr;
    }
}

// The surround page's bass mode radios: Tab reaches the pair once, at the checked one, and the
// arrows choose within it, each choice the click the mouse would make.
TEST_F(KeyboardTest, RadioPairIsOneStopAndTheArrowsChooseInIt)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        SetDword(HKEY_LOCAL_MACHINE, L"Software\\Kelvar Audio\\VexaAudio\\General", L"DebugChannels", 6);
        Open("ZP01", rtl);
        ASSERT_NE(page, nullptr);
        dll.SetParameter(page, 102, 1);
        Pump();
        HWND simple = GetDlgItem(page, 178), custom = GetDlgItem(page, 179);
        ASSERT_TRUE(IsWindowEnabled(simple) && IsWindowEnabled(custom));
        auto visits = [](const std::vector<int>& walk, int id) { return std::count(walk.begin(), walk.end(), id); };
        std::vector<int> walk = Walk(false);
        EXPECT_EQ(visits(walk, 178), 1);
        EXPECT_EQ(visits(walk, 179), 0);

        SetFocus(simple);
        recorder.batches.clear();
        Press(rtl ? VK_LEFT : VK_RIGHT);  // toward the next one, as it is seen
        EXPECT_EQ(GetFocus(), custom);
        EXPECT_TRUE(Sent(179, 1));
        EXPECT_EQ(SendMessageW(custom, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageW(simple, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        walk = Walk(false);
        EXPECT_EQ(visits(walk, 178), 0);
        EXPECT_EQ(visits(walk, 179), 1);

        SetFocus(custom);
        recorder.batches.clear();
        Press(VK_DOWN);  // round the end of the pair
        EXPECT_EQ(GetFocus(), simple);
        EXPECT_TRUE(Sent(178, 1));
        dll.Uninitialize(page);
        page = nullptr;
    }
}

// The preset list from the keyboard: Alt+Down opens it, the arrows choose and Enter applies
// the preset, as choosing it with the mouse does.
TEST_F(KeyboardTest, AltDownOpensThePresetListAndEnterApplies)
{
    Open("ZP40");
    ASSERT_NE(page, nullptr);
    dll.SetParameter(page, 90, 2);  // external speakers: the page keeps a current preset
    dll.SetParameter(page, 102, 1);
    const int32_t ids[] = {103, 105}, values[] = {1, 1};
    ASSERT_EQ(dll.AddPreset(page, L"Both", 2, ids, values), 1);
    Pump();
    HWND list = GetDlgItem(page, 150);
    SetFocus(list);
    Press(VK_DOWN, false, true);
    ASSERT_TRUE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
    recorder.batches.clear();
    Press(VK_DOWN);
    Press(VK_RETURN);
    PumpMessages(300);  // the sliders glide to the preset
    EXPECT_FALSE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_TRUE(Sent(103, 1));
    EXPECT_TRUE(Sent(105, 1));
    const LRESULT chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
    ASSERT_GE(chosen, 0);
    wchar_t shown[32] = {};
    ASSERT_LT(SendMessageW(list, CB_GETLBTEXTLEN, chosen, 0), 32);
    SendMessageW(list, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(shown));
    EXPECT_STREQ(shown, L"Both");
}

// What a screen reader hears of a keyboard session on the main page: the focus as Tab moves
// it, the switch's state, the enabled effects, and the value a slider's arrow gives, each
// read back from the control as the event arrives.
TEST_F(KeyboardTest, AScreenReaderHearsWhatTheKeyboardChanges)
{
    Open("ZP40");
    ASSERT_NE(page, nullptr);
    HWND onOff = GetDlgItem(page, 102), bass = GetDlgItem(page, 103), amount = GetDlgItem(page, 104);
    EventLog log;
    Press(VK_TAB);
    ASSERT_EQ(GetFocus(), onOff);
    EXPECT_GE(log.Count(EVENT_OBJECT_FOCUS, onOff), 1);
    EXPECT_NE(AskAccessible(onOff).state & STATE_SYSTEM_FOCUSED, 0);

    EXPECT_EQ(AskAccessible(bass).state & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
    Press(VK_SPACE);
    EXPECT_GE(log.Count(EVENT_OBJECT_STATECHANGE, onOff), 1);
    EXPECT_NE(AskAccessible(onOff).state & STATE_SYSTEM_CHECKED, 0);
    EXPECT_GE(log.Count(EVENT_OBJECT_STATECHANGE, bass), 1);
    EXPECT_EQ(AskAccessible(bass).state & STATE_SYSTEM_UNAVAILABLE, 0);

    SetFocus(amount);
    Pump();
    EXPECT_GE(log.Count(EVENT_OBJECT_FOCUS, amount), 1);
    Press(VK_HOME);
    const std::wstring before = AskAccessible(amount).value;
    const int heard = log.Count(EVENT_OBJECT_VALUECHANGE, amount);
    Press(VK_RIGHT);
    EXPECT_EQ(log.Count(EVENT_OBJECT_VALUECHANGE, amount), heard + 1);
    EXPECT_NE(AskAccessible(amount).value, before);
}

}  // namespace
