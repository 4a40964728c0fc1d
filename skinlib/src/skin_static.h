// CSkinStatic: labels, captions, separators, logos and pictures.
#pragma once

#include "skin_control.h"
#include "afx/live_count.h"

class CSkinStatic final : public CSkinControl {
    VEXA_LIVE_COUNTED(CSkinStatic);
    DECLARE_DYNAMIC(CSkinStatic)
public:
    // At prc (client coordinates of the parent) with id nId, or at 0 x 0 with id 0 when prc is null.
    static CSkinStatic* Create(CWnd* pParent, int nKind, const RECT* prc = nullptr, int nId = 0);

    LONG AccessibleRole() const override { return ROLE_SYSTEM_STATICTEXT; }
    LONG AccessibleState() const override { return CSkinControl::AccessibleState() | STATE_SYSTEM_READONLY; }

    BEGIN_MSG_MAP(CSkinStatic)
        MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    END_MSG_MAP(CSkinControl)

protected:
    void PaintContent(HDC hDC, const RECT& rcClient) override;
    void PaintContrast(HDC hDC, const RECT& rcClient, const CContrastPalette& palette) override;
    // Logos and pictures keep their orientation in a mirrored panel.
    bool MirrorsImages() const override { return false; }

private:
    CSkinStatic() = default;

    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
};
