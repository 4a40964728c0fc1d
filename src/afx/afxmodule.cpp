// The module's life as a host sees it: the module object runs from the first page to the last,
// the DLL stays loaded while pages live, and its state belongs to one thread at a time.
#include "afxwin.h"

#include <atomic>
#include <cstdint>
#include <new>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// The owning thread in the high half; below it, whether the claim is for pages (a brief claim
// of a call that finds no page is not), and a count of claims, so that a release made for one
// claim cannot undo a later one.
std::atomic<uint64_t> g_threadClaim{0};
constexpr uint64_t kClaimForPages = 0x80000000ull;
constexpr uint64_t kClaimCount = 0x7FFFFFFFull;

DWORD OwnerOf(uint64_t claim) { return static_cast<DWORD>(claim >> 32); }

uint64_t NextClaim(uint64_t claim, bool bForPages)
{
    return (static_cast<uint64_t>(::GetCurrentThreadId()) << 32) | (bForPages ? kClaimForPages : 0) |
           ((claim + 1) & kClaimCount);
}

// Only the owning thread touches these.
bool g_bModuleStarted = false;
int g_nCallDepth = 0;             // exported calls in progress
HMODULE g_hHeldModule = nullptr;  // the reference AfxHoldModule took
bool g_bReleasePending = false;   // the last page went inside an exported call

void ReleaseClaim(uint64_t claim) { g_threadClaim.compare_exchange_strong(claim, claim & kClaimCount); }

struct CReleaseHandoff {
    HWND hSync;
    HMODULE hModule;
    uint64_t claim;
};

DWORD WINAPI ReleaseWhenUiThreadIdle(void* pParam)
{
    const CReleaseHandoff handoff = *static_cast<CReleaseHandoff*>(pParam);
    delete static_cast<CReleaseHandoff*>(pParam);
    // A message sent to a window of the UI thread is taken only once that thread asks for
    // messages again, outside this module's code. Sent, not posted, the close is done before the
    // module goes: under the host's manifest "STATIC" is the common controls' class, whose code
    // may unload with this module.
    ::SendMessageW(handoff.hSync, WM_CLOSE, 0, 0);
    if (handoff.claim) ReleaseClaim(handoff.claim);
    ::FreeLibraryAndExitThread(handoff.hModule, 0);
    return 0;
}

// The module's code is still on the calling thread's stack, and the reference may be the last
// one: another thread lets it go once this one is back in its message loop.
void ReleaseHeldModuleLater(uint64_t claim)
{
    HMODULE hModule = g_hHeldModule;
    g_hHeldModule = nullptr;
    if (!hModule) return;
    // A window of a system class, so that no procedure of this module serves it.
    HWND hSync = ::CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    auto* pHandoff = hSync ? new (std::nothrow) CReleaseHandoff{hSync, hModule, claim} : nullptr;
    HANDLE hThread = pHandoff ? ::CreateThread(nullptr, 0, ReleaseWhenUiThreadIdle, pHandoff, 0, nullptr) : nullptr;
    if (hThread) {
        ::CloseHandle(hThread);
        return;
    }
    // Without the helper the DLL stays loaded for good, which is safe.
    delete pHandoff;
    if (hSync) ::DestroyWindow(hSync);
}

}  // namespace

void AfxStartModule()
{
    if (g_bModuleStarted || !AfxGetApp()) return;
    g_bModuleStarted = true;
    AfxGetApp()->InitInstance();
}

void AfxStopModule()
{
    if (g_bModuleStarted && AfxGetApp()) {
        g_bModuleStarted = false;
        AfxGetApp()->ExitInstance();
    }
    if (!g_hHeldModule) return;
    if (g_nCallDepth > 0) {
        g_bReleasePending = true;  // the outermost exported call lets it go
        return;
    }
    // The last page went inside one of its own window messages.
    const uint64_t claim = g_threadClaim.load();
    ReleaseHeldModuleLater(OwnerOf(claim) == ::GetCurrentThreadId() ? claim : 0);
}

bool AfxIsModuleStarted() { return g_bModuleStarted; }

void AfxHoldModule()
{
    g_bReleasePending = false;
    if (g_hHeldModule) return;
    // An executable that links the layer has nothing to keep loaded.
    if (AfxGetInstanceHandle() == ::GetModuleHandleW(nullptr)) return;
    HMODULE hModule = nullptr;
    if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&__ImageBase), &hModule))
        g_hHeldModule = hModule;
}

bool AfxClaimModuleThread()
{
    const DWORD me = ::GetCurrentThreadId();
    uint64_t claim = g_threadClaim.load();
    for (;;) {
        const DWORD owner = OwnerOf(claim);
        if (owner && owner != me) {
            if (claim & kClaimForPages) return false;
            // Another thread's call that finds no page ends at once: wait for it.
            ::SwitchToThread();
            claim = g_threadClaim.load();
            continue;
        }
        if (g_threadClaim.compare_exchange_weak(claim, NextClaim(claim, true))) return true;
    }
}

bool AfxEnterModuleThread()
{
    uint64_t claim = g_threadClaim.load();
    for (;;) {
        const DWORD owner = OwnerOf(claim);
        if (owner == ::GetCurrentThreadId()) return true;
        if (owner) return false;
        if (g_threadClaim.compare_exchange_weak(claim, NextClaim(claim, false))) return true;
    }
}

bool AfxIsModuleThread() { return OwnerOf(g_threadClaim.load()) == ::GetCurrentThreadId(); }

void AfxReleaseModuleThreadIfIdle()
{
    const uint64_t claim = g_threadClaim.load();
    if (OwnerOf(claim) != ::GetCurrentThreadId()) return;
    if (g_nCallDepth > 0 || g_bModuleStarted || g_hHeldModule) return;
    ReleaseClaim(claim);
}

CAfxThreadScope::CAfxThreadScope(bool bForPages, HMODULE* pTailRelease)
    : m_bOwner(bForPages ? AfxClaimModuleThread() : AfxEnterModuleThread()), m_pTailRelease(pTailRelease)
{
    if (m_bOwner) ++g_nCallDepth;
}

CAfxThreadScope::~CAfxThreadScope()
{
    if (!m_bOwner || --g_nCallDepth > 0) return;
    if (g_bReleasePending) {
        g_bReleasePending = false;
        if (m_pTailRelease) {
            *m_pTailRelease = g_hHeldModule;
            g_hHeldModule = nullptr;
        } else {
            ReleaseHeldModuleLater(0);  // the claim goes right below
        }
    }
    AfxReleaseModuleThreadIfIdle();
}
