#include "skin_static.h"

#include <new>

IMPLEMENT_DYNAMIC(CSkinStatic, CSkinControl)

CSkinStatic* CSkinStatic::Create(CWnd* pParent, int nKind, const RECT* prc, int nId)
{
    if (nKind != 0) return nullptr;
    auto* pStatic = new (std::nothrow) CSkinStatic();
    if (!pStatic) return nullptr;
    if (!pStatic->CreateControl(kStaticClass, pParent, 0, 0, prc, nId)) {
        delete pStatic;
        return nullptr;
    }
    return pStatic;
}

void CSkinStatic::PaintContent(HDC hDC, const RECT& rcClient)
{
    // A static is never pressed, hovered or focused: normal or disabled only.
    const int nState = IsEnabled() ? 0 : 1;
    DrawImageAt(hDC, 0, nState, 0, 0);
    DrawStateText(hDC, rcClient, WindowText(), nState, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

LRESULT CSkinStatic::OnNcHitTest(WPARAM, LPARAM, BOOL& bHandled)
{
    // As a standard static: the mouse belongs to the parent (its hover help, say).
    if (::GetWindowLongPtrW(m_hWnd, GWL_STYLE) & SS_NOTIFY) {
        bHandled = FALSE;
        return 0;
    }
    return HTTRANSPARENT;
}

LRESULT CSkinStatic::OnGetDlgCode(WPARAM, LPARAM, BOOL&) { return DLGC_STATIC; }

// A link area a page named goes with the window.
LRESULT CSkinStatic::OnDestroy(WPARAM, LPARAM, BOOL& bHandled)
{
    ::RemovePropW(m_hWnd, CRVGUI_LINK_AREA_PROPERTY);
    bHandled = FALSE;
    return 0;
}
