#include <windows.h>

#include "skin/shared_skin.h"

// The module object is started by the first panel, not here: GDI+ must not start or stop
// under the loader lock.
BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved)
{
    if (dwReason == DLL_PROCESS_ATTACH) ::DisableThreadLibraryCalls(hInstance);
    // Unloaded by the host (not at process exit) while the skin waits for a next page: the
    // skin's timer and GDI objects go with the module. GDI+ has stopped with the last page.
    if (dwReason == DLL_PROCESS_DETACH && !pReserved) ReleaseSkinAtUnload();
    return TRUE;
}
