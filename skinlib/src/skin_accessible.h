// What a screen reader sees of a control of the library: an IAccessible answered to
// WM_GETOBJECT. The object holds only the window handle and asks the control at every call, so
// a reader that keeps it past the control's life gets "not connected" instead of a dangling
// pointer.
#pragma once

#include <windows.h>
#include <oleacc.h>

// A new reference to the control's object (null when it cannot be made).
IAccessible* CreateSkinAccessible(HWND hControl);

// Tells the readers that something of the control changed (EVENT_OBJECT_*).
void NotifyAccessibleEvent(HWND hControl, DWORD dwEvent);
