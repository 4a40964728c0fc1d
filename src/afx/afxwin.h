// The window classes of the layer: objects with run-time class information, windows with a
// handle map, dialogs built from templates, and the module object.
//
// The layer is linked statically into each module, so every module has its own handle map,
// its own module object and its own resource instance.
#pragma once

#include <windows.h>

#include "afxstr.h"

// ---------------------------------------------------------------------------------------------
// Run-time class information

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    bool IsDerivedFrom(const CRuntimeClass* pBase) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }
    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)
#define DECLARE_DYNAMIC(cls)               \
public:                                    \
    static const CRuntimeClass class##cls; \
    const CRuntimeClass* GetRuntimeClass() const override;
#define IMPLEMENT_DYNAMIC(cls, base)                                   \
    const CRuntimeClass cls::class##cls = {#cls, RUNTIME_CLASS(base)}; \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

// ---------------------------------------------------------------------------------------------
// Message maps: one line per message. Handlers have the form
//     LRESULT OnSomething(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
// or, for the cracked shapes below, the arguments their comments give, then BOOL& bHandled.
// bHandled arrives TRUE; a handler clears it to let the next entry, and then the default
// handling, run. Each entry has its own flag, so a message sent from inside a handler cannot
// change the outer message's flag.
//
//   BEGIN_MSG_MAP(CMyDialog)
//       MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
//       COMMAND_RANGE_CODE_HANDLER(100, 204, BN_CLICKED, OnCommandClick)
//       SCROLL_HANDLER(WM_HSCROLL, OnScroll)
//       TIMER_HANDLER(OnTimer)
//   END_MSG_MAP(CDialog)
//
// END_MSG_MAP chains to the base class's map.

#define BEGIN_MSG_MAP(cls)                                                                        \
    BOOL ProcessWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override \
    {

#define AFX_MSG_ENTRY_(condition, call) \
    if (condition) {                    \
        BOOL bHandled = TRUE;           \
        lResult = (call);               \
        if (bHandled) return TRUE;      \
    }

#define MESSAGE_HANDLER(msg, func) AFX_MSG_ENTRY_(uMsg == (msg), func(wParam, lParam, bHandled))

// Messages in [msgFirst, msgLast]; the handler also receives the message:
//     LRESULT OnSomeRange(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
#define MESSAGE_RANGE_HANDLER(msgFirst, msgLast, func) \
    AFX_MSG_ENTRY_(uMsg >= (msgFirst) && uMsg <= (msgLast), func(uMsg, wParam, lParam, bHandled))

// WM_COMMAND from controls whose identifier lies in [idFirst, idLast] with the given
// notification code (BN_CLICKED, CBN_SELCHANGE, ...):
//     LRESULT OnCommandClick(UINT nId, BOOL& bHandled);
#define COMMAND_RANGE_CODE_HANDLER(idFirst, idLast, code, func)                                                      \
    AFX_MSG_ENTRY_(                                                                                                  \
        uMsg == WM_COMMAND && HIWORD(wParam) == (code) && LOWORD(wParam) >= (idFirst) && LOWORD(wParam) <= (idLast), \
        func(static_cast<UINT>(LOWORD(wParam)), bHandled))

// A message that names a control by its identifier in wParam and carries nothing in lParam,
// as the skinned sliders' change message does:
//     LRESULT OnControlChanged(UINT nId, BOOL& bHandled);
#define CONTROL_ID_HANDLER(msg, func) AFX_MSG_ENTRY_(uMsg == (msg), func(static_cast<UINT>(wParam), bHandled))

// WM_HSCROLL or WM_VSCROLL:
//     LRESULT OnScroll(UINT nCode, int nPos, HWND hWndCtl, BOOL& bHandled);
// nPos is the 16 bits the message carries (sign-extended, since slider ranges go below zero),
// meaningful only for SB_THUMBPOSITION and SB_THUMBTRACK; read the control for its full value.
// hWndCtl is null for a window's own scroll bars.
#define SCROLL_HANDLER(msg, func)                                                                                \
    AFX_MSG_ENTRY_(uMsg == (msg),                                                                                \
                   func(static_cast<UINT>(LOWORD(wParam)), static_cast<int>(static_cast<short>(HIWORD(wParam))), \
                        reinterpret_cast<HWND>(lParam), bHandled))

// WM_TIMER:
//     LRESULT OnTimer(UINT_PTR nIdEvent, BOOL& bHandled);
#define TIMER_HANDLER(func) AFX_MSG_ENTRY_(uMsg == WM_TIMER, func(static_cast<UINT_PTR>(wParam), bHandled))

// The signed coordinates a mouse message packs in lParam.
inline POINT AfxPointOf(LPARAM lParam)
{
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Mouse messages in client coordinates (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...):
//     LRESULT OnMouse(UINT nFlags, POINT pt, BOOL& bHandled);
#define MOUSE_HANDLER(msg, func) \
    AFX_MSG_ENTRY_(uMsg == (msg), func(static_cast<UINT>(wParam), AfxPointOf(lParam), bHandled))

// WM_MOUSEWHEEL; the point is in screen coordinates:
//     LRESULT OnMouseWheel(int nDelta, UINT nKeys, POINT ptScreen, BOOL& bHandled);
#define MOUSEWHEEL_HANDLER(func)                                                                        \
    AFX_MSG_ENTRY_(uMsg == WM_MOUSEWHEEL,                                                               \
                   func(GET_WHEEL_DELTA_WPARAM(wParam), static_cast<UINT>(GET_KEYSTATE_WPARAM(wParam)), \
                        AfxPointOf(lParam), bHandled))

// WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP; nFlags is the high word of the key data
// (KF_REPEAT, KF_ALTDOWN, ...):
//     LRESULT OnKey(UINT nVirtKey, UINT nFlags, BOOL& bHandled);
#define KEY_HANDLER(msg, func) \
    AFX_MSG_ENTRY_(uMsg == (msg), func(static_cast<UINT>(wParam), static_cast<UINT>(HIWORD(lParam)), bHandled))

// WM_SETFOCUS and WM_KILLFOCUS, with the window losing or gaining the focus:
//     LRESULT OnFocus(HWND hOther, BOOL& bHandled);
#define FOCUS_HANDLER(msg, func) AFX_MSG_ENTRY_(uMsg == (msg), func(reinterpret_cast<HWND>(wParam), bHandled))

// WM_CAPTURECHANGED, with the window taking the mouse:
//     LRESULT OnCaptureChanged(HWND hNewOwner, BOOL& bHandled);
#define CAPTURECHANGED_HANDLER(func) \
    AFX_MSG_ENTRY_(uMsg == WM_CAPTURECHANGED, func(reinterpret_cast<HWND>(lParam), bHandled))

// WM_ENABLE:
//     LRESULT OnEnable(bool bEnabled, BOOL& bHandled);
#define ENABLE_HANDLER(func) AFX_MSG_ENTRY_(uMsg == WM_ENABLE, func(wParam != 0, bHandled))

// WM_SETFONT, with whether to redraw at once:
//     LRESULT OnSetFont(HFONT hFont, bool bRedraw, BOOL& bHandled);
#define SETFONT_HANDLER(func) \
    AFX_MSG_ENTRY_(uMsg == WM_SETFONT, func(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0, bHandled))

// WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED:
//     LRESULT OnWindowPos(WINDOWPOS* pPos, BOOL& bHandled);
#define WINDOWPOS_HANDLER(msg, func) AFX_MSG_ENTRY_(uMsg == (msg), func(reinterpret_cast<WINDOWPOS*>(lParam), bHandled))

#define END_MSG_MAP(base)                                             \
    return base::ProcessWindowMessage(uMsg, wParam, lParam, lResult); \
    }

// ---------------------------------------------------------------------------------------------
// Windows

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    // Enters the handle in this module's handle map; fails when the object already has one
    // or the handle already belongs to another object.
    BOOL Attach(HWND hWnd);
    HWND Detach();
    // The object attached to the handle in this module, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Enters a window object of another module (which keeps it attached there) in this
    // module's handle map, so that lookups here find it; UnmapForeign takes it out again.
    static BOOL MapForeign(CWnd* pWnd);
    static void UnmapForeign(HWND hWnd, CWnd* pWnd);

    // Creates a window of a class whose window procedure is AfxWndProc (see
    // AfxRegisterWindowClass) in this module and attaches it before its first message, so the
    // object's message map sees WM_NCCREATE and WM_CREATE. nID is the control identifier of a
    // child window.
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID);
    // The same with a parent (or, for a pop-up, owner) window that has no object here.
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  HWND hWndParent, UINT nID);

    BOOL DestroyWindow();
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    HWND GetDlgItem(int nId) const { return m_hWnd ? ::GetDlgItem(m_hWnd, nId) : nullptr; }
    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageW(m_hWnd, msg, wp, lp); }
    BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessageW(m_hWnd, msg, wp, lp); }
    // Timers post WM_TIMER to this window (no timer procedure); setting an id again restarts it.
    UINT_PTR SetTimer(UINT_PTR nIdEvent, UINT nElapse) { return ::SetTimer(m_hWnd, nIdEvent, nElapse, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }

    // Every message of the window comes here first. The default runs the message map and hands
    // what the map leaves to DefaultWindowProc; an override may look at a message before the
    // map and then call the base class to let the map run.
    virtual LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // The message map entry point; returns TRUE when the message was handled.
    virtual BOOL ProcessWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    // Called after the window received its last message (WM_NCDESTROY) and was detached.
    virtual void PostNcDestroy() {}

protected:
    // The processing of a message that neither an override nor the map handled.
    virtual LRESULT DefaultWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam);
};

// Enables or disables a control that a page may not have made (null does nothing).
inline void EnableControl(CWnd* pControl, bool bEnable)
{
    if (pControl) ::EnableWindow(pControl->m_hWnd, bEnable);
}

// Shows or hides a control that a page may not have made (null does nothing).
inline void ShowControl(CWnd* pControl, bool bShow)
{
    if (pControl) ::ShowWindow(pControl->m_hWnd, bShow ? SW_SHOW : SW_HIDE);
}

// The window procedure of windows made by CWnd::CreateEx: routes each message to the object's
// message map and lets DefWindowProcW handle what the map leaves; detaches the object after
// WM_NCDESTROY and calls its PostNcDestroy.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Registers a window class of this module with AfxWndProc as its procedure. Registering a
// name again is harmless. The classes are this module's own (hInstance = AfxGetInstanceHandle),
// so two modules may use the same name.
BOOL AfxRegisterWindowClass(LPCWSTR pszClassName, UINT nClassStyle, HCURSOR hCursor = nullptr,
                            HBRUSH hbrBackground = nullptr);
// Unregisters every class AfxRegisterWindowClass registered; for the module's unload.
void AfxUnregisterWindowClasses();

// Data exchange direction handed to DoDataExchange.
struct CDataExchange {
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nTemplateId, CWnd* pParent = nullptr);

    // Creates the dialog modelessly from a template of the current resource instance.
    BOOL Create(UINT nTemplateId, CWnd* pParentWnd);
    // The same as a child of a window that has no object here (a host's window).
    BOOL CreateChildOf(UINT nTemplateId, HWND hParent);
    // Runs the dialog of m_nTemplateId modally in the system's own modal loop, so it works
    // whoever owns the thread's message loop. The owner is the top-level window of
    // m_pParentWnd (a panel is a child window; only a top-level window can own a pop-up), or
    // the thread's active window without a parent; it is disabled while the dialog runs.
    // Returns the code given to EndDialog, or -1 when the dialog cannot be created.
    INT_PTR DoModal();
    // Ends a modal dialog: DoModal returns nResult once the current message is done.
    BOOL EndDialog(int nResult) { return ::EndDialog(m_hWnd, nResult); }
    // While modal, IDOK (after UpdateData) and IDCANCEL (also Escape and the close box) end
    // the dialog with their identifier unless the derived map handles them first. A modeless
    // dialog (a panel) leaves them alone: ending it would only hide it.
    BOOL ProcessWindowMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    UINT m_nTemplateId;
    CWnd* m_pParentWnd;

protected:
    // The dialog manager does the default processing: the dialog procedure reports the
    // message unhandled.
    LRESULT DefaultWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    bool m_bModal = false;
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
};

// ---------------------------------------------------------------------------------------------
// The module object and the module state

class CWinApp : public CObject {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const wchar_t* pszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    const wchar_t* m_pszAppName;
    HINSTANCE m_hInstance;
};

CWinApp* AfxGetApp();
// The module the layer is linked into.
HINSTANCE AfxGetInstanceHandle();
// Where resources (templates, strings, images) are loaded from during the current call.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstance);

// Starts the module object once (InitInstance) and stops it (ExitInstance). Both run outside
// the loader lock: InitInstance starts GDI+, which must not happen inside DllMain.
void AfxStartModule();
// Also lets go of the reference AfxHoldModule took, once no code of the module runs on the
// calling thread any more (the last page may go while its host has already let the DLL go).
void AfxStopModule();
bool AfxIsModuleStarted();
// Keeps the DLL loaded until AfxStopModule, however often the host frees it meanwhile.
void AfxHoldModule();

// The module's state belongs to one thread at a time: the one whose call made the first live
// page. A claim for pages succeeds on that thread, or on any thread while no other one holds
// one (it waits out another thread's brief claim). A brief claim, for a call that cannot make
// a page, succeeds on the owning thread or while no thread holds any claim.
bool AfxClaimModuleThread();
bool AfxEnterModuleThread();
bool AfxIsModuleThread();
// Gives the claim up when nothing of the module's state lives on the calling thread.
void AfxReleaseModuleThreadIfIdle();

// Every exported call holds one of these, outermost, before anything else: a call on a thread
// that does not own the module is refused (the scope is false). When the outermost call ends
// with no page left, the claim is given up and the reference AfxHoldModule took is let go: into
// *pTailRelease when the caller passes it (the call's last act frees it), otherwise later.
class CAfxThreadScope {
public:
    // bForPages: the call may make a page (a claim for pages), else a brief claim.
    explicit CAfxThreadScope(bool bForPages, HMODULE* pTailRelease = nullptr);
    ~CAfxThreadScope();
    CAfxThreadScope(const CAfxThreadScope&) = delete;
    CAfxThreadScope& operator=(const CAfxThreadScope&) = delete;

    explicit operator bool() const { return m_bOwner; }

private:
    bool m_bOwner;
    HMODULE* m_pTailRelease;
};

// Every exported call holds one of these: during the call this module's resources are used.
class CAfxModuleStateGuard {
public:
    CAfxModuleStateGuard();
    ~CAfxModuleStateGuard();
    CAfxModuleStateGuard(const CAfxModuleStateGuard&) = delete;
    CAfxModuleStateGuard& operator=(const CAfxModuleStateGuard&) = delete;

private:
    HINSTANCE m_hPrevResource;
};

#define AFX_MANAGE_STATE() CAfxModuleStateGuard afxModuleStateGuard_
