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

RECT PaintedExtent(HWND control)
{
    RECT extent = {};
    CWnd* wnd = CWnd::FromHandlePermanent(control);
    CrvGuiControlParams params = {};
    params.cbSize = sizeof(params);
    RECT rc;
    GetClientRect(control, &rc);
    if (!wnd || !GetControlParams(wnd, &params) || rc.right <= 0 || rc.bottom <= 0) return extent;
    // The fill the control paints where it has no background: the parent's static brush.
    HWND parent = GetParent(control);
    CMemoryDC dc(nullptr, rc.right, rc.bottom);
    DWORD fill = GetSysColor(COLOR_3DFACE);
    if (HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(static_cast<HDC>(dc)),
                                                             reinterpret_cast<LPARAM>(control)))) {
        LOGBRUSH lb = {};
        if (GetObjectW(brush, sizeof(lb), &lb)) fill = lb.lbColor;
    }
    const DWORD fillRgb = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    SetBackgroundImage(wnd, nullptr, nullptr);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)), PRF_CLIENT);
    SetBackgroundImage(wnd, params.pBackground, const_cast<POINT*>(params.pBackgroundOrigin));
    RECT drawn = {rc.right, rc.bottom, -1, -1};
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x)
            if ((dc.Pixel(x, y) & 0xFFFFFF) != fillRgb) {
                drawn.left = std::min(drawn.left, static_cast<LONG>(x));
                drawn.top = std::min(drawn.top, static_cast<LONG>(y));
                drawn.right = std::max(drawn.right, static_cast<LONG>(x + 1));
                drawn.bottom = std::max(drawn.bottom, static_cast<LONG>(y + 1));
            }
    if (drawn.right < 0) return extent;
    WINDOWINFO self = {}, owner = {};
    self.cbSize = owner.cbSize = sizeof(WINDOWINFO);
    if (!GetWindowInfo(control, &self) || !GetWindowInfo(parent, &owner)) return extent;
    OffsetRect(&drawn, self.rcClient.left - owner.rcClient.left, self.rcClient.top - owner.rcClient.top);
    return drawn;
}

// The colour of the label's text: its darkest pixel that the text changes.
DWORD TextColour(HWND label)
{
    RECT rc;
    GetClientRect(label, &rc);
    wchar_t text[512] = {};
    GetWindowTextW(label, text, 512);
    auto paint = [&](const wchar_t* s) {
        SetWindowTextW(label, s);
        CMemoryDC dc(nullptr, rc.right, rc.bottom);
        SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)), PRF_CLIENT);
        return std::vector<DWORD>(dc.Bits(), dc.Bits() + static_cast<size_t>(rc.right) * rc.bottom);
    };
    const std::vector<DWORD> blank = paint(L""), inked = paint(text);
    DWORD darkest = 0xFFFFFF;
    auto sum = [](DWORD c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
    for (size_t i = 0; i < inked.size(); ++i)
        if ((inked[i] & 0xFFFFFF) != (blank[i] & 0xFFFFFF) && sum(inked[i] & 0xFFFFFF) < sum(darkest))
            darkest = inked[i] & 0xFFFFFF;
    return darkest;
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

    const bool push =
        button && (SendMessageW(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
    UINT fallback = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;
    if (button) fallback = (push ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE;
    out.format = (tp.bSet ? tp.nFormat : fallback) & ~static_cast<UINT>(DT_CALCRECT | DT_MODIFYSTRING);
    out.singleLine = (out.format & DT_SINGLELINE) != 0;

    GetClientRect(control, &out.room);
    if (button && !push && !tp.bSet) {
        // Without text parameters a caption follows its box.
        const int group = SendMessageW(control, BM_GETCHECK, 0, 0) ? 2 : 1;
        const CImage* box =
            params.images[group][state].pImage ? params.images[group][state].pImage : params.images[group][0].pImage;
        if (box) out.room.left = params.images[group][0].ptOffset.x + box->GetWidth() + 4;
    }
    out.room.left += tp.ptOffset.x;
    out.room.top += tp.ptOffset.y;

    UINT measure =
        out.format & ~static_cast<UINT>(DT_VCENTER | DT_BOTTOM | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);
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
    ink.left = out.format & DT_CENTER  ? out.room.left + (out.room.right - out.room.left - out.need.cx) / 2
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
    if (mirrored != parentMirrored)
        out.inked = {place.right - ink.right, place.top + ink.top, place.right - ink.left, place.top + ink.bottom};
    else out.inked = {place.left + ink.left, place.top + ink.top, place.left + ink.right, place.top + ink.bottom};

    // The glyphs' own pixels, drawn unclipped with a margin round the room. A mirrored control
    // draws its text unmirrored at the mirrored place: the same, aligned to the other side.
    const int roomCx = std::max(1L, out.room.right - out.room.left),
              roomCy = std::max(1L, out.room.bottom - out.room.top);
    RECT physicalRoom = out.room;
    UINT draw = (measure & ~static_cast<UINT>(DT_CALCRECT)) | DT_NOCLIP;
    if (out.format & DT_VCENTER) draw |= DT_VCENTER;
    if (mirrored) {
        physicalRoom = {client.right - out.room.right, out.room.top, client.right - out.room.left, out.room.bottom};
        if (draw & DT_RIGHT) draw &= ~static_cast<UINT>(DT_RIGHT);
        else if (!(draw & DT_CENTER)) draw |= DT_RIGHT;
    }
    constexpr int kMargin = 24;
    CMemoryDC canvas(nullptr, roomCx + 2 * kMargin, roomCy + 2 * kMargin);
    const RECT all = {0, 0, canvas.Width(), canvas.Height()};
    FillRect(canvas, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ previous = SelectObject(canvas, out.font);
    SetTextColor(canvas, RGB(0, 0, 0));
    SetBkMode(canvas, TRANSPARENT);
    RECT at = {kMargin, kMargin, kMargin + roomCx, kMargin + roomCy};
    DrawTextW(canvas, out.text.c_str(), -1, &at, draw);
    SelectObject(canvas, previous);
    RECT drawn = {canvas.Width(), canvas.Height(), -1, -1};
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if ((canvas.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                drawn.left = std::min(drawn.left, static_cast<LONG>(x));
                drawn.top = std::min(drawn.top, static_cast<LONG>(y));
                drawn.right = std::max(drawn.right, static_cast<LONG>(x + 1));
                drawn.bottom = std::max(drawn.bottom, static_cast<LONG>(y + 1));
            }
    if (drawn.right < 0) drawn = {kMargin, kMargin, kMargin, kMargin};
    OffsetRect(&drawn, physicalRoom.left - kMargin, physicalRoom.top - kMargin);
    // Physical control coordinates into the parent's logical ones.
    if (parentMirrored)
        out.glyphs = {place.right - drawn.right, place.top + drawn.top, place.right - drawn.left,
                      place.top + drawn.bottom};
    else
        out.glyphs = {place.left + drawn.left, place.top + drawn.top, place.left + drawn.right,
                      place.top + drawn.bottom};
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
