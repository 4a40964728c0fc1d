// A keyboard-only session, as a user without a mouse has it: from a control of the host's
// window, Tab walks into the page, through every enabled control in the order they are seen, and
// out again; Space switches the effects on; the arrows move a slider. The host's message loop
// runs every message through IsDialogMessage of its own window, as the integration guide says.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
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
        // The host's own window takes part in dialog navigation, its page inside it.
        SetWindowLongW(host.hwnd(), GWL_EXSTYLE, GetWindowLongW(host.hwnd(), GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
        before = CreateWindowExW(0, L"BUTTON", L"Before", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 700, 10, 80, 24,
                                 host.hwnd(), reinterpret_cast<HMENU>(1), nullptr, nullptr);
        page = dll.Initialize(host.hwnd(), "ZP40", 0, &CallbackRecorder::Callback, &recorder);
        after = CreateWindowExW(0, L"BUTTON", L"After", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 700, 40, 80, 24,
                                host.hwnd(), reinterpret_cast<HMENU>(2), nullptr, nullptr);
        SetForegroundWindow(host.hwnd());
        SetFocus(before);
        Pump();
    }

    // The key goes to the focused window and through the host's loop.
    void Press(UINT key, bool shift = false)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        HWND focus = GetFocus();
        PostMessageW(focus ? focus : host.hwnd(), WM_KEYDOWN, key, 1);
        PostMessageW(focus ? focus : host.hwnd(), WM_KEYUP, key, 0xC0000001);
        Pump();
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    void Pump()
    {
        MSG msg;
        for (int round = 0; round < 3; ++round) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (IsDialogMessageW(host.hwnd(), &msg)) continue;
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
    // whose middle lies within another's height shares its row), each row from the leading side.
    std::vector<HWND> VisualOrder() const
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
            const bool sameRow = (ay >= b.first.top && ay < b.first.bottom) || (by >= a.first.top && by < a.first.bottom);
            if (!sameRow) return ay < by;
            return rtl ? a.first.right > b.first.right : a.first.left < b.first.left;
        });
        std::vector<HWND> order;
        for (const auto& s : stops) order.push_back(s.second);
        return order;
    }

    CallbackRecorder recorder;
    HWND before = nullptr, page = nullptr, after = nullptr;
};

TEST_F(KeyboardTest, TabWalksThePageInVisualOrderAndSpaceAndArrowsAct)
{
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(GetFocus(), before);
    EXPECT_NE(GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);

    // Into the page: its switch is the only control while the effects are off.
    Press(VK_TAB);
    HWND onOff = GetDlgItem(page, 102);
    ASSERT_EQ(GetFocus(), onOff);
    recorder.batches.clear();
    Press(VK_SPACE);
    EXPECT_TRUE(Sent(102, 1));

    // Now every effect is enabled: Tab visits each once, in visual order, then leaves.
    const std::vector<HWND> expected = VisualOrder();
    ASSERT_GT(expected.size(), 10u);
    ASSERT_EQ(expected.front(), onOff);
    std::vector<HWND> visited = {GetFocus()};
    for (size_t i = 0; i < expected.size() + 2 && GetFocus() != after; ++i) {
        Press(VK_TAB);
        if (GetFocus() != after) visited.push_back(GetFocus());
    }
    EXPECT_EQ(GetFocus(), after);
    std::vector<int> want, got;
    for (HWND h : expected) want.push_back(GetDlgCtrlID(h));
    for (HWND h : visited) got.push_back(GetDlgCtrlID(h));
    EXPECT_EQ(got, want);

    // Back in: Shift+Tab from After reaches the page's last control, and from its first the host's.
    Press(VK_TAB, true);
    EXPECT_EQ(GetFocus(), expected.back());
    SetFocus(onOff);
    Press(VK_TAB, true);
    EXPECT_EQ(GetFocus(), before);

    // The arrows move the focused slider by one, and the host hears the new value.
    SetFocus(GetDlgItem(page, 104));
    auto stepValue = [&](UINT key) {
        recorder.batches.clear();
        Press(key);
        return recorder.batches.size() == 1 && recorder.batches[0].size() == 1 && recorder.batches[0][0].first == 104
                   ? recorder.batches[0][0].second
                   : INT32_MIN;
    };
    const int right = stepValue(VK_RIGHT), left = stepValue(VK_LEFT);
    ASSERT_NE(right, INT32_MIN);
    ASSERT_NE(left, INT32_MIN);
    EXPECT_EQ(right - left, 1);
}

}  // namespace
