#include "layout_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CrvGuiCompLib.h"
#include "afx/afxgdi.h"
#include "afx/afximage.h"
#include "afx/afxwin.h"
#include "test_support.h"

namespace testing_support {

std::wstring WindowText(HWND h)
{
    wchar_t text[1024] = {};
    if (h) GetWindowTextW(h, text, 1024);
    return text;
}

namespace {

double Luminance(DWORD rgb)
{
    auto channel = [](DWORD v) {
        const double c = (v & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

std::wstring ClassOf(HWND h)
{
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

}  // namespace

double Contrast(DWORD a, DWORD b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double InkContrast(HWND control)
{
    RECT rc;
    GetClientRect(control, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return 0;
    const std::wstring text = WindowText(control);
    auto paint = [&](const wchar_t* s) {
        SetWindowTextW(control, s);
        CMemoryDC dc(nullptr, rc.right, rc.bottom);
        SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)), PRF_CLIENT);
        return std::vector<DWORD>(dc.Bits(), dc.Bits() + static_cast<size_t>(rc.right) * rc.bottom);
    };
    const std::vector<DWORD> blank = paint(L"");
    const std::vector<DWORD> inked = paint(text.c_str());
    double best = 0;
    for (size_t i = 0; i < inked.size(); ++i)
        if ((inked[i] & 0xFFFFFF) != (blank[i] & 0xFFFFFF)) best = std::max(best, Contrast(inked[i], blank[i]));
    return best;
}

bool MeasureControlText(HWND control, ControlText& out)
{
    const std::wstring cls = ClassOf(control);
    const bool button = cls == L"CrvGuiButton";
    if (!button && cls != L"CrvGuiStatic") return false;
    out = ControlText{};
    out.text = WindowText(control);
    if (out.text.empty()) return false;
    CWnd* wnd = CWnd::FromHandlePermanent(control);
    CrvGuiControlParams params = {};
    params.cbSize = sizeof(params);
    if (!wnd || !GetControlParams(wnd, &params)) return false;

    // As the control paints: a state without its own text parameters uses those of state 0,
    // a font from them, else the WM_SETFONT font, else the stock GUI font.
    const int state = IsWindowEnabled(control) ? 0 : 1;
    const CrvGuiTextParams& tp = params.text[state].bSet ? params.text[state] : params.text[0];
    if (tp.bSet && tp.pFont && tp.pFont->GetSafeHandle()) out.font = tp.pFont->GetSafeHandle();
    if (!out.font) out.font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (!out.font) out.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

    const bool push = button && (SendMessageW(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
    UINT fallback = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
    if (button) fallback = (push ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE;
    out.format = (tp.bSet ? tp.nFormat : fallback) & ~static_cast<UINT>(DT_CALCRECT | DT_MODIFYSTRING);
    out.singleLine = (out.format & DT_SINGLELINE) != 0;

    GetClientRect(control, &out.room);
    if (button && !push && !tp.bSet) {
        // Without text parameters a caption follows its box.
        const int group = SendMessageW(control, BM_GETCHECK, 0, 0) ? 2 : 1;
        const CImage* box = params.images[group][state].pImage ? params.images[group][state].pImage
                                                               : params.images[group][0].pImage;
        if (box) out.room.left = params.images[group][0].ptOffset.x + box->GetWidth() + 4;
    }
    out.room.left += tp.ptOffset.x;
    out.room.top += tp.ptOffset.y;

    UINT measure = out.format & ~static_cast<UINT>(DT_VCENTER | DT_BOTTOM | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS |
                                                    DT_PATH_ELLIPSIS);
    if (GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_RTLREADING) measure |= DT_RTLREADING;
    RECT need = {0, 0, std::max(0L, out.room.right - out.room.left), 0};
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, out.font);
    DrawTextW(dc, out.text.c_str(), -1, &need, measure | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    out.need = {need.right - need.left, need.bottom - need.top};

    // Where DrawText puts that box in the room, clipped to the control as its painting is.
    RECT ink;
    ink.left = out.format & DT_CENTER ? out.room.left + (out.room.right - out.room.left - out.need.cx) / 2
               : out.format & DT_RIGHT ? out.room.right - out.need.cx
                                       : out.room.left;
    ink.top = out.room.top;
    if (out.singleLine && (out.format & DT_VCENTER)) ink.top += (out.room.bottom - out.room.top - out.need.cy) / 2;
    else if (out.singleLine && (out.format & DT_BOTTOM)) ink.top = out.room.bottom - out.need.cy;
    ink.right = ink.left + out.need.cx;
    ink.bottom = ink.top + out.need.cy;
    RECT client;
    GetClientRect(control, &client);
    IntersectRect(&ink, &ink, &client);

    // Into the parent: a control mirrored unlike its parent runs the other way.
    const RECT place = RectInParent(control);
    const bool mirrored = GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_LAYOUTRTL;
    const bool parentMirrored = GetWindowLongW(GetParent(control), GWL_EXSTYLE) & WS_EX_LAYOUTRTL;
    if (mirrored != parentMirrored) out.inked = {place.right - ink.right, place.top + ink.top, place.right - ink.left, place.top + ink.bottom};
    else out.inked = {place.left + ink.left, place.top + ink.top, place.left + ink.right, place.top + ink.bottom};
    return true;
}

// The page as it shows: its own background and every visible child over it, bottom first, in
// the page's (unmirrored) client coordinates; 0x00RRGGBB per pixel.
std::vector<DWORD> PageImage(HWND page, int& width, int& height)
{
    RECT client;
    GetClientRect(page, &client);
    width = client.right;
    height = client.bottom;
    std::vector<DWORD> image = PrintClient(page);
    std::vector<HWND> children;
    for (HWND h = GetWindow(page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (IsWindowVisible(h)) children.push_back(h);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const RECT place = RectInParent(*it);
        const std::vector<DWORD> part = PrintClient(*it);
        const int w = place.right - place.left;
        for (int y = 0; y < place.bottom - place.top; ++y)
            for (int x = 0; x < w; ++x) {
                const int px = place.left + x, py = place.top + y;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                const size_t from = static_cast<size_t>(y) * w + x;
                if (from < part.size()) image[static_cast<size_t>(py) * width + px] = part[from];
            }
    }
    return image;
}

}  // namespace testing_support
