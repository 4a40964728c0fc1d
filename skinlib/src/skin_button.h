// CSkinButton: push button, check box, radio button and on/off switch.
#pragma once

#include <vector>

#include "skin_control.h"
#include "afx/live_count.h"

class CSkinButton final : public CSkinControl {
    VEXA_LIVE_COUNTED(CSkinButton);
    DECLARE_DYNAMIC(CSkinButton)
public:
    enum Kind { kPush = 0, kCheckBox = 1, kRadio = 2, kSwitch = 6 };

    // Null for an unknown kind or when the window cannot be created.
    // At prc (client coordinates of the parent) with id nId, or at 0 x 0 with id 0 when prc is null.
    static CSkinButton* Create(CWnd* pParent, int nKind, const RECT* prc = nullptr, int nId = 0);

    int Kind() const { return m_nKind; }
    // 0 off, 1 on, 2 indeterminate (shown as on); ignored by push buttons.
    void SetCheck(int nCheck);
    int GetCheck() const { return m_nCheck; }

    LONG AccessibleRole() const override;
    LONG AccessibleState() const override;
    CString AccessibleDefaultAction() const override;
    bool DoAccessibleDefaultAction() override;

    BEGIN_MSG_MAP(CSkinButton)
        MOUSE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MOUSE_HANDLER(WM_LBUTTONDBLCLK, OnLButtonDown)
        MOUSE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MOUSE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        CAPTURECHANGED_HANDLER(OnCaptureChanged)
        KEY_HANDLER(WM_KEYDOWN, OnKeyDown)
        KEY_HANDLER(WM_KEYUP, OnKeyUp)
        FOCUS_HANDLER(WM_KILLFOCUS, OnKillFocus)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(BM_GETCHECK, OnGetCheck)
        MESSAGE_HANDLER(BM_SETCHECK, OnSetCheck)
        MESSAGE_HANDLER(BM_GETSTATE, OnGetState)
        MESSAGE_HANDLER(BM_SETSTYLE, OnSetStyle)
        MESSAGE_HANDLER(BM_CLICK, OnClick)
        MESSAGE_HANDLER(WM_STYLECHANGED, OnStyleChanged)
    END_MSG_MAP(CSkinControl)

protected:
    void PaintContent(HDC hDC, const RECT& rcClient) override;
    void PaintContrast(HDC hDC, const RECT& rcClient, const CContrastPalette& palette) override;
    bool IsPressed() const override { return m_bPressedLook; }
    // The box, the dot and the switch are symbols that keep their look in a mirrored panel.
    bool MirrorsImages() const override { return m_nKind == kPush; }
    void CancelInteraction() override;

private:
    explicit CSkinButton(int nKind) : m_nKind(nKind) {}

    // A click of the user or of BM_CLICK: a check box toggles, then the parent hears of it.
    void Click();

    // A radio's group: the run of this library's radios next to each other in window order
    // from one with WS_GROUP (or from the first after another kind of window) to the next.
    static CSkinButton* RadioOf(HWND hWnd);
    std::vector<HWND> RadioGroup() const;
    // Tab reaches a group once, at its checked radio (at its first while none is checked).
    void UpdateGroupTabStop() const;
    // The arrows: the next or previous enabled radio of the group, round its ends, takes the
    // focus and is clicked as the mouse would.
    void MoveInGroup(bool bForward);
    void SetPressedLook(bool bPressed);

    LRESULT OnLButtonDown(UINT nFlags, POINT pt, BOOL& bHandled);
    LRESULT OnLButtonUp(UINT nFlags, POINT pt, BOOL& bHandled);
    LRESULT OnMouseMove(UINT nFlags, POINT pt, BOOL& bHandled);
    LRESULT OnCaptureChanged(HWND hNewOwner, BOOL& bHandled);
    LRESULT OnKeyDown(UINT nVirtKey, UINT nFlags, BOOL& bHandled);
    LRESULT OnKeyUp(UINT nVirtKey, UINT nFlags, BOOL& bHandled);
    LRESULT OnKillFocus(HWND hOther, BOOL& bHandled);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetState(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnClick(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnStyleChanged(WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    const int m_nKind;
    int m_nCheck = 0;
    bool m_bMouseDown = false;  // the left button went down on the control
    bool m_bSpaceDown = false;  // Space went down while focused
    bool m_bPressedLook = false;
    bool m_bDefault = false;  // the dialog's default push button
};
