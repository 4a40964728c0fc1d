// The window layer under real windows: modal dialogs, timers, the overridable window procedure,
// the message crackers, the exception boundary; and the message-sequence matcher the panel tests
// compare their steps with.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>

#include "CrvGuiCompLib.h"
#include "afx/afxwin.h"
#include "message_sequence.h"
#include "test_support.h"

using namespace testing_support;

namespace {

constexpr UINT kPing = WM_APP + 1;     // handled by the map: answers 7
constexpr UINT kSwallow = WM_APP + 2;  // the derived WindowProc answers it without the map
constexpr UINT kThrow = WM_APP + 3;    // its handler throws
constexpr UINT kOuter = WM_APP + 4;    // handled, after sending kInner, which is left unhandled
constexpr UINT kInner = WM_APP + 5;
constexpr UINT kOuterLeft = WM_APP + 6;  // left unhandled, after sending kPing, which is handled
constexpr UINT kSliderChanged = 0x600;

const wchar_t kWindowClass[] = L"VexaLayerTestWindow";

std::string Hex(UINT msg)
{
    char buf[16];
    snprintf(buf, sizeof(buf), "0x%04X", msg);
    return buf;
}

std::string IdOf(HWND hWnd) { return hWnd ? std::to_string(GetDlgCtrlID(hWnd)) : "none"; }

// One map for a window and a dialog of the layer; what the handlers see goes into `seq`.
template <class Base>
class Probe : public Base {
public:
    using Base::Base;
    MessageSequence seq;

    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg == kPing || uMsg == kSwallow) seq.Record("WindowProc(" + Hex(uMsg) + ")");
        if (uMsg == kSwallow) return 99;
        return Base::WindowProc(uMsg, wParam, lParam);
    }

    BEGIN_MSG_MAP(Probe)
        COMMAND_RANGE_CODE_HANDLER(100, 204, BN_CLICKED, OnClick)
        COMMAND_RANGE_CODE_HANDLER(100, 204, CBN_SELCHANGE, OnSelChange)
        CONTROL_ID_HANDLER(kSliderChanged, OnControlChanged)
        SCROLL_HANDLER(WM_HSCROLL, OnHScroll)
        SCROLL_HANDLER(WM_VSCROLL, OnVScroll)
        TIMER_HANDLER(OnTimer)
        MESSAGE_HANDLER(kPing, OnPing)
        MESSAGE_HANDLER(kSwallow, OnPing)
        MESSAGE_HANDLER(kThrow, OnThrow)
        MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
        MESSAGE_HANDLER(kOuter, OnOuter)
        MESSAGE_HANDLER(kInner, OnLeave)
        MESSAGE_HANDLER(kOuterLeft, OnOuterLeft)
    END_MSG_MAP(Base)

    std::function<void(UINT_PTR)> onTimer;
    bool throwOnSetText = false;

private:
    LRESULT OnClick(UINT nId, BOOL&) { return seq.Record("click(" + std::to_string(nId) + ")"), 0; }
    LRESULT OnSelChange(UINT nId, BOOL&) { return seq.Record("select(" + std::to_string(nId) + ")"), 0; }
    LRESULT OnControlChanged(UINT nId, BOOL&) { return seq.Record("changed(" + std::to_string(nId) + ")"), 0; }
    LRESULT OnHScroll(UINT nCode, int nPos, HWND hCtl, BOOL&)
    {
        seq.Record("hscroll(" + std::to_string(nCode) + "," + std::to_string(nPos) + "," + IdOf(hCtl) + ")");
        return 0;
    }
    LRESULT OnVScroll(UINT nCode, int nPos, HWND hCtl, BOOL&)
    {
        seq.Record("vscroll(" + std::to_string(nCode) + "," + std::to_string(nPos) + "," + IdOf(hCtl) + ")");
        return 0;
    }
    LRESULT OnTimer(UINT_PTR nId, BOOL& bHandled)
    {
        if (onTimer) onTimer(nId);
        else bHandled = FALSE;
        return 0;
    }
    LRESULT OnPing(WPARAM, LPARAM, BOOL&) { return seq.Record("map(" + Hex(kPing) + ")"), 7; }
    LRESULT OnThrow(WPARAM, LPARAM, BOOL&) { throw std::bad_alloc(); }
    // Leaves the text to the default processing, or throws before it can.
    LRESULT OnSetText(WPARAM, LPARAM, BOOL& bHandled)
    {
        if (throwOnSetText) throw std::bad_alloc();
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnOuter(WPARAM, LPARAM, BOOL&)
    {
        ::SendMessageW(this->m_hWnd, kInner, 0, 0);
        return 7;
    }
    LRESULT OnLeave(WPARAM, LPARAM, BOOL& bHandled)
    {
        bHandled = FALSE;
        return 0;
    }
    LRESULT OnOuterLeft(WPARAM, LPARAM, BOOL& bHandled)
    {
        ::SendMessageW(this->m_hWnd, kPing, 0, 0);
        bHandled = FALSE;
        return 0;
    }
};

using ProbeWindow = Probe<CWnd>;

class ProbeDialog : public Probe<CDialog> {
public:
    ProbeDialog() : Probe<CDialog>(1050) {}
    std::function<void()> onInit;
    BOOL OnInitDialog() override
    {
        if (onInit) onInit();
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        seq.Record(pDX->m_bSaveAndValidate ? "exchange(save)" : "exchange(load)");
    }
};

bool CreateChild(CWnd& wnd, HWND hParent, int x = 0, int y = 0, int cx = 300, int cy = 200)
{
    AfxRegisterWindowClass(kWindowClass, 0);
    return wnd.CreateEx(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE, RECT{x, y, x + cx, y + cy}, hParent, 900);
}

// The kinds of window the layer makes: each test that is about both runs on both.
enum class Kind { Window, Dialog };

std::unique_ptr<ProbeWindow> MakeWindow(HostWindow& host)
{
    auto wnd = std::make_unique<ProbeWindow>();
    EXPECT_TRUE(CreateChild(*wnd, host.hwnd()));
    return wnd;
}

std::unique_ptr<ProbeDialog> MakeModelessDialog()
{
    auto dlg = std::make_unique<ProbeDialog>();
    EXPECT_TRUE(dlg->Create(1050, nullptr));
    return dlg;
}

// ---------------------------------------------------------------------------------------------
// Modal dialogs

// A panel stands in: a child window of the host, which is the dialog's real owner.
class ModalTest : public ::testing::Test {
protected:
    HostWindow host;
    ProbeWindow panel;
    void SetUp() override { ASSERT_TRUE(CreateChild(panel, host.hwnd())); }
};

TEST_F(ModalTest, EndDialogFromATimerReturnsTheCodeAndTheTopLevelOwnerIsDisabledMeanwhile)
{
    ProbeDialog dlg;
    dlg.m_pParentWnd = &panel;
    HWND owner = nullptr, hDlg = nullptr;
    BOOL hostEnabled = TRUE;
    int ticks = 0;
    dlg.onInit = [&] { EXPECT_EQ(dlg.SetTimer(7, 10), 7u); };
    dlg.onTimer = [&](UINT_PTR id) {
        EXPECT_EQ(id, 7u);
        if (++ticks < 2) return;  // a second tick: the modal loop runs the dialog's timers
        hDlg = dlg.m_hWnd;
        owner = GetWindow(hDlg, GW_OWNER);
        hostEnabled = IsWindowEnabled(host.hwnd());
        dlg.KillTimer(7);
        dlg.EndDialog(42);
    };
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_EQ(owner, host.hwnd());
    EXPECT_FALSE(hostEnabled);
    EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hDlg));
    // The object can run again.
    ticks = 0;
    EXPECT_EQ(dlg.DoModal(), 42);
}

// Another thread answers, as the tests of the question dialog do: OK takes the controls in
// first, Cancel does not; both end with their identifier.
TEST_F(ModalTest, OkAndCancelPostedFromAnotherThreadEndTheDialog)
{
    for (int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        ProbeDialog dlg;
        dlg.m_pParentWnd = &panel;
        ModalWatcher watcher([answer](HWND d) { PostMessageW(d, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0); });
        EXPECT_EQ(dlg.DoModal(), answer);
        EXPECT_TRUE(watcher.answered());
        EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
        EXPECT_TRUE(MatchesSequence(dlg.seq, answer == IDOK ? ExpectedSequence{"exchange(save)"} : ExpectedSequence{}));
    }
}

// A modeless dialog is a panel: Enter or Escape must not end (hide) it.
TEST_F(ModalTest, ModelessDialogIgnoresOkAndCancel)
{
    ProbeDialog dlg;
    ASSERT_TRUE(dlg.Create(1050, &panel));
    ShowWindow(dlg.m_hWnd, SW_SHOWNA);
    SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
    EXPECT_TRUE(MatchesSequence(dlg.seq, {}));
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// Timers, WindowProc, crackers, the exception boundary

TEST(WindowLayer, TimerHandlerGetsEachTimersId)
{
    HostWindow host;
    auto wnd = MakeWindow(host);
    std::multiset<UINT_PTR> fired;
    wnd->onTimer = [&](UINT_PTR id) {
        fired.insert(id);
        wnd->KillTimer(id);
    };
    EXPECT_EQ(wnd->SetTimer(1, 10), 1u);
    EXPECT_EQ(wnd->SetTimer(1000, 15), 1000u);
    EXPECT_TRUE(PumpUntil([&] { return fired.size() >= 2; }));
    PumpMessages(60);  // killed: no more ticks
    EXPECT_EQ(fired, (std::multiset<UINT_PTR>{1, 1000}));
}

class BothKinds : public ::testing::TestWithParam<Kind> {
protected:
    HostWindow host;
    std::unique_ptr<ProbeWindow> window;
    std::unique_ptr<ProbeDialog> dialog;
    void SetUp() override
    {
        if (GetParam() == Kind::Window) window = MakeWindow(host);
        else dialog = MakeModelessDialog();
    }
    HWND hwnd() const { return window ? window->m_hWnd : dialog->m_hWnd; }
    MessageSequence& seq() { return window ? window->seq : dialog->seq; }
    void ThrowOnSetText(bool b) { (window ? window->throwOnSetText : dialog->throwOnSetText) = b; }
    std::wstring Text() const
    {
        wchar_t buf[64] = {};
        GetWindowTextW(hwnd(), buf, 64);
        return buf;
    }
};

TEST_P(BothKinds, DerivedWindowProcSeesMessagesBeforeTheMapAndCanDeferToIt)
{
    EXPECT_EQ(SendMessageW(hwnd(), kPing, 0, 0), 7);
    EXPECT_EQ(SendMessageW(hwnd(), kSwallow, 0, 0), 99);
    EXPECT_TRUE(MatchesSequence(seq(), {"WindowProc(0x8001)", "map(0x8001)", "WindowProc(0x8002)"}));
    // What the map leaves gets the default processing.
    SetWindowTextW(hwnd(), L"deferred");
    EXPECT_EQ(Text(), L"deferred");
}

TEST_P(BothKinds, HandlerThatThrowsEndsAsUnhandledAndTheWindowGoesOn)
{
    EXPECT_EQ(SendMessageW(hwnd(), kThrow, 0, 0), 0);
    ThrowOnSetText(true);
    SetWindowTextW(hwnd(), L"set by default");  // the default processing still ran
    EXPECT_EQ(Text(), L"set by default");
    ThrowOnSetText(false);
    EXPECT_TRUE(IsWindow(hwnd()));
    EXPECT_EQ(SendMessageW(hwnd(), kPing, 0, 0), 7);
}

// A message sent from inside a handler has its own handled state.
TEST_P(BothKinds, NestedMessageLeavesTheOuterResultAlone)
{
    EXPECT_EQ(SendMessageW(hwnd(), kOuter, 0, 0), 7);
    EXPECT_EQ(SendMessageW(hwnd(), kOuterLeft, 0, 0), 0);
    EXPECT_TRUE(MatchesSequence(seq(), {"WindowProc(0x8001)", "map(0x8001)"}));
}

INSTANTIATE_TEST_SUITE_P(WindowLayer, BothKinds, ::testing::Values(Kind::Window, Kind::Dialog),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Window ? "Window" : "Dialog";
                         });

// Real controls talk to a window of the layer: buttons with identifiers inside and just outside
// the range, a skinned slider moved with the keyboard, a scroll bar.
TEST(WindowLayer, CrackersHandTheirHandlersWhatTheMessageCarries)
{
    HostWindow host;
    auto wnd = MakeWindow(host);
    MessageSequence& seq = wnd->seq;
    MessageWatch atParent(seq, wnd->m_hWnd, "parent", {WM_COMMAND, kSliderChanged});
    for (int id : {99, 100, 150, 204, 205}) {
        HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 40, 20,
                                      wnd->m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        SendMessageW(button, BM_CLICK, 0, 0);
    }
    SendMessageW(wnd->m_hWnd, WM_COMMAND, MAKEWPARAM(150, CBN_SELCHANGE), 0);
    SendMessageW(wnd->m_hWnd, WM_COMMAND, MAKEWPARAM(150, EN_CHANGE), 0);
    EXPECT_TRUE(MatchesSequence(
        seq, {"parent: WM_COMMAND(99,BN_CLICKED)", "parent: WM_COMMAND(100,BN_CLICKED)", "click(100)",
              "parent: WM_COMMAND(150,BN_CLICKED)", "click(150)", "parent: WM_COMMAND(204,BN_CLICKED)", "click(204)",
              "parent: WM_COMMAND(205,BN_CLICKED)", "parent: WM_COMMAND(150,CBN_SELCHANGE)", "select(150)",
              "parent: WM_COMMAND(150,EN_CHANGE)"}));
    seq.Clear();

    CWnd* slider = CreateSlider(wnd.get(), CRVGUI_SLIDER_HORIZONTAL);
    ASSERT_NE(slider, nullptr);
    SetWindowLongPtrW(slider->m_hWnd, GWLP_ID, 104);
    MoveWindow(slider->m_hWnd, 0, 40, 111, 28, FALSE);
    SliderSetRange(slider, -10, 10);
    SliderSetPos(slider, 0);
    SendMessageW(slider->m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_TRUE(MatchesSequence(seq, {"parent: 0x0600(104,0)", "changed(104)"}));
    delete slider;
    seq.Clear();

    HWND bar = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | SBS_HORZ, 0, 80, 100, 16, wnd->m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(177)), nullptr, nullptr);
    SendMessageW(wnd->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(-7)),
                 reinterpret_cast<LPARAM>(bar));
    SendMessageW(wnd->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar));
    SendMessageW(wnd->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 300), 0);
    EXPECT_TRUE(MatchesSequence(seq, {"hscroll(5,-7,177)", "vscroll(8,0,177)", "vscroll(4,300,none)"}));
}

// ---------------------------------------------------------------------------------------------
// The matcher itself

TEST(MessageSequenceMatcher, OptionalEntriesMayComeAnyNumberOfTimesOrNot)
{
    const ExpectedSequence expected{"a", Optional("noise"), "b"};
    for (const std::vector<std::string>& recorded :
         std::vector<std::vector<std::string>>{{"a", "b"}, {"a", "noise", "b"}, {"a", "noise", "noise", "b"}}) {
        EXPECT_EQ(CompareSequence(recorded, expected), "");
    }
    // An optional entry equal to the required one after it must not swallow it.
    EXPECT_EQ(CompareSequence({"n", "b"}, {Optional("n"), "n", "b"}), "");
    EXPECT_EQ(CompareSequence({}, {Optional("n")}), "");
}

TEST(MessageSequenceMatcher, ReportsTheFirstDifference)
{
    struct Case {
        std::vector<std::string> recorded;
        ExpectedSequence expected;
        std::string firstLine;
    };
    // clang-format off
    const Case cases[] = {
        {{"a", "b", "x", "d"}, {"a", "b", "c", "d"}, "first difference at index 2: expected \"c\", got \"x\""},
        {{"a"}, {"a", "b"}, "first difference at index 1: expected \"b\", got end of sequence"},
        {{"a", "b"}, {"a"}, "first difference at index 1: expected end of sequence, got \"b\""},
        {{"a", "z"}, {"a", Optional("n"), "b"},
         "first difference at index 1: expected optional \"n\" or \"b\", got \"z\""},
        {{"a", "z"}, {"a", Optional("n")},
         "first difference at index 1: expected optional \"n\" or end of sequence, got \"z\""},
        // Every reading that got as far is listed.
        {{"n", "x"}, {Optional("n"), "n", "b"},
         "first difference at index 1: expected optional \"n\" or \"n\" or \"b\", got \"x\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string report = CompareSequence(c.recorded, c.expected);
        EXPECT_EQ(report.substr(0, report.find('\n')), c.firstLine);
    }
}

// A tiny sequence recorded at real windows, with one deliberate mismatch.
TEST(MessageSequenceMatcher, RecordsRealMessagesWithTheTestsOwnEvents)
{
    HostWindow host;
    HWND button = CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 40, 20, host.hwnd(),
                                  reinterpret_cast<HMENU>(5), nullptr, nullptr);
    MessageSequence seq;
    {
        MessageWatch atButton(seq, button, "button", {BM_CLICK, BM_SETCHECK});
        MessageWatch atHost(seq, host.hwnd(), "host", {WM_COMMAND});
        SendMessageW(button, BM_CLICK, 0, 0);
        seq.Record(DescribeBatch({{102, 1}, {103, 0}}));
    }
    SendMessageW(button, BM_SETCHECK, 1, 0);  // not watched any more
    EXPECT_TRUE(MatchesSequence(seq, {"button: BM_CLICK", "host: WM_COMMAND(5,BN_CLICKED)", "callback(102,1;103,0)"}));

    const std::string report = CompareSequence(seq.entries(), {"button: BM_CLICK", "callback(102,1;103,0)"});
    EXPECT_EQ(
        report,
        "first difference at index 1: expected \"callback(102,1;103,0)\", got \"host: WM_COMMAND(5,BN_CLICKED)\"\n"
        "recorded (3):\n"
        "   0  button: BM_CLICK\n"
        " > 1  host: WM_COMMAND(5,BN_CLICKED)\n"
        "   2  callback(102,1;103,0)\n"
        "expected (2):\n"
        "   0  button: BM_CLICK\n"
        "   1  callback(102,1;103,0)\n");
    const ::testing::AssertionResult result = MatchesSequence(seq, {"button: BM_CLICK"});
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("recorded (3)"), std::string::npos);
}

}  // namespace
