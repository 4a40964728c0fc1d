/*
 * Drives the integration guide's example host from outside, as its user would: waits for its
 * window, clicks the page's master switch and expects the effects to come on (the bass row
 * enabled, no message box), which they do only on a real device; then closes the window, after
 * which the example must end by itself. A placeholder endpoint fails here: the page has no
 * device, and the click only brings up its no-device message.
 * Exits 0, or prints what it saw and exits 1, ending the example too.
 *   example_probe.exe
 */
#include <windows.h>
#include <stdio.h>

enum { kMasterSwitch = 102, kBassOn = 103 };

static HWND g_host;

static BOOL CALLBACK find_page(HWND child, LPARAM found)
{
    if (GetParent(child) == g_host && GetDlgItem(child, kMasterSwitch)) {
        *(HWND*)found = child;
        return FALSE;
    }
    return TRUE;
}

static BOOL CALLBACK print_text(HWND window, LPARAM unused)
{
    WCHAR text[512];
    (void)unused;
    if (GetWindowTextW(window, text, 512) > 0) fprintf(stderr, "    \"%ls\"\n", text);
    return TRUE;
}

/* Top-level windows of the example's thread other than its own: a message box, say. */
static BOOL CALLBACK find_other_window(HWND window, LPARAM found)
{
    if (window != g_host && IsWindowVisible(window) &&
        GetWindowThreadProcessId(window, NULL) == GetWindowThreadProcessId(g_host, NULL)) {
        *(HWND*)found = window;
        return FALSE;
    }
    return TRUE;
}

static int fail(const char* what)
{
    HWND other = NULL;
    DWORD pid = 0;
    fprintf(stderr, "example_probe: %s\n", what);
    if (g_host) {
        EnumWindows(find_other_window, (LPARAM)&other);
        if (other) {
            fprintf(stderr, "  the example shows a window with these texts:\n");
            print_text(other, 0);
            EnumChildWindows(other, print_text, 0);
        }
        GetWindowThreadProcessId(g_host, &pid);
        HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
        if (process) {
            TerminateProcess(process, 1);
            CloseHandle(process);
        }
    }
    return 1;
}

int main(void)
{
    HWND page = NULL, other = NULL;
    int i;
    /* The example's first start in a prefix may take a while. Its window is shown once its
       page is open and has the host's values, not while the page builds itself. */
    for (i = 0; i < 200 && !(page && IsWindowVisible(g_host)); ++i) {
        g_host = FindWindowW(L"ExampleHost", NULL);
        page = NULL;
        if (g_host) EnumChildWindows(g_host, find_page, (LPARAM)&page);
        Sleep(100);
    }
    if (!g_host) return fail("no window of the class ExampleHost appeared");
    if (!page) return fail("the example's window holds no page with a master switch");
    if (!IsWindowVisible(g_host)) return fail("the example's window was never shown");
    if (IsWindowEnabled(GetDlgItem(page, kBassOn)))
        return fail("the bass row is enabled before the effects were switched on");

    PostMessageW(GetDlgItem(page, kMasterSwitch), BM_CLICK, 0, 0);
    for (i = 0; i < 50 && !IsWindowEnabled(GetDlgItem(page, kBassOn)); ++i) Sleep(100);
    EnumWindows(find_other_window, (LPARAM)&other);
    if (other) return fail("a click on the master switch brought up a window");
    if (!IsWindowEnabled(GetDlgItem(page, kBassOn)))
        return fail("the master switch did not turn the effects on: the page has no usable device");

    PostMessageW(g_host, WM_CLOSE, 0, 0);
    printf("example_probe: the page came on on its device; the example was asked to close\n");
    return 0;
}
