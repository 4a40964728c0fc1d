#include "afxwin.h"

#include <string>
#include <unordered_map>
#include <vector>

extern "C" IMAGE_DOS_HEADER __ImageBase;

// ---------------------------------------------------------------------------------------------
// Run-time class information

const CRuntimeClass CObject::classCObject = {"CObject", nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBase) const
{
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBase) return true;
    return false;
}

IMPLEMENT_DYNAMIC(CWnd, CObject)
IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CWinApp, CObject)

// ---------------------------------------------------------------------------------------------
// Handle map. One UI thread uses it, so it takes no lock.

namespace {

std::unordered_map<HWND, CWnd*>& HandleMap()
{
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

}  // namespace

CWnd::~CWnd()
{
    // An object that still owns a live window destroys it; a detached one leaves it alone.
    if (m_hWnd) {
        HWND hWnd = m_hWnd;
        Detach();
        if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
    }
}

BOOL CWnd::Attach(HWND hWnd)
{
    if (!hWnd || m_hWnd) return FALSE;
    auto& map = HandleMap();
    if (map.count(hWnd)) return FALSE;
    map[hWnd] = this;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd) {
        auto& map = HandleMap();
        auto it = map.find(hWnd);
        if (it != map.end() && it->second == this) map.erase(it);
    }
    m_hWnd = nullptr;
    return hWnd;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    auto& map = HandleMap();
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

BOOL CWnd::MapForeign(CWnd* pWnd)
{
    if (!pWnd || !pWnd->m_hWnd) return FALSE;
    auto& map = HandleMap();
    auto it = map.find(pWnd->m_hWnd);
    if (it != map.end()) return it->second == pWnd;
    map[pWnd->m_hWnd] = pWnd;
    return TRUE;
}

void CWnd::UnmapForeign(HWND hWnd, CWnd* pWnd)
{
    auto& map = HandleMap();
    auto it = map.find(hWnd);
    if (it != map.end() && it->second == pWnd) map.erase(it);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    // WM_NCDESTROY detaches the object on the way.
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::ProcessWindowMessage(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }

LRESULT CWnd::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (ProcessWindowMessage(uMsg, wParam, lParam, lResult)) return lResult;
    return DefaultWindowProc(uMsg, wParam, lParam);
}

LRESULT CWnd::DefaultWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Windows of the layer's own classes

namespace {

// The object CreateEx is creating a window for; the first message of the new window takes it.
CWnd* g_pWndInit = nullptr;

std::vector<std::wstring>& RegisteredClasses()
{
    static std::vector<std::wstring> names;
    return names;
}

}  // namespace

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    HWND hParent, UINT nID)
{
    if (m_hWnd || !lpszClassName) return FALSE;
    HMENU hMenu = (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr;
    // Saved and restored, so a window created while another is being created is safe.
    CWnd* pPrevInit = g_pWndInit;
    g_pWndInit = this;
    HWND hWnd = ::CreateWindowExW(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, hParent, hMenu,
                                  AfxGetInstanceHandle(), nullptr);
    g_pWndInit = pPrevInit;
    // A window that failed in WM_NCCREATE or WM_CREATE was detached by its WM_NCDESTROY.
    return hWnd != nullptr && m_hWnd == hWnd;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd && g_pWndInit) {
        pWnd = g_pWndInit;
        g_pWndInit = nullptr;
        if (!pWnd->Attach(hWnd)) pWnd = nullptr;
    }
    if (!pWnd) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);

    LRESULT lResult = 0;
    bool bThrew = false;
    // No C++ exception (a string may throw on memory exhaustion) may unwind through the
    // system's frames that called us: the message ends as if nothing had handled it.
    try {
        lResult = pWnd->WindowProc(uMsg, wParam, lParam);
    } catch (...) {
        bThrew = true;
    }
    if (bThrew) lResult = ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    // Nothing of pWnd is touched after the message but on WM_NCDESTROY: a handler may have
    // deleted the object.
    if (uMsg == WM_NCDESTROY) {
        pWnd->Detach();
        pWnd->PostNcDestroy();
    }
    return lResult;
}

BOOL AfxRegisterWindowClass(LPCWSTR pszClassName, UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground)
{
    if (!pszClassName) return FALSE;
    HINSTANCE hInstance = AfxGetInstanceHandle();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    if (::GetClassInfoExW(hInstance, pszClassName, &wc)) return TRUE;
    wc.style = nClassStyle;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = hInstance;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = pszClassName;
    if (!::RegisterClassExW(&wc)) return FALSE;
    RegisteredClasses().emplace_back(pszClassName);
    return TRUE;
}

void AfxUnregisterWindowClasses()
{
    HINSTANCE hInstance = AfxGetInstanceHandle();
    for (const std::wstring& name : RegisteredClasses()) ::UnregisterClassW(name.c_str(), hInstance);
    RegisteredClasses().clear();
}

// ---------------------------------------------------------------------------------------------
// Dialogs

CDialog::CDialog(UINT nTemplateId, CWnd* pParent) : m_nTemplateId(nTemplateId), m_pParentWnd(pParent) {}

BOOL CDialog::Create(UINT nTemplateId, CWnd* pParentWnd)
{
    if (m_hWnd) return FALSE;
    m_nTemplateId = nTemplateId;
    m_pParentWnd = pParentWnd;
    HWND hParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    HWND hWnd = ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nTemplateId), hParent, DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    // A dialog that destroyed itself during initialisation has already been detached.
    return hWnd != nullptr && m_hWnd == hWnd;
}

BOOL CDialog::CreateChildOf(UINT nTemplateId, HWND hParent)
{
    CWnd parent;  // a temporary wrapper of the parent's window
    parent.Attach(hParent);
    const BOOL bCreated = Create(nTemplateId, &parent);
    parent.Detach();
    return bCreated;
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd) return -1;
    HWND hParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    HWND hOwner = hParent ? ::GetAncestor(hParent, GA_ROOT) : ::GetActiveWindow();
    m_bModal = true;
    const INT_PTR nResult = ::DialogBoxParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nTemplateId), hOwner,
                                              DialogProc, reinterpret_cast<LPARAM>(this));
    m_bModal = false;
    return nResult;
}

BOOL CDialog::ProcessWindowMessage(UINT uMsg, WPARAM wParam, LPARAM, LRESULT& lResult)
{
    if (!m_bModal || uMsg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
    const UINT nId = LOWORD(wParam);
    if (nId != IDOK && nId != IDCANCEL) return FALSE;
    if (nId == IDOK) UpdateData(TRUE);
    EndDialog(static_cast<int>(nId));
    lResult = 0;
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    if (!m_hWnd) return FALSE;
    CDataExchange dx{bSaveAndValidate, this};
    DoDataExchange(&dx);
    return TRUE;
}

namespace {

// Messages whose dialog-procedure result is the message result itself.
bool ReturnsResultDirectly(UINT uMsg)
{
    switch (uMsg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG: return true;
    default: return false;
    }
}

// One dialog message being dispatched. A dialog's DefaultWindowProc marks the innermost
// dispatch of its own window, so a message sent from inside a handler marks its own record and
// never the outer message's. One UI thread uses the chain.
struct DialogDispatch {
    HWND m_hWnd;
    bool m_bUnhandled = false;
    DialogDispatch* m_pPrev;

    explicit DialogDispatch(HWND hWnd);
    ~DialogDispatch();
    DialogDispatch(const DialogDispatch&) = delete;
    DialogDispatch& operator=(const DialogDispatch&) = delete;
};

DialogDispatch* g_pDialogDispatch = nullptr;

DialogDispatch::DialogDispatch(HWND hWnd) : m_hWnd(hWnd), m_pPrev(g_pDialogDispatch) { g_pDialogDispatch = this; }

DialogDispatch::~DialogDispatch() { g_pDialogDispatch = m_pPrev; }

}  // namespace

LRESULT CDialog::DefaultWindowProc(UINT, WPARAM, LPARAM)
{
    for (DialogDispatch* p = g_pDialogDispatch; p; p = p->m_pPrev) {
        if (p->m_hWnd == m_hWnd) {
            p->m_bUnhandled = true;
            break;
        }
    }
    return 0;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // As in AfxWndProc, no C++ exception leaves this procedure; a message that threw is
    // reported unhandled, so the dialog manager's default processing runs.
    if (uMsg == WM_INITDIALOG) {
        auto* pDlg = reinterpret_cast<CDialog*>(lParam);
        if (!pDlg || !pDlg->Attach(hWnd)) return FALSE;
        try {
            return pDlg->OnInitDialog();
        } catch (...) {
            return FALSE;
        }
    }
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) return FALSE;

    LRESULT lResult = 0;
    BOOL bHandled = FALSE;
    {
        DialogDispatch dispatch(hWnd);
        try {
            lResult = pWnd->WindowProc(uMsg, wParam, lParam);
            bHandled = !dispatch.m_bUnhandled;
        } catch (...) {
            bHandled = FALSE;
        }
    }
    if (uMsg == WM_NCDESTROY) {
        pWnd->Detach();
        pWnd->PostNcDestroy();
        return bHandled;
    }
    if (!bHandled) return FALSE;
    if (ReturnsResultDirectly(uMsg)) return static_cast<INT_PTR>(lResult);
    ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, lResult);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Module object and module state

namespace {

CWinApp* g_pApp = nullptr;
HINSTANCE g_hResource = nullptr;

}  // namespace

CWinApp::CWinApp(const wchar_t* pszAppName) : m_pszAppName(pszAppName), m_hInstance(AfxGetInstanceHandle())
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this) g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }

HINSTANCE AfxGetInstanceHandle() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

HINSTANCE AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE hInstance) { g_hResource = hInstance; }

CAfxModuleStateGuard::CAfxModuleStateGuard() : m_hPrevResource(g_hResource) { g_hResource = AfxGetInstanceHandle(); }

CAfxModuleStateGuard::~CAfxModuleStateGuard() { g_hResource = m_hPrevResource; }
