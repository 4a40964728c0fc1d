// The six exports. Each refuses a thread other than the one the live pages belong to, switches
// to this module's resources for the call, finds its panel by window handle and forwards; no
// C++ exception leaves an export.
#include "VexaAudioCorvane3.h"

#include "afx/afxwin.h"
#include "core/gui_container.h"
#include "core/init_string.h"
#include "core/catalogue.h"
#include "host/panel_factory.h"
#include "host/panel_registry.h"
#include "model/classification.h"

namespace {

// GDI+ stays up while panel objects live; the last one to go stops it.
void StopModuleWhenIdle()
{
    if (CGuiContainer::LiveCount() == 0) AfxStopModule();
}

HWND InitializePanel(HWND hParent, const char* pszInit, HostCallback pCallback, void* pUserData)
{
    const CString strInit = AfxMultiByteToWide(pszInit, CP_THREAD_ACP);
    const CString strCode = SplitInitString(strInit.str()).code.c_str();
    const GuiTypeRecord* row = FindGuiTypeRecord(strCode);
    if (!row) return nullptr;
    const PanelChoice choice = SelectPanelClass(*row);
    if (choice.panelClass == PanelClass::None) return nullptr;

    AfxStartModule();
    CGuiContainer* pPanel = CreatePanelObject(choice, strInit);
    if (!pPanel) {
        StopModuleWhenIdle();
        return nullptr;
    }
    const BOOL bCreated = pPanel->CreateChildOf(IDD_PANEL, hParent);
    if (!bCreated || !pPanel->GetSafeHwnd()) {
        delete pPanel;
        StopModuleWhenIdle();
        return nullptr;
    }

    const HWND hPanel = pPanel->GetSafeHwnd();
    RegisterPanel(hPanel, pPanel);
    // A host that frees the DLL while pages live must not unload their code.
    AfxHoldModule();
    // Only now: nothing the panel notifies while it initialises reaches the host.
    pPanel->ConnectHost(pCallback, pUserData);

    bool bGone = false;
    {
        // The host may let the panel go from inside this first callback.
        CGuiContainer::CCallScope scope(pPanel);
        if (IsSurroundFamily(pPanel->EffectFamily()) && pCallback) {
            int32_t id = VEXA_PARAM_OUTPUT_CHANNELS;
            int32_t value = pPanel->OutputChannelCount();
            pCallback(&id, &value, 1, pUserData);
        }
        bGone = pPanel->IsDeletePending();
        if (!bGone) ::ShowWindow(hPanel, SW_SHOW);
    }
    return bGone ? nullptr : hPanel;
}

}  // namespace

extern "C" {

HWND KelvarCrvGUI_Initialize(HWND parent, const char* initString, INT_PTR, HostCallback callback, void* userData)
{
    CAfxThreadScope thread(true);
    if (!thread) return nullptr;
    AFX_MANAGE_STATE();
    try {
        return InitializePanel(parent, initString, callback, userData);
    } catch (...) {
        return nullptr;
    }
}

// The body of KelvarCrvGUI_Uninitialize. *pRelease receives the DLL's own reference when the
// last page went: the export lets it go as its last act (see below).
int32_t VexaUninitializePanel(HWND panel, HMODULE* pRelease)
{
    CAfxThreadScope thread(false, pRelease);
    if (!thread) return 0;
    AFX_MANAGE_STATE();
    CGuiContainer* pPanel = FindPanel(panel);
    if (!pPanel) return 0;
    // A panel whose window went with its parent has nothing left to destroy.
    pPanel->DestroyWindow();
    UnregisterPanel(panel);
    // Called from inside one of the panel's own handlers (through the host's callback): the
    // handler still runs on the object, which it deletes when it returns.
    if (pPanel->IsInCall()) {
        pPanel->DeleteWhenIdle();
        return 1;
    }
    delete pPanel;
    StopModuleWhenIdle();
    return 1;
}

int32_t KelvarCrvGUI_SetParameter(HWND panel, int32_t id, int32_t value)
{
    CAfxThreadScope thread(false);
    if (!thread) return 0;
    AFX_MANAGE_STATE();
    CGuiContainer* pPanel = FindPanel(panel);
    if (!pPanel) return 0;
    try {
        CGuiContainer::CCallScope scope(pPanel);
        pPanel->SetParameter(id, value);
    } catch (...) {
    }
    return 1;
}

int32_t KelvarCrvGUI_AddPreset(HWND panel, const WCHAR* name, int32_t count, const int32_t* ids, const int32_t* values)
{
    CAfxThreadScope thread(false);
    if (!thread) return 0;
    AFX_MANAGE_STATE();
    CGuiContainer* pPanel = FindPanel(panel);
    if (!pPanel) return 0;
    try {
        CGuiContainer::CCallScope scope(pPanel);
        pPanel->AddPreset(name, count, ids, values);
    } catch (...) {
    }
    return 1;
}

int32_t KelvarCrvGUI_SetProperty(HWND panel, int32_t selector, int32_t kind, const void* data)
{
    CAfxThreadScope thread(false);
    if (!thread) return 0;
    AFX_MANAGE_STATE();
    CGuiContainer* pPanel = FindPanel(panel);
    if (!pPanel) return 0;
    try {
        CGuiContainer::CCallScope scope(pPanel);
        pPanel->SetProperty(selector, kind, data);
    } catch (...) {
    }
    return 1;
}

int32_t KelvarCrvGUI_PromptTechnologyChange(HWND panel, const WCHAR* enabling, const WCHAR* disabling,
                                            int32_t* dontRemindAgain)
{
    CAfxThreadScope thread(false);
    if (!thread) return 0;
    AFX_MANAGE_STATE();
    CGuiContainer* pPanel = FindPanel(panel);
    if (!pPanel || !pPanel->GetSafeHwnd()) return 0;
    try {
        // The question runs a message loop, in which the host may let the panel go.
        CGuiContainer::CCallScope scope(pPanel);
        return pPanel->PromptTechnologyChange(enabling, disabling, dontRemindAgain) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // extern "C"

// When the host freed the DLL while pages lived, the reference the last page lets go is the
// DLL's last: FreeLibrary then unmaps this code and must not return into it. So the export
// ends by jumping to FreeLibrary, which returns straight to the host; its TRUE is the export's 1.
asm(R"(
    .text
    .p2align 4
    .globl KelvarCrvGUI_Uninitialize
    .def KelvarCrvGUI_Uninitialize; .scl 2; .type 32; .endef
    .seh_proc KelvarCrvGUI_Uninitialize
KelvarCrvGUI_Uninitialize:
    subq $56, %rsp
    .seh_stackalloc 56
    .seh_endprologue
    movq $0, 40(%rsp)
    leaq 40(%rsp), %rdx
    call VexaUninitializePanel
    movq 40(%rsp), %rcx
    testq %rcx, %rcx
    jnz 1f
    addq $56, %rsp
    ret
1:
    addq $56, %rsp
    jmp *__imp_FreeLibrary(%rip)
    .seh_endproc
)");
