// CSkinControl: what every control of the library shares: its images, image and text
// parameters, the background behind it, hover and focus tracking, and the double-buffered
// painter for WM_PAINT and WM_PRINTCLIENT.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <memory>

#include "afx/afxgdi.h"
#include "afx/afximage.h"
#include "afx/afxstr.h"
#include "afx/afxwin.h"
#include "CrvGuiCompLib.h"
#include "contrast_palette.h"
#include "double_buffered.h"
#include "afx/live_count.h"

namespace Gdiplus {
class Bitmap;
}

constexpr int kImageGroups = 4;
constexpr int kStates = 6;

class CSkinControl : public CWnd, public CDoubleBuffered<CSkinControl> {
    VEXA_LIVE_COUNTED(CSkinControl);
    DECLARE_DYNAMIC(CSkinControl)
    friend class CDoubleBuffered<CSkinControl>;

public:
    ~CSkinControl() override;

    // The live control behind a pointer handed to an export, or null: a pointer that is not
    // one of ours (or no longer lives) is never dereferenced.
    static CSkinControl* FromCtrl(CWnd* pCtrl);

    void SetBackground(CImage* pBackground, const POINT* pOrigin);
    BOOL SetImage(int nGroup, int nState, CImage* pImage);
    BOOL SetBitmap(int nGroup, int nState, Gdiplus::Bitmap* pBitmap);
    BOOL SetImageParams(int nGroup, int nState, const POINT* pOffset, BYTE nAlpha);
    BOOL SetTextParams(int nState, COLORREF color, const POINT* pOffset, CFont* pFont, UINT nFormat);
    // What the setters above stored.
    void GetParams(CrvGuiControlParams& params) const;

    // What a screen reader is told (the object answered to WM_GETOBJECT): role, state flags,
    // the value as the user sees it (false: the control has none) and the default action.
    virtual LONG AccessibleRole() const { return ROLE_SYSTEM_CLIENT; }
    virtual LONG AccessibleState() const;
    virtual bool AccessibleValue(CString& strValue) const
    {
        (void)strValue;
        return false;
    }
    virtual CString AccessibleDefaultAction() const { return CString(); }
    // Runs the default action later, from the message loop; false when there is none.
    virtual bool DoAccessibleDefaultAction() { return false; }
    // The name given by the page, else the window text without its mnemonic marks, else (a
    // slider, a list, a switch without text) the caption of the label beside it.
    CString AccessibleName() const;
    void SetAccessibleName(const wchar_t* pszName);
    // Why the control is as it is (a disabled control's hover text).
    const CString& AccessibleDescription() const { return m_strAccessibleDescription; }
    void SetAccessibleDescription(const wchar_t* pszDescription);

    BEGIN_MSG_MAP(CSkinControl)
        DOUBLE_BUFFERED_PAINT()
        MOUSE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
        FOCUS_HANDLER(WM_SETFOCUS, OnSetFocus)
        FOCUS_HANDLER(WM_KILLFOCUS, OnKillFocus)
        ENABLE_HANDLER(OnEnable)
        MESSAGE_HANDLER(WM_CANCELMODE, OnCancelMode)
        SETFONT_HANDLER(OnSetFont)
        MESSAGE_HANDLER(WM_GETFONT, OnGetFont)
        MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
        MESSAGE_HANDLER(WM_MOVE, OnMoveOrSize)
        MESSAGE_HANDLER(WM_SIZE, OnMoveOrSize)
        MESSAGE_HANDLER(WM_UPDATEUISTATE, OnUpdateUiState)
        MESSAGE_HANDLER(WM_STYLECHANGED, OnStyleChanged)
        MESSAGE_HANDLER(WM_GETOBJECT, OnGetObject)
        MESSAGE_HANDLER(WM_SYSCOLORCHANGE, OnSystemLookChange)
        MESSAGE_HANDLER(WM_SETTINGCHANGE, OnSystemLookChange)
        MESSAGE_HANDLER(WM_THEMECHANGED, OnSystemLookChange)
        MESSAGE_HANDLER(WM_SETREDRAW, OnSetRedraw)
    END_MSG_MAP(CWnd)

protected:
    CSkinControl();

    // Creates the hidden child window of a registered class of this library, unmirrored, at
    // prc with id nId (null: at 0 x 0, id 0).
    BOOL CreateControl(LPCWSTR pszClass, CWnd* pParent, DWORD dwStyle, DWORD dwExStyle = 0, const RECT* prc = nullptr,
                       int nId = 0);

    // Draws the control's own content over the background, in the control's logical
    // coordinates (mirrored when the control is).
    virtual void PaintContent(HDC hDC, const RECT& rcClient) = 0;
    // The same with a contrast theme on: the system's colours over the window colour, no
    // skin image or colour.
    virtual void PaintContrast(HDC hDC, const RECT& rcClient, const CContrastPalette& palette) = 0;
    // Whether a mirrored control flips its images with its layout (DrawImageAt honours it).
    virtual bool MirrorsImages() const { return true; }
    // Ends a press or drag in progress (disabled, capture taken away, cancel mode).
    virtual void CancelInteraction() {}
    // The background changed: the edit refreshes the brush its edit paints with.
    virtual void OnBackgroundChanged() {}
    // An image, font or text parameter changed: the combo box follows its face's height.
    virtual void OnMetricsChanged() {}

    // Background and content into a buffer of the client's size, as they look on the screen.
    virtual void Render(CMemoryDC& memDC);
    // What lies behind the control: the parent's colour and the part of the background image
    // behind the control, in physical coordinates.
    void PaintBackground(HDC hDC, int nWidth, int nHeight);

    // The state the control shows: disabled, pressed, hover, focused, normal in that order.
    int CurrentState() const;
    bool IsEnabled() const { return m_hWnd && ::IsWindowEnabled(m_hWnd); }
    bool IsMirrored() const;
    // Whether the window's keyboard cues are on (the system's UI state).
    bool ShowsFocusCues() const;
    // Whether the control shows that it has the focus: only once the keyboard brought the
    // focus here (Tab, the arrows of a group) or was used here, as Windows shows focus; not
    // for a press of the mouse or a program's SetFocus alone.
    bool ShowsFocus() const { return m_bFocused && m_bKeyboardFocus && ShowsFocusCues(); }
    // Whether a key that moves the focus is down: the focus arriving now came by the keyboard.
    static bool FocusKeyDown();
    // A press of the mouse takes the focus; a focus it moves here waits for the keyboard.
    void FocusFromMouse();
    // A key the control acted on: its focus state shows, and the window's cues come on.
    void NoteKeyboardUse();
    virtual bool IsPressed() const { return false; }

    // The image of a group and state, falling back to state 0; null when there is none.
    const CImage* Image(int nGroup, int nState) const;
    // Whether the state has an image of its own (a focused image, say).
    bool HasOwnImage(int nGroup, int nState) const;
    struct ImageParams {
        POINT ptOffset;
        BYTE nAlpha;
    };
    ImageParams GetImageParams(int nGroup, int nState) const;
    struct TextParams {
        bool bSet = false;
        COLORREF color = 0;
        POINT ptOffset = {0, 0};
        CFont* pFont = nullptr;
        UINT nFormat = 0;
    };
    // Text parameters of a state, falling back to state 0.
    const TextParams& GetTextParams(int nState) const;
    bool HasOwnTextParams(int nState) const { return nState >= 0 && nState < kStates && m_text[nState].bSet; }
    // The font of a state's text parameters, else the WM_SETFONT font, else null.
    HFONT AssignedFont(int nState) const;
    // AssignedFont, else the default GUI font.
    HFONT FontFor(int nState) const;
    // The window text as DefWindowProc keeps it.
    CString WindowText() const;

    // Draws the image of a group in a state at its natural size at (x, y) plus its offset.
    // Returns the rectangle drawn (empty without an image).
    RECT DrawImageAt(HDC hDC, int nGroup, int nState, int x, int y) const;
    // Draws the image of a group in a state along the control's length from its offset to the
    // end, with fixed ends and a stretched middle.
    RECT DrawImageAlong(HDC hDC, int nGroup, int nState, int nLength, bool bVertical) const;
    // Draws text in rc moved by the state's offset, in its colour, font and format.
    void DrawStateText(HDC hDC, RECT rc, const wchar_t* pszText, int nState, UINT nDefaultFormat) const;
    // The skin's one focus cue while the control shows its focus: a 2-pixel ring in the accent
    // colour just inside rc, its corners rounded by nCorner (-1: a third of its height, 4 at
    // least).
    void DrawFocusCue(HDC hDC, const RECT& rc, int nCorner = -1) const;
    // The ring's colour: the control's own highlight text colour (state 5) where it has one,
    // else the skin's accent.
    COLORREF FocusColour() const;
    // DrawStateText in the colour a contrast theme gives.
    void DrawContrastText(HDC hDC, RECT rc, const wchar_t* pszText, int nState, UINT nDefaultFormat,
                          COLORREF color) const;
    // Where DrawImageAt would draw the image of a group and state (empty without an image).
    RECT ImageRect(int nGroup, int nState, int x, int y) const;
    // DrawImageAt in two tones of one colour.
    RECT DrawTwoToneAt(HDC hDC, int nGroup, int nState, int x, int y, COLORREF color) const;

    // Invalidates the control without erasing; nothing once its window is gone (an
    // invalidation of no window would repaint every window), nor while it or its parent is
    // hidden: showing either paints all of it, and a page sets up its controls before it
    // shows itself.
    void Repaint()
    {
        ++m_nLookChanges;
        if (IsShown()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    // Counts the changes of look that Repaint was told of, shown or not: what a control keeps
    // drawn for later is stale once it moves on.
    unsigned LookChanges() const { return m_nLookChanges; }
    // The window exists, it and its parent have their own WS_VISIBLE (further ancestors are
    // not asked) and its drawing is not turned off.
    bool IsShown() const
    {
        if (!m_hWnd || m_bRedrawOff || !(::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE)) return false;
        HWND hParent = ::GetParent(m_hWnd);
        return !hParent || (::GetWindowLongW(hParent, GWL_STYLE) & WS_VISIBLE);
    }
    // Whether WM_SETREDRAW is answered by the control's own flag; the edit leaves it to the
    // system, which then hides the real edit inside with it.
    virtual bool KeepsOwnRedrawFlag() const { return true; }
    // WM_COMMAND to the parent with this control's id and handle.
    void NotifyParent(WORD nCode);
    // The text of the label on the control's row before it, else of the one just above it.
    CString LabelBeside() const;
    // Tells screen readers that the control's name, state or value changed (EVENT_OBJECT_*).
    void NotifyAccessible(DWORD dwEvent) const;
    // True while pControl still owns hWnd: a notification's receiver may have deleted the
    // control, so this looks only at the handle map, never at the object.
    static bool StillAlive(HWND hWnd, const CSkinControl* pControl);

    bool m_bHover = false;
    bool m_bFocused = false;
    bool m_bKeyboardFocus = false;  // the focus came, or stayed, by the keyboard
    bool m_bMouseFocusing = false;  // inside FocusFromMouse's SetFocus

private:
    LRESULT OnMouseMove(UINT nFlags, POINT pt, BOOL& bHandled);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSetFocus(HWND hOther, BOOL& bHandled);
    LRESULT OnKillFocus(HWND hOther, BOOL& bHandled);
    LRESULT OnEnable(bool bEnabled, BOOL& bHandled);
    LRESULT OnCancelMode(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSetFont(HFONT hFont, bool bRedraw, BOOL& bHandled);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnMoveOrSize(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnUpdateUiState(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnStyleChanged(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSystemLookChange(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    void DrawTextIn(HDC hDC, RECT rc, const wchar_t* pszText, int nState, UINT nDefaultFormat,
                    const COLORREF* pColor) const;
    LRESULT OnSetRedraw(WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    struct ImageSlot {
        CImage* pImage = nullptr;            // borrowed, or the copy below
        std::shared_ptr<CImage> pOwned;      // copy of a GDI+ bitmap, shared with other controls
        Gdiplus::Bitmap* pBitmap = nullptr;  // the bitmap copied, as an identity only
        ImageParams params = {{0, 0}, 255};
        bool bParams = false;
    };

    CImage* m_pBackground = nullptr;
    const POINT* m_pBackgroundOrigin = nullptr;
    ImageSlot m_images[kImageGroups][kStates];
    TextParams m_text[kStates];
    CFontHandle m_font;  // from WM_SETFONT
    bool m_bTrackingLeave = false;
    bool m_bRedrawOff = false;  // WM_SETREDRAW FALSE
    unsigned m_nLookChanges = 0;
    CString m_strAccessibleName;
    bool m_bAccessibleName = false;
    CString m_strAccessibleDescription;
    mutable CTwoToneImages m_twoTone;
};

// Copies a GDI+ bitmap into a 32-bit premultiplied image; FALSE when it cannot be read.
BOOL CopyBitmapToImage(Gdiplus::Bitmap* pBitmap, CImage& image);
// Draws an image into rcDest with fixed ends and a stretched middle along one axis; the other
// axis is drawn at the image's size.
void DrawThreeSlice(HDC hDC, const CImage& image, const RECT& rcDest, bool bVertical, BYTE nAlpha);
// The height of a line of text in the font (null: the system font), or nFallback when it
// cannot be measured.
int FontLineHeight(HFONT hFont, int nFallback);
// Registers the library's window classes once.
bool RegisterControlClasses();

// Window classes of the library.
extern const wchar_t kButtonClass[];
extern const wchar_t kSliderClass[];
extern const wchar_t kComboBoxClass[];
extern const wchar_t kComboListClass[];
extern const wchar_t kStaticClass[];
extern const wchar_t kEditClass[];
extern const wchar_t kSliderHintClass[];
