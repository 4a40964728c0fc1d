// CSkinEdit: a skinned frame around a real edit control, which keeps the caret, selection,
// clipboard and input methods of the system.
#pragma once

#include "skin_control.h"
#include "afx/live_count.h"

class CSkinEdit final : public CSkinControl {
    VEXA_LIVE_COUNTED(CSkinEdit);
    DECLARE_DYNAMIC(CSkinEdit)
public:
    static CSkinEdit* Create(CWnd* pParent, int nKind);

    HWND EditWindow() const { return m_hEdit; }

    LONG AccessibleRole() const override { return ROLE_SYSTEM_TEXT; }
    LONG AccessibleState() const override;
    bool AccessibleValue(CString& strValue) const override;

    BEGIN_MSG_MAP(CSkinEdit)
        // Text, EM_ messages and clipboard commands belong to the edit inside.
        MESSAGE_RANGE_HANDLER(WM_SETTEXT, WM_GETTEXTLENGTH, OnForward)
        MESSAGE_RANGE_HANDLER(EM_GETSEL, EM_GETIMESTATUS, OnForward)
        MESSAGE_RANGE_HANDLER(WM_CUT, WM_UNDO, OnForward)
        SETFONT_HANDLER(OnSetFont)
        MESSAGE_HANDLER(WM_GETFONT, OnGetFont)
        FOCUS_HANDLER(WM_SETFOCUS, OnSetFocus)
        ENABLE_HANDLER(OnEnable)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_STYLECHANGED, OnStyleChanged)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        MESSAGE_HANDLER(WM_CTLCOLOREDIT, OnCtlColor)
        MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColor)
    END_MSG_MAP(CSkinControl)

protected:
    void PaintContent(HDC hDC, const RECT& rcClient) override;
    void PaintContrast(HDC hDC, const RECT& rcClient, const CContrastPalette& palette) override;
    bool KeepsOwnRedrawFlag() const override { return false; }
    void OnBackgroundChanged() override;
    void OnMetricsChanged() override;

private:
    CSkinEdit() = default;

    // Makes the edit inside with the ES_ styles and reading order of this control, keeping
    // the text, selection, limit, margins, modified flag and focus of the one it replaces.
    bool CreateEditWindow();
    DWORD EditStyle() const;
    DWORD EditExStyle() const;
    HFONT EditFont() const;
    void PlaceEdit();

    LRESULT OnForward(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSetFont(HFONT hFont, bool bRedraw, BOOL& bHandled);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSetFocus(HWND hOther, BOOL& bHandled);
    LRESULT OnEnable(bool bEnabled, BOOL& bHandled);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnStyleChanged(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    HWND m_hEdit = nullptr;  // a child: destroyed with this window
    HFONT m_hSetFont = nullptr;
    COwnedBrush m_backgroundBrush;  // what lies behind the edit, made when first asked for
};
