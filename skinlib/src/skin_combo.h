// CSkinComboBox: a drop-down list with a skinned face, and the pop-up list it opens.
#pragma once

#include <vector>

#include "skin_control.h"
#include "afx/live_count.h"

class CSkinComboBox;

// The open list: a pop-up that holds the mouse capture while it is shown and leaves the
// keyboard focus with the combo box.
class CComboList final : public CWnd, public CDoubleBuffered<CComboList> {
    VEXA_LIVE_COUNTED(CComboList);
    friend class CDoubleBuffered<CComboList>;

public:
    explicit CComboList(CSkinComboBox& combo) : m_combo(combo) {}
    ~CComboList() override;

    BEGIN_MSG_MAP(CComboList)
        DOUBLE_BUFFERED_PAINT()
        MOUSE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MOUSE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MOUSE_HANDLER(WM_LBUTTONDBLCLK, OnLButtonDown)
        MOUSE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MOUSEWHEEL_HANDLER(OnMouseWheel)
        CAPTURECHANGED_HANDLER(OnCaptureChanged)
        MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnMouseActivate)
    END_MSG_MAP(CWnd)

private:
    // The list's items in the list's own layout.
    void Render(CMemoryDC& memDC);

    LRESULT OnMouseMove(UINT nFlags, POINT pt, BOOL& bHandled);
    LRESULT OnLButtonDown(UINT nFlags, POINT pt, BOOL& bHandled);
    LRESULT OnLButtonUp(UINT nFlags, POINT pt, BOOL& bHandled);
    LRESULT OnMouseWheel(int nDelta, UINT nKeys, POINT ptScreen, BOOL& bHandled);
    LRESULT OnCaptureChanged(HWND hNewOwner, BOOL& bHandled);
    LRESULT OnMouseActivate(WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    CSkinComboBox& m_combo;
    bool m_bDraggingBar = false;
};

class CSkinComboBox final : public CSkinControl {
    VEXA_LIVE_COUNTED(CSkinComboBox);
    DECLARE_DYNAMIC(CSkinComboBox)
    friend class CComboList;

public:
    static CSkinComboBox* Create(CWnd* pParent, int nKind);
    ~CSkinComboBox() override;

    void SetItemWidth(int nWidth);
    bool IsDropped() const { return m_bDropped; }

    LONG AccessibleRole() const override { return ROLE_SYSTEM_COMBOBOX; }
    LONG AccessibleState() const override;
    bool AccessibleValue(CString& strValue) const override;

    BEGIN_MSG_MAP(CSkinComboBox)
        MOUSE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MOUSE_HANDLER(WM_LBUTTONDBLCLK, OnLButtonDown)
        KEY_HANDLER(WM_KEYDOWN, OnKeyDown)
        KEY_HANDLER(WM_SYSKEYDOWN, OnSysKeyDown)
        MOUSEWHEEL_HANDLER(OnMouseWheel)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        FOCUS_HANDLER(WM_KILLFOCUS, OnKillFocus)
        WINDOWPOS_HANDLER(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
        WINDOWPOS_HANDLER(WM_WINDOWPOSCHANGED, OnWindowPosChanged)
        MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(CB_ADDSTRING, OnAddString)
        MESSAGE_HANDLER(CB_INSERTSTRING, OnInsertString)
        MESSAGE_HANDLER(CB_DELETESTRING, OnDeleteString)
        MESSAGE_HANDLER(CB_RESETCONTENT, OnResetContent)
        MESSAGE_HANDLER(CB_GETCOUNT, OnGetCount)
        MESSAGE_HANDLER(CB_GETCURSEL, OnGetCurSel)
        MESSAGE_HANDLER(CB_SETCURSEL, OnSetCurSel)
        MESSAGE_HANDLER(CB_GETLBTEXT, OnGetLbText)
        MESSAGE_HANDLER(CB_GETLBTEXTLEN, OnGetLbTextLen)
        MESSAGE_HANDLER(CB_FINDSTRING, OnFindString)
        MESSAGE_HANDLER(CB_FINDSTRINGEXACT, OnFindStringExact)
        MESSAGE_HANDLER(CB_SELECTSTRING, OnSelectString)
        MESSAGE_HANDLER(CB_SETITEMDATA, OnSetItemData)
        MESSAGE_HANDLER(CB_GETITEMDATA, OnGetItemData)
        MESSAGE_HANDLER(CB_SETITEMHEIGHT, OnSetItemHeight)
        MESSAGE_HANDLER(CB_GETITEMHEIGHT, OnGetItemHeight)
        MESSAGE_HANDLER(CB_SHOWDROPDOWN, OnShowDropDown)
        MESSAGE_HANDLER(CB_GETDROPPEDSTATE, OnGetDroppedState)
        MESSAGE_HANDLER(CB_GETDROPPEDCONTROLRECT, OnGetDroppedControlRect)
        MESSAGE_HANDLER(CB_SETDROPPEDWIDTH, OnSetDroppedWidth)
        MESSAGE_HANDLER(CB_GETDROPPEDWIDTH, OnGetDroppedWidth)
        MESSAGE_HANDLER(CB_GETCOMBOBOXINFO, OnGetComboBoxInfo)
    END_MSG_MAP(CSkinControl)

protected:
    void PaintContent(HDC hDC, const RECT& rcClient) override;
    void PaintContrast(HDC hDC, const RECT& rcClient, const CContrastPalette& palette) override;
    bool IsPressed() const override { return m_bDropped; }
    void CancelInteraction() override;
    void OnMetricsChanged() override;

private:
    struct Item {
        CString strText;
        LPARAM lData = 0;
    };

    CSkinComboBox() : m_list(*this) {}

    int Count() const { return static_cast<int>(m_items.size()); }
    int FaceHeight() const;
    int ItemHeight() const;
    int ListWidth() const;
    // Items the open list shows at once.
    int VisibleCount() const;
    bool HasScrollBar() const { return Count() > VisibleCount(); }
    // The accent behind the highlighted item and around the focused face.
    COLORREF AccentColour() const;
    void ApplyFaceHeight();

    // Selection without notification: the face shows the item's text.
    void Select(int nIndex);
    // A selection the user made on the closed box: notifies when it changed.
    void SelectByUser(int nIndex);
    int Find(const wchar_t* pszText, int nStartAfter, bool bExact) const;

    void Open();
    // Closes the list; with bCommit the highlighted item becomes the selection and the parent
    // hears CBN_SELCHANGE.
    void Close(bool bCommit);
    void PlaceList();
    void SetHot(int nIndex);
    void ScrollTo(int nTop);
    // The item under a point of the list's client area, or -1.
    int ItemAtListPoint(POINT pt) const;
    RECT ListItemRect(int nIndex, const RECT& rcList) const;
    RECT ListBarRect(const RECT& rcList) const;
    // The scroll thumb's top and height within the list's bar strip.
    void ListThumbSpan(const RECT& rcStrip, int& nTop, int& nHeight) const;
    void PaintList(HDC hDC, const RECT& rcList);
    void PaintListContrast(HDC hDC, const RECT& rcList, const CContrastPalette& palette);
    // The scroll position that puts the bar's thumb centre at y of the list.
    void ScrollToBarPoint(int y);

    LRESULT OnLButtonDown(UINT nFlags, POINT pt, BOOL& bHandled);
    LRESULT OnKeyDown(UINT nVirtKey, UINT nFlags, BOOL& bHandled);
    LRESULT OnSysKeyDown(UINT nVirtKey, UINT nFlags, BOOL& bHandled);
    LRESULT OnMouseWheel(int nDelta, UINT nKeys, POINT ptScreen, BOOL& bHandled);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnKillFocus(HWND hOther, BOOL& bHandled);
    LRESULT OnWindowPosChanging(WINDOWPOS* pPos, BOOL& bHandled);
    LRESULT OnWindowPosChanged(WINDOWPOS* pPos, BOOL& bHandled);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnAddString(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnInsertString(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnDeleteString(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnResetContent(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetCount(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetCurSel(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetLbText(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetLbTextLen(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnFindString(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnFindStringExact(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSelectString(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSetItemData(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetItemData(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSetItemHeight(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetItemHeight(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnShowDropDown(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetDroppedState(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetDroppedControlRect(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSetDroppedWidth(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetDroppedWidth(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetComboBoxInfo(WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    std::vector<Item> m_items;
    int m_nCurSel = -1;
    int m_nHot = -1;           // highlighted item of the open list
    int m_nTop = 0;            // first item the open list shows
    int m_nItemHeight = 0;     // 0: from the font
    int m_nFaceHeight = 0;     // 0: the face image's height, else from the font
    int m_nItemWidth = 0;      // 0: the control's width
    int m_nDroppedHeight = 0;  // the height the parent gave, list included
    bool m_bDropped = false;
    bool m_bSizingSelf = false;
    CComboList m_list;
};
