#include <windows.h>

#include "skin/shared_skin.h"

// The C++ runtime is linked into the DLL, and its start-up takes a block for exceptions thrown
// when memory runs out that it never gives back; this hook of the runtime frees it.
namespace __gnu_cxx {
void __freeres();
}

// The module object is started by the first page, not here: GDI+ must not start or stop
// under the loader lock.
BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        ::DisableThreadLibraryCalls(hInstance);
        // The common controls stay for the process's life: the host's manifest makes even
        // "STATIC" their class, and a window of theirs still alive when the host lets this
        // module go (the host's own, made while this module had them loaded) must not outlive
        // their code (already loaded as an import, so nothing loads under the loader lock).
        HMODULE hCommonControls = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"comctl32.dll", &hCommonControls);
    }
    // Unloaded by the host (not at process exit) while the skin waits for a next page: the
    // skin's timer and GDI objects go with the module. GDI+ has stopped with the last page.
    if (dwReason == DLL_PROCESS_DETACH && !pReserved) {
        ReleaseSkinAtUnload();
        // No exception is in flight once the host lets the DLL go.
        __gnu_cxx::__freeres();
    }
    return TRUE;
}
