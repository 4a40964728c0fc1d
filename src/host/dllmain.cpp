#include <windows.h>

// The module object is started by the first panel, not here: GDI+ must not start or stop
// under the loader lock.
BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) ::DisableThreadLibraryCalls(hInstance);
    return TRUE;
}
