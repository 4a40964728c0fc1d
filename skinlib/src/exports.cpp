// The library's operations. Each takes the control object a Create call returned; a pointer
// that is not a live control of this library is refused, never followed.
#include "CrvGuiCompLib.h"

#include "skin_button.h"
#include "skin_combo.h"
#include "skin_edit.h"
#include "skin_slider.h"
#include "skin_static.h"

namespace {

// The live control of that class, or null.
template <class T>
T* ControlOf(CWnd* pCtrl, const CRuntimeClass* pClass)
{
    // FromCtrl comes first because pCtrl may point to nothing usable; IsKindOf is asked only of a
    // pointer it has accepted. The class test must precede the cast: static_cast checks nothing,
    // so a button handed to a slider operation would otherwise be used as a CSkinSlider. Here it
    // yields null instead.
    CSkinControl* pControl = CSkinControl::FromCtrl(pCtrl);
    return (pControl && pControl->IsKindOf(pClass)) ? static_cast<T*>(pControl) : nullptr;
}

// In these three helpers the template argument and the runtime class must name the same class,
// since the cast in ControlOf relies on the class that was tested.
CSkinSlider* SliderOf(CWnd* pCtrl) { return ControlOf<CSkinSlider>(pCtrl, RUNTIME_CLASS(CSkinSlider)); }
CSkinButton* ButtonOf(CWnd* pCtrl) { return ControlOf<CSkinButton>(pCtrl, RUNTIME_CLASS(CSkinButton)); }
CSkinComboBox* ComboOf(CWnd* pCtrl) { return ControlOf<CSkinComboBox>(pCtrl, RUNTIME_CLASS(CSkinComboBox)); }

}  // namespace

// The C++ runtime is linked into the DLL, and its start-up takes a block for exceptions thrown
// when memory runs out that it never gives back; this hook of the runtime frees it.
namespace __gnu_cxx {
void __freeres();
}

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved)
{
    if (dwReason == DLL_PROCESS_ATTACH) ::DisableThreadLibraryCalls(hInstance);
    // On a FreeLibrary (not at process exit) the classes go with the module, and so does the
    // runtime's block: no exception is in flight once the host lets the DLL go.
    if (dwReason == DLL_PROCESS_DETACH && !pReserved) {
        AfxUnregisterWindowClasses();
        __gnu_cxx::__freeres();
    }
    return TRUE;
}

extern "C" {

// The five Create operations pass the kind on unchecked; refusing an unknown one is left to the
// class.
CWnd* CreateButton(CWnd* pParent, int nKind) { return CSkinButton::Create(pParent, nKind); }

CWnd* CreateSlider(CWnd* pParent, int nKind) { return CSkinSlider::Create(pParent, nKind); }

CWnd* CreateComboBox(CWnd* pParent, int nKind) { return CSkinComboBox::Create(pParent, nKind); }

CWnd* CreateStatic(CWnd* pParent, int nKind) { return CSkinStatic::Create(pParent, nKind); }

CWnd* CreateEdit(CWnd* pParent, int nKind) { return CSkinEdit::Create(pParent, nKind); }

CWnd* CreateButtonAt(CWnd* pParent, int nKind, const RECT* prc, int nId)
{
    return CSkinButton::Create(pParent, nKind, prc, nId);
}

CWnd* CreateSliderAt(CWnd* pParent, int nKind, const RECT* prc, int nId)
{
    return CSkinSlider::Create(pParent, nKind, prc, nId);
}

CWnd* CreateStaticAt(CWnd* pParent, int nKind, const RECT* prc, int nId)
{
    return CSkinStatic::Create(pParent, nKind, prc, nId);
}

BOOL SetBackgroundImage(CWnd* pCtrl, CImage* pBackground, POINT* pOrigin)
{
    CSkinControl* pControl = CSkinControl::FromCtrl(pCtrl);
    if (!pControl) return FALSE;
    // SetBackground reports nothing back, so TRUE means only that the control was live. Both
    // pointers are passed on as they came, null included.
    pControl->SetBackground(pBackground, pOrigin);
    return TRUE;
}

BOOL SetGdiImage(CWnd* pCtrl, int nGroup, int nState, CImage* pImage)
{
    CSkinControl* pControl = CSkinControl::FromCtrl(pCtrl);
    // Group and state are not checked here; the control's own answer goes back to the caller.
    return pControl ? pControl->SetImage(nGroup, nState, pImage) : FALSE;
}

BOOL SetGdiPlusImage(CWnd* pCtrl, int nGroup, int nState, Gdiplus::Bitmap* pBitmap)
{
    CSkinControl* pControl = CSkinControl::FromCtrl(pCtrl);
    return pControl ? pControl->SetBitmap(nGroup, nState, pBitmap) : FALSE;
}

BOOL SetImageParamer(CWnd* pCtrl, int nGroup, int nState, POINT* pOffset, int nReserved, BYTE nAlpha)
{
    CSkinControl* pControl = CSkinControl::FromCtrl(pCtrl);
    // A non-zero nReserved is refused before the control stores anything.
    if (!pControl || nReserved != 0) return FALSE;
    return pControl->SetImageParams(nGroup, nState, pOffset, nAlpha);
}

BOOL SetTextParamer(CWnd* pCtrl, int nState, COLORREF color, POINT* pOffset, CFont* pFont, UINT nFormat)
{
    CSkinControl* pControl = CSkinControl::FromCtrl(pCtrl);
    return pControl ? pControl->SetTextParams(nState, color, pOffset, pFont, nFormat) : FALSE;
}

BOOL SliderSetRange(CWnd* pCtrl, int nFirst, int nLast)
{
    CSkinSlider* pSlider = SliderOf(pCtrl);
    if (!pSlider) return FALSE;
    // The ends are not put in order, because nFirst belongs to the left or top end even when it is
    // the larger.
    pSlider->SetRange(nFirst, nLast);
    return TRUE;
}

BOOL SliderSetPos(CWnd* pCtrl, int nPos)
{
    CSkinSlider* pSlider = SliderOf(pCtrl);
    if (!pSlider) return FALSE;
    // TRUE does not promise that nPos was taken as given: the slider keeps its position inside the
    // range, so SliderGetPos may answer another value.
    pSlider->SetPos(nPos);
    return TRUE;
}

int SliderGetPos(CWnd* pCtrl)
{
    CSkinSlider* pSlider = SliderOf(pCtrl);
    // 0 can also be a real position, so the result alone does not tell a refused pointer from a
    // slider standing at 0.
    return pSlider ? pSlider->GetPos() : 0;
}

BOOL SliderUpperStartPos(CWnd* pCtrl, int x)
{
    CSkinSlider* pSlider = SliderOf(pCtrl);
    if (!pSlider) return FALSE;
    pSlider->SetFillStart(x);
    return TRUE;
}

BOOL SliderSetHintValueFactor(CWnd* pCtrl, float fFactor)
{
    CSkinSlider* pSlider = SliderOf(pCtrl);
    // NaN is the one value that compares unequal to itself, which is what the test catches. Zero,
    // negative and infinite factors pass.
    if (!pSlider || !(fFactor == fFactor)) return FALSE;  // NaN shows nothing sensible
    pSlider->SetHintFactor(fFactor);
    return TRUE;
}

BOOL SliderSetValueUnit(CWnd* pCtrl, const wchar_t* pszUnit)
{
    CSkinSlider* pSlider = SliderOf(pCtrl);
    if (!pSlider) return FALSE;
    pSlider->SetValueUnit(pszUnit);
    return TRUE;
}

BOOL SetAccessibleName(CWnd* pCtrl, const wchar_t* pszName)
{
    CSkinControl* pControl = CSkinControl::FromCtrl(pCtrl);
    if (!pControl) return FALSE;
    pControl->SetAccessibleName(pszName);
    return TRUE;
}

BOOL SetAccessibleDescription(CWnd* pCtrl, const wchar_t* pszDescription)
{
    CSkinControl* pControl = CSkinControl::FromCtrl(pCtrl);
    if (!pControl) return FALSE;
    pControl->SetAccessibleDescription(pszDescription);
    return TRUE;
}

BOOL RadioCheckBoxSetCheck(CWnd* pCtrl, BOOL bOn)
{
    CSkinButton* pButton = ButtonOf(pCtrl);
    // Push buttons are refused although they are of the same class, since they have no check state
    // to set.
    if (!pButton || pButton->Kind() == CSkinButton::kPush) return FALSE;
    // The flag is reduced to two states: a bOn of 2 sets BST_CHECKED (1), not BST_INDETERMINATE
    // (2).
    pButton->SetCheck(bOn ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

BOOL ComboBoxSetItemWidth(CWnd* pCtrl, int nWidth)
{
    CSkinComboBox* pCombo = ComboOf(pCtrl);
    // Only negative widths are refused; 0 is passed on to the combo box.
    if (!pCombo || nWidth < 0) return FALSE;
    pCombo->SetItemWidth(nWidth);
    return TRUE;
}

BOOL GetControlParams(CWnd* pCtrl, CrvGuiControlParams* pParams)
{
    CSkinControl* pControl = CSkinControl::FromCtrl(pCtrl);
    // An older caller's smaller structure is refused rather than overrun.
    if (!pControl || !pParams || pParams->cbSize != sizeof(CrvGuiControlParams)) return FALSE;
    // Reached only when cbSize matches exactly, so a larger structure is refused like a smaller
    // one. On refusal the caller's structure is left untouched.
    pControl->GetParams(*pParams);
    return TRUE;
}

BOOL IsContrastThemeOn(void) { return ContrastThemeOn() ? TRUE : FALSE; }

void SetContrastThemeOverride(int nOn) { ForceContrastTheme(nOn); }

}  // extern "C"

#ifdef VEXA_LIVE_COUNTS
// A counting build only: the leak tests read this library's live-object counts through it.
extern "C" __declspec(dllexport) const LiveCountTable* CrvGuiLiveCountTable() { return &TheLiveCountTable(); }
#endif
