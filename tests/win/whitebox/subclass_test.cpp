// The window layer's subclass helper: a handler in front of a window's own procedure, which
// answers, passes on, or throws without harm, and goes with its window.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

#include "afx/afxsubclass.h"

namespace {

// WM_APP counts and answers 42; with wParam 1 it throws instead.
LRESULT CountingHandler(HWND, UINT uMsg, WPARAM wParam, LPARAM, void* pOwner, bool& bHandled)
{
    if (uMsg != WM_APP) return 0;
    ++*static_cast<int*>(pOwner);
    if (wParam == 1) throw std::runtime_error("a handler that fails");
    bHandled = true;
    return 42;
}

TEST(SubclassTest, AHandlerAnswersPassesOnOrThrowsWithoutHarmAndGoesWithItsWindow)
{
    HWND h = CreateWindowExW(0, L"STATIC", L"own", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    int calls = 0;
    ASSERT_TRUE(AfxSubclass(h, CountingHandler, &calls));
    EXPECT_EQ(SendMessageW(h, WM_APP, 0, 0), 42);
    // The exception stops at the boundary; the window's own procedure answers (0 for a static).
    EXPECT_EQ(SendMessageW(h, WM_APP, 1, 0), 0);
    EXPECT_EQ(calls, 2);
    // What the handler leaves reaches the window itself.
    wchar_t text[8] = {};
    GetWindowTextW(h, text, 8);
    EXPECT_STREQ(text, L"own");

    AfxUnsubclass(h, CountingHandler);
    EXPECT_EQ(SendMessageW(h, WM_APP, 0, 0), 0);
    EXPECT_EQ(calls, 2);

    // Destroyed while the handler is in front: no call reaches it afterwards, and the window's
    // last messages pass through.
    ASSERT_TRUE(AfxSubclass(h, CountingHandler, &calls));
    EXPECT_TRUE(DestroyWindow(h));
    EXPECT_EQ(calls, 2);
}

}  // namespace
