// The built DLL driven only through its exports, inside a real host window, as a host does.
#include "VexaAudioCorvane3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "dll.h"
#include "test_support.h"

using namespace testing_support;

namespace {

const char* const kAllCodes[] = {
    "ZP11", "ZP20", "ZP21", "ZP22", "ZP23", "ZP24", "ZP25", "ZP10", "ZP26", "ZP27", "ZP28", "ZP29",
    "ZP30", "ZP31", "ZP39", "ZP32", "ZP33", "ZP34", "ZP35", "ZP36", "ZP37", "ZP38", "ZP08", "ZP09",
    "ZP01", "ZP02", "ZP03", "ZP04", "ZP40", "ZP44", "ZP45", "ZP42", "ZP43", "ZP41", "ZP05", "ZP06",
    "ZP07", "ZP12", "ZP13", "ZP14", "ZP15", "ZP16", "ZP17", "ZP18", "ZP19",
};

using ExportTest = DllHostTest;

// The types the simple render, simple capture, equaliser and capture main pages build for.
// A page is 636 x 545 design units, the surround playback pages wider; the two types whose
// family has no layout keep the template's 288 x 163 dialog units.
SIZE DesignSizeOf(const char* code, HWND panel)
{
    if (strcmp(code, "ZP14") == 0 || strcmp(code, "ZP15") == 0) {
        RECT r = {0, 0, 288, 163};
        MapDialogRect(panel, &r);
        return {r.right, r.bottom};
    }
    const bool surround = strcmp(code, "ZP20") == 0 || strcmp(code, "ZP01") == 0;
    return {surround ? 653 : 636, 545};
}

TEST_F(ExportTest, EveryCodeCreatesAVisibleChildOfItsDesignSize)
{
    for (const char* code : kAllCodes) {
        SCOPED_TRACE(code);
        HWND panel = Create(code);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(IsWindowVisible(panel));
        EXPECT_EQ(GetParent(panel), host.hwnd());
        EXPECT_TRUE(GetWindowLongW(panel, GWL_STYLE) & WS_CHILD);
        RECT rc;
        GetClientRect(panel, &rc);
        // A page sizes itself to the design, not to the template it was made from.
        const SIZE expected = DesignSizeOf(code, panel);
        EXPECT_EQ(rc.right, expected.cx);
        EXPECT_EQ(rc.bottom, expected.cy);
        EXPECT_GT(rc.right, 288);  // pixels, not dialog units (the tests run at 100 %)
        EXPECT_EQ(dll.Uninitialize(panel), 1);
        EXPECT_FALSE(IsWindow(panel));
    }
    EXPECT_TRUE(host.Children().empty());
}

TEST_F(ExportTest, CodesOutsideTheCatalogueCreateNothing)
{
    const std::string longCode(10000, 'Z');
    // clang-format off
    const char* const bad[] = {nullptr, "", "zp11", "Zp11", "ZP1", "ZP111", "ZP99", "XXXX", ";;;;", ";ZP11",
                               " ZP11", "ZP11 ", "\xc4\xd6\xdc\xe9", "ZP1\xe9", longCode.c_str()};
    // clang-format on
    CallbackRecorder rec;
    for (const char* init : bad) {
        SCOPED_TRACE(init ? std::string(init).substr(0, 12) : std::string("(null)"));
        EXPECT_EQ(Create(init, CallbackRecorder::Callback, &rec), nullptr);
    }
    EXPECT_TRUE(host.Children().empty());
    EXPECT_TRUE(rec.batches.empty());
}

TEST_F(ExportTest, FieldsAfterTheCodeDoNotChangeTheChoice)
{
    for (const char* init : {"ZP44;", "ZP44;APOQXCaptureLFX", "ZP44;APOQXCaptureLFX;{0.0.1.00000000}.{x}",
                             "ZP20;APORenderGFX;\xe9\xff;;"}) {
        SCOPED_TRACE(init);
        HWND panel = Create(init);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(dll.Uninitialize(panel), 1);
    }
}

TEST_F(ExportTest, ParentThatIsNoWindowCreatesNothing)
{
    EXPECT_EQ(dll.Initialize(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234567)), "ZP11", 0, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(dll.Initialize(nullptr, "ZP11", 0, nullptr, nullptr), nullptr);
    HostWindow gone;
    const HWND stale = gone.hwnd();
    gone.Destroy();
    EXPECT_EQ(dll.Initialize(stale, "ZP11", 0, nullptr, nullptr), nullptr);
}

TEST_F(ExportTest, UninitializeSucceedsOnce)
{
    HWND panel = Create("ZP11");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(dll.Uninitialize(panel), 1);
    EXPECT_EQ(dll.Uninitialize(panel), 0);
}

TEST_F(ExportTest, EveryExportRefusesAHandleThatIsNoPanel)
{
    HWND destroyed = Create("ZP23");
    ASSERT_NE(destroyed, nullptr);
    ASSERT_EQ(dll.Uninitialize(destroyed), 1);
    const int32_t ids[] = {130}, values[] = {5};
    int32_t flag = 7;
    for (HWND h : {HWND(nullptr), host.hwnd(), destroyed}) {
        EXPECT_EQ(dll.Uninitialize(h), 0);
        EXPECT_EQ(dll.SetParameter(h, 102, 1), 0);
        EXPECT_EQ(dll.AddPreset(h, L"Rock", 1, ids, values), 0);
        EXPECT_EQ(dll.SetProperty(h, 0, 2, L"ZP23;APORenderGFX;x"), 0);
        EXPECT_EQ(dll.PromptTechnologyChange(h, L"A", L"B", &flag), 0);
    }
    EXPECT_EQ(flag, 7);
}

TEST_F(ExportTest, ForwardingExportsFindTheirPanel)
{
    HWND panel = Create("ZP11");
    ASSERT_NE(panel, nullptr);
    const int32_t ids[] = {103}, values[] = {1};
    EXPECT_EQ(dll.SetParameter(panel, 102, 1), 1);
    EXPECT_EQ(dll.SetParameter(panel, 9999, 1), 1);  // unknown to the panel, but the panel was found
    EXPECT_EQ(dll.AddPreset(panel, nullptr, 1, ids, values), 1);
    EXPECT_EQ(dll.SetProperty(panel, 1, 1, L"x"), 1);  // a non-zero selector is ignored by the panel
    EXPECT_EQ(dll.SetProperty(panel, 0, 77, nullptr), 1);
}

TEST_F(ExportTest, PanelsLiveTogetherAndCloseInAnyOrder)
{
    HWND a = Create("ZP11"), b = Create("ZP23"), c = Create("ZP25"), d = Create("ZP20");
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(host.Children().size(), 4u);
    EXPECT_EQ(dll.Uninitialize(c), 1);
    EXPECT_EQ(dll.SetParameter(a, 102, 1), 1);
    EXPECT_EQ(dll.Uninitialize(a), 1);
    EXPECT_EQ(dll.SetParameter(d, 102, 1), 1);
    EXPECT_EQ(dll.Uninitialize(d), 1);
    EXPECT_EQ(dll.Uninitialize(b), 1);
    EXPECT_TRUE(host.Children().empty());
    // The module starts again for a panel after the last one went.
    HWND e = Create("ZP21");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(dll.Uninitialize(e), 1);
}

// The creation notification: (200, channel count) once, for effect families 5 and 6 only, and
// only after the panel is registered (the callback can already reach it through the exports).
TEST_F(ExportTest, CreationNotificationCarriesDebugChannels)
{
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 6);
    struct Case {
        const char* code;
        bool notifies;
    };
    for (const Case& c :
         {Case{"ZP20", true}, Case{"ZP21", true}, Case{"ZP23", true}, Case{"ZP01", true}, Case{"ZP04", true},
          Case{"ZP11", false}, Case{"ZP24", false}, Case{"ZP25", false}, Case{"ZP36", false}, Case{"ZP44", false}}) {
        SCOPED_TRACE(c.code);
        CallbackRecorder rec;
        const Dll& d = dll;
        HostWindow& h = host;
        std::vector<int32_t> registeredAtCall;
        rec.onBatch = [&](const Pairs&) {
            const std::vector<HWND> children = h.Children();
            registeredAtCall.push_back(children.size() == 1 && d.SetParameter(children[0], 169, 0) == 1);
        };
        HWND panel = Create(c.code, CallbackRecorder::Callback, &rec);
        ASSERT_NE(panel, nullptr);
        PumpMessages(20);
        if (c.notifies) {
            ASSERT_EQ(rec.batches.size(), 1u);
            EXPECT_EQ(rec.batches[0], (Pairs{{200, 6}}));
            EXPECT_EQ(registeredAtCall, std::vector<int32_t>{1});
        } else {
            EXPECT_TRUE(rec.batches.empty());
        }
        EXPECT_EQ(dll.Uninitialize(panel), 1);
    }
}

// The speaker area lays itself out while the page is made: that must not show the page before
// the creation notification, in which a host may still let it go unseen.
TEST_F(ExportTest, SurroundPageIsShownOnlyAfterItsCreationNotification)
{
    for (DWORD channels : {2u, 4u, 6u, 8u}) {
        SCOPED_TRACE(channels);
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", channels);
        CallbackRecorder rec;
        HostWindow& h = host;
        std::vector<bool> shownAtCall;
        rec.onBatch = [&](const Pairs&) {
            for (HWND child : h.Children()) shownAtCall.push_back(IsWindowVisible(child) != FALSE);
        };
        HWND panel = Create("ZP20", CallbackRecorder::Callback, &rec);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(shownAtCall, std::vector<bool>{false});
        EXPECT_TRUE(IsWindowVisible(panel));
        EXPECT_EQ(dll.Uninitialize(panel), 1);
    }
}

TEST_F(ExportTest, NullCallbackPanelShowsAndSendsNothing)
{
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 6);
    HWND panel = dll.Initialize(host.hwnd(), "ZP20", 0, nullptr, &host);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_EQ(dll.Uninitialize(panel), 1);
}

// A host that destroys its window before uninitialising: the panel stays registered and safe.
TEST_F(ExportTest, PanelOutlivingItsParentStaysSafe)
{
    HostWindow parent;
    HWND panel = dll.Initialize(parent.hwnd(), "ZP11", 0, nullptr, nullptr);
    ASSERT_NE(panel, nullptr);
    parent.Destroy();
    ASSERT_FALSE(IsWindow(panel));

    const int32_t ids[] = {103}, values[] = {1};
    int32_t flag = 3;
    EXPECT_EQ(dll.SetParameter(panel, 102, 1), 1);
    EXPECT_EQ(dll.AddPreset(panel, L"Rock", 1, ids, values), 1);
    EXPECT_EQ(dll.SetProperty(panel, 0, 2, L"ZP11;APORenderGFX;x"), 1);
    EXPECT_EQ(dll.PromptTechnologyChange(panel, L"A", L"B", &flag), 0);
    EXPECT_EQ(flag, 3);
    EXPECT_EQ(dll.Uninitialize(panel), 1);
    EXPECT_EQ(dll.Uninitialize(panel), 0);
}

// A host may unload the library right after its last page, while the skin waits for a next
// one: nothing of the module may run after it is gone. About 7 s: each of the two rounds waits
// out the skin's 3 s grace period.
TEST(DllUnloadTest, UnloadingRightAfterTheLastPageLeavesNothingToFire)
{
    // A copy under another name is a module of its own, so it really unloads.
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    dir.resize(dir.find_last_of(L"\\/") + 1);
    const std::wstring copy = dir + L"VexaUnloadCopy.dll";
    ASSERT_TRUE(CopyFileW((dir + L"VexaAudioCorvane3.dll").c_str(), copy.c_str(), FALSE));
    HostWindow host;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int before = MessageOnlyWindowsOfThisThread();
        HMODULE module = LoadLibraryW(copy.c_str());
        ASSERT_NE(module, nullptr);
        Dll copyDll;
        Resolve(module, "KelvarCrvGUI_Initialize", copyDll.Initialize);
        Resolve(module, "KelvarCrvGUI_Uninitialize", copyDll.Uninitialize);
        HWND page = copyDll.Initialize(host.hwnd(), "ZP40", 0, nullptr, nullptr);
        ASSERT_NE(page, nullptr);
        PumpMessages(100);
        EXPECT_EQ(copyDll.Uninitialize(page), 1);
        EXPECT_EQ(MessageOnlyWindowsOfThisThread(), before + 1);  // the wait runs
        ASSERT_TRUE(FreeLibrary(module));
        EXPECT_EQ(GetModuleHandleW(copy.c_str()), nullptr);
        EXPECT_EQ(MessageOnlyWindowsOfThisThread(), before);
        // Past the wait: a timer left behind would now call into unloaded code.
        PumpMessages(3500);
    }
    DeleteFileW(copy.c_str());
}

}  // namespace
