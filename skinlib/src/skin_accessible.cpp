/*
 * Answers screen readers for a skinned control through a COM object that implements IAccessible.
 * The object keeps the window handle, not the control, and looks the control up again when a
 * question depends on it; a reader may hold the object longer than the control lives and then gets
 * CO_E_OBJNOTCONNECTED. Name, value, description, role, state and default action come from
 * CSkinControl, while parent, location, navigation and hit testing go to the system's standard
 * object for the window. CreateSkinAccessible hands out the object with one reference, and
 * NotifyAccessibleEvent announces changes under the matching object and child ids.
 */
#include "skin_accessible.h"

#include "skin_control.h"

namespace {

// A control has no child elements, so CHILDID_SELF is the one id accepted. The type is tested
// first because lVal is meaningful only in a VT_I4 variant.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Turns a text into a BSTR that the caller must free. An empty text gives null and S_FALSE, the
// COM way of saying there is nothing to tell, so it differs from the failure E_OUTOFMEMORY.
HRESULT AllocString(const CString& s, BSTR* pOut)
{
    if (!pOut) return E_POINTER;
    *pOut = nullptr;
    if (s.IsEmpty()) return S_FALSE;
    *pOut = ::SysAllocStringLen(s.GetString(), static_cast<UINT>(s.GetLength()));
    return *pOut ? S_OK : E_OUTOFMEMORY;
}

// Lives on the heap only: the destructor is private and runs from Release when the last reference
// goes.
class CSkinAccessible final : public IAccessible {
public:
    explicit CSkinAccessible(HWND hWnd) : m_hWnd(hWnd)
    {
        // The system's object of the window answers where it is and what is around it.
        if (FAILED(::CreateStdAccessibleObject(hWnd, OBJID_CLIENT, __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&m_pStandard))))
            m_pStandard = nullptr;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        // IAccessible derives from IDispatch and IUnknown, so one pointer serves all three. Giving
        // the same pointer for IUnknown each time also keeps the object's COM identity.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
            *ppv = static_cast<IAccessible*>(this);
            // The pointer handed out carries its own reference, which the receiver releases.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRef)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local because m_nRef no longer exists after delete this.
        const LONG n = ::InterlockedDecrement(&m_nRef);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

    // IDispatch: readers use the interface's own methods.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pn) override
    {
        // Zero type descriptions agrees with the E_NOTIMPL of the three methods below.
        if (pn) *pn = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible: what the control says of itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* pName) override
    {
        // The text getters share this order: find the control, clear the output if it is gone,
        // refuse foreign child ids, then ask the control.
        CSkinControl* p = Control();
        if (!p) return Gone(pName);
        if (!IsSelf(child)) return E_INVALIDARG;
        return AllocString(p->AccessibleName(), pName);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* pValue) override
    {
        CSkinControl* p = Control();
        if (!p) return Gone(pValue);
        if (!IsSelf(child)) return E_INVALIDARG;
        CString value;
        // False means that this control has no value at all, which is reported differently from an
        // empty value: that one reaches AllocString and gives S_FALSE.
        if (!p->AccessibleValue(value)) {
            if (pValue) *pValue = nullptr;
            return DISP_E_MEMBERNOTFOUND;
        }
        return AllocString(value, pValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* pDescription) override
    {
        CSkinControl* p = Control();
        if (!p) return Gone(pDescription);
        if (!IsSelf(child)) return E_INVALIDARG;
        return AllocString(p->AccessibleDescription(), pDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* pRole) override
    {
        if (!pRole) return E_POINTER;
        ::VariantInit(pRole);
        CSkinControl* p = Control();
        if (!p) return CO_E_OBJNOTCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        // Set only after the checks, so a failed call leaves the VT_EMPTY variant from
        // VariantInit.
        pRole->vt = VT_I4;
        pRole->lVal = p->AccessibleRole();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* pState) override
    {
        if (!pState) return E_POINTER;
        ::VariantInit(pState);
        CSkinControl* p = Control();
        if (!p) return CO_E_OBJNOTCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        pState->vt = VT_I4;
        pState->lVal = p->AccessibleState();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* pHelp) override { return Nothing(pHelp); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pFile, VARIANT, long* pTopic) override
    {
        if (pFile) *pFile = nullptr;
        if (pTopic) *pTopic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* pShortcut) override { return Nothing(pShortcut); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* pAction) override
    {
        CSkinControl* p = Control();
        if (!p) return Gone(pAction);
        if (!IsSelf(child)) return E_INVALIDARG;
        return AllocString(p->AccessibleDefaultAction(), pAction);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        CSkinControl* p = Control();
        if (!p) return CO_E_OBJNOTCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        // A control without a default action answers false, which the reader sees as an
        // unsupported member.
        return p->DoAccessibleDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    // Readers cannot change the name or value; the program sets the name with SetAccessibleName.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

    // Place, neighbours, focus and selection: the system's object of the window knows them.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** ppParent) override
    {
        if (!ppParent) return E_POINTER;
        *ppParent = nullptr;
        // Standard() also fails when the system's object could not be created. The calls forwarded
        // to it then answer CO_E_OBJNOTCONNECTED, while the control's own properties still work.
        return Standard() ? m_pStandard->get_accParent(ppParent) : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* pCount) override
    {
        if (!pCount) return E_POINTER;
        *pCount = 0;
        // The count stays 0 for a live control, in line with get_accChild, which accepts no id.
        return Control() ? S_OK : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** ppChild) override
    {
        if (ppChild) *ppChild = nullptr;
        return Control() ? E_INVALIDARG : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pFocus) override
    {
        if (!pFocus) return E_POINTER;
        ::VariantInit(pFocus);
        if (!Control()) return CO_E_OBJNOTCONNECTED;
        // GetFocus knows only the calling thread's focus, so this must run on the window's thread.
        // S_FALSE with an empty variant means the focus is elsewhere.
        if (::GetFocus() != m_hWnd) return S_FALSE;
        pFocus->vt = VT_I4;
        pFocus->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pSelection) override
    {
        if (!pSelection) return E_POINTER;
        ::VariantInit(pSelection);
        return Control() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return Standard() ? m_pStandard->accSelect(flags, child) : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* pLeft, long* pTop, long* pWidth, long* pHeight, VARIANT child) override
    {
        return Standard() ? m_pStandard->accLocation(pLeft, pTop, pWidth, pHeight, child) : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* pEnd) override
    {
        return Standard() ? m_pStandard->accNavigate(dir, start, pEnd) : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* pChild) override
    {
        return Standard() ? m_pStandard->accHitTest(x, y, pChild) : CO_E_OBJNOTCONNECTED;
    }

private:
    ~CSkinAccessible()
    {
        // Gives back the reference that CreateStdAccessibleObject handed over.
        if (m_pStandard) m_pStandard->Release();
    }

    // The control while it lives; the handle may since name another window or none.
    CSkinControl* Control() const
    {
        // The handle must name a window, that window must have a permanent CWnd, and FromCtrl must
        // accept it as a live control. A handle reused by a foreign window fails one of the later
        // steps.
        if (!::IsWindow(m_hWnd)) return nullptr;
        return CSkinControl::FromCtrl(CWnd::FromHandlePermanent(m_hWnd));
    }
    bool Standard() const { return m_pStandard && Control(); }
    static HRESULT Gone(BSTR* pOut)
    {
        // The output is cleared so that a caller freeing it after the failure frees null.
        if (pOut) *pOut = nullptr;
        return CO_E_OBJNOTCONNECTED;
    }
    HRESULT Nothing(BSTR* pOut) const
    {
        if (!pOut) return E_POINTER;
        *pOut = nullptr;
        return Control() ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }

    // The first reference belongs to whoever called CreateSkinAccessible.
    LONG m_nRef = 1;
    HWND m_hWnd;
    // Null when the system refused to make its object; otherwise this object owns one reference to
    // it.
    IAccessible* m_pStandard = nullptr;
};

}  // namespace

// Null for a dead window or when memory runs out, so the caller must test the result and release
// it when done.
IAccessible* CreateSkinAccessible(HWND hControl)
{
    if (!::IsWindow(hControl)) return nullptr;
    return new (std::nothrow) CSkinAccessible(hControl);
}

void NotifyAccessibleEvent(HWND hControl, DWORD dwEvent)
{
    // These ids name the control's client object itself, the one that CSkinAccessible describes. A
    // null handle, as before the window exists, sends nothing.
    if (hControl) ::NotifyWinEvent(dwEvent, hControl, OBJID_CLIENT, CHILDID_SELF);
}
