// The preset commands and the question dialog, driven as a user does: the buttons of a real
// panel, the dialog answered from a watcher thread, the registry read back.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <climits>
#include <functional>
#include <string>

#include "CrvGuiCompLib.h"
#include "VexaAudioCorvane3.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "presets/preset_store.h"
#include "presets/query_dialog.h"
#include "skin/control_factory.h"
#include "afx_printers.h"
#include "dialog_driving.h"
#include "test_panel.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

// Polls every 10 ms for up to 300 rounds, so it gives up with null after about three seconds. Once
// found, the dialog gets another 30 ms before the caller drives it.
HWND WaitForModal(DWORD threadId, HWND except = nullptr)
{
    for (int i = 0; i < 300; ++i) {
        if (HWND h = FindModal(threadId, except)) {
            Sleep(30);
            return h;
        }
        Sleep(10);
    }
    return nullptr;
}

class PresetCommandTest : public TestPanelFixture {
protected:
    // Hides the fixture's Open to add the preset controls and a fixed starting state. The log is
    // cleared last, so a test sees only what its own actions cause. Null means the panel did not
    // open, and callers assert on that.
    CGuiContainer* Open(const char* init = "ZP11")
    {
        CGuiContainer* panel = TestPanelFixture::Open(init, PresetControls);
        if (!panel) return nullptr;
        panel->SetParameter(IDC_RENDER_ON, 1);
        // External speakers: a current preset is kept per output device type.
        panel->SetParameter(IDP_OUTPUT_DEVICE_TYPE, 2);
        log.Clear();
        return panel;
    }
    // The user picks an entry of the preset list.
    static void Select(CGuiContainer* panel, int index)
    {
        HWND combo = panel->GetDlgItem(IDC_PRESET_LIST);
        // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE a
        // real pick would raise has to be sent by hand.
        SendMessageW(combo, CB_SETCURSEL, index, 0);
        SendMessageW(panel->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PRESET_LIST, CBN_SELCHANGE), (LPARAM)combo);
    }
    static std::vector<std::wstring> ComboItems(CGuiContainer* panel)
    {
        // The qualification is needed: inside the class the plain name finds this member, which
        // takes a panel and not a window handle.
        return testing_support::ComboItems(panel->GetDlgItem(IDC_PRESET_LIST));
    }
    static std::vector<std::wstring> TableNames(int set = 0)
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < PresetTable(set).GetSize(); ++i) names.push_back(PresetTable(set)[i].m_strName.str());
        return names;
    }
    // The custom presets as the registry holds them, read back by a fresh load.
    static std::vector<std::wstring> StoredCustomNames(CGuiContainer* panel)
    {
        PresetTable(0).RemoveAll();
        LoadPresets(panel->PresetContextOf());
        return TableNames();
    }
};

TEST_F(PresetCommandTest, SaveTrimsTheNameAndStoresTheState)
{
    CGuiContainer* panel = Open();
    ASSERT_NE(panel, nullptr);
    panel->SetParameter(IDC_STEREO, 1);
    panel->SetParameter(IDC_STEREO_AMOUNT, 33);
    std::wstring asked;
    ModalWatcher watcher([&](HWND dlg) {
        asked = Texts(dlg);
        Type(dlg, L"  Evening  ");
        Press(dlg, IDOK);
    });
    SendMessageW(panel->GetDlgItem(IDC_SAVE_PRESET), BM_CLICK, 0, 0);
    ASSERT_TRUE(watcher.answered());
    EXPECT_NE(asked.find(L"Custom Preset|"), std::wstring::npos) << asked;
    EXPECT_NE(asked.find(L"Save custom preset as:|"), std::wstring::npos) << asked;
    EXPECT_EQ(PanelProbe(panel).Preset().name, L"Evening");
    EXPECT_EQ(ComboItems(panel), std::vector<std::wstring>{L"Evening"});
    // The host hears of the saved preset through one control's value.
    EXPECT_TRUE(MatchesSequence(
        log, {Optional("UpdatePanelState"), "callback(103,0)", Optional("UpdatePanelState"), "OnControlChanged(152)"}));
    EXPECT_EQ(PanelProbe(panel).Preset().modified, 0);

    const std::vector<std::wstring> stored = StoredCustomNames(panel);
    ASSERT_EQ(stored, std::vector<std::wstring>{L"Evening"});
    const CSinglePreset& saved = PresetTable(0)[0];
    EXPECT_EQ(saved.m_values.at(IDC_STEREO), 1);
    EXPECT_EQ(saved.m_values.at(IDC_STEREO_AMOUNT), 33);
    EXPECT_EQ(saved.m_values.count(IDC_RENDER_ON), 0u);  // master switches are never stored
    EXPECT_EQ(saved.m_values.count(119), 0u);
}

TEST_F(PresetCommandTest, SameNameInOtherLetterCaseOverwritesInPlace)
{
    CGuiContainer* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The last field tells the kinds apart: 0 is a custom preset, 1 a factory one.
    PresetTable(0).Add(CSinglePreset{{{107, 0}}, {}, L"Night", 0});
    PresetTable(0).Add(CSinglePreset{{{107, 0}}, {}, L"Party", 0});
    SavePresets(panel->PresetContextOf());
    panel->FillPresetList(0);
    panel->SetParameter(IDC_STEREO, 1);
    ModalWatcher watcher([&](HWND dlg) {
        Type(dlg, L"NIGHT");
        Press(dlg, IDOK);
    });
    SendMessageW(panel->GetDlgItem(IDC_SAVE_PRESET), BM_CLICK, 0, 0);
    ASSERT_TRUE(watcher.answered());
    // The entry keeps position 0 but takes the new spelling, and the count stays at two: "NIGHT"
    // replaced "Night" and was not appended after "Party".
    EXPECT_EQ(TableNames(), (std::vector<std::wstring>{L"NIGHT", L"Party"}));
    EXPECT_EQ(PresetTable(0)[0].m_values.at(IDC_STEREO), 1);
}

TEST_F(PresetCommandTest, NameDialogRefusesBlankAndFactoryNames)
{
    CGuiContainer* panel = Open();
    ASSERT_NE(panel, nullptr);
    PresetTable(0).Add(CSinglePreset{{}, {}, L"Music", 1});
    panel->FillPresetList(0);
    // Each flag starts at the opposite of what is expected, so a handler that never gets that far
    // fails the test.
    bool okWhenEmpty = true, openAfterBlank = false, openAfterFactory = false;
    std::wstring refusal;
    ModalWatcher watcher([&](HWND dlg) {
        Type(dlg, L"");
        Sleep(50);
        okWhenEmpty = IsWindowEnabled(GetDlgItem(dlg, IDOK)) != FALSE;
        // Blanks only: OK is there, but the name check keeps the dialog open without a word.
        Type(dlg, L"   ");
        Press(dlg, IDOK);
        Sleep(150);
        // Still visible with no second dialog of the same thread means a silent refusal; passing
        // dlg as the exception keeps the search from finding the name dialog itself.
        openAfterBlank = IsWindowVisible(dlg) && !FindModal(GetWindowThreadProcessId(dlg, nullptr), dlg);
        Type(dlg, L"Music");
        Press(dlg, IDOK);
        // The refusal comes as a message over the open name dialog.
        if (HWND message = WaitForModal(GetWindowThreadProcessId(dlg, nullptr), dlg)) {
            refusal = Texts(message);
            Press(message, IDOK);
        }
        Sleep(150);
        openAfterFactory = IsWindow(dlg) && IsWindowVisible(dlg);
        // The name dialog is still open after both refusals, and the click on the save button
        // would not return without this cancel.
        Press(dlg, IDCANCEL);
    });
    SendMessageW(panel->GetDlgItem(IDC_SAVE_PRESET), BM_CLICK, 0, 0);
    ASSERT_TRUE(watcher.answered());
    EXPECT_FALSE(okWhenEmpty);
    EXPECT_TRUE(openAfterBlank);
    EXPECT_NE(refusal.find(L"Cannot save a factory preset"), std::wstring::npos) << refusal;
    EXPECT_TRUE(openAfterFactory);
    EXPECT_EQ(TableNames(), std::vector<std::wstring>{L"Music"});
}

TEST_F(PresetCommandTest, DeleteAsksAndNeverDeletesAFactoryPreset)
{
    CGuiContainer* panel = Open();
    ASSERT_NE(panel, nullptr);
    PresetTable(0).Add(CSinglePreset{{}, {}, L"Music", 1});
    PresetTable(0).Add(CSinglePreset{{{107, 1}}, {}, L"Mine", 0});
    PresetTable(0).Add(CSinglePreset{{{107, 0}}, {}, L"Last", 0});
    SavePresets(panel->PresetContextOf());
    panel->FillPresetList(0);

    // A factory preset: its delete button is disabled, but the command still asks, and yes
    // deletes nothing.
    Select(panel, 0);
    ASSERT_EQ(PanelProbe(panel).Preset().name, L"Music");
    EXPECT_FALSE(IsWindowEnabled(panel->GetDlgItem(IDC_DELETE_PRESET)));
    std::wstring question;
    {
        ModalWatcher watcher([&](HWND dlg) {
            question = Texts(dlg);
            Press(dlg, IDYES);
        });
        SendMessageW(panel->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_DELETE_PRESET, BN_CLICKED), 0);
        ASSERT_TRUE(watcher.answered());
    }
    EXPECT_NE(question.find(L"Are you sure you want to delete the preset \"Music\"?"), std::wstring::npos) << question;
    EXPECT_EQ(TableNames().size(), 3u);

    // The last preset: the new last one becomes current and is applied.
    Select(panel, 2);
    ASSERT_EQ(PanelProbe(panel).Preset().name, L"Last");
    log.Clear();
    {
        ModalWatcher watcher([&](HWND dlg) { Press(dlg, IDYES); });
        SendMessageW(panel->GetDlgItem(IDC_DELETE_PRESET), BM_CLICK, 0, 0);
        ASSERT_TRUE(watcher.answered());
    }
    EXPECT_EQ(TableNames(), (std::vector<std::wstring>{L"Music", L"Mine"}));
    EXPECT_EQ(PanelProbe(panel).Preset().name, L"Mine");
    EXPECT_EQ(ComboItems(panel), (std::vector<std::wstring>{L"Music", L"Mine"}));
    EXPECT_EQ(StoredCustomNames(panel), std::vector<std::wstring>{L"Mine"});
}

TEST_F(PresetCommandTest, DeletingTheOnlyCustomPresetLeavesNoName)
{
    CGuiContainer* panel = Open();
    ASSERT_NE(panel, nullptr);
    PresetTable(0).Add(CSinglePreset{{{107, 1}}, {}, L"Only", 0});
    SavePresets(panel->PresetContextOf());
    panel->FillPresetList(0);
    Select(panel, 0);
    ASSERT_EQ(ReadCurrentPresetIndex(panel->PresetContextOf()), 0);
    log.Clear();
    {
        ModalWatcher watcher([&](HWND dlg) { Press(dlg, IDYES); });
        SendMessageW(panel->GetDlgItem(IDC_DELETE_PRESET), BM_CLICK, 0, 0);
        ASSERT_TRUE(watcher.answered());
    }
    EXPECT_TRUE(PresetTable(0).IsEmpty());
    EXPECT_EQ(PanelProbe(panel).Preset().name, L"");
    EXPECT_EQ(ReadCurrentPresetIndex(panel->PresetContextOf()), -1);
    EXPECT_TRUE(StoredCustomNames(panel).empty());
}

TEST_F(PresetCommandTest, HostFactoryPresetsGoBeforeTheCustomOnes)
{
    CGuiContainer* panel = Open();
    ASSERT_NE(panel, nullptr);
    PresetTable(0).Add(CSinglePreset{{}, {}, L"Mine", 0});
    const int32_t ids[] = {107, 108, 107};
    const int32_t values[] = {1, 20, 0};
    EXPECT_EQ(KelvarCrvGUI_AddPreset(panel->m_hWnd, L"  Music ", 3, ids, values), 1);
    EXPECT_EQ(KelvarCrvGUI_AddPreset(panel->m_hWnd, L"Loud", 0, nullptr, nullptr), 1);
    EXPECT_EQ(TableNames(), (std::vector<std::wstring>{L"Music", L"Loud", L"Mine"}));
    EXPECT_EQ(PresetTable(0)[0].m_values.at(107), 0);  // a repeated identifier keeps its last value
    EXPECT_EQ(ComboItems(panel), (std::vector<std::wstring>{L"Music", L"Loud", L"Mine"}));
    // Counts the arrays cannot back add nothing; a negative count is a preset without values.
    EXPECT_EQ(KelvarCrvGUI_AddPreset(panel->m_hWnd, L"Broken", 2, nullptr, values), 1);
    EXPECT_EQ(TableNames().size(), 3u);
    for (int32_t count : {-1, INT32_MIN}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(KelvarCrvGUI_AddPreset(panel->m_hWnd, L"Empty", count, ids, values), 1);
        ASSERT_EQ(TableNames(), (std::vector<std::wstring>{L"Music", L"Loud", L"Empty", L"Mine"}));
        EXPECT_EQ(PresetTable(0)[2].m_bFactory, 1);
        EXPECT_TRUE(PresetTable(0)[2].m_values.empty());
        EXPECT_EQ(ComboItems(panel), TableNames());
        PresetTable(0).RemoveAt(2);
    }
    // A null name removes the factory presets and keeps the custom ones.
    EXPECT_EQ(KelvarCrvGUI_AddPreset(panel->m_hWnd, nullptr, 5, nullptr, nullptr), 1);
    EXPECT_EQ(TableNames(), std::vector<std::wstring>{L"Mine"});
    EXPECT_TRUE(recorder.batches.empty());
}

// The table is shared: what the host adds or removes through one page, every open page of that
// set lists at once, each with its current preset; a page of another set keeps its list.
TEST_F(PresetCommandTest, HostFactoryPresetsChangeTheListOfEveryPageOfTheSet)
{
    CGuiContainer* first = Open();
    CGuiContainer* second = Open("ZP21");
    CGuiContainer* capture = TestPanelFixture::Open("ZP25", PresetControls, 2);
    ASSERT_TRUE(first && second && capture);
    PresetTable(0).Add(CSinglePreset{{}, {}, L"Mine", 0});
    PresetTable(2).Add(CSinglePreset{{}, {}, L"Voice", 1});
    capture->FillPresetList(2);
    const std::vector<std::wstring> captureList = ComboItems(capture);
    ASSERT_EQ(captureList, std::vector<std::wstring>{L"Voice"});
    const int32_t ids[] = {103};
    const int32_t values[] = {1};

    ASSERT_EQ(KelvarCrvGUI_AddPreset(first->m_hWnd, L"Music", 1, ids, values), 1);
    ASSERT_EQ(KelvarCrvGUI_AddPreset(first->m_hWnd, L"Movies", 1, ids, values), 1);
    for (CGuiContainer* page : {first, second})
        EXPECT_EQ(ComboItems(page), (std::vector<std::wstring>{L"Music", L"Movies", L"Mine"}));
    ASSERT_EQ(KelvarCrvGUI_AddPreset(second->m_hWnd, L"Gaming", 0, nullptr, nullptr), 1);
    EXPECT_EQ(ComboItems(first), (std::vector<std::wstring>{L"Music", L"Movies", L"Gaming", L"Mine"}));

    // The user chose a factory preset on the first page; the host removes them through the
    // second: neither page lists or shows one any more.
    Select(first, 0);
    ASSERT_EQ(PanelProbe(first).Preset().name, L"Music");
    ASSERT_EQ(KelvarCrvGUI_AddPreset(second->m_hWnd, nullptr, 0, nullptr, nullptr), 1);
    for (CGuiContainer* page : {first, second}) {
        EXPECT_EQ(ComboItems(page), std::vector<std::wstring>{L"Mine"});
        const CString shown = AfxGetWindowText(page->GetDlgItem(IDC_PRESET_LIST));
        EXPECT_TRUE(shown.IsEmpty() || shown == L"Mine") << shown;
        EXPECT_EQ(PanelProbe(page).Preset().name, shown);
    }
    EXPECT_EQ(ComboItems(capture), captureList);
    EXPECT_EQ(TableNames(2), std::vector<std::wstring>{L"Voice"});
}

TEST_F(PresetCommandTest, TechnologyPromptWritesTheFlagOnlyOnOk)
{
    CGuiContainer* panel = Open();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int answer;
        int32_t expected;
    };
    // The box is checked in both rounds, so only the closing button differs: OK writes 1, Cancel
    // leaves the 0 set at the start of the round.
    for (const Case& c : {Case{IDOK, 1}, Case{IDCANCEL, 0}}) {
        int32_t flag = 0;
        std::wstring texts;
        ModalWatcher watcher([&](HWND dlg) {
            texts = Texts(dlg);
            SendMessageW(GetDlgItem(dlg, IDC_QUERY_CHECK), BM_SETCHECK, BST_CHECKED, 0);
            Press(dlg, c.answer);
        });
        EXPECT_EQ(KelvarCrvGUI_PromptTechnologyChange(panel->m_hWnd, L"VexaBeam", L"VexaEC", &flag), 1);
        ASSERT_TRUE(watcher.answered());
        EXPECT_NE(texts.find(L"In order to enable VexaBeam, VexaEC is disabled."), std::wstring::npos) << texts;
        EXPECT_NE(texts.find(L"Don't remind me again."), std::wstring::npos) << texts;
        EXPECT_EQ(flag, c.expected) << c.answer;
    }
    // Null names and a null flag are shown as empty and not written.
    ModalWatcher watcher;
    EXPECT_EQ(KelvarCrvGUI_PromptTechnologyChange(panel->m_hWnd, nullptr, nullptr, nullptr), 1);
    EXPECT_TRUE(watcher.answered());
}

TEST_F(PresetCommandTest, QuestionDialogFollowsTheReadingDirection)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        HostWindow h(900, 600);
        // Set before the panel is created, so that the panel and its dialog come up under a
        // mirrored host.
        if (rtl) SetWindowLongW(h.hwnd(), GWL_EXSTYLE, GetWindowLongW(h.hwnd(), GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
        HWND hPanel = KelvarCrvGUI_Initialize(h.hwnd(), "ZP11", 0, nullptr, nullptr);
        ASSERT_NE(hPanel, nullptr);
        LONG_PTR exStyle = 0;
        RECT yes = {}, no = {};
        ModalWatcher watcher([&](HWND dlg) {
            exStyle = GetWindowLongPtrW(dlg, GWL_EXSTYLE);
            // Window rectangles are in screen coordinates, which mirroring does not flip, so
            // comparing the left edges gives the order as seen on screen.
            GetWindowRect(GetDlgItem(dlg, IDYES), &yes);
            GetWindowRect(GetDlgItem(dlg, IDNO), &no);
            Press(dlg, IDNO);
        });
        EXPECT_EQ(AskYesNo(FindPanel(hPanel), L"Delete Preset", L"Sure?"), IDNO);
        ASSERT_TRUE(watcher.answered());
        EXPECT_EQ((exStyle & WS_EX_LAYOUTRTL) != 0, rtl);
        // Yes is the right-hand button left to right, the left-hand one right to left.
        EXPECT_EQ(yes.left > no.left, !rtl) << yes.left << " " << no.left;
        KelvarCrvGUI_Uninitialize(hPanel);
    }
}

// The question opens over the page that asks it, in a left-to-right or a mirrored host, and
// whole on the monitor even when its host lies across the screen's edge.
TEST_F(PresetCommandTest, QuestionDialogOpensOverItsPanelOnTheScreen)
{
    struct Case {
        const char* where;
        bool rtl;
        int x, y;      // the host's place; INT_MIN: at the work area's right edge, mostly beyond
        bool centred;  // the dialog fits over the panel's centre
    };
    // clang-format off
    const Case cases[] = {
        {"host at the screen's corner", false, 0, 0, true},
        {"mirrored host at the screen's corner", true, 0, 0, true},
        {"mirrored host further in", true, 200, 150, true},
        {"host across the right edge", false, INT_MIN, 100, false},
        {"mirrored host across the right edge", true, INT_MIN, 100, false},
        {"mirrored host across the left and top edges", true, -700, -400, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        HostWindow h(900, 600, c.rtl ? WS_EX_LAYOUTRTL : 0);
        const RECT work = WorkAreaOf(h.hwnd());
        const int x = c.x == INT_MIN ? work.right - 150 : c.x;
        SetWindowPos(h.hwnd(), nullptr, x, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        HWND hPanel = KelvarCrvGUI_Initialize(h.hwnd(), "ZP11", 0, nullptr, nullptr);
        ASSERT_NE(hPanel, nullptr);
        RECT dialog = {};
        ModalWatcher watcher([&](HWND dlg) {
            GetWindowRect(dlg, &dialog);
            Press(dlg, IDNO);
        });
        EXPECT_EQ(AskYesNo(FindPanel(hPanel), L"Delete Preset", L"Sure?"), IDNO);
        ASSERT_TRUE(watcher.answered());
        RECT panel;
        GetWindowRect(hPanel, &panel);
        EXPECT_GE(dialog.left, work.left);
        EXPECT_GE(dialog.top, work.top);
        EXPECT_LE(dialog.right, work.right);
        EXPECT_LE(dialog.bottom, work.bottom);
        if (c.centred) {
            EXPECT_NEAR(dialog.left + dialog.right, panel.left + panel.right, 2);
            EXPECT_NEAR(dialog.top + dialog.bottom, panel.top + panel.bottom, 2);
        }
        KelvarCrvGUI_Uninitialize(hPanel);
    }
}

// ---------------------------------------------------------------------------------------------
// A host that lets the panel go from inside its own callback

SIZE_T PrivateBytes()
{
    // PrivateUsage exists only in the extended structure, hence its size in cb and in the call,
    // and the cast. Should the query fail, the zeroed structure yields 0.
    PROCESS_MEMORY_COUNTERS_EX pmc = {};
    pmc.cb = sizeof(pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof(pmc));
    return pmc.PrivateUsage;
}

TEST_F(PresetCommandTest, CallbackMayUninitialiseThePanelDuringAnyCommand)
{
    const std::function<void(CGuiContainer*)> actions[] = {
        [](CGuiContainer* p) { SendMessageW(p->GetDlgItem(IDC_STEREO), BM_CLICK, 0, 0); },
        [](CGuiContainer* p) {
            SendMessageW(p->GetDlgItem(IDC_PRESET_LIST), CB_SETCURSEL, 0, 0);
            SendMessageW(p->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PRESET_LIST, CBN_SELCHANGE),
                         (LPARAM)p->GetDlgItem(IDC_PRESET_LIST));
        },
        [](CGuiContainer* p) {
            // The handle is fetched once because the key-down may already destroy the panel; p
            // must not be touched after it. The key-up then goes to a dead handle, which merely
            // fails.
            HWND s = p->GetDlgItem(IDC_STEREO_AMOUNT);
            SendMessageW(s, WM_KEYDOWN, VK_RIGHT, 1);
            SendMessageW(s, WM_KEYUP, VK_RIGHT, 0xC0000001);
        },
    };
    // A second panel keeps the shared skin up, so that each round costs only its own panel.
    ASSERT_NE(Open(), nullptr);
    SIZE_T warm = 0;
    for (int round = 0; round < 230; ++round) {
        // The first 30 rounds let caches and heaps fill before the baseline is taken. The
        // remaining 200 may add less than 2 MiB in total, about 10 KB a round, so a panel leaking
        // more than that shows.
        if (round == 30) warm = PrivateBytes();
        CGuiContainer* panel = Open();
        ASSERT_NE(panel, nullptr);
        // The table outlives the panels, so without this it would gain an entry each round and
        // selecting index 0 would not be sure to hit the new one.
        PresetTable(0).RemoveAll();
        PresetTable(0).Add(CSinglePreset{{{107, 1}, {108, 40}}, {}, L"Music", 1});
        panel->FillPresetList(0);
        // Copied while the panel lives: the pointer dangles once the action returns, and the
        // checks below use only the handle.
        HWND h = panel->m_hWnd;
        int calls = 0;
        recorder.onBatch = [&](const Pairs&) {
            ++calls;
            EXPECT_EQ(KelvarCrvGUI_Uninitialize(h), 1);
        };
        actions[round % 3](panel);
        EXPECT_EQ(calls, 1) << round;
        EXPECT_EQ(FindPanel(h), nullptr);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(CGuiContainer::LiveCount(), 1) << round;
        // The lambda refers to h and calls, which end with this round, so it must not stay
        // installed while the next panel opens.
        recorder.onBatch = nullptr;
    }
    const SIZE_T after = PrivateBytes();
    EXPECT_LT(after, warm + 2 * 1024 * 1024) << warm << " -> " << after;
}

TEST_F(PresetCommandTest, CallbackMayUninitialiseThePanelThatIsBeingCreated)
{
    // Has to be in the registry before Initialize, since the callback under test comes during
    // creation.
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 6);
    struct Host {
        static void Callback(const int32_t*, const int32_t*, int32_t, void* user)
        {
            auto* self = static_cast<Host*>(user);
            // Counted so the test can require exactly one callback. When a child is destroyed,
            // GetWindow on its dead handle gives null and the walk ends.
            ++self->calls;
            // The panel is not the host's yet; it can still only find it among its children.
            for (HWND child = GetWindow(self->parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                self->result = KelvarCrvGUI_Uninitialize(child);
        }
        HWND parent;
        // Stays at -1 if the callback finds no child, which sets that case apart from the 1 of a
        // successful call.
        int calls = 0, result = -1;
    } h{host.hwnd()};
    // The panel is gone before creation finishes, so the host must get null and not a dead handle.
    EXPECT_EQ(KelvarCrvGUI_Initialize(host.hwnd(), "ZP20", 0, &Host::Callback, &h), nullptr);
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.result, 1);
    EXPECT_EQ(CGuiContainer::LiveCount(), 0);
}

}  // namespace
