// The layout of every page as its user sees it, on real pages in real host windows: every GUI
// type at 100 % and 150 %, and the three main pages in every language. Each control lies on the
// page, no two texts run into each other, each text fits its control in the control's own font,
// and each enabled text stands out from the canvas behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <windows.h>

#include <chrono>
#include <climits>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "afx/afxgdi.h"
#include "afx/afxwin.h"
#include "host/panel_registry.h"
#include "panels/capture_main_panel.h"
#include "panels/equaliser_panel.h"
#include "panels/main_render/main_render_panel.h"
#include "panels/simple_capture_panel.h"
#include "settings/registry_layout.h"
#include "skin/dpi_scaler.h"
#include "skin/ui_text.h"
#include "CrvGuiCompLib.h"
#include "contrast_themes.h"
#include "layout_check.h"
#include "page_fixture.h"
#include "process_resources.h"
#include "test_support.h"

using namespace testing_support;

namespace {

const char* const kAllCodes[] = {
    "ZP11", "ZP20", "ZP21", "ZP22", "ZP23", "ZP24", "ZP25", "ZP10", "ZP26", "ZP27", "ZP28", "ZP29",
    "ZP30", "ZP31", "ZP39", "ZP32", "ZP33", "ZP34", "ZP35", "ZP36", "ZP37", "ZP38", "ZP08", "ZP09",
    "ZP01", "ZP02", "ZP03", "ZP04", "ZP40", "ZP44", "ZP45", "ZP42", "ZP43", "ZP41", "ZP05", "ZP06",
    "ZP07", "ZP12", "ZP13", "ZP14", "ZP15", "ZP16", "ZP17", "ZP18", "ZP19",
};

// The main pages: playback, microphone, equaliser; and the simple playback and microphone
// pages, whose heading and description start at the page's very edge.
const char* const kMainCodes[] = {"ZP40", "ZP42", "ZP23", "ZP21", "ZP22"};

struct Language {
    const char* name;
    DWORD id;
    bool rtl;
};
const Language kEnglish = {"en-US", 1033, false};
// The languages of the string tables.
// clang-format off
const Language kLanguages[] = {
    {"ar-SA", 1025, true},  {"cs-CZ", 1029, false}, {"da-DK", 1030, false}, {"de-DE", 1031, false},
    {"el-GR", 1032, false}, {"en-US", 1033, false}, {"es-ES", 3082, false}, {"fi-FI", 1035, false},
    {"fr-FR", 1036, false}, {"he-IL", 1037, true},  {"hr-HR", 1050, false}, {"hu-HU", 1038, false},
    {"it-IT", 1040, false}, {"ja-JP", 1041, false}, {"ko-KR", 1042, false}, {"nb-NO", 1044, false},
    {"nl-NL", 1043, false}, {"pl-PL", 1045, false}, {"pt-BR", 1046, false}, {"pt-PT", 2070, false},
    {"ro-RO", 1048, false}, {"ru-RU", 1049, false}, {"sk-SK", 1051, false}, {"sl-SI", 1060, false},
    {"sv-SE", 1053, false}, {"th-TH", 1054, false}, {"tr-TR", 1055, false}, {"uk-UA", 1058, false},
    {"zh-CN", 2052, false}, {"zh-TW", 1028, false},
};
// clang-format on

std::string Utf8(const std::wstring& text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    return out;
}

std::string Coordinates(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "-" + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

// A control as a problem line names it: identifier, text and place (labels share identifiers).
std::string ControlName(HWND h)
{
    return "control " + std::to_string(GetDlgCtrlID(h)) + " \"" + Utf8(WindowText(h)) + "\" at " +
           Coordinates(RectInParent(h));
}

bool EndsWithEllipsis(const std::wstring& text)
{
    return (text.size() >= 1 && text.back() == L'\x2026') ||
           (text.size() >= 3 && text.compare(text.size() - 3, 3, L"...") == 0);
}

bool IsRowLabel(CKelvarPluginDlg* page, HWND h)
{
    for (CWnd* label : page->m_apRowLabels)
        if (label && label->m_hWnd == h) return true;
    return false;
}

bool IsWideSeparator(CKelvarPluginDlg* page, HWND h)
{
    return page->m_layout == MainLayout::Surround &&
           ((page->m_pSeparator && page->m_pSeparator->m_hWnd == h) ||
            (page->m_pLowerSeparator && page->m_pLowerSeparator->m_hWnd == h));
}

DWORD Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Whether a pixel is one of the colours or lies between two of them (the edge of a letter or a
// line drawn smoothly), within a few levels.
bool FromPalette(DWORD pixel, const std::vector<DWORD>& colours)
{
    auto channel = [](DWORD c, int i) { return static_cast<double>((c >> (8 * i)) & 0xFF); };
    for (size_t a = 0; a < colours.size(); ++a)
        for (size_t b = a; b < colours.size(); ++b) {
            // The nearest point of the segment from a to b.
            double num = 0, den = 0;
            for (int i = 0; i < 3; ++i) {
                const double d = channel(colours[b], i) - channel(colours[a], i);
                num += (channel(pixel, i) - channel(colours[a], i)) * d;
                den += d * d;
            }
            const double t = den > 0 ? std::clamp(num / den, 0.0, 1.0) : 0.0;
            double worst = 0;
            for (int i = 0; i < 3; ++i) {
                const double nearest = channel(colours[a], i) + t * (channel(colours[b], i) - channel(colours[a], i));
                worst = std::max(worst, std::abs(channel(pixel, i) - nearest));
            }
            if (worst <= 6) return true;
        }
    return false;
}

// What is wrong with a page under a contrast theme: a pixel in a colour of the skin, or a
// control whose marks or text stand out from the window colour by less than 7:1.
std::string ContrastProblems(CGuiContainer* page, const ContrastTheme& theme, const std::string& where)
{
    std::ostringstream problems;
    const std::vector<DWORD> palette = {Rgb(theme.window),        Rgb(theme.windowText), Rgb(theme.highlight),
                                        Rgb(theme.highlightText), Rgb(theme.grayText),   Rgb(theme.hotLight)};
    int width = 0, height = 0;
    const std::vector<DWORD> image = PageImage(page->m_hWnd, width, height);
    int strays = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD pixel = image[static_cast<size_t>(y) * width + x];
            if (FromPalette(pixel, palette)) continue;
            if (++strays <= 3)
                problems << where << "pixel " << x << "," << y << " in a colour of the skin, 0x" << std::hex << pixel
                         << std::dec << "\n";
        }
    if (strays > 3) problems << where << strays << " pixels in colours of the skin in all\n";
    const DWORD background = Rgb(theme.window);
    for (HWND h = GetWindow(page->m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsWindowVisible(h)) continue;
        // Each colour a control paints besides the window colour, weighed by its pixels: the
        // ones it is drawn in stand out by 7:1; smoothing between them does not count.
        std::vector<std::pair<DWORD, int>> counts;
        for (DWORD pixel : PrintClient(h)) {
            if (pixel == background) continue;
            auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == pixel; });
            if (it == counts.end()) counts.push_back({pixel, 1});
            else ++it->second;
        }
        std::sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        if (!counts.empty() && std::find(palette.begin(), palette.end(), counts.front().first) != palette.end()) {
            const DWORD ink = counts.front().first;
            // Text and marks on the highlight are read against it.
            const DWORD behind = ink == Rgb(theme.highlightText) ? Rgb(theme.highlight) : background;
            if (Contrast(ink, behind) < 7)
                problems << where << ControlName(h) << ": drawn in 0x" << std::hex << ink << std::dec << ", contrast "
                         << Contrast(ink, behind) << "\n";
        } else if (!counts.empty()) {
            problems << where << ControlName(h) << ": drawn mostly in 0x" << std::hex << counts.front().first
                     << std::dec << ", no colour of the theme\n";
        }
        ControlText text;
        if (MeasureControlText(h, text)) {
            const double contrast = InkContrast(h);
            if (contrast < 7) problems << where << ControlName(h) << ": text contrast " << contrast << "\n";
        }
    }
    return problems.str();
}

// What is wrong with the page's layout, one line each, every line starting with `where`.
std::string LayoutProblems(CGuiContainer* page, const std::string& where)
{
    std::ostringstream problems;
    auto* playback = dynamic_cast<CKelvarPluginDlg*>(page);
    RECT client;
    GetClientRect(page->m_hWnd, &client);
    std::vector<std::pair<HWND, RECT>> texts;
    for (HWND h = GetWindow(page->m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        // What a page stacks on purpose is hidden: the playback page's device pictures, one shown
        // at a time, and the speaker area's controls of the other bass mode.
        if (!IsWindowVisible(h)) continue;
        ControlText text;
        const bool hasText = MeasureControlText(h, text);
        RECT place = RectInParent(h);
        // The speaker area's row labels have room for a second line, which the last row's
        // label hangs below the page; only its text has to lie inside.
        if (playback && hasText && IsRowLabel(playback, h)) place = text.inked;
        // The surround page's wide separators run one column past its 653 units, as their
        // builder places them; the page clips that column.
        if (playback && IsWideSeparator(playback, h)) place.right = std::min(place.right, client.right);
        if (place.left < client.left || place.top < client.top || place.right > client.right ||
            place.bottom > client.bottom)
            problems << where << ControlName(h) << ": lies outside the page's " << Coordinates(client) << "\n";

        if (!hasText) continue;
        // A glyph reaching past its advance (a leading Thai vowel, an Arabic initial) is cut
        // where it leaves its control or the page.
        const RECT own = RectInParent(h);
        const LONG from = std::max(own.left, client.left), to = std::min(own.right, client.right);
        if (text.glyphs.left < from || text.glyphs.right > to)
            problems << where << ControlName(h) << ": glyphs at " << Coordinates(text.glyphs) << " cut at "
                     << (text.glyphs.left < from ? from : to) << "\n";
        const int width = text.room.right - text.room.left, height = text.room.bottom - text.room.top;
        if (text.need.cx > width || text.need.cy > height)
            problems << where << ControlName(h) << ": text needs " << text.need.cx << "x" << text.need.cy << ", has "
                     << width << "x" << height << "\n";
        // A label cut short is fine where the page shows the whole text as its tip.
        if (EndsWithEllipsis(text.text) && !(playback && playback->m_labelTips.count(CWnd::FromHandlePermanent(h))))
            problems << where << ControlName(h) << ": cut with an ellipsis, without a tip of the whole text\n";
        if (IsWindowEnabled(h)) {
            const double contrast = InkContrast(h);
            if (contrast < 4.5) problems << where << ControlName(h) << ": contrast " << contrast << "\n";
        }
        texts.push_back({h, text.inked});
        // A speaker row's label reads level with the row's check boxes: its first line's
        // middle within 2 pixels of theirs.
        if (playback && IsRowLabel(playback, h)) {
            const RECT label = RectInParent(h);
            for (HWND c = GetWindow(page->m_hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                wchar_t cls[32] = {};
                GetClassNameW(c, cls, 32);
                const RECT box = RectInParent(c);
                if (!IsWindowVisible(c) || wcscmp(cls, L"CrvGuiButton") != 0 || box.top != label.top) continue;
                TEXTMETRICW tm = {};
                HDC dc = GetDC(h);
                HGDIOBJ old = SelectObject(dc, text.font);
                GetTextMetricsW(dc, &tm);
                SelectObject(dc, old);
                ReleaseDC(h, dc);
                const int line = text.inked.top + tm.tmHeight / 2, row = (box.top + box.bottom) / 2;
                if (std::abs(line - row) > 2)
                    problems << where << ControlName(h) << ": its text's middle at " << line << ", its row's at " << row
                             << "\n";
                break;
            }
        }
    }
    // The preset row: the two buttons level, the open list as wide as its box at least.
    HWND save = GetDlgItem(page->m_hWnd, 152), remove = GetDlgItem(page->m_hWnd, 151);
    if (save && remove && RectInParent(save).top != RectInParent(remove).top)
        problems << where << ControlName(save) << ": not level with " << ControlName(remove) << "\n";
    if (HWND combo = GetDlgItem(page->m_hWnd, 150)) {
        const RECT box = RectInParent(combo);
        const LRESULT dropped = SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0);
        if (dropped < box.right - box.left)
            problems << where << ControlName(combo) << ": its list is " << dropped << " wide, the box "
                     << box.right - box.left << "\n";
    }
    // A picture is drawn over whatever lies under its window: no text may lie there.
    for (HWND h = GetWindow(page->m_hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        ControlText unused;
        wchar_t cls[32] = {};
        GetClassNameW(h, cls, 32);
        if (!IsWindowVisible(h) || wcscmp(cls, L"CrvGuiStatic") != 0 || MeasureControlText(h, unused)) continue;
        const RECT picture = RectInParent(h);
        for (const auto& [other, inked] : texts) {
            RECT overlap;
            if (IntersectRect(&overlap, &picture, &inked))
                problems << where << "picture at " << Coordinates(picture) << " covers the text of "
                         << ControlName(other) << " at " << Coordinates(inked) << "\n";
        }
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            RECT overlap;
            if (IntersectRect(&overlap, &texts[i].second, &texts[j].second))
                problems << where << ControlName(texts[i].first) << ": text at " << Coordinates(texts[i].second)
                         << " runs into the text of " << ControlName(texts[j].first) << " at "
                         << Coordinates(texts[j].second) << "\n";
        }
    return problems.str();
}

// A page by its code, the surround page also with its other bass mode.
struct PageCase {
    const char* code;
    bool perSetBass;
};

std::vector<PageCase> PagesOf(const std::vector<const char*>& codes)
{
    std::vector<PageCase> pages;
    for (const char* code : codes) pages.push_back({code, false});
    return pages;
}

class LayoutCheckTest : public PageFixture {
protected:
    LayoutCheckTest() : PageFixture(1260, 980) {}
    void SetUp() override
    {
        savedLanguage = UiLanguage();
        // Only the page that keeps the skin loaded lives here, out of sight.
        ShowWindow(keeperHost.hwnd(), SW_HIDE);
    }
    void TearDown() override
    {
        PageFixture::TearDown();
        for (HostWindow* h : {&rtlHost, &keeperHost}) ClosePagesIn(*h);
        SetUiLanguage(savedLanguage);
    }

    // Checks the pages of `codes` in one language at one scale. A page loads the skin anew when
    // no other page is open: one page of the same language and scale stays open meanwhile.
    void CheckPages(const Language& language, DWORD percent, const std::vector<PageCase>& pages, DWORD options = 0)
    {
        if (options) SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioOptions", options);
        SetDword(HKEY_LOCAL_MACHINE, kHostKeyPath, L"CplScalingFactor", percent);
        SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", language.id);
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 2);
        HWND keeper = KelvarCrvGUI_Initialize(keeperHost.hwnd(), "ZP21", 0, nullptr, nullptr);
        HostWindow& parent = language.rtl ? rtlHost : host;
        for (const auto& [code, perSetBass] : pages) {
            const std::string where = std::string(code) + (perSetBass ? " per-set bass" : "") + " " + language.name +
                                      " (" + std::to_string(language.id) + ") " + std::to_string(percent) + " %" +
                                      (options ? " options " + std::to_string(options) : "") + ": ";
            SCOPED_TRACE(where);
            // The surround pages count as available with a surround device, the others with stereo.
            const std::string c = code;
            SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", c == "ZP20" ? 6 : c == "ZP01" ? 8 : 2);
            HWND panel = KelvarCrvGUI_Initialize(parent.hwnd(), code, 0, nullptr, nullptr);
            ASSERT_NE(panel, nullptr);
            CGuiContainer* page = FindPanel(panel);
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(CDpiScaler::Y(100), static_cast<int>(percent));
            // The enabled look: effects on.
            KelvarCrvGUI_SetParameter(panel, 102, 1);
            if (dynamic_cast<CKelvarCapturePluginDlg*>(page) || dynamic_cast<CKelvarBasicPluginDlg_Capture*>(page))
                KelvarCrvGUI_SetParameter(panel, 166, 1);
            if (dynamic_cast<CKelvarEqPluginDlg*>(page)) KelvarCrvGUI_SetParameter(panel, 115, 1);
            // The surround page's other speaker area: bass and treble per speaker set.
            if (perSetBass) KelvarCrvGUI_SetParameter(panel, 179, 1);
            PumpMessages(0);
            EXPECT_EQ(LayoutProblems(page, where), "");
            if (theme) {
                EXPECT_EQ(ContrastProblems(page, *theme, where + theme->name + " theme: "), "");
            }
            KelvarCrvGUI_Uninitialize(panel);
            ++cases;
        }
        if (keeper) KelvarCrvGUI_Uninitialize(keeper);
    }

    HostWindow rtlHost{1260, 980, WS_EX_LAYOUTRTL};
    HostWindow keeperHost{1260, 980};
    LANGID savedLanguage = 0;
    int cases = 0;
    const ContrastTheme* theme = nullptr;  // the contrast theme the pages are checked under
};

// About 5 s: every page code laid out and checked at two scales.
TEST_F(LayoutCheckTest, EveryCodeAtTwoScales)
{
    AllowTestTime(120);
    const auto start = std::chrono::steady_clock::now();
    std::vector<PageCase> pages = PagesOf({std::begin(kAllCodes), std::end(kAllCodes)});
    pages.push_back({"ZP20", true});
    pages.push_back({"ZP01", true});
    for (DWORD percent : {100u, 150u}) CheckPages(kEnglish, percent, pages);
    std::cout << cases << " cases in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
}

// About 12 s: the main and simple pages laid out and checked in each of the 30 languages.
TEST_F(LayoutCheckTest, MainPagesInEveryLanguage)
{
    AllowTestTime(120);
    const auto start = std::chrono::steady_clock::now();
    std::vector<PageCase> pages = PagesOf({std::begin(kMainCodes), std::end(kMainCodes)});
    // The speaker area's row labels: wrapped, or cut short with the whole text as a tip.
    pages.push_back({"ZP01", true});
    for (const Language& language : kLanguages) CheckPages(language, 100, pages);
    std::cout << cases << " cases in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
}

// A control's painting in a right-to-left page starts as far from the right edge as it starts
// from the left one in a left-to-right page, within 2 pixels: the same pages in English in
// both, so that the texts are alike. One line per control that is not mirrored.
std::string MirroringProblems(HWND ltrPage, HWND rtlPage, const std::string& where)
{
    std::ostringstream problems;
    RECT client;
    GetClientRect(ltrPage, &client);
    HWND l = GetWindow(ltrPage, GW_CHILD), r = GetWindow(rtlPage, GW_CHILD);
    for (; l && r; l = GetWindow(l, GW_HWNDNEXT), r = GetWindow(r, GW_HWNDNEXT)) {
        if (!IsWindowVisible(l) || !IsWindowVisible(r)) continue;
        // A label's text: where the layout starts it, in each page's own reading direction
        // (the pixels of English read right to left come out a few pixels off under Wine).
        wchar_t cls[32] = {};
        GetClassNameW(l, cls, 32);
        ControlText lt, rt;
        if (wcscmp(cls, L"CrvGuiStatic") == 0 && MeasureControlText(l, lt) && MeasureControlText(r, rt)) {
            if (std::abs(lt.inked.left - rt.inked.left) > 2 || std::abs(lt.inked.top - rt.inked.top) > 2)
                problems << where << ControlName(l) << ": text starts " << lt.inked.left
                         << " from the left edge left to right, " << rt.inked.left << " from the right right to left\n";
            continue;
        }
        const RECT a = PaintedExtent(l), b = PaintedExtent(r);
        if (IsRectEmpty(&a) && IsRectEmpty(&b)) continue;
        const LONG fromLeft = a.left, fromRight = client.right - b.right;
        const LONG farLeft = client.right - a.right, farRight = b.left;
        // A text's far end follows its width, which right-to-left reading measures its own way.
        const bool farEndMatters = WindowText(l).empty();
        if (std::abs(fromLeft - fromRight) > 2 || (farEndMatters && std::abs(farLeft - farRight) > 2) ||
            std::abs(a.top - b.top) > 2)
            problems << where << ControlName(l) << ": painted at " << Coordinates(a) << " left to right, at "
                     << Coordinates(b) << " right to left (" << fromLeft << " from the left edge against " << fromRight
                     << " from the right)\n";
    }
    return problems.str();
}

TEST_F(LayoutCheckTest, RightToLeftPagesMirrorEachControl)
{
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", kEnglish.id);
    // 200 %: the large device pictures; both scales round the design units differently.
    for (DWORD percent : {100u, 200u}) {
        SetDword(HKEY_LOCAL_MACHINE, kHostKeyPath, L"CplScalingFactor", percent);
        HWND keeper = KelvarCrvGUI_Initialize(keeperHost.hwnd(), "ZP21", 0, nullptr, nullptr);
        for (const char* code : {"ZP21", "ZP22", "ZP31", "ZP09", "ZP40", "ZP42", "ZP01"}) {
            const std::string where = std::string(code) + " " + std::to_string(percent) + " %: ";
            SCOPED_TRACE(where);
            SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", std::string(code) == "ZP01" ? 8 : 2);
            HWND ltr = KelvarCrvGUI_Initialize(host.hwnd(), code, 0, nullptr, nullptr);
            HWND rtl = KelvarCrvGUI_Initialize(rtlHost.hwnd(), code, 0, nullptr, nullptr);
            ASSERT_NE(ltr, nullptr);
            ASSERT_NE(rtl, nullptr);
            for (HWND page : {ltr, rtl}) {
                KelvarCrvGUI_SetParameter(page, 102, 1);
                if (std::string(code) == "ZP01") KelvarCrvGUI_SetParameter(page, 179, 1);
            }
            PumpMessages(0);
            EXPECT_EQ(MirroringProblems(ltr, rtl, where), "");
            KelvarCrvGUI_Uninitialize(ltr);
            KelvarCrvGUI_Uninitialize(rtl);
        }
        if (keeper) KelvarCrvGUI_Uninitialize(keeper);
    }
}

// The control painted as it is now, pixel by pixel (0xRRGGBB).
std::vector<DWORD> Painting(HWND control)
{
    RECT rc;
    GetClientRect(control, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return {};
    CMemoryDC dc(nullptr, rc.right, rc.bottom);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)), PRF_CLIENT);
    std::vector<DWORD> pixels(dc.Bits(), dc.Bits() + static_cast<size_t>(rc.right) * rc.bottom);
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// Whether a colour is within a few steps of another in every channel.
bool Near(DWORD a, DWORD b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Every control that takes the focus shows it in the skin's one style, the preset box's: a ring
// in the accent colour (a check box's focused image draws its own). Focus that paints no accent,
// or that inverts pixels as the system's dotted frame does, is a second style.
std::string FocusStyleProblems(HWND page, const std::string& where)
{
    constexpr DWORD kAccent = 0x0087CC;
    std::ostringstream problems;
    SendMessageW(page, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    for (HWND h = GetWindow(page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        GetClassNameW(h, cls, 32);
        const std::wstring name = cls;
        if (!IsWindowVisible(h) || !IsWindowEnabled(h) ||
            (name != L"CrvGuiButton" && name != L"CrvGuiSlider" && name != L"CrvGuiComboBox"))
            continue;
        SetFocus(nullptr);  // not the page: it would hand its focus to its first control
        const std::vector<DWORD> plain = Painting(h);
        // As the Tab key brings the focus.
        BYTE keys[256];
        GetKeyboardState(keys);
        const BYTE was = keys[VK_TAB];
        keys[VK_TAB] = 0x80;
        SetKeyboardState(keys);
        SetFocus(h);
        keys[VK_TAB] = was;
        SetKeyboardState(keys);
        const std::vector<DWORD> focused = Painting(h);
        SetFocus(nullptr);
        size_t changed = 0, accent = 0, inverted = 0;
        for (size_t i = 0; i < plain.size() && i < focused.size(); ++i) {
            if (plain[i] == focused[i]) continue;
            ++changed;
            if (Near(focused[i], kAccent, 8)) ++accent;
            if (Near(focused[i], ~plain[i] & 0xFFFFFF, 40)) ++inverted;
        }
        if (changed == 0) problems << where << ControlName(h) << ": shows no focus\n";
        else if (accent < 8 || inverted > 2)
            problems << where << ControlName(h) << ": its focus changes " << changed << " pixels, " << accent
                     << " to the accent, " << inverted << " inverted\n";
    }
    return problems.str();
}

TEST_F(LayoutCheckTest, EveryControlShowsFocusInOneStyle)
{
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", kEnglish.id);
    SetDword(HKEY_LOCAL_MACHINE, kHostKeyPath, L"CplScalingFactor", 100);
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 2);
    for (const char* code : {"ZP21", "ZP23", "ZP40", "ZP42"}) {
        SCOPED_TRACE(code);
        HWND panel = KelvarCrvGUI_Initialize(host.hwnd(), code, 0, nullptr, nullptr);
        ASSERT_NE(panel, nullptr);
        KelvarCrvGUI_SetParameter(panel, 102, 1);
        KelvarCrvGUI_SetParameter(panel, 115, 1);
        KelvarCrvGUI_SetParameter(panel, 166, 1);
        PumpMessages(0);
        EXPECT_EQ(FocusStyleProblems(panel, std::string(code) + ": "), "");
        KelvarCrvGUI_Uninitialize(panel);
    }
}

// The page with the product's logos (option bit 0x20): the banner beside the title.
TEST_F(LayoutCheckTest, LogoPageAtThreeScalesAndInEveryLanguage)
{
    const std::vector<PageCase> pages = PagesOf({"ZP40"});
    for (DWORD percent : {100u, 150u, 200u}) CheckPages(kEnglish, percent, pages, 0x20);
    for (const Language& language : kLanguages) CheckPages(language, 100, pages, 0x20);
}

// About 5 s: every kind of page under a white-on-black and a black-on-white contrast theme,
// laid out as without one, in the theme's colours only, every control and text standing out by
// 7:1.
TEST_F(LayoutCheckTest, EveryPageKindUnderTwoContrastThemes)
{
    std::vector<PageCase> pages = PagesOf({"ZP40", "ZP11", "ZP01", "ZP42", "ZP23", "ZP21", "ZP22"});
    pages.push_back({"ZP01", true});
    int count = 0;
    const ContrastTheme* themes = ContrastThemes(&count);
    for (int i = 0; i < count; ++i) {
        ScopedContrastTheme scoped(themes[i]);
        theme = &themes[i];
        CheckPages(kEnglish, 100, pages);
        CheckPages(kEnglish, 150, PagesOf({"ZP40"}));
        CheckPages(kLanguages[9], 100, PagesOf({"ZP40", "ZP42"}));
    }
    theme = nullptr;
}

// Under a contrast theme a link shows in the link colour and nothing else does: the simple
// page's logo emblem, left to right and right to left.
TEST_F(LayoutCheckTest, ContrastThemesShowTheLogoLinkInTheLinkColour)
{
    SetDword(HKEY_LOCAL_MACHINE, kHostKeyPath, L"CplScalingFactor", 100);
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", 1033);
    int count = 0;
    const ContrastTheme* themes = ContrastThemes(&count);
    for (int i = 0; i < count; ++i) {
        ScopedContrastTheme scoped(themes[i]);
        const DWORD link =
            RGB(GetBValue(themes[i].hotLight), GetGValue(themes[i].hotLight), GetRValue(themes[i].hotLight));
        for (HostWindow* parent : {&host, &rtlHost}) {
            SCOPED_TRACE(std::string(themes[i].name) + (parent == &rtlHost ? ", right to left" : ""));
            HWND page = KelvarCrvGUI_Initialize(parent->hwnd(), "ZP21", 0, nullptr, nullptr);
            ASSERT_NE(page, nullptr);
            HWND logo = nullptr;
            for (HWND h = GetWindow(page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
                if (GetPropW(h, CRVGUI_LINK_AREA_PROPERTY)) logo = h;
            ASSERT_NE(logo, nullptr) << "no picture names a link";
            const RECT logoRect = RectInParent(logo);
            int width = 0, height = 0;
            const std::vector<DWORD> image = PageImage(page, width, height);
            int inLogo = 0, elsewhere = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    if (image[static_cast<size_t>(y) * width + x] != link) continue;
                    const POINT pt = {x, y};
                    ++(PtInRect(&logoRect, pt) ? inLogo : elsewhere);
                }
            EXPECT_GT(inLogo, 20) << "the emblem is not in the link colour";
            EXPECT_EQ(elsewhere, 0) << "the link colour outside the logo";
            KelvarCrvGUI_Uninitialize(page);
        }
    }
}

// The page as the screen shows it, after it painted what it had to: a page that misses a
// repaint shows the old look here.
std::vector<DWORD> ScreenImage(HWND page)
{
    // What is invalid is painted now; nothing is invalidated here.
    RedrawWindow(page, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages(20);
    RECT client;
    GetClientRect(page, &client);
    POINT origin = {0, 0};
    ClientToScreen(page, &origin);
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateTopDownDib(screen, client.right, client.bottom, &bits);
    std::vector<DWORD> pixels;
    if (bitmap && dc) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        BitBlt(dc, 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY | CAPTUREBLT);
        GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(bits);
        for (size_t i = 0; i < static_cast<size_t>(client.right) * client.bottom; ++i)
            pixels.push_back(p[i] & 0xFFFFFF);
        SelectObject(dc, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The page's picture once it stands still: the same twice running. The screen shows a paint a
// moment after it ends, and a page just made slides its sliders to their places; two pictures
// taken between two steps of a slide look alike, so a panel's glides must be over too.
std::vector<DWORD> StillImage(HWND page)
{
    CGuiContainer* panel = FindPanel(page);
    std::vector<DWORD> last = ScreenImage(page);
    PumpUntil(
        [&] {
            if (panel && panel->GlidingSliderCount() != 0) return false;
            std::vector<DWORD> now = ScreenImage(page);
            const bool same = now == last;
            last = std::move(now);
            return same;
        },
        3000);
    return last;
}

// Where two pictures of a page differ: the number of pixels and the box around them.
std::string Difference(const std::vector<DWORD>& a, const std::vector<DWORD>& b, HWND page)
{
    RECT client;
    GetClientRect(page, &client);
    if (a.size() != b.size()) return "pictures of different sizes";
    RECT box = {LONG_MAX, LONG_MAX, -1, -1};
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++count;
        const LONG x = static_cast<LONG>(i % client.right), y = static_cast<LONG>(i / client.right);
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
    return count ? std::to_string(count) + " pixels differ in " + Coordinates(box) : "";
}

// A contrast theme switched on and off while a page is open: the page on the screen then looks
// as a page opened under the theme, and afterwards as before, pixel for pixel.
TEST_F(LayoutCheckTest, ContrastSwitchedLiveLeavesThePageAsAFreshOne)
{
    SetDword(HKEY_LOCAL_MACHINE, kHostKeyPath, L"CplScalingFactor", 100);
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", 1033);
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 2);
    int count = 0;
    const ContrastTheme* themes = ContrastThemes(&count);
    auto open = [](HostWindow& parent, const char* code) {
        HWND panel = KelvarCrvGUI_Initialize(parent.hwnd(), code, 0, nullptr, nullptr);
        KelvarCrvGUI_SetParameter(panel, 102, 1);
        KelvarCrvGUI_SetParameter(panel, 115, 1);
        KelvarCrvGUI_SetParameter(panel, 166, 1);
        return panel;
    };
    // Nothing may lie over the page, the pointer neither.
    ShowWindow(rtlHost.hwnd(), SW_HIDE);
    const CursorAway cursorAway;
    for (const char* code : {"ZP40", "ZP42", "ZP23"}) {
        SCOPED_TRACE(code);
        HWND live = open(host, code);
        ASSERT_NE(live, nullptr);
        SetForegroundWindow(host.hwnd());
        ASSERT_NE(FindPanel(live), nullptr);
        const std::vector<DWORD> before = StillImage(live);
        ASSERT_GE(process_resources::GdiObjectCount(), 0) << "no count of GDI objects";
        int gdiAfterFirstRound = 0;
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(themes[i].name);
            {
                ScopedContrastTheme scoped(themes[i]);
                // The system repaints every window for its new colours; only then does the page
                // learn that the theme is on, from the news its host hands on (Windows tells
                // top-level windows only), and has to paint itself anew.
                SetContrastThemeOverride(0);
                ScreenImage(live);
                SetContrastThemeOverride(1);
                SendMessageW(live, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
                const std::vector<DWORD> switched = StillImage(live);
                // Over the live page, then gone: what lay under it is painted again meanwhile.
                {
                    HostWindow other{1260, 980};
                    HWND fresh = open(other, code);
                    ASSERT_NE(fresh, nullptr);
                    const std::vector<DWORD> settled = StillImage(fresh);
                    EXPECT_EQ(Difference(switched, settled, live), "") << "the switched page against a fresh one";
                    KelvarCrvGUI_Uninitialize(fresh);
                }
                ScreenImage(live);
                SetContrastThemeOverride(0);
                SendMessageW(live, WM_SYSCOLORCHANGE, 0, 0);
                EXPECT_EQ(Difference(StillImage(live), before, live), "") << "the page switched off against before";
            }
            EXPECT_EQ(Difference(StillImage(live), before, live), "") << "the page in its colours again against before";
            // What the contrast look drew with (outlined pictures, brushes) goes with it: a
            // round adds nothing to what the first one left (the first use of the system's
            // own objects in the process).
            const int gdiNow = process_resources::GdiObjectCount();
            if (i == 0) gdiAfterFirstRound = gdiNow;
            else EXPECT_EQ(gdiNow, gdiAfterFirstRound);
        }
        KelvarCrvGUI_Uninitialize(live);
    }
}

}  // namespace
