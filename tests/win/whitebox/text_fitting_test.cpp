// Labels sized to their text, given a second line, or cut with an ellipsis, on a real panel
// with the shared skin's fonts.
#include <gtest/gtest.h>

#include <optional>

#include "VexaAudioCorvane3.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "skin/control_factory.h"
#include "skin/shared_skin.h"
#include "skin/ui_text.h"
#include "afx_printers.h"
#include "test_support.h"

using namespace testing_support;

namespace {

class TextFittingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP20", 0, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        panel = FindPanel(h);
        panel->InitSkin();
        // The builders below work on this panel.
        layout.emplace(panel->m_hWnd, &panel->m_ptBackground, &panel->m_controls);
    }
    void TearDown() override
    {
        layout.reset();
        for (HWND p : host.Children()) KelvarCrvGUI_Uninitialize(p);
    }

    static RECT Rect(CWnd* c)
    {
        RECT rc;
        GetWindowRect(c->m_hWnd, &rc);
        MapWindowPoints(nullptr, GetParent(c->m_hWnd), reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    static CString Text(CWnd* c)
    {
        wchar_t buffer[512] = {};
        GetWindowTextW(c->m_hWnd, buffer, 512);
        return buffer;
    }

    std::optional<CLayoutScope> layout;
    ProductRegistry registry;
    HostWindow host;
    CGuiContainer* panel = nullptr;
};

TEST_F(TextFittingTest, SizeToTextMakesTheControlAsWideAsItsText)
{
    CWnd* label = AddTextLabel(panel, 500, 10, 10, 300, 20);
    ASSERT_NE(label, nullptr);
    panel->SizeToText(label, L"", 40);
    EXPECT_EQ(Rect(label).right - Rect(label).left, 40);
    EXPECT_EQ(Rect(label).left, 10);
    const SIZE text = panel->MeasureText(L"VexaBass");
    EXPECT_GT(text.cx, 20);
    panel->SizeToText(label, L"VexaBass", 5);
    EXPECT_EQ(Rect(label).right - Rect(label).left, text.cx + 5);
    EXPECT_EQ(Text(label), L"VexaBass");
    EXPECT_EQ(panel->MeasureText(L"").cx, 0);
    panel->SizeToText(nullptr, L"x", 5);  // no control: nothing
}

TEST_F(TextFittingTest, FitLabelGrowsOnlyALabelTooSmallForItsText)
{
    CWnd* roomy = AddTextLabel(panel, 501, 10, 100, 400, 24);
    CWnd* narrow = AddTextLabel(panel, 502, 10, 200, 60, 24);
    ASSERT_TRUE(roomy && narrow);
    panel->FitLabel(roomy, L"Bass Boost", &g_fontNormal);
    EXPECT_EQ(Rect(roomy).top, 100);
    EXPECT_EQ(Rect(roomy).bottom - Rect(roomy).top, 24);
    panel->FitLabel(narrow, L"Intelligent Volume Stabilizer", &g_fontNormal);
    EXPECT_EQ(Rect(narrow).top, 190);
    EXPECT_EQ(Rect(narrow).bottom - Rect(narrow).top, 50);
    EXPECT_EQ(Rect(narrow).right - Rect(narrow).left, 60);
    EXPECT_EQ(Text(narrow), L"Intelligent Volume Stabilizer");
}

TEST_F(TextFittingTest, FitWithEllipsisCutsOnlyWhatDoesNotFit)
{
    CWnd* label = AddTextLabel(panel, 503, 10, 300, 120, 24);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(panel->FitWithEllipsis(label, L"Front"));
    EXPECT_EQ(Text(label), L"Front");
    EXPECT_EQ(Rect(label).bottom - Rect(label).top, 44);  // 20 more, fitting or not

    CWnd* small = AddTextLabel(panel, 504, 10, 400, 80, 24);
    const CString longText = L"Click for individual VexaBass and VexaTreble control per speaker set";
    EXPECT_TRUE(panel->FitWithEllipsis(small, longText));
    const CString cut = Text(small);
    EXPECT_LT(cut.GetLength(), longText.GetLength());
    EXPECT_NE(cut.Find(L"..."), -1);
    EXPECT_FALSE(panel->FitWithEllipsis(nullptr, L"x"));
}

TEST_F(TextFittingTest, WrappedLabelAndDescriptionLine)
{
    CWnd* wrapped = AddTextLabel(panel, 505, 10, 500, 200, 24);
    panel->SetWrappedLabel(wrapped, L"VexaBass");
    EXPECT_EQ(Rect(wrapped).bottom - Rect(wrapped).top, 44);
    EXPECT_EQ(Rect(wrapped).top, 500);

    SetUiLanguage(0x0409);
    CWnd* description = AddTextLabel(panel, 506, 10, 60, 900, 40);
    panel->SetDescriptionText(description, false);  // ZP20: family 5, surround layout
    EXPECT_EQ(Text(description), L"Kelvar VexaAudio Pro delivers studio-quality sound for an enhanced listening experience.");
    EXPECT_EQ(Rect(description).top, 60);  // fits: stays
}

}  // namespace

namespace {

// The title line, fitted to a text too long for one line, keeps its place across the panel and
// gets the height that holds the whole text at its width, in both reading directions.
TEST_F(TextFittingTest, FittedTitleHoldsItsWholeTextInBothDirections)
{
    const CString text =
        L"\x05D4\x05D2\x05D1\x05E8\x05EA \x05D1\x05E1 VexaBass \x05DE\x05E1\x05E4\x05E7\x05EA \x05E6\x05DC\x05D9\x05DC "
        L"\x05D1\x05D0\x05D9\x05DB\x05D5\x05EA \x05D0\x05D5\x05DC\x05E4\x05DF \x05DC\x05D7\x05D5\x05D5\x05D9\x05D9\x05EA "
        L"\x05E9\x05DE\x05D9\x05E2\x05D4 \x05DE\x05E9\x05D5\x05E4\x05E8\x05EA \x05D5\x05D0\x05D9\x05DB\x05D5\x05EA\x05D9\x05EA "
        L"\x05E2\x05D5\x05D3 \x05D9\x05D5\x05EA\x05E8";
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        const LONG ex = GetWindowLongW(panel->m_hWnd, GWL_EXSTYLE);
        SetWindowLongW(panel->m_hWnd, GWL_EXSTYLE, rtl ? (ex | WS_EX_LAYOUTRTL) : (ex & ~WS_EX_LAYOUTRTL));
        layout.reset();
        layout.emplace(panel->m_hWnd, &panel->m_ptBackground, &panel->m_controls);
        CWnd* title = AddTitleLabel(panel, 1001, 0, 0, 0, 0);
        ASSERT_NE(title, nullptr);
        RECT before;
        GetWindowRect(title->m_hWnd, &before);
        panel->FitLabel(title, text, &g_fontNormal);
        RECT after;
        GetWindowRect(title->m_hWnd, &after);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.right, before.right);

        // Wrapped at the label's width in its font, the text needs no more than the label.
        HDC dc = GetDC(title->m_hWnd);
        HGDIOBJ old = SelectObject(dc, g_fontNormal.GetSafeHandle());
        RECT need = {0, 0, after.right - after.left, 0};
        DrawTextW(dc, text, text.GetLength(), &need, DT_WORDBREAK | DT_CALCRECT | (rtl ? DT_RTLREADING : 0));
        SelectObject(dc, old);
        ReleaseDC(title->m_hWnd, dc);
        EXPECT_LE(need.right - need.left, after.right - after.left);
        EXPECT_LE(need.bottom - need.top, after.bottom - after.top);
        DestroyWindow(title->m_hWnd);
    }
}

}  // namespace
