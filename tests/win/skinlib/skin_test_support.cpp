#include "skin_test_support.h"

#include <objbase.h>
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "CrvGuiCompLib.h"
#include "test_support.h"

namespace skin_test {

namespace {

// GDI+ for the whole test process, as the panel's module object starts it.
class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

::testing::Environment* const g_gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Parent window

ParentWindow::ParentWindow(HWND hHost, bool bRtl, int nWidth, int nHeight)
    : m_window(Args(hHost, bRtl, nWidth, nHeight))
{
    m_wnd.Attach(m_window.hwnd());
}

testing_support::WindowArgs ParentWindow::Args(HWND hHost, bool bRtl, int nWidth, int nHeight)
{
    testing_support::WindowArgs args;
    args.parent = hHost;
    args.exStyle = bRtl ? WS_EX_LAYOUTRTL : 0;
    args.width = nWidth;
    args.height = nHeight;
    args.title = L"";
    args.onMessage = [this](HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
        return OnMessage(hWnd, uMsg, wParam, lParam, pResult);
    };
    return args;
}

ParentWindow::~ParentWindow()
{
    // What the window's going sends is no notice: the test's handlers may be gone already.
    m_bClosing = true;
    m_wnd.Detach();
}

CWnd* ParentWindow::Track(CWnd* pCtrl)
{
    if (pCtrl) m_controls[pCtrl->m_hWnd] = pCtrl;
    return pCtrl;
}

std::vector<Notice> ParentWindow::Received(UINT msg, int code) const
{
    std::vector<Notice> out;
    for (const Notice& n : notices)
        if (n.msg == msg && (code < 0 || n.code == code)) out.push_back(n);
    return out;
}

bool ParentWindow::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (m_bClosing) return false;
    switch (uMsg) {
    case WM_ERASEBKGND:
        if (background) {
            HDC hDC = reinterpret_cast<HDC>(wParam);
            CSaveDC save(hDC);
            SetLayout(hDC, 0);
            background->AlphaBlend(hDC, origin.x, origin.y);
            *pResult = 1;
            return true;
        }
        return false;
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case CRVGUI_WM_SLIDER_CHANGED: {
        Notice n;
        n.msg = uMsg;
        if (uMsg == WM_COMMAND) {
            n.id = LOWORD(wParam);
            n.code = HIWORD(wParam);
            n.from = reinterpret_cast<HWND>(lParam);
            n.check = SendMessageW(n.from, BM_GETCHECK, 0, 0);
            n.curSel = SendMessageW(n.from, CB_GETCURSEL, 0, 0);
        } else if (uMsg == CRVGUI_WM_SLIDER_CHANGED) {
            n.id = static_cast<int>(wParam);
            n.from = GetDlgItem(hWnd, n.id);
            auto it = m_controls.find(n.from);
            n.pos = it != m_controls.end() ? SliderGetPos(it->second) : 0;
        } else {
            n.code = LOWORD(wParam);
            n.from = reinterpret_cast<HWND>(lParam);
        }
        notices.push_back(n);
        if (onNotice) onNotice(n);
        *pResult = 0;
        return true;
    }
    default: return false;
    }
}

ControlPtr Place(ParentWindow& parent, CWnd* pCtrl, int nId, int x, int y, int cx, int cy)
{
    ControlPtr owned(pCtrl);
    if (!pCtrl) return owned;
    parent.Track(pCtrl);
    SetWindowLongPtrW(pCtrl->m_hWnd, GWLP_ID, nId);
    MoveWindow(pCtrl->m_hWnd, x, y, cx, cy, TRUE);
    ShowWindow(pCtrl->m_hWnd, SW_SHOW);
    return owned;
}

// ---------------------------------------------------------------------------------------------
// Images

COLORREF PatternColour(int x, int y)
{
    return RGB(x & 0xFF, y & 0xFF, 30 + 60 * (((x >> 8) & 1) | (((y >> 8) & 1) << 1)));
}

std::unique_ptr<CImage> PatternImage(int nWidth, int nHeight)
{
    auto image = std::make_unique<CImage>();
    image->Create(nWidth, nHeight, 32, false);
    for (int y = 0; y < nHeight; ++y) {
        auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(image->GetBits()) +
                                             static_cast<ptrdiff_t>(y) * image->GetPitch());
        for (int x = 0; x < nWidth; ++x) {
            const COLORREF c = PatternColour(x, y);
            row[x] = (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
        }
    }
    return image;
}

std::unique_ptr<CImage> MakeImage(int nWidth, int nHeight, const std::function<COLORREF(int, int)>& colour,
                                  const std::function<BYTE(int, int)>& alpha)
{
    auto image = std::make_unique<CImage>();
    image->Create(nWidth, nHeight, 32, true);
    for (int y = 0; y < nHeight; ++y) {
        auto* row = static_cast<BYTE*>(image->GetBits()) + static_cast<ptrdiff_t>(y) * image->GetPitch();
        for (int x = 0; x < nWidth; ++x) {
            const COLORREF c = colour(x, y);
            const BYTE a = alpha(x, y);
            row[4 * x + 0] = static_cast<BYTE>(GetBValue(c) * a / 255);
            row[4 * x + 1] = static_cast<BYTE>(GetGValue(c) * a / 255);
            row[4 * x + 2] = static_cast<BYTE>(GetRValue(c) * a / 255);
            row[4 * x + 3] = a;
        }
    }
    return image;
}

std::unique_ptr<CImage> SolidImage(int nWidth, int nHeight, COLORREF colour, BYTE alpha)
{
    return MakeImage(
        nWidth, nHeight, [colour](int, int) { return colour; }, [alpha](int, int) { return alpha; });
}

std::unique_ptr<Gdiplus::Bitmap> SolidBitmap(int nWidth, int nHeight, COLORREF colour, BYTE alpha)
{
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(nWidth, nHeight, PixelFormat32bppARGB);
    const Gdiplus::Color c(alpha, GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) bitmap->SetPixel(x, y, c);
    return bitmap;
}

// ---------------------------------------------------------------------------------------------
// Pixels

COLORREF Pixels::At(int x, int y) const
{
    const DWORD p = data.at(static_cast<size_t>(y) * width + x);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

Pixels Capture(HWND hWnd, bool bPrintWindow)
{
    Pixels out;
    RECT rc;
    GetClientRect(hWnd, &rc);
    CMemoryDC memDC(nullptr, rc.right, rc.bottom);
    if (!memDC.IsValid()) return out;
    if (bPrintWindow) PrintWindow(hWnd, memDC, PW_CLIENTONLY);
    else SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(memDC)), PRF_CLIENT);
    out.width = rc.right;
    out.height = rc.bottom;
    out.data.assign(memDC.Bits(), memDC.Bits() + static_cast<size_t>(rc.right) * rc.bottom);
    return out;
}

Pixels CaptureScreen(HWND hWnd)
{
    Pixels out;
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Wine hands a window's pixels to the display when the thread next waits for messages.
    testing_support::PumpMessages(60);
    RECT rc;
    GetClientRect(hWnd, &rc);
    WINDOWINFO info = {};
    info.cbSize = sizeof(info);
    GetWindowInfo(hWnd, &info);
    CMemoryDC memDC(nullptr, rc.right, rc.bottom);
    HDC hScreen = GetDC(nullptr);
    BitBlt(memDC, 0, 0, rc.right, rc.bottom, hScreen, info.rcClient.left, info.rcClient.top, SRCCOPY);
    ReleaseDC(nullptr, hScreen);
    out.width = rc.right;
    out.height = rc.bottom;
    out.data.assign(memDC.Bits(), memDC.Bits() + static_cast<size_t>(rc.right) * rc.bottom);
    return out;
}

Pixels CaptureWindowDc(HWND hWnd)
{
    Pixels out;
    RECT rc;
    GetClientRect(hWnd, &rc);
    CMemoryDC memDC(nullptr, rc.right, rc.bottom);
    HDC hDC = GetDC(hWnd);
    if (!memDC.IsValid() || !hDC) {
        if (hDC) ReleaseDC(hWnd, hDC);
        return out;
    }
    const DWORD dwLayout = GetLayout(hDC);
    SetLayout(hDC, 0);
    BitBlt(memDC, 0, 0, rc.right, rc.bottom, hDC, 0, 0, SRCCOPY);
    SetLayout(hDC, dwLayout);
    ReleaseDC(hWnd, hDC);
    out.width = rc.right;
    out.height = rc.bottom;
    out.data.assign(memDC.Bits(), memDC.Bits() + static_cast<size_t>(rc.right) * rc.bottom);
    return out;
}

POINT PhysicalOffset(HWND hCtrl, HWND hParent)
{
    WINDOWINFO ctrl = {}, parent = {};
    ctrl.cbSize = parent.cbSize = sizeof(WINDOWINFO);
    GetWindowInfo(hCtrl, &ctrl);
    GetWindowInfo(hParent, &parent);
    return POINT{ctrl.rcClient.left - parent.rcClient.left, ctrl.rcClient.top - parent.rcClient.top};
}

void SendMouse(HWND hWnd, UINT uMsg, int x, int y, WPARAM wKeys)
{
    SendMessageW(hWnd, uMsg, wKeys,
                 MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y))));
}

namespace {
// Holds the key down in the thread's key state while `during` runs, as real input does.
template <class F>
void WithKeyDown(UINT vk, F during)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    const BYTE was = keys[vk];
    keys[vk] = 0x80;
    SetKeyboardState(keys);
    during();
    keys[vk] = was;
    SetKeyboardState(keys);
}
}  // namespace

void SendKey(HWND hWnd, UINT vk)
{
    WithKeyDown(vk, [&] { SendMessageW(hWnd, WM_KEYDOWN, vk, 1); });
    SendMessageW(hWnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

void FocusWithTab(HWND hWnd)
{
    WithKeyDown(VK_TAB, [&] { SetFocus(hWnd); });
}

bool Near(COLORREF a, COLORREF b, int nTolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

}  // namespace skin_test
