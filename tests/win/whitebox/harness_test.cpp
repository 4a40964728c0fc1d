// The test helpers themselves, where a fault would make other tests pass for the wrong reason.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace testing_support;

namespace {

TEST(Harness, ModalWatcherAnswersTheDialogOfThisThread)
{
    HostWindow owner;
    ModalWatcher watcher;
    const int answer = MessageBoxW(owner.hwnd(), L"Delete the preset?", L"Question", MB_OKCANCEL);
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(watcher.answered());
    bool sawText = false;
    for (const std::wstring& t : watcher.texts()) sawText = sawText || t == L"Delete the preset?";
    EXPECT_TRUE(sawText);

    ModalWatcher cancel([](HWND dlg) { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    EXPECT_EQ(MessageBoxW(owner.hwnd(), L"Again?", L"Question", MB_OKCANCEL), IDCANCEL);
}

TEST(Harness, PumpUntilIsBounded)
{
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(PumpUntil([] { return false; }, 100));
    EXPECT_GE(GetTickCount64() - start, 100u);
    HostWindow w;
    PostMessageW(w.hwnd(), WM_NULL, 0, 0);
    int n = 0;
    EXPECT_TRUE(PumpUntil([&] { return ++n > 2; }, 1000));
}

}  // namespace
