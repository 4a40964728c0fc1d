// The control gallery: one control of every builder, in the states it can be put in, on the
// panels' canvas, rendered to PNG. It shows the skin as a panel shows it, at any scale, in
// right-to-left layout and in any language of the string tables.
//
//   gallery.exe [--scale PERCENT] [--rtl] [--lang LANGID] [--contrast black|white] [--moved-dpi DPI]
//               --screenshot FILE.png
#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>

#include "CrvGuiCompLib.h"
#include "contrast_themes.h"
#include "png_writer.h"
#include "core/gui_container.h"
#include "host/app.h"
#include "skin/control_factory.h"
#include "skin/custom_tooltip.h"
#include "skin/dpi_scaler.h"
#include "skin/page_dpi.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "skin/ui_text.h"

namespace {

struct Options {
    int scalePercent = 100;
    bool rtl = false;
    LANGID language = 0x0409;
    std::wstring screenshot;
    const ContrastTheme* contrast = nullptr;  // --contrast black or white
    int movedDpi = 0;  // --moved-dpi: the page opened at the display's DPI, then moved to a monitor of this one
};

// A panel page that only lays out the gallery.
class CGalleryPage : public CGuiContainer {
public:
    CGalleryPage() : CGuiContainer(L"ZP11", 0) {}

    HWND TipWindow() const { return m_tip.m_hTooltip; }
    // The area that carries the tip, in screen coordinates.
    RECT TipArea() const
    {
        RECT rc = m_rcTip;
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        BuildPage();
        return TRUE;
    }

    // Laid out again at another DPI (the tip is made anew with the rest of the page).
    void ClearPage() override { m_rcTip = {}; }

    void BuildPage() override
    {
        InitSkin();
        m_pBackground = SkinImage(2000);
        m_ptBackground = {-CDpiScaler::X(10), -CDpiScaler::Y(10)};
        // No wider than the canvas covers: a strip beyond it is left unpainted, and a mirrored
        // page's title (which starts at its right edge) would begin on that strip.
        int nWidth = CDpiScaler::X(1000);
        if (m_pBackground && !m_pBackground->IsNull())
            nWidth = std::min(nWidth, m_pBackground->GetWidth() + static_cast<int>(m_ptBackground.x));
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, nWidth, CDpiScaler::Y(700), SWP_NOMOVE | SWP_NOZORDER);
        CLayoutScope layout = LayoutScope();
        Build();
    }

private:
    // A caption fitted to its text: too long for its line, it gets a second one.
    void Caption(int x, int y, int cx, const CString& text, bool bold = false)
    {
        CWnd* caption = AddCaption(this, -1, x, y, cx, 22, nullptr, nullptr, text, bold);
        FitLabel(caption, text, bold ? SkinFont(g_fontBold) : SkinFont(g_fontNormal));
    }

    static void Disable(CWnd* p)
    {
        if (p) ::EnableWindow(p->m_hWnd, FALSE);
    }
    static void Check(CWnd* p, WPARAM state)
    {
        if (p) ::SendMessageW(p->m_hWnd, BM_SETCHECK, state, 0);
    }
    static void Hover(CWnd* p)
    {
        if (p) ::SendMessageW(p->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    }
    static void Press(CWnd* p)
    {
        if (p) ::SendMessageW(p->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    }
    static void Text(CWnd* p, const CString& s)
    {
        if (p) ::SetWindowTextW(p->m_hWnd, s);
    }

    void Build()
    {
        // Title and logo row.
        AddLogoImage(this, -1, 0, 0, 0, 0, nullptr, nullptr, 4);
        AddLogoImage(this, -1, 0, 0, 0, 0, nullptr, nullptr, 5);
        // The description line as the simple render page fits it (which also gives it the
        // labels' dark text).
        CWnd* title = AddTitleLabel(this, 1001, 0, 0, 0, 0);
        FitLabel(title, LoadUiString(1908), SkinFont(g_fontNormal));
        // The builder's place (y 37) lies under the large logo, which no page shows with it.
        if (title)
            ::SetWindowPos(title->m_hWnd, nullptr, 0, CDpiScaler::Y(50), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        AddSeparator(this, -1, 20, 80, 0, 0);

        // Check boxes: clear, ticked, state 2, disabled clear and ticked, hover, pressed, focused.
        Caption(20, 95, 200, LoadUiString(1805), true);
        const UINT names[] = {1805, 1970, 1972, 1801, 1971, 1803, 1973, 1500};
        int y = 125;
        CWnd* boxes[8] = {};
        for (int i = 0; i < 8; ++i, y += 32) {
            boxes[i] = AddCheckBox(this, 103 + i, 20, y, 190, 29);
            Text(boxes[i], LoadUiString(names[i]));
        }
        Check(boxes[1], BST_CHECKED);
        Check(boxes[2], BST_INDETERMINATE);
        Disable(boxes[3]);
        Check(boxes[4], BST_CHECKED);
        Disable(boxes[4]);
        Hover(boxes[5]);
        Press(boxes[6]);
        if (boxes[7]) ::SetFocus(boxes[7]->m_hWnd);

        // Radio buttons.
        Caption(240, 95, 250, LoadUiString(1803), true);
        CWnd* normal = AddRadioButton(this, 112, 240, 125, 190, 29);
        CWnd* midnight = AddRadioButton(this, 113, 240, 157, 190, 29);
        CWnd* off = AddRadioButton(this, 164, 240, 189, 190, 29);
        Text(normal, LoadUiString(1064));
        Text(midnight, LoadUiString(1065));
        Text(off, LoadUiString(1812));
        Check(normal, BST_CHECKED);
        Disable(off);

        // Switches, off and on, enabled and disabled.
        Caption(240, 230, 250, LoadUiString(1825), true);
        AddSwitch(this, 102, 240, 262, 0, 0);
        CWnd* s2 = AddSwitch(this, 115, 330, 262, 0, 0);
        CWnd* s3 = AddSwitch(this, 166, 420, 262, 0, 0);
        Check(s2, BST_CHECKED);
        Check(s3, BST_CHECKED);
        Disable(s3);

        // Sliders: plain, centred, short, medium, disabled; ten bands.
        Caption(20, 392, 300, LoadUiString(1804), true);
        CWnd* slider = AddSlider(this, 104, 20, 420, 0, 0);
        SliderSetPos(slider, 65);
        CWnd* centred = AddSlider(this, 106, 20, 455, 0, 0, nullptr, nullptr, true);
        SliderSetPos(centred, -20);
        SliderSetPos(AddShortSlider(this, 108, 0, 490, 0, 0), 40);
        CWnd* medium = AddMediumSlider(this, 118, 20, 525, 0, 0);
        SliderSetPos(medium, 80);
        CWnd* disabled = AddMediumSlider(this, 177, 20, 560, 0, 0);
        SliderSetPos(disabled, 30);
        Disable(disabled);
        for (int band = 0; band < 10; ++band) {
            CWnd* b = AddBandSlider(this, 130 + band, 560 + 38 * band, 0, 0, 0);
            SliderSetRange(b, 12, -12);
            SliderSetPos(b, (band * 5) % 25 - 12);
            if (band == 9) Disable(b);
        }

        // Preset row: label, combo box, delete and save buttons.
        CWnd* label = AddTextLabel(this, -1, 0, 626, 140, 24);
        Text(label, LoadUiString(1058));
        CWnd* combo = AddPresetCombo(this, 150, 0, 620, 0, 0);
        if (combo) {
            for (UINT id : {1100u, 1101u, 1102u, 1106u, 1132u, 1133u}) {
                const CString name = LoadUiString(id);
                ::SendMessageW(combo->m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
            }
            ::SendMessageW(combo->m_hWnd, CB_SETCURSEL, 1, 0);
        }
        AddDeletePresetButton(this, 151, 0, 621, 0, 0);
        CWnd* save = AddSavePresetButton(this, 152, 0, 621, 0, 0);
        Disable(save);

        // Pictures, device and speaker test.
        CWnd* speakers = AddCaption(this, -1, 560, 372, 206, 128, nullptr, nullptr, L"", false);
        SetSpeakerPicture(speakers, 6, 2);
        CWnd* device = AddCaption(this, -1, 800, 365, 133, 146, nullptr, nullptr, L"", false);
        if (device) SetGdiImage(device, 0, 0, SkinImage(1094));
        // A tip of two lines over the speaker picture.
        m_rcTip = {CDpiScaler::X(560), CDpiScaler::Y(372), CDpiScaler::X(766), CDpiScaler::Y(500)};
        m_strTip = LoadUiString(1941) + L"\n" + LoadUiString(1942);
        if (m_tip.Create(m_hWnd)) m_tip.AddTool(m_hWnd, m_rcTip, m_strTip, 1);

        // Dialog buttons and the name field.
        CWnd* ok = AddDialogButton(this, IDOK, 560, 0, 0, 0, nullptr, nullptr, LoadUiString(1070));
        CWnd* cancel = AddDialogButton(this, IDCANCEL, 740, 0, 0, 0, nullptr, nullptr, LoadUiString(1071));
        if (ok && cancel) {
            ::SetWindowPos(ok->m_hWnd, nullptr, CDpiScaler::X(560), CDpiScaler::Y(610), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER);
            ::SetWindowPos(cancel->m_hWnd, nullptr, CDpiScaler::X(740), CDpiScaler::Y(610), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER);
            Hover(cancel);
        }
        CWnd* edit = AddNameEdit(this, 100, 0, 0, 0, 0);
        if (edit) {
            ::SetWindowPos(edit->m_hWnd, nullptr, CDpiScaler::X(560), CDpiScaler::Y(560), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER);
            Text(edit, LoadUiString(1067));
        }
        Caption(560, 530, 400, LoadUiString(1068));
    }

    CCustomTooltip m_tip;
    RECT m_rcTip = {};
    CString m_strTip;
};

bool SavePng(HWND hWnd, HWND hTip, const std::wstring& file)
{
    // From the screen, as a person sees it: a mirrored window's own DC would flip the copy,
    // and the tip is a window of its own above the page, which may reach past the page's edge.
    RECT rc;
    GetWindowRect(hWnd, &rc);
    RECT tip;
    if (hTip && IsWindowVisible(hTip) && GetWindowRect(hTip, &tip)) UnionRect(&rc, &rc, &tip);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);

    const bool saved = SaveBitmapAsPng(bmp, file.c_str()) == Gdiplus::Ok;
    DeleteObject(bmp);
    return saved;
}

// Dispatches until the condition holds (then until the queue is quiet, for the paints it
// brings), at most `ms`.
void PumpUntil(const std::function<bool()>& done, DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    bool met = false;
    while (GetTickCount64() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!met) met = done();
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 40, QS_ALLINPUT) == WAIT_TIMEOUT && met) return;
    }
}

void Pump(DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

}  // namespace

int main()
{
    Options options;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (a == L"--scale" && i + 1 < argc) options.scalePercent = _wtoi(argv[++i]);
        else if (a == L"--rtl") options.rtl = true;
        else if (a == L"--lang" && i + 1 < argc) options.language = static_cast<LANGID>(_wtoi(argv[++i]));
        else if (a == L"--screenshot" && i + 1 < argc) options.screenshot = argv[++i];
        else if (a == L"--moved-dpi" && i + 1 < argc) options.movedDpi = _wtoi(argv[++i]);
        else if (a == L"--contrast" && i + 1 < argc) {
            const std::wstring name = argv[++i];
            options.contrast = FindContrastTheme(std::string(name.begin(), name.end()).c_str());
        }
    }
    LocalFree(argv);
    // The controls under a contrast theme, while the gallery runs.
    std::unique_ptr<ScopedContrastTheme> contrast;
    if (options.contrast) contrast.reset(new ScopedContrastTheme(*options.contrast));

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    AfxStartModule();
    SetUiLanguage(options.language);
    // The host's percentage as the registry would give it.
    CDpiScaler::m_nCplScalingFactor = options.scalePercent;

    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = options.contrast ? GetSysColorBrush(COLOR_WINDOW) : CreateSolidBrush(RGB(38, 42, 48));
    wc.lpszClassName = L"VexaGalleryHost";
    RegisterClassW(&wc);
    HWND host = CreateWindowExW(0, wc.lpszClassName, L"Control gallery", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                1600, 1200, nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(host, SW_SHOW);

    auto* page = new CGalleryPage;
    if (options.rtl) {
        // The page takes its reading direction from its parent when it is created.
        SetWindowLongW(host, GWL_EXSTYLE, GetWindowLongW(host, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    }
    if (!page->CreateChildOf(IDD_PANEL, host)) {
        std::fprintf(stderr, "gallery: the page could not be created\n");
        return 1;
    }
    if (options.movedDpi > 0) {
        // As Windows tells a page whose host window went to another monitor; Wine cannot move
        // one there, so the host window reports that monitor's DPI.
        SetWindowDpiForTesting(host, options.movedDpi);
        SendMessageW(page->m_hWnd, kDpiChangedAfterParent, 0, 0);
    }
    RECT rc;
    GetWindowRect(page->m_hWnd, &rc);
    SetWindowPos(host, nullptr, 0, 0, rc.right - rc.left + 40, rc.bottom - rc.top + 60, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(page->m_hWnd, nullptr, 12, 12, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    page->ShowWindow(SW_SHOW);
    PumpUntil([] { return true; }, 300);
    // Rest the mouse on the tip's area so that the tip shows in the picture.
    const RECT tip = page->TipArea();
    POINT rest = {(tip.left + tip.right) / 2, (tip.top + tip.bottom) / 2};
    SetCursorPos(rest.x, rest.y);
    ScreenToClient(page->m_hWnd, &rest);
    for (int i = 0; i < 3; ++i) {
        SendMessageW(page->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(rest.x + i, rest.y));
        Pump(100);
    }
    // The tip shows after its hover delay.
    PumpUntil([&] { return page->TipWindow() && IsWindowVisible(page->TipWindow()); }, 1500);

    int rcode = 0;
    if (!options.screenshot.empty()) {
        if (SavePng(page->m_hWnd, page->TipWindow(), options.screenshot))
            std::printf("gallery: %ls\n", options.screenshot.c_str());
        else rcode = 1;
    } else {
        MSG msg;
        while (IsWindow(host) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    delete page;
    DestroyWindow(host);
    AfxStopModule();
    return rcode;
}
