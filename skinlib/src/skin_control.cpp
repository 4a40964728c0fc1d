#include "skin_control.h"

#include "skin_accessible.h"

#include <objbase.h>
#include <gdiplus.h>

#include "gdiplus_dib_rows.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <new>
#include <unordered_set>

const wchar_t kButtonClass[] = L"CrvGuiButton";
const wchar_t kSliderClass[] = L"CrvGuiSlider";
const wchar_t kComboBoxClass[] = L"CrvGuiComboBox";
const wchar_t kComboListClass[] = L"CrvGuiComboList";
const wchar_t kStaticClass[] = L"CrvGuiStatic";
const wchar_t kEditClass[] = L"CrvGuiEdit";
const wchar_t kSliderHintClass[] = L"CrvGuiSliderHint";

IMPLEMENT_DYNAMIC(CSkinControl, CWnd)

namespace {

// Every control object of this library that is alive. One UI thread uses it.
std::unordered_set<const CWnd*>& LiveControls()
{
    // Built on the first call, so it exists before the first control enters itself, whatever the
    // order in which static objects are set up.
    static std::unordered_set<const CWnd*> live;
    return live;
}

bool ValidSlot(int nGroup, int nState)
{
    // The setters and getters index m_images directly with these two numbers, so both ends of both
    // ranges are tested here first.
    return nGroup >= 0 && nGroup < kImageGroups && nState >= 0 && nState < kStates;
}

// The copy of a GDI+ bitmap, shared by every control given that bitmap while any of them
// lives: a page's sliders take the same few bitmaps of the skin, and each copy is a format
// conversion and a DIB section. The bitmap is the slot's identity as long as a control holds
// its copy; its size is checked too. One UI thread uses it.
std::shared_ptr<CImage> SharedCopyOf(Gdiplus::Bitmap* pBitmap)
{
    struct Copy {
        std::weak_ptr<CImage> pImage;
        UINT cx, cy;
    };
    static std::map<Gdiplus::Bitmap*, Copy> copies;
    const UINT cx = pBitmap->GetWidth(), cy = pBitmap->GetHeight();
    auto it = copies.find(pBitmap);
    if (it != copies.end() && it->second.cx == cx && it->second.cy == cy)
        if (std::shared_ptr<CImage> pShared = it->second.pImage.lock()) return pShared;
    std::shared_ptr<CImage> pCopy(new (std::nothrow) CImage());
    if (!pCopy || !CopyBitmapToImage(pBitmap, *pCopy)) return nullptr;
    // The copies no control holds any more go now: their bitmaps may be gone too.
    for (auto e = copies.begin(); e != copies.end();) e = e->second.pImage.expired() ? copies.erase(e) : std::next(e);
    copies[pBitmap] = {pCopy, cx, cy};
    return pCopy;
}

}  // namespace

bool RegisterControlClasses()
{
    static bool bRegistered = false;
    if (bRegistered) return true;
    HCURSOR hArrow = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    const UINT nStyle = CS_HREDRAW | CS_VREDRAW;
    bRegistered =
        AfxRegisterWindowClass(kButtonClass, nStyle, hArrow) && AfxRegisterWindowClass(kSliderClass, nStyle, hArrow) &&
        AfxRegisterWindowClass(kComboBoxClass, nStyle, hArrow) &&
        AfxRegisterWindowClass(kComboListClass, nStyle | CS_DROPSHADOW, hArrow) &&
        AfxRegisterWindowClass(kStaticClass, nStyle, hArrow) && AfxRegisterWindowClass(kEditClass, nStyle, hArrow) &&
        AfxRegisterWindowClass(kSliderHintClass, nStyle, hArrow);
    return bRegistered;
}

// ---------------------------------------------------------------------------------------------
// Images

BOOL CopyBitmapToImage(Gdiplus::Bitmap* pBitmap, CImage& image)
{
    if (!pBitmap) return FALSE;
    const UINT nWidth = pBitmap->GetWidth(), nHeight = pBitmap->GetHeight();
    if (nWidth == 0 || nHeight == 0 || nWidth > 0x4000 || nHeight > 0x4000) return FALSE;
    Gdiplus::Rect rect(0, 0, static_cast<INT>(nWidth), static_cast<INT>(nHeight));
    Gdiplus::BitmapData data = {};
    // Premultiplied BGRA is the byte layout of a DIB section drawn with per-pixel alpha.
    if (pBitmap->LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return FALSE;
    const BOOL ok = image.Create(static_cast<int>(nWidth), static_cast<int>(nHeight), 32, true);
    if (ok) CopyLockedRows(image, data);
    pBitmap->UnlockBits(&data);
    return ok;
}

int FontLineHeight(HFONT hFont, int nFallback)
{
    HDC hDC = ::GetDC(nullptr);
    if (!hDC) return nFallback;
    // Zeroed so that a failed GetTextMetricsW leaves a height of 0, which the last line turns into
    // the fallback.
    TEXTMETRICW tm = {};
    {
        // The block puts the DC's earlier font back before ReleaseDC; a null hFont is measured as
        // the system font.
        CSelectObject font(hDC, hFont ? static_cast<HGDIOBJ>(hFont) : ::GetStockObject(SYSTEM_FONT));
        ::GetTextMetricsW(hDC, &tm);
    }
    ::ReleaseDC(nullptr, hDC);
    return tm.tmHeight > 0 ? tm.tmHeight : nFallback;
}

void DrawThreeSlice(HDC hDC, const CImage& image, const RECT& rcDest, bool bVertical, BYTE nAlpha)
{
    // Length runs along the stretched direction and cross is the thickness. Only the left or top
    // of rcDest places the thickness, so the image is never scaled across.
    const int nSrcLength = bVertical ? image.GetHeight() : image.GetWidth();
    const int nSrcCross = bVertical ? image.GetWidth() : image.GetHeight();
    const int nDestLength = bVertical ? rcDest.bottom - rcDest.top : rcDest.right - rcDest.left;
    if (nSrcLength <= 0 || nDestLength <= 0) return;
    const int nStart = bVertical ? rcDest.top : rcDest.left;
    // A paint of part of a control (a slider's thumb moving) leaves out the pieces outside it.
    RECT rcClip;
    const int nClip = ::GetClipBox(hDC, &rcClip);
    // An empty clip means nothing would show. ERROR means the clip is unknown, and then the pieces
    // are drawn without testing them against it.
    if (nClip == NULLREGION) return;
    // One piece of the image along the length, drawn across at the image's own size.
    auto piece = [&](int s0, int s1, int d0, int d1) {
        // Pieces without length are left out: the ends when the image is shorter than 3 pixels,
        // the middle when the destination has room for the ends only.
        if (s1 <= s0 || d1 <= d0) return;
        RECT src, dest;
        if (bVertical) {
            src = {0, s0, nSrcCross, s1};
            dest = {rcDest.left, nStart + d0, rcDest.left + nSrcCross, nStart + d1};
        } else {
            src = {s0, 0, s1, nSrcCross};
            dest = {nStart + d0, rcDest.top, nStart + d1, rcDest.top + nSrcCross};
        }
        RECT rcShown;
        if (nClip != ERROR && !::IntersectRect(&rcShown, &dest, &rcClip)) return;
        image.AlphaBlend(hDC, dest, src, nAlpha);
    };
    // At its natural length the image needs no cutting and goes out in one unscaled piece.
    if (nDestLength == nSrcLength) {
        piece(0, nSrcLength, 0, nDestLength);
        return;
    }
    // The ends are as long as half the image is thick (its rounded corners), at most a third
    // of its length; a destination shorter than both ends squeezes them.
    const int nCap = std::min((nSrcCross + 1) / 2, nSrcLength / 3);
    // A horizontal image 30 long and 9 thick has nCap = min(5, 10) = 5. Drawn 100 long, its middle
    // 5..25 stretches over 5..95 and the ends keep their 5 pixels. Drawn 6 long, nDestCap is 3,
    // the ends fill 0..3 and 3..6, and the middle vanishes.
    const int nDestCap = std::min(nCap, nDestLength / 2);
    piece(0, nCap, 0, nDestCap);
    piece(nCap, nSrcLength - nCap, nDestCap, nDestLength - nDestCap);
    piece(nSrcLength - nCap, nSrcLength, nDestLength - nDestCap, nDestLength);
}

// ---------------------------------------------------------------------------------------------
// Life

CSkinControl::CSkinControl() { LiveControls().insert(this); }

CSkinControl::~CSkinControl()
{
    // The entry goes first, so FromCtrl no longer returns this object while DestroyWindow sends
    // its messages. The derived part is already destroyed here, and virtual calls made by those
    // messages end in this class.
    LiveControls().erase(this);
    // The window goes with its object; WM_NCDESTROY detaches it on the way.
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

CSkinControl* CSkinControl::FromCtrl(CWnd* pCtrl)
{
    // The pointer is looked up by value before anything is read through it, so a foreign window or
    // a deleted control gives null. The cast holds because only the CSkinControl constructor adds
    // to the set.
    if (!pCtrl || !LiveControls().count(pCtrl)) return nullptr;
    return static_cast<CSkinControl*>(pCtrl);
}

bool CSkinControl::StillAlive(HWND hWnd, const CSkinControl* pControl)
{
    // For use after a call that may have destroyed the control: pControl is compared, not
    // dereferenced. The second test catches a handle that now belongs to another object.
    return ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pControl;
}

BOOL CSkinControl::CreateControl(LPCWSTR pszClass, CWnd* pParent, DWORD dwStyle, DWORD dwExStyle, const RECT* prc,
                                 int nId)
{
    if (!pParent || !::IsWindow(pParent->m_hWnd) || !RegisterControlClasses()) return FALSE;
    const RECT rc = prc ? *prc : RECT{0, 0, 0, 0};
    if (!CreateEx(dwExStyle, pszClass, L"", WS_CHILD | dwStyle, rc, pParent, prc ? static_cast<UINT>(nId) : 0))
        return FALSE;
    // A negative id (a decorative control's -1) is kept whole, as SetDlgCtrlID keeps it.
    if (prc && nId < 0) ::SetWindowLongPtrW(m_hWnd, GWLP_ID, nId);
    // A child of a mirrored parent inherits its mirroring; here the caller decides it, so
    // images drawn for right-to-left panels are not flipped a second time.
    const LONG_PTR exStyle = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    if ((exStyle & WS_EX_LAYOUTRTL) && !(dwExStyle & WS_EX_LAYOUTRTL))
        ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_LAYOUTRTL));
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Parameters

void CSkinControl::SetBackground(CImage* pBackground, const POINT* pOrigin)
{
    // Both pointers are kept, not copied, and read again at each paint. The image and the origin
    // must therefore outlive the control or be replaced by another call.
    m_pBackground = pBackground;
    m_pBackgroundOrigin = pOrigin;
    OnBackgroundChanged();
    Repaint();
}

BOOL CSkinControl::SetImage(int nGroup, int nState, CImage* pImage)
{
    if (!ValidSlot(nGroup, nState)) return FALSE;
    ImageSlot& slot = m_images[nGroup][nState];
    slot.pOwned.reset();
    slot.pBitmap = nullptr;
    slot.pImage = (pImage && !pImage->IsNull()) ? pImage : nullptr;
    m_twoTone.Clear();
    OnMetricsChanged();
    Repaint();
    return TRUE;
}

BOOL CSkinControl::SetBitmap(int nGroup, int nState, Gdiplus::Bitmap* pBitmap)
{
    if (!ValidSlot(nGroup, nState)) return FALSE;
    ImageSlot& slot = m_images[nGroup][nState];
    if (!pBitmap) {
        m_twoTone.Clear();
        slot.pOwned.reset();
        slot.pBitmap = nullptr;
        slot.pImage = nullptr;
        OnMetricsChanged();
        Repaint();
        return TRUE;
    }
    std::shared_ptr<CImage> pCopy = SharedCopyOf(pBitmap);
    if (!pCopy) return FALSE;
    slot.pOwned = std::move(pCopy);
    slot.pBitmap = pBitmap;
    slot.pImage = slot.pOwned.get();
    m_twoTone.Clear();
    OnMetricsChanged();
    Repaint();
    return TRUE;
}

BOOL CSkinControl::SetImageParams(int nGroup, int nState, const POINT* pOffset, BYTE nAlpha)
{
    if (!ValidSlot(nGroup, nState)) return FALSE;
    ImageSlot& slot = m_images[nGroup][nState];
    slot.params.ptOffset = pOffset ? *pOffset : POINT{0, 0};
    slot.params.nAlpha = nAlpha;
    // Marks the values as set, so GetImageParams takes them even when they equal the defaults,
    // instead of going on to state 0.
    slot.bParams = true;
    Repaint();
    return TRUE;
}

BOOL CSkinControl::SetTextParams(int nState, COLORREF color, const POINT* pOffset, CFont* pFont, UINT nFormat)
{
    if (nState < 0 || nState >= kStates) return FALSE;
    TextParams& text = m_text[nState];
    text.bSet = true;
    text.color = color;
    text.ptOffset = pOffset ? *pOffset : POINT{0, 0};
    // Only the pointer is stored, so the CFont must stay alive while the state uses it. A
    // different font can change measured sizes, hence OnMetricsChanged below.
    text.pFont = pFont;
    text.nFormat = nFormat;
    OnMetricsChanged();
    Repaint();
    return TRUE;
}

void CSkinControl::GetParams(CrvGuiControlParams& params) const
{
    params.pBackground = m_pBackground;
    params.pBackgroundOrigin = m_pBackgroundOrigin;
    for (int group = 0; group < kImageGroups; ++group)
        for (int state = 0; state < kStates; ++state) {
            const ImageSlot& slot = m_images[group][state];
            CrvGuiImageParams& out = params.images[group][state];
            // For a slot filled by SetBitmap the image is the control's private copy, so it is
            // reported as null and the bitmap stands for it.
            out.pImage = slot.pOwned ? nullptr : slot.pImage;
            out.pBitmap = slot.pBitmap;
            out.bParamsSet = slot.bParams;
            out.ptOffset = slot.params.ptOffset;
            out.nAlpha = slot.params.nAlpha;
        }
    for (int state = 0; state < kStates; ++state) {
        const TextParams& text = m_text[state];
        params.text[state] = {text.bSet, text.color, text.ptOffset, text.pFont, text.nFormat};
    }
}

const CImage* CSkinControl::Image(int nGroup, int nState) const
{
    if (!ValidSlot(nGroup, nState)) return nullptr;
    const CImage* pImage = m_images[nGroup][nState].pImage;
    // A state without an image shows that of state 0 in the same group; the result is still null
    // when that is missing too.
    return pImage ? pImage : m_images[nGroup][0].pImage;
}

bool CSkinControl::HasOwnImage(int nGroup, int nState) const
{
    // Unlike Image, this does not fall back to state 0, so it tells whether the state has an image
    // of its own.
    return ValidSlot(nGroup, nState) && m_images[nGroup][nState].pImage != nullptr;
}

CSkinControl::ImageParams CSkinControl::GetImageParams(int nGroup, int nState) const
{
    if (!ValidSlot(nGroup, nState)) return {{0, 0}, 255};
    // This fallback is separate from the one in Image: a hover image set without parameters is
    // drawn with the offset and alpha of state 0. With neither set, it is drawn in place and
    // opaque.
    if (m_images[nGroup][nState].bParams) return m_images[nGroup][nState].params;
    if (m_images[nGroup][0].bParams) return m_images[nGroup][0].params;
    return {{0, 0}, 255};
}

const CSkinControl::TextParams& CSkinControl::GetTextParams(int nState) const
{
    if (nState >= 0 && nState < kStates && m_text[nState].bSet) return m_text[nState];
    // State 0 is returned even if it was never set, so callers look at bSet before using the
    // colour or format.
    return m_text[0];
}

HFONT CSkinControl::AssignedFont(int nState) const
{
    const TextParams& text = GetTextParams(nState);
    // The state's own font comes before the one from WM_SETFONT. With neither the result is null,
    // and FontFor then supplies the stock GUI font.
    if (text.pFont && text.pFont->GetSafeHandle()) return text.pFont->GetSafeHandle();
    return m_font.GetSafeHandle();
}

HFONT CSkinControl::FontFor(int nState) const
{
    HFONT hFont = AssignedFont(nState);
    return hFont ? hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

CString CSkinControl::WindowText() const
{
    const int nLength = ::GetWindowTextLengthW(m_hWnd);
    if (nLength <= 0) return CString();
    // One element more than the length, for the terminator that GetWindowTextW writes.
    std::wstring text(static_cast<size_t>(nLength) + 1, L'\0');
    const int nCopied = ::GetWindowTextW(m_hWnd, &text[0], nLength + 1);
    // The length asked for beforehand can be larger than the text, so the number of characters
    // really copied decides.
    return CString(text.c_str(), std::max(nCopied, 0));
}

// ---------------------------------------------------------------------------------------------
// State

int CSkinControl::CurrentState() const
{
    // The order is the priority, and the numbers index the image and text tables: 0 normal, 1
    // disabled, 2 hover, 3 pressed, 4 focused. A focused control under the mouse gives 2, and 3
    // once it is pressed.
    if (!IsEnabled()) return 1;
    if (IsPressed()) return 3;
    if (m_bHover) return 2;
    if (ShowsFocus()) return 4;
    return 0;
}

bool CSkinControl::IsMirrored() const
{
    return m_hWnd && (::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

bool CSkinControl::ShowsFocusCues() const
{
    // The bit is set while the cues are hidden, so a clear bit means they are shown.
    return (::SendMessageW(m_hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
}

bool CSkinControl::FocusKeyDown()
{
    // GetKeyState is negative while a key is down. Tab and the arrows move the focus in a dialog,
    // and Alt is held for a mnemonic.
    for (int vk : {VK_TAB, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_MENU})
        if (::GetKeyState(vk) < 0) return true;
    return false;
}

void CSkinControl::FocusFromMouse()
{
    // A control that already has the focus gets no new WM_SETFOCUS, so a focus gained by keyboard
    // keeps its cue after a click.
    if (::GetFocus() == m_hWnd) return;
    // SetFocus sends WM_SETFOCUS before it returns, so the flag must be up around the call for
    // OnSetFocus to see it.
    m_bMouseFocusing = true;
    ::SetFocus(m_hWnd);
    m_bMouseFocusing = false;
}

void CSkinControl::NoteKeyboardUse()
{
    // The system hides the cues of a window the mouse opened until a key is used in it.
    if (!ShowsFocusCues()) ::SendMessageW(m_hWnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    if (m_bKeyboardFocus) return;
    m_bKeyboardFocus = true;
    Repaint();
}

void CSkinControl::NotifyParent(WORD nCode)
{
    HWND hParent = ::GetParent(m_hWnd);
    if (!hParent) return;
    // WM_COMMAND carries the ID in 16 bits, with the notification code in the other half. The
    // message is sent, not posted: the parent's handler runs before this returns and may destroy
    // the control, so a caller that goes on using members should ask StillAlive first.
    const WORD nId = static_cast<WORD>(::GetDlgCtrlID(m_hWnd));
    ::SendMessageW(hParent, WM_COMMAND, MAKEWPARAM(nId, nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

// ---------------------------------------------------------------------------------------------
// Painting

void CSkinControl::Render(CMemoryDC& memDC)
{
    const RECT rcClient = {0, 0, memDC.Width(), memDC.Height()};
    if (ContrastThemeOn()) {
        const CContrastPalette palette = CContrastPalette::FromSystem();
        ContrastFill(memDC, rcClient, palette.window);
        if (IsMirrored()) ::SetLayout(memDC, LAYOUT_RTL);
        {
            CSaveDC save(memDC);
            PaintContrast(memDC, rcClient, palette);
        }
        ::SetLayout(memDC, 0);
        return;
    }
    PaintBackground(memDC, rcClient.right, rcClient.bottom);
    // The background lies in physical coordinates; the content in the control's own, which
    // a mirrored control flips (with or without its images).
    if (IsMirrored()) ::SetLayout(memDC, LAYOUT_RTL);
    {
        CSaveDC save(memDC);
        PaintContent(memDC, rcClient);
    }
    ::SetLayout(memDC, 0);
}

void CSkinControl::PaintBackground(HDC hDC, int nWidth, int nHeight)
{
    HWND hParent = ::GetParent(m_hWnd);
    // The parent's own colour shows where the image is transparent or missing.
    HBRUSH hBrush = nullptr;
    if (hParent)
        hBrush = reinterpret_cast<HBRUSH>(::SendMessageW(hParent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                                                         reinterpret_cast<LPARAM>(m_hWnd)));
    const RECT rcAll = {0, 0, nWidth, nHeight};
    ::FillRect(hDC, &rcAll, hBrush ? hBrush : ::GetSysColorBrush(COLOR_3DFACE));
    if (!hParent || !m_pBackground || m_pBackground->IsNull()) return;

    // The parent draws the image unmirrored at the origin of its client area, so the part
    // behind the control is found from the control's physical place in it.
    WINDOWINFO parentInfo = {}, selfInfo = {};
    parentInfo.cbSize = selfInfo.cbSize = sizeof(WINDOWINFO);
    if (!::GetWindowInfo(hParent, &parentInfo) || !::GetWindowInfo(m_hWnd, &selfInfo)) return;
    const POINT ptOrigin = m_pBackgroundOrigin ? *m_pBackgroundOrigin : POINT{0, 0};
    const int dx = ptOrigin.x - (selfInfo.rcClient.left - parentInfo.rcClient.left);
    const int dy = ptOrigin.y - (selfInfo.rcClient.top - parentInfo.rcClient.top);
    const RECT rcImage = {dx, dy, dx + m_pBackground->GetWidth(), dy + m_pBackground->GetHeight()};
    RECT rcDest;
    if (!::IntersectRect(&rcDest, &rcImage, &rcAll)) return;
    RECT rcSrc = rcDest;
    ::OffsetRect(&rcSrc, -dx, -dy);
    m_pBackground->AlphaBlend(hDC, rcDest, rcSrc, 0xFF);
}

namespace {

// The fully transparent columns at each side of an image with alpha (0 for any other).
void ClearMargins(const CImage& image, int& nLeft, int& nRight)
{
    nLeft = nRight = 0;
    if (image.GetBPP() != 32 || !image.HasAlpha() || !image.GetBits()) return;
    const int w = image.GetWidth(), h = image.GetHeight();
    int first = w, last = -1;
    for (int y = 0; y < h; ++y) {
        const BYTE* row = static_cast<const BYTE*>(image.GetBits()) + static_cast<ptrdiff_t>(image.GetPitch()) * y;
        for (int x = 0; x < first; ++x)
            if (row[4 * x + 3]) {
                first = x;
                break;
            }
        for (int x = w - 1; x > last; --x)
            if (row[4 * x + 3]) {
                last = x;
                break;
            }
    }
    if (last < first) return;  // nothing visible: placed as a whole
    nLeft = first;
    nRight = w - 1 - last;
}

}  // namespace

RECT CSkinControl::DrawImageAt(HDC hDC, int nGroup, int nState, int x, int y) const
{
    const CImage* pImage = Image(nGroup, nState);
    if (!pImage) return RECT{0, 0, 0, 0};
    const ImageParams params = GetImageParams(nGroup, nState);
    const RECT rcSrc = {0, 0, pImage->GetWidth(), pImage->GetHeight()};
    RECT rcDest = rcSrc;
    ::OffsetRect(&rcDest, x + params.ptOffset.x, y + params.ptOffset.y);
    const DWORD dwLayout = ::GetLayout(hDC);
    if (MirrorsImages() || dwLayout == GDI_ERROR || !(dwLayout & LAYOUT_RTL)) {
        pImage->AlphaBlend(hDC, rcDest, rcSrc, params.nAlpha);
        return rcDest;
    }
    // An image that keeps its orientation is drawn unmirrored at the mirrored place. (Not
    // with LAYOUT_BITMAPORIENTATIONPRESERVED: Wine puts such images one pixel off.) What is
    // mirrored is its visible part: a logo with more clear margin on one side than the other
    // keeps the same distance from the edge it starts from.
    RECT rcClient = {};
    ::GetClientRect(m_hWnd, &rcClient);
    int nClearLeft = 0, nClearRight = 0;
    ClearMargins(*pImage, nClearLeft, nClearRight);
    RECT rcPhysical = {rcClient.right - rcDest.right, rcDest.top, rcClient.right - rcDest.left, rcDest.bottom};
    ::OffsetRect(&rcPhysical, nClearRight - nClearLeft, 0);
    ::SetLayout(hDC, 0);
    pImage->AlphaBlend(hDC, rcPhysical, rcSrc, params.nAlpha);
    ::SetLayout(hDC, dwLayout);
    return rcDest;
}

RECT CSkinControl::DrawImageAlong(HDC hDC, int nGroup, int nState, int nLength, bool bVertical) const
{
    const CImage* pImage = Image(nGroup, nState);
    if (!pImage) return RECT{0, 0, 0, 0};
    const ImageParams params = GetImageParams(nGroup, nState);
    const POINT& off = params.ptOffset;
    // nLength is the far edge, not the extent: an offset of 5 along a length of 100 draws from 5
    // to 100, 95 pixels.
    const RECT rcDest = bVertical ? RECT{off.x, off.y, off.x + pImage->GetWidth(), nLength}
                                  : RECT{off.x, off.y, nLength, off.y + pImage->GetHeight()};
    DrawThreeSlice(hDC, *pImage, rcDest, bVertical, params.nAlpha);
    return rcDest;
}

void CSkinControl::DrawStateText(HDC hDC, RECT rc, const wchar_t* pszText, int nState, UINT nDefaultFormat) const
{
    DrawTextIn(hDC, rc, pszText, nState, nDefaultFormat, nullptr);
}

void CSkinControl::DrawContrastText(HDC hDC, RECT rc, const wchar_t* pszText, int nState, UINT nDefaultFormat,
                                    COLORREF color) const
{
    DrawTextIn(hDC, rc, pszText, nState, nDefaultFormat, &color);
}

RECT CSkinControl::ImageRect(int nGroup, int nState, int x, int y) const
{
    const CImage* pImage = Image(nGroup, nState);
    if (!pImage) return RECT{0, 0, 0, 0};
    const POINT off = GetImageParams(nGroup, nState).ptOffset;
    return RECT{x + off.x, y + off.y, x + off.x + pImage->GetWidth(), y + off.y + pImage->GetHeight()};
}

RECT CSkinControl::DrawTwoToneAt(HDC hDC, int nGroup, int nState, int x, int y, COLORREF color) const
{
    const CImage* pImage = Image(nGroup, nState);
    const RECT rcDest = ImageRect(nGroup, nState, x, y);
    if (!pImage) return rcDest;
    const DWORD dwLayout = ::GetLayout(hDC);
    if (MirrorsImages() || dwLayout == GDI_ERROR || !(dwLayout & LAYOUT_RTL)) {
        m_twoTone.Draw(hDC, *pImage, rcDest, color);
        return rcDest;
    }
    RECT rcClient = {};
    ::GetClientRect(m_hWnd, &rcClient);
    const RECT rcPhysical = {rcClient.right - rcDest.right, rcDest.top, rcClient.right - rcDest.left, rcDest.bottom};
    ::SetLayout(hDC, 0);
    m_twoTone.Draw(hDC, *pImage, rcPhysical, color);
    ::SetLayout(hDC, dwLayout);
    return rcDest;
}

void CSkinControl::DrawTextIn(HDC hDC, RECT rc, const wchar_t* pszText, int nState, UINT nDefaultFormat,
                              const COLORREF* pColor) const
{
    if (!pszText || !*pszText) return;
    const TextParams& text = GetTextParams(nState);
    rc.left += text.ptOffset.x;
    rc.top += text.ptOffset.y;
    // Not clipped to the text's own rectangle: ink that reaches past where the text starts
    // (a padded label's leading Thai vowel) still shows; the control's edges clip it.
    UINT nFormat = (text.bSet ? text.nFormat : nDefaultFormat) & ~static_cast<UINT>(DT_CALCRECT | DT_MODIFYSTRING);
    nFormat |= DT_NOCLIP;
    if (::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) & WS_EX_RTLREADING) nFormat |= DT_RTLREADING;
    CSelectObject font(hDC, FontFor(nState));
    if (pColor) ::SetTextColor(hDC, *pColor);
    else ::SetTextColor(hDC, text.bSet ? text.color : ::GetSysColor(nState == 1 ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    ::SetBkMode(hDC, TRANSPARENT);
    ::DrawTextW(hDC, pszText, -1, &rc, nFormat);
}

COLORREF CSkinControl::FocusColour() const
{
    // The accent of the skin's artwork, which the preset list's highlight also uses.
    constexpr COLORREF kSkinAccent = RGB(0x00, 0x87, 0xCC);
    return m_text[5].bSet ? m_text[5].color : kSkinAccent;
}

void CSkinControl::DrawFocusCue(HDC hDC, const RECT& rc, int nCorner) const
{
    if (!ShowsFocus() || ::IsRectEmpty(&rc)) return;
    // Inside rc: what repaints the rectangle repaints all of the ring.
    COwnedPen pen(::CreatePen(PS_INSIDEFRAME, 2, FocusColour()));
    CSelectObject selectPen(hDC, pen);
    CSelectObject selectBrush(hDC, ::GetStockObject(NULL_BRUSH));
    const int nRound = nCorner >= 0 ? nCorner : std::max(4, static_cast<int>(rc.bottom - rc.top) / 3);
    ::RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, nRound, nRound);
}

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT CSkinControl::OnMouseMove(UINT, POINT pt, BOOL& bHandled)
{
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    const bool bInside = ::PtInRect(&rc, pt) != FALSE;
    if (bInside && !m_bTrackingLeave) {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        m_bTrackingLeave = ::TrackMouseEvent(&tme) != FALSE;
    }
    if (bInside != m_bHover) {
        m_bHover = bInside;
        Repaint();
    }
    bHandled = FALSE;
    return 0;
}

LRESULT CSkinControl::OnMouseLeave(WPARAM, LPARAM, BOOL&)
{
    m_bTrackingLeave = false;
    if (m_bHover) {
        m_bHover = false;
        Repaint();
    }
    return 0;
}

LRESULT CSkinControl::OnSetFocus(HWND, BOOL& bHandled)
{
    m_bFocused = true;
    m_bKeyboardFocus = !m_bMouseFocusing && FocusKeyDown();
    Repaint();
    bHandled = FALSE;
    return 0;
}

LRESULT CSkinControl::OnKillFocus(HWND, BOOL& bHandled)
{
    m_bFocused = false;
    Repaint();
    bHandled = FALSE;
    return 0;
}

LRESULT CSkinControl::OnEnable(bool bEnabled, BOOL&)
{
    if (!bEnabled) {
        CancelInteraction();
        m_bHover = false;
    }
    Repaint();
    NotifyAccessible(EVENT_OBJECT_STATECHANGE);
    return 0;
}

LRESULT CSkinControl::OnCancelMode(WPARAM, LPARAM, BOOL& bHandled)
{
    CancelInteraction();
    bHandled = FALSE;
    return 0;
}

LRESULT CSkinControl::OnSetFont(HFONT hFont, bool bRedraw, BOOL&)
{
    m_font = CFontHandle(hFont);
    OnMetricsChanged();
    if (bRedraw) Repaint();
    return 0;
}

LRESULT CSkinControl::OnGetFont(WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(m_font.GetSafeHandle()); }

LRESULT CSkinControl::OnSetText(WPARAM wParam, LPARAM lParam, BOOL&)
{
    // Called directly rather than left unhandled, so that the new text is stored before the
    // repaint and the name event refer to it.
    const LRESULT lResult = ::DefWindowProcW(m_hWnd, WM_SETTEXT, wParam, lParam);
    Repaint();
    // A name set through SetAccessibleName hides the window text, so the text change leaves the
    // accessible name as it was.
    if (!m_bAccessibleName) NotifyAccessible(EVENT_OBJECT_NAMECHANGE);
    return lResult;
}

LRESULT CSkinControl::OnGetObject(WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    // Object IDs are negative 32-bit numbers, and lParam can be wider; comparing both as LONG
    // ignores how the upper half was filled.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) {
        bHandled = FALSE;
        return 0;
    }
    IAccessible* pAccessible = CreateSkinAccessible(m_hWnd);
    if (!pAccessible) {
        bHandled = FALSE;
        return 0;
    }
    const LRESULT lResult = ::LresultFromObject(__uuidof(IAccessible), wParam, pAccessible);
    // LresultFromObject holds its own reference for the client, so the one obtained from
    // CreateSkinAccessible is released here.
    pAccessible->Release();
    return lResult;
}

LONG CSkinControl::AccessibleState() const
{
    LONG state = 0;
    if (!m_hWnd) return STATE_SYSTEM_UNAVAILABLE;
    if (!::IsWindowVisible(m_hWnd)) state |= STATE_SYSTEM_INVISIBLE;
    if (!::IsWindowEnabled(m_hWnd)) {
        state |= STATE_SYSTEM_UNAVAILABLE;
    } else if (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_TABSTOP) {
        state |= STATE_SYSTEM_FOCUSABLE;
    }
    if (::GetFocus() == m_hWnd) state |= STATE_SYSTEM_FOCUSED;
    return state;
}

namespace {

// The text as shown: "&&" shows one ampersand, a single one only marks the mnemonic.
CString WithoutMnemonics(const CString& text)
{
    CString shown;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Skips the marker and lets the next character through: "&Save && Exit" becomes "Save &
        // Exit". An ampersand at the very end has nothing to mark and is dropped.
        if (text[i] == L'&' && i + 1 < text.GetLength()) ++i;
        else if (text[i] == L'&') continue;
        shown += text[i];
    }
    return shown;
}

}  // namespace

CString CSkinControl::AccessibleName() const
{
    // The flag decides, not the string, so a name deliberately set to empty is returned as it is.
    if (m_bAccessibleName) return m_strAccessibleName;
    const CString name = WithoutMnemonics(WindowText());
    // Controls without text of their own, such as a slider, take the name of a label next to them.
    return name.IsEmpty() ? LabelBeside() : name;
}

CString CSkinControl::LabelBeside() const
{
    HWND hParent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    RECT rc;
    if (!hParent || !::GetWindowRect(m_hWnd, &rc)) return CString();
    // Screen coordinates: in a mirrored page the leading side is on the right.
    const bool bMirrored = (::GetWindowLongW(hParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    const LONG yCentre = (rc.top + rc.bottom) / 2;
    HWND hRow = nullptr, hAbove = nullptr;
    LONG nRowGap = LONG_MAX, nAboveGap = LONG_MAX;
    // Goes through the siblings in their window order. The gaps are compared with a strict
    // less-than, so of two labels equally near the first one is kept.
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h == m_hWnd || !::IsWindowVisible(h)) continue;
        const CSkinControl* pOther = FromCtrl(CWnd::FromHandlePermanent(h));
        if (!pOther) continue;
        const LONG role = pOther->AccessibleRole();
        if (role != ROLE_SYSTEM_STATICTEXT && role != ROLE_SYSTEM_CHECKBUTTON && role != ROLE_SYSTEM_RADIOBUTTON)
            continue;
        RECT r;
        if (!::GetWindowRect(h, &r) || pOther->WindowText().IsEmpty()) continue;
        // On the same row before the control: the effect's check box before its slider.
        if (r.top <= yCentre && yCentre < r.bottom) {
            const LONG gap = bMirrored ? r.left - rc.right : rc.left - r.right;
            // An overlap of up to 2 pixels is tolerated: with the control's left edge at 100, a
            // label ending at 102 gives -2 and counts, one ending at 103 does not.
            if (gap >= -2 && gap < nRowGap) {
                nRowGap = gap;
                hRow = h;
            }
        }
        // Just above it, no further away than the label is high: a caption over a list.
        if (r.left < rc.right && r.right > rc.left && r.bottom <= rc.top + 2) {
            const LONG gap = rc.top - r.bottom;
            // For a label 16 high that ends at 80, a control starting at 90 has a gap of 10 and is
            // matched; one starting at 100 has a gap of 20 and is not.
            if (gap <= r.bottom - r.top && gap < nAboveGap) {
                nAboveGap = gap;
                hAbove = h;
            }
        }
    }
    // A label on the same row wins over one above, however near the latter is.
    HWND hLabel = hRow ? hRow : hAbove;
    if (!hLabel) return CString();
    return WithoutMnemonics(FromCtrl(CWnd::FromHandlePermanent(hLabel))->WindowText());
}

void CSkinControl::SetAccessibleName(const wchar_t* pszName)
{
    // Null goes back to the name taken from the text or label; an empty string is a name of its
    // own.
    m_bAccessibleName = pszName != nullptr;
    m_strAccessibleName = pszName ? pszName : L"";
    NotifyAccessible(EVENT_OBJECT_NAMECHANGE);
}

void CSkinControl::SetAccessibleDescription(const wchar_t* pszDescription)
{
    const CString description = pszDescription ? pszDescription : L"";
    // The same description set again raises no event, so screen readers aren't told of a change
    // that didn't happen.
    if (description == m_strAccessibleDescription) return;
    m_strAccessibleDescription = description;
    NotifyAccessible(EVENT_OBJECT_DESCRIPTIONCHANGE);
}

void CSkinControl::NotifyAccessible(DWORD dwEvent) const { NotifyAccessibleEvent(m_hWnd, dwEvent); }

LRESULT CSkinControl::OnMoveOrSize(WPARAM, LPARAM, BOOL& bHandled)
{
    // Another place shows another part of the background.
    OnBackgroundChanged();
    Repaint();
    bHandled = FALSE;
    return 0;
}

LRESULT CSkinControl::OnUpdateUiState(WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The default procedure updates the window's cue flags, which ShowsFocusCues queries, so it
    // runs before the repaint.
    const LRESULT lResult = ::DefWindowProcW(m_hWnd, WM_UPDATEUISTATE, wParam, lParam);
    Repaint();
    return lResult;
}

LRESULT CSkinControl::OnSystemLookChange(WPARAM, LPARAM, BOOL& bHandled)
{
    // A contrast theme on or off, or other system colours: everything is painted anew.
    m_twoTone.Clear();
    OnBackgroundChanged();
    Repaint();
    bHandled = FALSE;
    return 0;
}

LRESULT CSkinControl::OnStyleChanged(WPARAM, LPARAM, BOOL& bHandled)
{
    // Mirroring and reading order are read from the extended style while painting, so a style
    // change shows only after a new paint.
    Repaint();
    bHandled = FALSE;
    return 0;
}

// The system answers WM_SETREDRAW by taking WS_VISIBLE away and giving it back, each a round
// trip to the server under Wine, several times at every step of a slider drag. A flag of the
// control's own serves: while drawing is off its invalidations are dropped, as those of a
// hidden window are, and whoever turns drawing on repaints what changed.
LRESULT CSkinControl::OnSetRedraw(WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (!KeepsOwnRedrawFlag()) {
        bHandled = FALSE;
        return 0;
    }
    m_bRedrawOff = wParam == FALSE;
    return 0;
}
