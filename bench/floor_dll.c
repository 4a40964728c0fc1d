/* The floor of the load-cycle benchmark: a DLL of plain C, linked like the product's DLLs, so
   that what the loader and the C runtime's start-up cost per cycle is measured beside them. */
#include <windows.h>

__declspec(dllexport) int FloorDllAnswer(void) { return 42; }

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved)
{
    (void)pReserved;
    if (dwReason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(hInstance);
    return TRUE;
}
