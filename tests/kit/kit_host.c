/*
 * The smallest host an integrator writes: plain C, built from the kit's header and an import
 * library alone. It opens a page in a window of its own, drives each export once and closes the
 * page again. Every export is called, so an import library that lacks one fails to link.
 * Exits 0, or prints what failed and exits 1.
 */
#include <stdio.h>
#include <VexaAudioCorvane3.h>

static int failures;

static void check(int ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "kit_host: FAILED: %s\n", what);
        failures++;
    }
}

static BOOL CALLBACK count_child(HWND child, LPARAM counter)
{
    (void)child;
    ++*(int*)counter;
    return TRUE;
}

/* Ends the host at once: an ordinary exit would wait on whatever the failed calls left open. */
static int fail_now(void)
{
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 1);
    return 1;
}

static void pump_messages(void)
{
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int main(void)
{
    static const int32_t ids[] = {VEXA_PARAM_RENDER_ON, VEXA_PARAM_BASS_ON};
    static const int32_t values[] = {1, 1};
    WNDCLASSW wc = {0};
    HWND host, panel;
    int children = 0;
    int32_t remind = 0;

    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"VexaKitHost";
    if (!RegisterClassW(&wc)) {
        fprintf(stderr, "kit_host: FAILED: RegisterClass (%lu)\n", GetLastError());
        return 1;
    }
    host = CreateWindowExW(0, wc.lpszClassName, L"Kit host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                           CW_USEDEFAULT, 900, 700, NULL, NULL, wc.hInstance, NULL);
    if (!host) {
        fprintf(stderr, "kit_host: FAILED: CreateWindowEx (%lu)\n", GetLastError());
        return 1;
    }
    ShowWindow(host, SW_SHOW);
    pump_messages();

    panel = KelvarCrvGUI_Initialize(host, "ZP40", 0, NULL, NULL);
    check(panel != NULL && IsWindow(panel), "Initialize(\"ZP40\") returns a window");
    if (!panel || !IsWindow(panel)) return fail_now();
    check(GetParent(panel) == host, "the panel is a child of the host window");
    EnumChildWindows(panel, count_child, (LPARAM)&children);
    check(children > 0, "the panel has child windows (its controls)");
    pump_messages();

    check(KelvarCrvGUI_SetParameter(panel, VEXA_PARAM_RENDER_ON, 1) == 1, "SetParameter on the panel");
    check(KelvarCrvGUI_AddPreset(panel, L"Kit", 2, ids, values) == 1, "AddPreset on the panel");
    /* Kind 0 is no property: the call only finds the panel. */
    check(KelvarCrvGUI_SetProperty(panel, 0, 0, NULL) == 1, "SetProperty on the panel");
    pump_messages();

    check(KelvarCrvGUI_Uninitialize(panel) == 1, "Uninitialize returns 1 for a live panel");
    check(!IsWindow(panel), "the panel's window is gone after Uninitialize");
    check(KelvarCrvGUI_Uninitialize(panel) == 0, "a second Uninitialize returns 0");
    /* The prompt is modal on a live panel; only on one that is gone can it be called here. */
    if (failures) return fail_now();
    check(KelvarCrvGUI_PromptTechnologyChange(panel, L"A", L"B", &remind) == 0,
          "PromptTechnologyChange on a closed panel returns 0");
    check(KelvarCrvGUI_Initialize(host, "NOPE", 0, NULL, NULL) == NULL, "Initialize with an unknown code returns NULL");

    if (failures) return fail_now();
    DestroyWindow(host);
    printf("kit_host: page ZP40 with %d child windows opened and closed\n", children);
    return 0;
}
