// Labels sized to their text, given a second line, or cut with an ellipsis, on a real panel
// with the shared skin's fonts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "CrvGuiCompLib.h"
#include "VexaAudioCorvane3.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "skin/control_factory.h"
#include "skin/shared_skin.h"
#include "skin/ui_text.h"
#include "afx_printers.h"
#include "page_fixture.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

class TextFittingTest : public PageFixture {
protected:
    void SetUp() override
    {
        HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP20", 0, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        panel = FindPanel(h);
        panel->InitSkin();
        // The builders below work on this panel.
        layout.emplace(panel->m_hWnd, &PanelProbe(panel).Canvas().origin, &PanelProbe(panel).Canvas().controls);
    }
    void TearDown() override
    {
        layout.reset();
        PageFixture::TearDown();
    }

    // A new title line on the panel, laid out in the given reading direction.
    CWnd* TitleIn(bool rtl)
    {
        const LONG ex = GetWindowLongW(panel->m_hWnd, GWL_EXSTYLE);
        SetWindowLongW(panel->m_hWnd, GWL_EXSTYLE, rtl ? (ex | WS_EX_LAYOUTRTL) : (ex & ~WS_EX_LAYOUTRTL));
        layout.reset();
        layout.emplace(panel->m_hWnd, &PanelProbe(panel).Canvas().origin, &PanelProbe(panel).Canvas().controls);
        return AddTitleLabel(panel, 1001, 0, 0, 0, 0);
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
    EXPECT_EQ(Text(description),
              L"Kelvar VexaAudio Pro delivers studio-quality sound for an enhanced listening experience.");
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
        L"\x05D1\x05D0\x05D9\x05DB\x05D5\x05EA \x05D0\x05D5\x05DC\x05E4\x05DF "
        L"\x05DC\x05D7\x05D5\x05D5\x05D9\x05D9\x05EA "
        L"\x05E9\x05DE\x05D9\x05E2\x05D4 \x05DE\x05E9\x05D5\x05E4\x05E8\x05EA "
        L"\x05D5\x05D0\x05D9\x05DB\x05D5\x05EA\x05D9\x05EA "
        L"\x05E2\x05D5\x05D3 \x05D9\x05D5\x05EA\x05E8";
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        CWnd* title = TitleIn(rtl);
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

// Where a title's text starts, in pixels from the edge its reading starts at (the left edge
// left to right, the right edge right to left), and how much ink it has. Ink is every pixel
// that differs from the title painted without text, so the light canvas behind the white text
// does not matter.
struct TitleInk {
    int nStart = -1;  // -1: no ink at all
    long nInk = 0;
};

TitleInk InkOfTitle(CWnd* title, const CString& text, bool rtl)
{
    RECT rc;
    GetClientRect(title->m_hWnd, &rc);
    auto paint = [&](const wchar_t* s) {
        SetWindowTextW(title->m_hWnd, s);
        CMemoryDC dc(nullptr, rc.right, rc.bottom);
        SendMessageW(title->m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)), PRF_CLIENT);
        return std::vector<DWORD>(dc.Bits(), dc.Bits() + static_cast<size_t>(rc.right) * rc.bottom);
    };
    const std::vector<DWORD> empty = paint(L"");
    const std::vector<DWORD> inked = paint(text);
    TitleInk ink;
    for (int column = 0; column < rc.right; ++column) {
        const int x = rtl ? rc.right - 1 - column : column;
        for (int y = 0; y < rc.bottom; ++y) {
            const size_t i = static_cast<size_t>(y) * rc.right + x;
            const int diff =
                std::abs(static_cast<int>(inked[i] & 0xFF) - static_cast<int>(empty[i] & 0xFF)) +
                std::abs(static_cast<int>((inked[i] >> 8) & 0xFF) - static_cast<int>((empty[i] >> 8) & 0xFF)) +
                std::abs(static_cast<int>((inked[i] >> 16) & 0xFF) - static_cast<int>((empty[i] >> 16) & 0xFF));
            if (diff && ink.nStart < 0) ink.nStart = column;
            ink.nInk += diff;
        }
    }
    return ink;
}

// The title's text starts as far from the edge its reading starts at in both directions, and
// none of its first letter is lost at that edge: moved inward by its offset, the same text
// leaves exactly as much ink.
TEST_F(TextFittingTest, TitleTextStartsAsFarFromItsReadingEdgeInBothDirections)
{
    const struct {
        const char* name;
        CString text;
    } texts[] = {
        {"Hebrew", L"\x05E9\x05D9\x05E4\x05D5\x05E8 \x05E8\x05DE\x05E7\x05D5\x05DC\x05D9\x05DD"},
        {"Arabic", L"\x062A\x062D\x0633\x064A\x0646 \x0627\x0644\x0635\x0648\x062A"},
        {"Latin", L"Speaker Enhancement"},
    };
    POINT inward = {4, 0};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        int nStart[2] = {-1, -1};
        for (const bool rtl : {false, true}) {
            SCOPED_TRACE(rtl ? "right to left" : "left to right");
            CWnd* title = TitleIn(rtl);
            ASSERT_NE(title, nullptr);
            const TitleInk ink = InkOfTitle(title, t.text, rtl);
            ASSERT_GE(ink.nStart, 0) << "no text drawn";
            nStart[rtl] = ink.nStart;
            SetTextParamer(title, 0, 0xFFFFFF, &inward, &g_fontTitle, DT_WORDBREAK);
            const TitleInk moved = InkOfTitle(title, t.text, rtl);
            EXPECT_EQ(moved.nStart, ink.nStart + inward.x);
            EXPECT_EQ(moved.nInk, ink.nInk);
            DestroyWindow(title->m_hWnd);
        }
        EXPECT_NEAR(nStart[1], nStart[0], 2);
    }
}

}  // namespace
