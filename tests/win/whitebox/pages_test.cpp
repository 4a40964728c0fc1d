// Layout facts of the three simple pages on real panels made by the export: rows by family,
// the rows their classes refuse, right-to-left bands, the canvas origin under a host's tabs,
// the logo link and the equaliser's tuning dump.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CrvGuiCompLib.h"
#include "VexaAudioCorvane3.h"
#include "host/panel_registry.h"
#include "panels/capture_main_panel.h"
#include "panels/equaliser_panel.h"
#include "panels/main_render/main_render_panel.h"
#include "panels/simple_capture_panel.h"
#include "panels/simple_render_panel.h"
#include "panels/web_address_rule.h"
#include "panels/web_page.h"
#include "presets/preset_format.h"
#include "settings/notification_client.h"
#include "settings/registry_layout.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "skin/ui_text.h"
#include "afx/afxgdi.h"
#include "layout_check.h"
#include "page_fixture.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

template <class T>
T* Open(HWND parent, const char* code)
{
    // Both steps can yield null: FindPanel when it knows no panel for the handle, and the cast
    // when the code selected a class other than T. Callers therefore assert on the result before
    // they use it.
    return dynamic_cast<T*>(FindPanel(KelvarCrvGUI_Initialize(parent, code, 0, nullptr, nullptr)));
}

// A control's rectangle in its panel's client coordinates (logical ones in a mirrored panel),
// by identifier or, for the labels that share 1001, by its window.
RECT Place(CWnd* panel, int id) { return RectInParent(panel->GetDlgItem(id)); }
// A label the page did not create gives a rectangle of zeros, so a comparison against an expected
// position fails with a readable value and no null pointer is followed.
RECT PlaceOf(CWnd* control) { return control ? RectInParent(control->m_hWnd) : RECT{}; }

class PageLayoutTest : public PageFixture {
protected:
    void TearDown() override
    {
        PageFixture::TearDown();
        if (rtlHost) ClosePagesIn(*rtlHost);
    }
    // A right-to-left host, made when a test asks for it: a second window on top of the first
    // would take the first one's mouse clicks.
    HostWindow& RtlHost()
    {
        if (!rtlHost) rtlHost = std::make_unique<HostWindow>(900, 600, WS_EX_LAYOUTRTL);
        return *rtlHost;
    }
    std::unique_ptr<HostWindow> rtlHost;
};

// The heading pushes the rows down by 24 pixels. With a heading at 71 the labels start at 95, the
// switch at 95 + 26 = 121 and the preset list at 95 + 25 = 120. Without one the labels take the
// heading's place at 71, and the controls follow at 97 and 96.
TEST_F(PageLayoutTest, SimpleRenderRowsSitBelowTheHeadingWhereThereIsOne)
{
    struct Case {
        const char* code;
        bool heading;
        int rowY;
    };
    // clang-format off
    const Case cases[] = {
        {"ZP21", true, 95},   // A, family 5
        {"ZP02", true, 95},   // A, family 6
        {"ZP07", true, 95},   // A, family 7
        {"ZP37", false, 71},  // B, family 3
        {"ZP31", true, 95},   // B, family 4
        {"ZP33", true, 95},   // C
        {"ZP39", false, 71},  // C without its heading
        {"ZP09", false, 71},  // D
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto* page = Open<CKelvarBasicPluginDlg>(host.hwnd(), c.code);
        ASSERT_NE(page, nullptr);
        // Checked apart from the positions, because a page that made the heading but placed the
        // rows as if it had none would otherwise go unnoticed.
        EXPECT_EQ(page->m_pSectionLabel != nullptr, c.heading);
        if (c.heading) {
            EXPECT_EQ(PlaceOf(page->m_pSectionLabel).top, 71);
        }
        EXPECT_EQ(PlaceOf(page->m_pStatusLabel).top, c.rowY);
        EXPECT_EQ(PlaceOf(page->m_pPresetLabel).top, c.rowY);
        EXPECT_EQ(Place(page, IDC_RENDER_ON).top, c.rowY + 26);
        EXPECT_EQ(Place(page, IDC_PRESET_LIST).top, c.rowY + 25);
        ASSERT_NE(page->m_pLogo, nullptr);
        EXPECT_EQ(PlaceOf(page->m_pLogo).left, 0);
        // Closed inside the loop so that the next code opens on a host without the previous page.
        KelvarCrvGUI_Uninitialize(page->m_hWnd);
    }
}

// A refused row still yields a window and a valid handle, so the host sees no failure. What is
// missing is the content: no child windows, and no use counted on the shared skin, neither while
// the page is open nor after it closes.
TEST_F(PageLayoutTest, RowsTheClassesRefuseBuildNothingAndTakeNoSkin)
{
    // The capture page's family 1 row and the equaliser's family 0 row.
    for (const char* code : {"ZP14", "ZP15"}) {
        SCOPED_TRACE(code);
        // Read again for each code, so the comparison is against the count just before this page
        // and does not depend on what ran earlier.
        const int users = g_nSkinUsers;
        HWND panel = KelvarCrvGUI_Initialize(host.hwnd(), code, 0, nullptr, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(GetWindow(panel, GW_CHILD), nullptr);
        EXPECT_EQ(g_nSkinUsers, users);
        PumpMessages(20);  // erasing and painting a page without a canvas
        KelvarCrvGUI_Uninitialize(panel);
        EXPECT_EQ(g_nSkinUsers, users);
    }
    // The counterpart with a row the class accepts. It shows that the counter does move, up by one
    // on opening and back on closing, so the unchanged counts above mean something.
    const int users = g_nSkinUsers;
    HWND built = KelvarCrvGUI_Initialize(host.hwnd(), "ZP22", 0, nullptr, nullptr);
    ASSERT_NE(built, nullptr);
    EXPECT_NE(GetWindow(built, GW_CHILD), nullptr);
    EXPECT_EQ(g_nSkinUsers, users + 1);
    KelvarCrvGUI_Uninitialize(built);
    EXPECT_EQ(g_nSkinUsers, users);
}

TEST_F(PageLayoutTest, SimpleCapturePageRows)
{
    auto* page = Open<CKelvarBasicPluginDlg_Capture>(host.hwnd(), "ZP30");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Place(page, IDC_CAPTURE_ON).top, 50);
    EXPECT_EQ(Place(page, IDC_PRESET_LIST).top, 49);
    EXPECT_EQ(Place(page, IDC_PRESET_LIST).left, 150);
    // The capture page uses its own identifier for the switch; a control under the render page's
    // identifier would mean that the wrong layout was built.
    EXPECT_EQ(page->GetDlgItem(IDC_RENDER_ON), nullptr);
}

// The status word beside the master switch, found by its text.
std::wstring StatusWord(CWnd* page)
{
    for (HWND h = GetWindow(page->m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t text[16] = {};
        GetWindowTextW(h, text, 16);
        if (GetDlgCtrlID(h) == 1001 && (std::wstring(text) == L"On" || std::wstring(text) == L"Off")) return text;
    }
    return L"(none)";
}

// Where the device cannot run a page's effects, every kind of page says "Off", as its switch
// and its controls show, and says "On" again once the device can.
TEST_F(PageLayoutTest, StatusWordReadsAsTheSwitchAndTheControlsShow)
{
    struct Case {
        const char* what;
        const char* code;
        int masterId;
        DWORD badChannels, goodChannels;  // "DebugChannels"
        bool sysFxOff;                    // unavailable through the endpoint instead
    };
    // clang-format off
    const Case cases[] = {
        {"family 0 main page", "ZP11", 102, 4, 2, false},
        {"family 1 main page", "ZP24", 102, 4, 2, false},
        {"family 6 main page", "ZP40", 102, 6, 2, false},
        {"family 6 main page, effects off", "ZP40", 102, 2, 2, true},
        {"surround page", "ZP20", 102, 2, 6, false},
        {"simple page", "ZP33", 102, 6, 2, false},
        {"surround family's simple page", "ZP21", 102, 3, 8, false},
        {"equaliser page", "ZP35", 115, 4, 2, false},
        {"microphone page, effects off", "ZP42", 166, 2, 2, true},
        {"simple microphone page, effects off", "ZP30", 166, 2, 2, true},
    };
    // clang-format on
    const std::wstring fxValue = L"{1da5d803-d492-4edd-8c23-e0c0ffee7f0e},5";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", c.sysFxOff ? c.goodChannels : c.badChannels);
        auto* page = Open<CGuiContainer>(host.hwnd(), c.code);
        ASSERT_NE(page, nullptr);
        std::wstring fxKey;
        if (c.sysFxOff) {
            ASSERT_NE(PanelProbe(page).Device().m_pEndpoint, nullptr) << "needs a real endpoint";
            fxKey = PanelProbe(page).Device().m_pEndpoint->m_strEndpointKey.str() + L"\\FxProperties";
            SetDword(HKEY_LOCAL_MACHINE, fxKey, fxValue, 1);
        }
        HWND h = page->m_hWnd;
        KelvarCrvGUI_SetParameter(h, c.masterId, 1);
        auto effectsUsable = [&]() {
            int enabled = 0;
            for (HWND child = GetWindow(h, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                const int id = GetDlgCtrlID(child);
                if (id >= 103 && id <= 204 && id != c.masterId && IsWindowEnabled(child)) ++enabled;
            }
            return enabled;
        };
        EXPECT_EQ(StatusWord(page), L"Off");
        EXPECT_EQ(SendMessageW(page->GetDlgItem(c.masterId), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(effectsUsable(), 0);

        // The device can run them now: a property change of the endpoint shows it.
        if (c.sysFxOff) RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, fxKey.c_str(), fxValue.c_str());
        PanelProbe(page).Settings().debugChannels = static_cast<int>(c.goodChannels);
        // Announced by the page's own client: the message alone is only a signal.
        ASSERT_NE(PanelProbe(page).Device().m_pClient, nullptr);
        PanelProbe(page).Device().m_pClient->OnPropertyValueChanged(L"{x}", PROPERTYKEY{});
        PumpUntil([&] { return StatusWord(page) == L"On"; });
        EXPECT_EQ(StatusWord(page), L"On");
        EXPECT_EQ(SendMessageW(page->GetDlgItem(c.masterId), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_GT(effectsUsable(), 0);
        KelvarCrvGUI_Uninitialize(h);
    }
}

TEST_F(PageLayoutTest, RightToLeftHostMirrorsTheBandsAndTheCanvas)
{
    struct Case {
        HostWindow* host;
        UINT canvas;
        int first, last;
    };
    for (const Case& c : {Case{&host, 2064, 40, 427}, Case{&RtlHost(), 2069, 430, 43}}) {
        SCOPED_TRACE(c.canvas);
        auto* page = Open<CKelvarEqPluginDlg>(c.host->hwnd(), "ZP23");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Place(page, IDC_BAND_FIRST).left, c.first);
        EXPECT_EQ(Place(page, IDC_BAND_LAST).left, c.last);
        EXPECT_EQ(Place(page, IDC_BAND_FIRST).top, 160);
        EXPECT_EQ(PanelProbe(page).Canvas().background, SkinImage(c.canvas));
        // Each slider and the header show that canvas behind them, with its printed scale.
        for (int id : {IDC_BAND_FIRST, IDC_BAND_LAST, IDC_EQ_ON, IDC_PRESET_LIST}) {
            CrvGuiControlParams params = {};
            params.cbSize = sizeof(params);
            ASSERT_TRUE(GetControlParams(CWnd::FromHandlePermanent(page->GetDlgItem(id)), &params)) << id;
            EXPECT_EQ(params.pBackground, SkinImage(c.canvas)) << id;
        }
        KelvarCrvGUI_Uninitialize(page->m_hWnd);
    }
}

TEST_F(PageLayoutTest, ParentBelowTheRootsTopShowsTheCanvasFromThatHeight)
{
    // The host's tab strip: the page's parent starts 40 pixels down the host's client area.
    HWND tabs = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 40, 880, 560, host.hwnd(), nullptr,
                                nullptr, nullptr);
    ASSERT_NE(tabs, nullptr);
    for (DWORD percent : {100u, 150u}) {
        SCOPED_TRACE(percent);
        SetDword(HKEY_LOCAL_MACHINE, kHostKeyPath, L"CplScalingFactor", percent);
        auto* below = Open<CKelvarEqPluginDlg>(tabs, "ZP23");
        ASSERT_NE(below, nullptr);
        EXPECT_EQ(PanelProbe(below).Canvas().origin.y, -40);
        EXPECT_EQ(PanelProbe(below).Canvas().origin.x, CDpiScaler::X(-162));
        // Straight in the root window: the design's origin.
        auto* top = Open<CKelvarEqPluginDlg>(host.hwnd(), "ZP23");
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(PanelProbe(top).Canvas().origin.y, CDpiScaler::Y(-186));
        EXPECT_EQ(CDpiScaler::Y(-186), percent == 100 ? -186 : -279);
        KelvarCrvGUI_Uninitialize(below->m_hWnd);
        KelvarCrvGUI_Uninitialize(top->m_hWnd);
    }
    DestroyWindow(tabs);
}

// ---------------------------------------------------------------------------------------------
// Every text of a page legible: not cut by its label, under no other control, and dark enough
// against the canvas behind it.

struct PageText {
    // A label together with the font its text is measured in. The font is listed here by hand, so
    // a page that changes a label's font needs the same change in TextsOf, or the measurement no
    // longer matches what is drawn.
    CWnd* label;
    CFont* font;
};

// Collects the labels by the page's class. A class that none of the casts recognises gives an
// empty list, which would make the legibility check pass without looking at anything; the test
// asserts that the list is not empty for that reason.
std::vector<PageText> TextsOf(CGuiContainer* page)
{
    std::vector<PageText> texts;
    // Labels a page does not have, such as the heading of a page without one, are null and are
    // left out. That is different from an existing label with no text, which LegibilityProblems
    // reports.
    auto add = [&](CWnd* label, CFont* font) {
        if (label) texts.push_back({label, font});
    };
    if (auto* p = dynamic_cast<CKelvarBasicPluginDlg*>(page)) {
        add(p->m_pDescription, &g_fontNormal);
        add(p->m_pSectionLabel, &g_fontBold);
        add(p->m_pStatusLabel, &g_fontNormal);
        add(p->m_pPresetLabel, &g_fontNormal);
    } else if (auto* c = dynamic_cast<CKelvarBasicPluginDlg_Capture*>(page)) {
        add(c->m_pSectionLabel, &g_fontBold);
        add(c->m_pStatusLabel, &g_fontNormal);
        add(c->m_pPresetLabel, &g_fontNormal);
    } else if (auto* e = dynamic_cast<CKelvarEqPluginDlg*>(page)) {
        add(e->m_pDescription, &g_fontNormal);
        add(e->m_pStatusLabel, &g_fontNormal);
        add(e->m_pPresetLabel, &g_fontNormal);
    } else if (auto* m = dynamic_cast<CKelvarCapturePluginDlg*>(page)) {
        add(m->m_pDescription, &g_fontNormal);
        add(m->m_pStatusLabel, &g_fontNormal);
        add(m->m_pPresetLabel, &g_fontNormal);
        for (CWnd* explanation : {m->m_pNoiseReductionText, m->m_pBeamText, m->m_pEchoCancelText, m->m_pKeyboardText,
                                  m->m_pSibilanceText, m->m_pSpeechLabel})
            add(explanation, &g_fontTitle);
    } else if (auto* r = dynamic_cast<CKelvarPluginDlg*>(page)) {
        add(r->m_pDescription, &g_fontNormal);
        add(r->m_pStatusLabel, &g_fontNormal);
        add(r->m_pPresetLabel, &g_fontNormal);
        for (CWnd* description : r->m_apDescriptions) add(description, &g_fontTitle);
        // The speaker area's labels that the device's layout shows.
        for (CWnd* label : {r->m_pBassHeader, r->m_pTrebleHeader, r->m_apRowLabels[0], r->m_apRowLabels[1],
                            r->m_apRowLabels[2], r->m_apRowLabels[3], r->m_apRowLabels[4]})
            if (label && IsWindowVisible(label->m_hWnd)) add(label, &g_fontNormal);
    }
    return texts;
}

// What is wrong with the page's texts, one line each; empty when every text is legible.
std::string LegibilityProblems(CGuiContainer* page)
{
    std::ostringstream problems;
    const bool rtl = GetWindowLongW(page->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL;
    std::vector<std::pair<RECT, HWND>> inked;  // where each text's lines lie, panel coordinates
    for (const PageText& t : TextsOf(page)) {
        const std::wstring text = WindowText(t.label->m_hWnd);
        const std::string name =
            std::to_string(text.size()) + "-character text at " + std::to_string(PlaceOf(t.label).top);
        if (text.empty()) {
            problems << "empty label at " << PlaceOf(t.label).top << "\n";
            continue;
        }
        const RECT label = PlaceOf(t.label);
        HDC dc = GetDC(t.label->m_hWnd);
        HGDIOBJ old = SelectObject(dc, t.font->GetSafeHandle());
        RECT need = {0, 0, label.right - label.left, 0};
        DrawTextW(dc, text.c_str(), -1, &need, DT_WORDBREAK | DT_CALCRECT | (rtl ? DT_RTLREADING : 0));
        SelectObject(dc, old);
        ReleaseDC(t.label->m_hWnd, dc);
        if (need.right > label.right - label.left || need.bottom > label.bottom - label.top)
            problems << name << ": needs " << need.right << "x" << need.bottom << ", has " << label.right - label.left
                     << "x" << label.bottom - label.top << "\n";
        // A disabled text is greyed on purpose, as its disabled control is.
        const double contrast = IsWindowEnabled(t.label->m_hWnd) ? InkContrast(t.label->m_hWnd) : 21;
        if (contrast < 4.5) problems << name << ": contrast " << contrast << "\n";
        inked.push_back({{label.left, label.top, label.left + need.right, label.top + need.bottom}, t.label->m_hWnd});
    }
    // No text runs under another control or another text.
    for (const auto& [text, hLabel] : inked) {
        for (HWND h = GetWindow(page->m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (h == hLabel || !IsWindowVisible(h)) continue;
            RECT other = RectInParent(h);
            for (const auto& [otherText, hOther] : inked)
                if (hOther == h) other = otherText;
            RECT overlap;
            if (IntersectRect(&overlap, &text, &other))
                problems << "text at " << text.top << " runs under control " << GetDlgCtrlID(h) << " at " << other.left
                         << "," << other.top << "\n";
        }
    }
    return problems.str();
}

// About 5 s: every page opened and its texts measured in four languages at two scales.
TEST_F(PageLayoutTest, EveryTextIsLegibleInFourLanguagesAtTwoScales)
{
    AllowTestTime(120);
    const LANGID saved = UiLanguage();
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioOptions", 0x10);  // with the speech row
    struct Language {
        DWORD id;
        bool rtl;
    };
    for (DWORD percent : {100u, 150u}) {
        SetDword(HKEY_LOCAL_MACHINE, kHostKeyPath, L"CplScalingFactor", percent);
        for (const Language& language :
             {Language{1033, false}, Language{1031, false}, Language{1041, false}, Language{1037, true}}) {
            SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", language.id);
            for (const char* code :
                 {"ZP21", "ZP31", "ZP39", "ZP22", "ZP23", "ZP29", "ZP42", "ZP44", "ZP40", "ZP36", "ZP01"}) {
                SCOPED_TRACE(std::string(code) + " in " + std::to_string(language.id) + " at " +
                             std::to_string(percent) + " %");
                HostWindow& parent = language.rtl ? RtlHost() : host;
                HWND panel = KelvarCrvGUI_Initialize(parent.hwnd(), code, 0, nullptr, nullptr);
                ASSERT_NE(panel, nullptr);
                CGuiContainer* page = FindPanel(panel);
                ASSERT_EQ(CDpiScaler::Y(100), static_cast<int>(percent));
                ASSERT_FALSE(TextsOf(page).empty());
                EXPECT_EQ(LegibilityProblems(page), "");
                KelvarCrvGUI_Uninitialize(panel);
            }
        }
    }
    SetUiLanguage(saved);
}

// ---------------------------------------------------------------------------------------------
// The logo link, clicked with the real mouse.

std::vector<std::wstring> g_opened;
// Replaces the opening of a browser: it notes the address and reports success, so a click leaves a
// trace the test can compare and starts no program.
bool RecordOpen(const wchar_t* address)
{
    g_opened.push_back(address);
    return true;
}

bool g_buttonReleased = false;
// Runs when the thread takes a mouse message from its queue. The release is noted and passed on,
// so the page still handles the click. A negative code must be handed on without being looked at,
// which is a rule for every hook procedure.
LRESULT CALLBACK WatchRelease(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0 && wParam == WM_LBUTTONUP) g_buttonReleased = true;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class LogoLinkTest : public PageLayoutTest {
protected:
    void SetUp() override
    {
        g_opened.clear();
        previous = SetWebPageOpener(RecordOpen);
    }
    void TearDown() override
    {
        SetWebPageOpener(previous);
        PageLayoutTest::TearDown();
    }
    // Moves the pointer to a point of the page and clicks there; returns the cursor shown.
    // Two clicks in one place in quick succession make a double click, which opens nothing:
    // tests click at points farther apart than the double-click rectangle.
    static HCURSOR ClickAt(CWnd* page, int x, int y)
    {
        POINT pt = {x, y};
        ClientToScreen(page->m_hWnd, &pt);
        SetCursorPos(pt.x, pt.y);
        PumpMessages(30);
        SendMessageW(page->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(page->m_hWnd),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        const HCURSOR shown = GetCursor();
        INPUT input[3] = {};
        input[0].type = input[1].type = input[2].type = INPUT_MOUSE;
        input[0].mi.dx = pt.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        input[0].mi.dy = pt.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
        input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        // The click is over when the page's thread has taken the button's release.
        g_buttonReleased = false;
        HHOOK hook = SetWindowsHookExW(WH_MOUSE, WatchRelease, nullptr, GetCurrentThreadId());
        SendInput(3, input, sizeof(INPUT));
        EXPECT_TRUE(PumpUntil([] { return g_buttonReleased; })) << "the click did not arrive";
        UnhookWindowsHookEx(hook);
        return shown;
    }
    WebPageOpener previous = nullptr;
};

TEST_F(LogoLinkTest, OnlyTheLogosMarkOpensThePage)
{
    // System cursors are shared, so loading one again returns the same handle and the handles can
    // be compared directly.
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND), arrow = LoadCursorW(nullptr, IDC_ARROW);
    auto* page = Open<CKelvarBasicPluginDlg>(host.hwnd(), "ZP07");
    ASSERT_NE(page, nullptr);
    // Brings the host to the front, since real mouse input goes to whichever window lies on top at
    // that point.
    SetForegroundWindow(host.hwnd());
    const RECT logo = PlaceOf(page->m_pLogo);
    const int h = logo.bottom - logo.top;
    // The link is a square at the logo's start, not the whole logo. For a logo 60 high it ends at
    // 56: the click at 30,30 is inside, the one at 70,30 is still on the logo but beyond the link.
    ASSERT_EQ(page->m_rcLogoLink.right, h - 4);

    EXPECT_EQ(ClickAt(page, h / 2, h / 2), hand);
    ASSERT_EQ(g_opened, std::vector<std::wstring>{kDefaultProductWebPage}) << "the mark did not open the page";
    // On the logo beyond its mark, and below it: the arrow, and nothing opens.
    EXPECT_EQ(ClickAt(page, h + 10, h / 2), arrow);
    EXPECT_EQ(ClickAt(page, h / 2, h + 4), arrow);
    EXPECT_EQ(g_opened.size(), 1u);

    // The address is a setting; one that names a program is never opened.
    struct Case {
        const wchar_t* configured;
        const wchar_t* opened;
    };
    const Case cases[] = {{L"https://support.example.org/panel", L"https://support.example.org/panel"},
                          {L"C:\\Windows\\system32\\calc.exe", kDefaultProductWebPage},
                          {L"file:///C:/Windows/system32/cmd.exe", kDefaultProductWebPage}};
    // Three points inside the link that are far enough apart not to form a double click. With a
    // height of 60 they are 6,6, then 50,50, then 6,50, each short of the link's edge at 56.
    const POINT inside[] = {{6, 6}, {h - 10, h - 10}, {6, h - 10}};
    for (int i = 0; i < 3; ++i) {
        const std::wstring value = cases[i].configured;
        // The page stays open while the value changes, so the expected addresses can only appear
        // if the setting is read after the page was made. The size is in bytes and includes the
        // terminating null, as REG_SZ requires.
        SetValue(HKEY_LOCAL_MACHINE, kGeneralKey, L"ProductWebPage", REG_SZ, value.c_str(),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        g_opened.clear();
        ClickAt(page, inside[i].x, inside[i].y);
        EXPECT_EQ(g_opened, std::vector<std::wstring>{cases[i].opened});
    }
}

// With a logo of 200x60 the mark is hit at x = 170, which is near the logo's left end on the
// screen. The second click at x = 30 lies at the other end, and the count has to stay at one.
TEST_F(LogoLinkTest, MirroredPageFindsTheMarkAtTheLogosFarEnd)
{
    auto* page = Open<CKelvarBasicPluginDlg>(RtlHost().hwnd(), "ZP07");
    ASSERT_NE(page, nullptr);
    SetForegroundWindow(RtlHost().hwnd());
    const RECT logo = PlaceOf(page->m_pLogo);
    const int w = logo.right - logo.left, h = logo.bottom - logo.top;
    // Client coordinates of a mirrored window run from its right edge.
    ClickAt(page, w - h / 2, h / 2);
    EXPECT_EQ(g_opened.size(), 1u);
    ClickAt(page, h / 2, h / 2);
    EXPECT_EQ(g_opened.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The tuning dump, caught as a debugger would: OutputDebugString raises an exception that a
// debugger (here a vectored handler) sees first.

std::vector<std::wstring> g_debugLines;

// Receives the text pointer as the second exception parameter. Continuing execution marks the
// exception as handled, so OutputDebugString returns normally. For the wide form this also
// prevents a second attempt with the narrow form, which would record the line twice.
LONG CALLBACK CatchDebugOutput(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD& r = *info->ExceptionRecord;
    if (r.ExceptionCode == DBG_PRINTEXCEPTION_WIDE_C && r.NumberParameters >= 2) {
        g_debugLines.emplace_back(reinterpret_cast<const wchar_t*>(r.ExceptionInformation[1]));
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (r.ExceptionCode == DBG_PRINTEXCEPTION_C && r.NumberParameters >= 2) {
        const std::string narrow(reinterpret_cast<const char*>(r.ExceptionInformation[1]));
        // Widens byte by byte, which is right for ASCII text and enough for the lines compared
        // here.
        g_debugLines.emplace_back(narrow.begin(), narrow.end());
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST_F(PageLayoutTest, TuningModeDumpsEachFactoryEqualiserPreset)
{
    std::vector<uint8_t> factory, custom;
    ASSERT_TRUE(WritePresetValue({{u"Rock", {}, {{130, 40}, {131, -35}, {139, 60}}}, {u"Flat", {}, {}}}, factory));
    ASSERT_TRUE(WritePresetValue({{u"Mine", {}, {{130, 10}}}}, custom));
    SetValue(HKEY_LOCAL_MACHINE, kGeneralKey, L"Presets1", REG_BINARY, factory.data(),
             static_cast<DWORD>(factory.size()));
    SetValue(HKEY_CURRENT_USER, kGeneralKey, L"Presets1", REG_BINARY, custom.data(), static_cast<DWORD>(custom.size()));

    struct Case {
        const wchar_t* what;
        bool set;
        DWORD tuning;
        std::vector<std::wstring> lines;
    };
    // clang-format off
    const Case cases[] = {
        {L"Tuning 1", true, 1,
         {L"\"Rock\"\t4\t-3.5\t0\t0\t0\t0\t0\t0\t0\t6\n", L"\"Flat\"\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"}},
        {L"Tuning 2", true, 2, {}},
        {L"no Tuning", false, 0, {}},
    };
    // clang-format on
    PVOID handler = AddVectoredExceptionHandler(1, CatchDebugOutput);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.what)));
        if (c.set) SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"Tuning", c.tuning);
        else RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kGeneralKey, L"Tuning");
        g_debugLines.clear();
        HWND panel = KelvarCrvGUI_Initialize(host.hwnd(), "ZP23", 0, nullptr, nullptr);
        ASSERT_NE(panel, nullptr);
        std::vector<std::wstring> dumped;
        for (const std::wstring& line : g_debugLines)
            if (!line.empty() && line[0] == L'"') dumped.push_back(line);
        EXPECT_EQ(dumped, c.lines);
        KelvarCrvGUI_Uninitialize(panel);
    }
    RemoveVectoredExceptionHandler(handler);
}

}  // namespace
