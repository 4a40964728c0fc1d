// CrvGuiCompLib: skinned controls painted from images, colours and fonts that the caller hands
// over. Every control is a child window (a CWnd of the layer) that its parent moves, numbers,
// shows, enables and messages like any other child.
//
// Usual order of calls: Create; MoveWindow, SetDlgCtrlID, SetBackgroundImage; SetGdiImage or
// SetGdiPlusImage and SetImageParamer; SetTextParamer; the kind's own settings; ShowWindow.
//
// What the parent receives:
//   - buttons of every kind: WM_COMMAND, BN_CLICKED with the control id, lParam the control;
//     a check box changes its own check state first, radio buttons and switches leave it to
//     the parent;
//   - combo boxes: WM_COMMAND, CBN_SELCHANGE when the user picks an item in the list (also the
//     item already selected) or moves the selection of the closed box with the keyboard;
//     CBN_DROPDOWN and CBN_CLOSEUP around the open list;
//   - edit fields: WM_COMMAND with the EN_ codes of the edit inside;
//   - sliders: CRVGUI_WM_SLIDER_CHANGED, once for each change of position made by the user.
// Nothing is sent for a state or position set by the program.
//
// The images, fonts and the background origin are borrowed: they must outlive the control.
// Images set with SetGdiPlusImage are copied when set.
//
// Controls are not mirrored by inheritance from a mirrored parent: a control is mirrored only
// when the caller gives it WS_EX_LAYOUTRTL, so images drawn for right-to-left panels are not
// flipped twice. A mirrored control's images keep their orientation in statics (logos, pictures)
// and are mirrored with the control in the other kinds.
#pragma once

#include <windows.h>

class CWnd;
class CImage;
class CFont;
namespace Gdiplus {
class Bitmap;
}

#ifdef CRVGUI_BUILDING_LIBRARY
#define CRVGUI_API
#else
#define CRVGUI_API __declspec(dllimport)
#endif

// Sent to a slider's parent after the user moved it: wParam the slider's id, lParam 0.
#define CRVGUI_WM_SLIDER_CHANGED 0x0600

// Kinds of the Create operations.
enum CrvGuiButtonKind { CRVGUI_PUSH_BUTTON = 0, CRVGUI_CHECK_BOX = 1, CRVGUI_RADIO_BUTTON = 2, CRVGUI_SWITCH = 6 };
enum CrvGuiSliderKind { CRVGUI_SLIDER_HORIZONTAL = 0, CRVGUI_SLIDER_VERTICAL = 1 };
enum { CRVGUI_COMBO_DROPDOWN_LIST = 0, CRVGUI_STATIC_PLAIN = 0, CRVGUI_EDIT_SINGLE_LINE = 1 };

// States of images and texts. A state without its own image or text parameters uses those of
// state 0. Combo boxes: text states 0 and 1 for the closed box, 4 for the highlighted item of
// the open list (drawn on a band of the state 5 colour), 5 for the selected item.
enum CrvGuiState {
    CRVGUI_STATE_NORMAL = 0,
    CRVGUI_STATE_DISABLED = 1,
    CRVGUI_STATE_HOVER = 2,
    CRVGUI_STATE_PRESSED = 3,
    CRVGUI_STATE_FOCUSED = 4,
    CRVGUI_STATE_LIST_SELECTED = 5,
};

// Image groups: push buttons, combo boxes, statics and edits 0; check boxes, radio buttons and
// switches 1 off and 2 on (a check state of 2 shows as on); sliders 0 track, 2 filled part,
// 3 thumb. Push buttons, combo faces, tracks and filled parts keep their ends and stretch their
// middle along the control's length; other images are drawn at their size from the top left
// (shifted by their offset) and clipped.
enum CrvGuiImageGroup {
    CRVGUI_GROUP_FACE = 0,
    CRVGUI_GROUP_OFF = 1,
    CRVGUI_GROUP_ON = 2,
    CRVGUI_GROUP_TRACK = 0,
    CRVGUI_GROUP_FILLED = 2,
    CRVGUI_GROUP_THUMB = 3,
};

extern "C" {

// New hidden child windows of pParent with id 0, or null (no parent, unknown kind, failure).
// The caller owns the object and deletes it through its virtual destructor, which destroys the
// window if it still exists.
CRVGUI_API CWnd* CreateButton(CWnd* pParent, int nKind);
CRVGUI_API CWnd* CreateSlider(CWnd* pParent, int nKind);
// Answers the CB_ messages of a drop-down list. The height given by MoveWindow is the height
// with the list dropped down; the window itself is as high as its face image.
CRVGUI_API CWnd* CreateComboBox(CWnd* pParent, int nKind);
// Lets mouse messages through to its parent (unless it has SS_NOTIFY).
CRVGUI_API CWnd* CreateStatic(CWnd* pParent, int nKind);
// Hosts a real edit control: EM_ messages, window text and font go to it, and so does the
// focus. ES_ styles and WS_EX_LAYOUTRTL / WS_EX_RTLREADING set on the control reach it.
CRVGUI_API CWnd* CreateEdit(CWnd* pParent, int nKind);
// As CreateButton, CreateSlider and CreateStatic, the window made at its place in the parent's
// client area and with its id in one step, as MoveWindow and SetDlgCtrlID after the Create
// operation would leave it (still hidden): a page makes dozens, each move and renumbering a
// round of messages of its own. A null rectangle is the Create operation itself.
CRVGUI_API CWnd* CreateButtonAt(CWnd* pParent, int nKind, const RECT* prc, int nId);
CRVGUI_API CWnd* CreateSliderAt(CWnd* pParent, int nKind, const RECT* prc, int nId);
CRVGUI_API CWnd* CreateStaticAt(CWnd* pParent, int nKind, const RECT* prc, int nId);

// The setters return FALSE when pCtrl is not a live control of this library or an argument
// is out of range.

// The control paints pBackground where the parent draws it: at *pOrigin in the parent's
// client area (physical coordinates, mirroring off, in a mirrored parent too). The origin is
// read at each paint.
CRVGUI_API BOOL SetBackgroundImage(CWnd* pCtrl, CImage* pBackground, POINT* pOrigin);
// Image of a group (0 to 3) and state (0 to 5); null removes it.
CRVGUI_API BOOL SetGdiImage(CWnd* pCtrl, int nGroup, int nState, CImage* pImage);
CRVGUI_API BOOL SetGdiPlusImage(CWnd* pCtrl, int nGroup, int nState, Gdiplus::Bitmap* pBitmap);
// Offset (null: none) and opacity of the image of a group and state. nReserved must be 0.
CRVGUI_API BOOL SetImageParamer(CWnd* pCtrl, int nGroup, int nState, POINT* pOffset, int nReserved, BYTE nAlpha);
// Colour, offset of the text's top-left corner (null: none), font (null: the WM_SETFONT font)
// and DrawText format of the text in a state.
CRVGUI_API BOOL SetTextParamer(CWnd* pCtrl, int nState, COLORREF color, POINT* pOffset, CFont* pFont, UINT nFormat);

// Value at the left (top) end and at the right (bottom) end; either may be the larger.
// The position is kept inside the range. Default 0 to 100.
CRVGUI_API BOOL SliderSetRange(CWnd* pCtrl, int nFirst, int nLast);
CRVGUI_API BOOL SliderSetPos(CWnd* pCtrl, int nPos);
// The position, or 0 for anything but a slider.
CRVGUI_API int SliderGetPos(CWnd* pCtrl);
// The filled part runs from here (pixels from the left edge, from the top edge of a vertical
// slider) to the thumb's centre. Until this is called it runs from the left end of a
// horizontal slider and from the bottom end of a vertical one.
CRVGUI_API BOOL SliderUpperStartPos(CWnd* pCtrl, int x);
// While the user drags the thumb a label beside it shows position × factor (default 1).
CRVGUI_API BOOL SliderSetHintValueFactor(CWnd* pCtrl, float fFactor);
// Check boxes, radio buttons and switches; like BM_SETCHECK, it sends nothing.
CRVGUI_API BOOL RadioCheckBoxSetCheck(CWnd* pCtrl, BOOL bOn);
// Width of the items of the open list in pixels (default: the control's width).
CRVGUI_API BOOL ComboBoxSetItemWidth(CWnd* pCtrl, int nWidth);

// What screen readers are told of any control. The name replaces the window text (a slider
// or a list takes its label's caption; null goes back to the window text); the description
// says why the control is as it is; the unit follows a slider's value ("dB": "6 dB").
CRVGUI_API BOOL SetAccessibleName(CWnd* pCtrl, const wchar_t* pszName);
CRVGUI_API BOOL SetAccessibleDescription(CWnd* pCtrl, const wchar_t* pszDescription);
CRVGUI_API BOOL SliderSetValueUnit(CWnd* pCtrl, const wchar_t* pszUnit);

// What the setters stored, so that a caller can check what it handed over. Images are given
// as they were handed over: a GDI+ bitmap by the pointer passed to SetGdiPlusImage (the
// control draws its own copy and never follows that pointer again).
struct CrvGuiImageParams {
    CImage* pImage;            // SetGdiImage, or null
    Gdiplus::Bitmap* pBitmap;  // SetGdiPlusImage, or null
    BOOL bParamsSet;           // SetImageParamer was called for this group and state
    POINT ptOffset;
    BYTE nAlpha;
};
struct CrvGuiTextParams {
    BOOL bSet;  // SetTextParamer was called for this state
    COLORREF color;
    POINT ptOffset;
    CFont* pFont;
    UINT nFormat;
};
struct CrvGuiControlParams {
    UINT cbSize;  // set by the caller to sizeof(CrvGuiControlParams)
    CImage* pBackground;
    const POINT* pBackgroundOrigin;
    CrvGuiImageParams images[4][6];  // [group][state]; a state's own values, no fallback
    CrvGuiTextParams text[6];        // [state]
};
CRVGUI_API BOOL GetControlParams(CWnd* pCtrl, CrvGuiControlParams* pParams);

// Whether the controls paint in the system's colour pairs (COLOR_WINDOW, COLOR_WINDOWTEXT,
// COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT, COLOR_HOTLIGHT) instead of their images
// and colours: the user's contrast theme (SPI_GETHIGHCONTRAST) is on. A parent paints its own
// background in COLOR_WINDOW then. A control repaints itself on WM_SYSCOLORCHANGE,
// WM_SETTINGCHANGE and WM_THEMECHANGED, which its parent hands on to it.
CRVGUI_API BOOL IsContrastThemeOn(void);
// Answers IsContrastThemeOn with nOn (1 on, 0 off) for every control of the process; any other
// value gives the answer back to the system. It is how a host shows the contrast look where the
// system's switch cannot be used (a kiosk, a rendering of pictures: the sample host's
// --contrast sets the system colours of a theme and then this); a host that leaves it alone
// follows the user's setting.
CRVGUI_API void SetContrastThemeOverride(int nOn);

// A picture that is (or holds) a link names the link's area in this window property, in its
// client coordinates: left, top, right and bottom, 16 bits each from the lowest (see
// CrvGuiLinkArea). Under a contrast theme that area is drawn in COLOR_HOTLIGHT. The property
// carries numbers only, so a value set from outside can at worst colour the wrong pixels.
#define CRVGUI_LINK_AREA_PROPERTY L"CrvGuiLinkArea"

}  // extern "C"

// The value of CRVGUI_LINK_AREA_PROPERTY for an area (coordinates from 0 to 65535).
inline HANDLE CrvGuiLinkArea(const RECT& rc)
{
    const auto part = [](LONG v) { return static_cast<unsigned long long>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v); };
    return reinterpret_cast<HANDLE>(
        static_cast<UINT_PTR>(part(rc.left) | part(rc.top) << 16 | part(rc.right) << 32 | part(rc.bottom) << 48));
}
