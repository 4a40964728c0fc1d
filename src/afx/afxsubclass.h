// A procedure put in front of a window's own through the system's subclass chain, with an
// exception boundary: no exception of a handler reaches the system's message dispatch.
#pragma once

#include <windows.h>

// Called for each message before the window's own procedure. Set bHandled to answer the
// message with the return value (a handler may call DefSubclassProc itself for that); leave it
// false to pass the message on. A handler that throws passes the message on too.
using AfxSubclassHandler = LRESULT (*)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, void* pOwner,
                                       bool& bHandled);

// Puts the handler in front of the window's procedure for pOwner (one entry per window and
// handler; a second call replaces the owner). The entry ends by itself when the window is
// destroyed. Only the window's own thread may call these.
bool AfxSubclass(HWND hWnd, AfxSubclassHandler pfnHandler, void* pOwner);
// Takes the handler out again (nothing when it is not there).
void AfxUnsubclass(HWND hWnd, AfxSubclassHandler pfnHandler);
