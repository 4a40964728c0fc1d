// What a page takes from outside its own code: private messages that any process can post to
// it, and a host that lets the page go while one of the page's dialogs is up.
#include <gtest/gtest.h>

#include <string>

#include "dll.h"

using namespace testing_support;

namespace {

constexpr int kBassOn = VEXA_PARAM_BASS_ON;

// Runs the forged-message poster against the page inside `host`, answering what it sends
// while it runs; returns its exit code (the messages the system took), or -100 when it did not
// run to its end.
int RunPoster(HWND host)
{
    std::wstring command =
        L"\"" + Beside(L"forged_poster.exe") + L"\" " + std::to_wstring(reinterpret_cast<uintptr_t>(host));
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return -100;
    const ULONGLONG begin = GetTickCount64();
    DWORD wait = WAIT_TIMEOUT;
    while (GetTickCount64() - begin < 15000) {
        wait = MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, 100, QS_ALLINPUT);
        if (wait == WAIT_OBJECT_0) break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    DWORD code = static_cast<DWORD>(-100);
    if (wait == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
    else TerminateProcess(info.hProcess, 9);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<int>(code);
}

// Dispatches until every message posted to the thread so far has been handled: posted
// messages come off the queue in order, so a marker posted now arrives after them.
void DrainPosted()
{
    constexpr UINT kMarker = WM_APP + 0x3A;
    PostThreadMessageW(GetCurrentThreadId(), kMarker, 0, 0);
    PumpUntil([&] {
        MSG msg;
        return PeekMessageW(&msg, nullptr, kMarker, kMarker, PM_REMOVE) != FALSE;
    });
    PumpMessages(20);
}

// A stereo page works whatever endpoint the machine has: its channel count is fixed at two.
void StereoPages() { SetDword(HKEY_LOCAL_MACHINE, L"Software\\Kelvar Audio\\VexaAudio\\General", L"DebugChannels", 2); }

class UntrustedMessagesTest : public DllHostTest {};

// Device-state messages carrying made-up identifier pointers, property and slider messages
// with garbage, from another process: the host lives, nothing reaches its callback, and the
// page still answers a click and takes a parameter.
TEST_F(UntrustedMessagesTest, ForgedMessagesFromAnotherProcessAreOnlySignals)
{
    StereoPages();
    CallbackRecorder rec;
    HWND page = dll.Initialize(host.hwnd(), "ZP11", 0, CallbackRecorder::Callback, &rec);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(dll.SetParameter(page, VEXA_PARAM_OUTPUT_DEVICE_TYPE, 2), 1);
    ASSERT_EQ(dll.SetParameter(page, VEXA_PARAM_RENDER_ON, 1), 1);
    HWND bass = GetDlgItem(page, kBassOn);
    ASSERT_NE(bass, nullptr);
    ASSERT_TRUE(IsWindowEnabled(bass));
    rec.batches.clear();

    const int taken = RunPoster(host.hwnd());
    ASSERT_GT(taken, 0) << "the poster did not run (exit code " << taken << ")";
    DrainPosted();

    ASSERT_TRUE(IsWindow(page));
    EXPECT_TRUE(rec.batches.empty()) << "a forged message was told to the host as a change";

    const LRESULT before = SendMessageW(bass, BM_GETCHECK, 0, 0);
    SendMessageW(bass, BM_CLICK, 0, 0);
    ASSERT_EQ(rec.batches.size(), 1u);
    EXPECT_EQ(rec.batches[0], (Pairs{{kBassOn, before == BST_CHECKED ? 0 : 1}}));
    EXPECT_EQ(dll.SetParameter(page, kBassOn, before == BST_CHECKED ? 1 : 0), 1);
    EXPECT_EQ(SendMessageW(bass, BM_GETCHECK, 0, 0), before);
    EXPECT_EQ(dll.Uninitialize(page), 1);
}

// A dialog of the page, raised by a host call or a click, while the host lets the page go from
// a timer or a posted message.
struct DialogCase {
    const char* name;
    bool bPrompt;         // the technology prompt; else the preset-name dialog of the save button
    bool bDestroyParent;  // the parent window is closed by a posted message; else the page is uninitialised
};

class PageGoneUnderDialogTest : public DllHostTest, public ::testing::WithParamInterface<DialogCase> {};

struct DialogScene {
    const Dll* dll = nullptr;
    HWND page = nullptr;
    HWND parent = nullptr;
    bool bDestroyParent = false;
    HWND dialog = nullptr;
    ULONGLONG goneAt = 0;
    int uninitialized = -1;
    bool bOutlived = false;
};
DialogScene* g_pScene = nullptr;

void CALLBACK WatchDialog(HWND, UINT, UINT_PTR, DWORD)
{
    DialogScene& s = *g_pScene;
    if (!s.goneAt) {
        HWND dialog = FindShownWindow(L"#32770");
        if (!dialog) return;
        s.dialog = dialog;
        s.goneAt = GetTickCount64();
        if (s.bDestroyParent) PostMessageW(s.parent, WM_CLOSE, 0, 0);
        else s.uninitialized = s.dll->Uninitialize(s.page);
    } else if (IsWindow(s.dialog) && IsWindowVisible(s.dialog) && GetTickCount64() - s.goneAt > 500) {
        // The dialog outlived its page: closed as a user would, so that the test ends.
        s.bOutlived = true;
        PostMessageW(s.dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

TEST_P(PageGoneUnderDialogTest, DialogEndsWithItsPageAndTheCallReturns)
{
    const DialogCase& c = GetParam();
    // A frame of the host's inside its top-level window, which owns the dialog.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 800, 580, host.hwnd(), nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    StereoPages();
    CallbackRecorder rec;
    HWND page = dll.Initialize(parent, "ZP11", 0, CallbackRecorder::Callback, &rec);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(dll.SetParameter(page, VEXA_PARAM_OUTPUT_DEVICE_TYPE, 2), 1);
    ASSERT_EQ(dll.SetParameter(page, VEXA_PARAM_RENDER_ON, 1), 1);
    rec.batches.clear();

    DialogScene scene;
    scene.dll = &dll;
    scene.page = page;
    scene.parent = parent;
    scene.bDestroyParent = c.bDestroyParent;
    g_pScene = &scene;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, WatchDialog);
    ASSERT_NE(timer, 0u);
    int32_t flag = 7;
    if (c.bPrompt) {
        EXPECT_EQ(dll.PromptTechnologyChange(page, L"A", L"B", &flag), 1);
    } else {
        HWND save = GetDlgItem(page, kSavePreset);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(IsWindowEnabled(save));
        SendMessageW(save, BM_CLICK, 0, 0);
    }
    KillTimer(nullptr, timer);
    g_pScene = nullptr;

    ASSERT_NE(scene.goneAt, 0u) << "no dialog was shown";
    EXPECT_FALSE(scene.bOutlived) << "the dialog stayed up after its page went";
    EXPECT_FALSE(IsWindow(scene.dialog));
    EXPECT_EQ(FindShownWindow(L"#32770"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(host.hwnd())) << "the dialog's owner was left disabled";
    EXPECT_FALSE(IsWindow(page));
    // As for a dialog closed without OK: the flag keeps its value, nothing is saved or told.
    EXPECT_EQ(flag, 7);
    EXPECT_TRUE(rec.batches.empty());
    if (c.bDestroyParent) {
        EXPECT_EQ(dll.Uninitialize(page), 1);  // the object waited for the host
    } else {
        EXPECT_EQ(scene.uninitialized, 1);
        EXPECT_EQ(dll.Uninitialize(page), 0);
    }
    if (IsWindow(parent)) DestroyWindow(parent);
}

// clang-format off
const DialogCase kDialogCases[] = {
    {"PromptUninitialized", true, false},
    {"PromptParentClosed", true, true},
    {"PresetNameUninitialized", false, false},
    {"PresetNameParentClosed", false, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Dialogs, PageGoneUnderDialogTest, ::testing::ValuesIn(kDialogCases),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
