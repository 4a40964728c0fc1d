// Helpers for the tests of the control library: a parent window that records what its
// controls tell it and paints a background the way a panel does, images made in code, and
// pixel capture.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "afx/afxgdi.h"
#include "afx/afximage.h"
#include "afx/afxwin.h"
#include "test_support.h"

namespace Gdiplus {
class Bitmap;
}

namespace skin_test {

// What a control sent its parent, with the control's state read when it arrived.
struct Notice {
    UINT msg = 0;
    int id = 0;
    int code = 0;
    HWND from = nullptr;
    LRESULT check = -1;   // BM_GETCHECK of a button
    int pos = 0;          // SliderGetPos of a slider
    LRESULT curSel = -1;  // CB_GETCURSEL of a combo box
};

// The tests' window (testing_support::HostWindow) made a child of the host, recording notices.
class ParentWindow {
public:
    // A child of the host at (0, 0); mirrored when bRtl.
    explicit ParentWindow(HWND hHost, bool bRtl = false, int nWidth = 400, int nHeight = 300);
    ~ParentWindow();
    ParentWindow(const ParentWindow&) = delete;
    ParentWindow& operator=(const ParentWindow&) = delete;

    HWND hwnd() const { return m_wnd.m_hWnd; }
    CWnd* wnd() { return &m_wnd; }

    // Remembers a control so its notices carry its state; returns it for chaining.
    CWnd* Track(CWnd* pCtrl);
    // Notices of one message (and, for WM_COMMAND, one code).
    std::vector<Notice> Received(UINT msg, int code = -1) const;
    void Clear() { notices.clear(); }

    std::vector<Notice> notices;
    // Runs after a notice is recorded.
    std::function<void(const Notice&)> onNotice;
    // Drawn with mirroring off at origin, as a panel draws its background.
    const CImage* background = nullptr;
    POINT origin = {0, 0};

private:
    testing_support::WindowArgs Args(HWND hHost, bool bRtl, int nWidth, int nHeight);
    bool OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    std::map<HWND, CWnd*> m_controls;
    bool m_bClosing = false;
    testing_support::HostWindow m_window;
    CWnd m_wnd;
};

// A control object owned by a test; deleting it destroys its window.
using ControlPtr = std::unique_ptr<CWnd>;

// Creates a control, tracks it, places it and shows it.
ControlPtr Place(ParentWindow& parent, CWnd* pCtrl, int nId, int x, int y, int cx, int cy);

// The colour of background pixel (x, y) of PatternImage: different for every pixel of an
// image up to 512 x 512.
COLORREF PatternColour(int x, int y);
// An opaque 32-bit image without alpha holding PatternColour.
std::unique_ptr<CImage> PatternImage(int nWidth, int nHeight);
// A 32-bit premultiplied image coloured per pixel by the function (colour, alpha).
std::unique_ptr<CImage> MakeImage(int nWidth, int nHeight, const std::function<COLORREF(int, int)>& colour,
                                  const std::function<BYTE(int, int)>& alpha);
std::unique_ptr<CImage> SolidImage(int nWidth, int nHeight, COLORREF colour, BYTE alpha = 255);
std::unique_ptr<Gdiplus::Bitmap> SolidBitmap(int nWidth, int nHeight, COLORREF colour, BYTE alpha = 255);

// The control's client area as 0x00RRGGBB pixels, painted through WM_PRINTCLIENT into a
// memory DC (bPrintWindow: through PrintWindow instead).
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<DWORD> data;
    COLORREF At(int x, int y) const;  // as a COLORREF
};
Pixels Capture(HWND hWnd, bool bPrintWindow = false);
// What the screen shows of the window's client area after it painted itself.
Pixels CaptureScreen(HWND hWnd);
// What the window's own DC holds of its client area as painted so far, unmirrored; nothing is
// invalidated, and windows above it (a pop-up) do not show.
Pixels CaptureWindowDc(HWND hWnd);

// The control's client origin in the parent's client area, physically (mirroring ignored).
POINT PhysicalOffset(HWND hCtrl, HWND hParent);

// Mouse messages sent straight to a window, at client coordinates.
void SendMouse(HWND hWnd, UINT uMsg, int x, int y, WPARAM wKeys = 0);
// A key pressed and let go on the window, held down in the key state while it is handled.
void SendKey(HWND hWnd, UINT vk);
// The focus moved to the window as Tab moves it (the key held while it arrives).
void FocusWithTab(HWND hWnd);

// True when each channel differs by at most nTolerance.
bool Near(COLORREF a, COLORREF b, int nTolerance = 2);

}  // namespace skin_test
