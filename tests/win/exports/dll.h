// The built DLL, loaded once and its six exports resolved, as a host does it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "VexaAudioCorvane3.h"
#include "host_fixture.h"
#include "test_support.h"

namespace testing_support {

// Controls of the pages that the tests find by identifier: the status word and the preset row.
constexpr int kStatusLabel = 1001, kPresetList = 150, kDeletePreset = 151, kSavePreset = 152;

struct Dll {
    HMODULE module = nullptr;
    PFN_KelvarCrvGUI_Initialize Initialize = nullptr;
    PFN_KelvarCrvGUI_Uninitialize Uninitialize = nullptr;
    PFN_KelvarCrvGUI_SetParameter SetParameter = nullptr;
    PFN_KelvarCrvGUI_AddPreset AddPreset = nullptr;
    PFN_KelvarCrvGUI_SetProperty SetProperty = nullptr;
    PFN_KelvarCrvGUI_PromptTechnologyChange PromptTechnologyChange = nullptr;
};

template <class T>
inline void Resolve(HMODULE m, const char* name, T& fn)
{
    fn = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}

// The six exports of the module in d.module.
inline void ResolveExports(Dll& d)
{
    Resolve(d.module, "KelvarCrvGUI_Initialize", d.Initialize);
    Resolve(d.module, "KelvarCrvGUI_Uninitialize", d.Uninitialize);
    Resolve(d.module, "KelvarCrvGUI_SetParameter", d.SetParameter);
    Resolve(d.module, "KelvarCrvGUI_AddPreset", d.AddPreset);
    Resolve(d.module, "KelvarCrvGUI_SetProperty", d.SetProperty);
    Resolve(d.module, "KelvarCrvGUI_PromptTechnologyChange", d.PromptTechnologyChange);
}

// Message-only windows of this thread: the skin's wait after the last page has one.
inline int MessageOnlyWindowsOfThisThread()
{
    int n = 0;
    for (HWND h = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); h;
         h = FindWindowExW(HWND_MESSAGE, h, nullptr, nullptr))
        if (GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId()) ++n;
    return n;
}

inline Dll& LoadedDll()
{
    static Dll dll;
    return dll;
}

inline void LoadTheDll(Dll& d)
{
    d = Dll{};
    d.module = LoadLibraryW(L"VexaAudioCorvane3.dll");
    if (d.module) ResolveExports(d);
}

inline const Dll& TheDll()
{
    static const bool loaded = (LoadTheDll(LoadedDll()), true);
    (void)loaded;
    return LoadedDll();
}

// Every test gets the DLL as a host process that has just started does: loaded anew, with none
// of what an earlier test left in it (a host's factory presets, a skin kept for its grace period).
inline const int g_dllReloadedForEachTest = ResetBeforeEachTest([] {
    Dll& d = LoadedDll();
    if (!d.module) return;
    FreeLibrary(d.module);
    LoadTheDll(d);
});

// The fixture of the tests that drive the loaded DLL: pages left open are closed through its
// export.
class DllHostTest : public HostFixture {
protected:
    void SetUp() override
    {
        ASSERT_NE(dll.module, nullptr) << "VexaAudioCorvane3.dll did not load: " << GetLastError();
        ASSERT_TRUE(dll.Initialize && dll.Uninitialize && dll.SetParameter && dll.AddPreset && dll.SetProperty &&
                    dll.PromptTechnologyChange);
        ASSERT_NE(host.hwnd(), nullptr);
    }
    void ClosePage(HWND page) override { dll.Uninitialize(page); }

    HWND Create(const char* init, HostCallback cb = nullptr, void* user = nullptr)
    {
        return dll.Initialize(host.hwnd(), init, 0, cb, user);
    }

    const Dll& dll = TheDll();
};

}  // namespace testing_support
