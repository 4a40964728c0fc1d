// The panel base class and the panel registry, with the panel code linked into the test.
#include <gtest/gtest.h>

#include <objbase.h>

#include <thread>

#include "VexaAudioCorvane3.h"
#include "core/gui_container.h"
#include "host/app.h"
#include "host/panel_registry.h"
#include "panels/capture_main_panel.h"
#include "panels/equaliser_panel.h"
#include "panels/main_render/main_render_panel.h"
#include "panels/simple_capture_panel.h"
#include "panels/simple_render_panel.h"
#include "fake_enumerator.h"
#include "afx_printers.h"
#include "empty_page.h"
#include "page_fixture.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

// Second place the GUI type bytes are looked up, after the general key. The tests write it under
// HKEY_LOCAL_MACHINE only.
const wchar_t kCodecVendorKey[] = L"Software\\Halden";

class PanelTest : public PageFixture {
protected:
    // Null means either that no window was made or that its handle is not in the registry. Panels
    // made here have no host callback; a test that needs one calls KelvarCrvGUI_Initialize itself.
    // The panel is let go through KelvarCrvGUI_Uninitialize with its window handle, not with
    // delete.
    CGuiContainer* Create(const char* init)
    {
        HWND h = KelvarCrvGUI_Initialize(host.hwnd(), init, 0, nullptr, nullptr);
        return h ? FindPanel(h) : nullptr;
    }
};

TEST_F(PanelTest, CodeSelectsClassAndClassification)
{
    struct Case {
        const char* init;
        const CRuntimeClass* cls;
        int family, layout, presetSet;
    };
    // clang-format off
    const Case cases[] = {
        {"ZP11", RUNTIME_CLASS(CKelvarPluginDlg), 0, 0, 0},
        {"ZP20", RUNTIME_CLASS(CKelvarPluginDlg), 5, 4, 0},
        {"ZP12", RUNTIME_CLASS(CKelvarPluginDlg), 0, 4, 0},
        {"ZP23", RUNTIME_CLASS(CKelvarEqPluginDlg), 5, 1, 1},
        {"ZP21", RUNTIME_CLASS(CKelvarBasicPluginDlg), 5, 2, 0},
        {"ZP22", RUNTIME_CLASS(CKelvarBasicPluginDlg_Capture), 2, 3, 2},
        {"ZP14", RUNTIME_CLASS(CKelvarBasicPluginDlg_Capture), 1, 3, 2},
        {"ZP44", RUNTIME_CLASS(CKelvarCapturePluginDlg), 7, 3, 2},
        {"ZP44;", RUNTIME_CLASS(CKelvarCapturePluginDlg), 7, 3, 2},
        {"ZP36", RUNTIME_CLASS(CKelvarPluginDlg), 3, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.init);
        CGuiContainer* panel = Create(c.init);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsKindOf(c.cls));
        // IsKindOf also accepts a derived class, so the class names are compared to pin the exact
        // one.
        EXPECT_STREQ(panel->GetRuntimeClass()->m_lpszClassName, c.cls->m_lpszClassName);
        EXPECT_EQ(panel->EffectFamily(), c.family);
        EXPECT_EQ(panel->PanelLayout(), c.layout);
        EXPECT_EQ(panel->CatalogEdition(), 2);
        // Read after the window was initialised, which matters for ZP23: its set is still 0 when
        // the constructor returns.
        EXPECT_EQ(PanelProbe(panel).Preset().set, c.presetSet);
        // Only the first four characters are the type: "ZP44;" must give "ZP44", without the
        // separator.
        EXPECT_EQ(panel->GuiType(), AfxMultiByteToWide(c.init).Left(4));
        KelvarCrvGUI_Uninitialize(panel->m_hWnd);
    }
}

TEST_F(PanelTest, MicrophoneModeFollowsTheCode)
{
    // Only the first element spells out its type; the braced ones after it are converted to that
    // same pair of const char* and int.
    for (auto [code, mode] : {std::pair{"ZP25", 0},
                              {"ZP10", 1},
                              {"ZP27", 1},
                              {"ZP43", 1},
                              {"ZP45", 1},
                              {"ZP32", 2},
                              {"ZP44", 0},
                              {"ZP17", 0}}) {
        SCOPED_TRACE(code);
        // The cast gives null both when no panel was made and when the code led to another class,
        // so the next check covers both.
        auto* panel = dynamic_cast<CKelvarCapturePluginDlg*>(Create(code));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->m_nMicMode, mode);
        KelvarCrvGUI_Uninitialize(panel->m_hWnd);
    }
}

TEST_F(PanelTest, UnknownCodeKeepsZeroClassification)
{
    // Built on the stack without a window: the classification comes from the constructor alone.
    // The type is the text before the first ";", kept even when the code is unknown. Known codes
    // report catalog edition 2, this one 0.
    CKelvarPluginDlg panel(L"QQ99;APORenderGFX;x");
    EXPECT_EQ(panel.GuiType(), L"QQ99");
    EXPECT_EQ(panel.EffectFamily(), 0);
    EXPECT_EQ(panel.PanelLayout(), 0);
    EXPECT_EQ(panel.CatalogEdition(), 0);
}

TEST_F(PanelTest, InitialStateWithoutRegistry)
{
    CKelvarPluginDlg panel(L"ZP11;APORenderGFX");
    EXPECT_EQ(PanelProbe(panel).State(IDC_JACK_POPUP), 1);
    EXPECT_EQ(PanelProbe(panel).Settings().tuning, 0);
    EXPECT_EQ(PanelProbe(panel).Settings().debugChannels, 0);
    EXPECT_EQ(PanelProbe(panel).Settings().options, 0);
    // The bytes used when neither registry key supplies a GUI type.
    const BYTE defaultType[4] = {0, 1, 3, 0};
    EXPECT_EQ(memcmp(PanelProbe(panel).Identity().guiTypeInfo, defaultType, 4), 0);
    // One ";" only: no APO kind name and no endpoint, so the general key.
    EXPECT_EQ(PanelProbe(panel).Settings().path, kGeneralKey);
    // The pairs and groups start in their documented positions.
    EXPECT_EQ(PanelProbe(panel).State(IDC_EQ_OFF), 1);
    EXPECT_EQ(PanelProbe(panel).State(IDC_LEVELER_NORMAL), 1);
    EXPECT_EQ(PanelProbe(panel).State(IDC_BEAM_SINGLE), 1);
    EXPECT_EQ(PanelProbe(panel).State(IDC_BASS_MODE_GLOBAL), 1);
    EXPECT_EQ(PanelProbe(panel).State(IDP_INPUT_DEVICE_TYPE), -1);
    EXPECT_EQ(PanelProbe(panel).State(IDP_OUTPUT_DEVICE_TYPE), -1);
    EXPECT_EQ(PanelProbe(panel).State(IDP_TUNING_INDEX), -1);
    EXPECT_EQ(PanelProbe(panel).Host().callback, nullptr);
}

TEST_F(PanelTest, ConstructorReadsInterfaceSettings)
{
    // This setting is read from the user's hive, the others below from the machine's. Its default
    // is 1, so 0 proves that the value was read.
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"ShowJackPopup", 0);
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"Tuning", 1);
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 6);
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioOptions", 0x20);
    // A DWORD is stored low byte first, so 0x04030201 becomes the bytes 1, 2, 3, 4 expected below.
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioGUIType", 0x04030201);
    // A different value in the fallback key: had it won over the general key, the bytes would be
    // 0D 0C 0B 0A.
    SetDword(HKEY_LOCAL_MACHINE, kCodecVendorKey, L"VexaAudioGUIType", 0x0A0B0C0D);
    CKelvarPluginDlg panel(L"ZP20");
    EXPECT_EQ(PanelProbe(panel).State(IDC_JACK_POPUP), 0);
    EXPECT_EQ(PanelProbe(panel).Settings().tuning, 1);
    EXPECT_EQ(PanelProbe(panel).Settings().debugChannels, 6);
    // The debug channel count also becomes the output channel count that the panel reports.
    EXPECT_EQ(panel.OutputChannelCount(), 6);
    EXPECT_EQ(PanelProbe(panel).Settings().options, 0x20);
    const BYTE expected[4] = {1, 2, 3, 4};
    EXPECT_EQ(memcmp(PanelProbe(panel).Identity().guiTypeInfo, expected, 4), 0);
}

TEST_F(PanelTest, DwordValuesCountOnlyWithFourBytes)
{
    // The type of these values is not examined, their size is.
    const DWORD four = 1;
    const BYTE two[2] = {1, 0};
    const BYTE eight[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    // Four bytes under a type other than REG_DWORD: accepted, so tuning becomes 1.
    SetValue(HKEY_LOCAL_MACHINE, kGeneralKey, L"Tuning", REG_BINARY, &four, 4);
    // Taken as a number these two bytes would give 1; the expected 0 shows that a short value is
    // ignored.
    SetValue(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", REG_BINARY, two, 2);
    // Too long is refused as well: the low four bytes hold 1, yet the options stay 0.
    SetValue(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioOptions", REG_QWORD, eight, 8);
    SetValue(HKEY_CURRENT_USER, kGeneralKey, L"ShowJackPopup", REG_BINARY, two, 2);
    CKelvarPluginDlg panel(L"ZP11");
    EXPECT_EQ(PanelProbe(panel).Settings().tuning, 1);
    EXPECT_EQ(PanelProbe(panel).Settings().debugChannels, 0);
    EXPECT_EQ(PanelProbe(panel).Settings().options, 0);
    EXPECT_EQ(PanelProbe(panel).State(IDC_JACK_POPUP), 1);
}

TEST_F(PanelTest, GuiTypeFallsBackToTheCodecVendorKey)
{
    // Unlike the settings above, the GUI type in the general key needs both the REG_DWORD type and
    // the full four bytes. Each of the first three cases breaks one of these conditions.
    struct Case {
        const wchar_t* name;
        DWORD type;
        DWORD size;
        bool vendorValue;
        BYTE expected[4];
    };
    // clang-format off
    const Case cases[] = {
        // Not a REG_DWORD in the general key: the codec vendor's value counts.
        {L"sz", REG_SZ, 4, true, {0x0D, 0x0C, 0x0B, 0x0A}},
        {L"binary", REG_BINARY, 4, true, {0x0D, 0x0C, 0x0B, 0x0A}},
        {L"short dword", REG_DWORD, 2, true, {0x0D, 0x0C, 0x0B, 0x0A}},
        // Neither key has it: the default bytes.
        {L"nothing", REG_SZ, 4, false, {0, 1, 3, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        // Made anew for each case. The last case expects the default bytes, so the vendor value
        // written by the earlier ones must be gone by then.
        ProductRegistry clean;
        const DWORD general = 0x44332211;
        // Writes only c.size bytes of the number, which is how the "short dword" case gets a
        // REG_DWORD of two bytes.
        SetValue(HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioGUIType", c.type, &general, c.size);
        if (c.vendorValue) SetDword(HKEY_LOCAL_MACHINE, kCodecVendorKey, L"VexaAudioGUIType", 0x0A0B0C0D);
        CKelvarPluginDlg panel(L"ZP11");
        // The vendor's 0x0A0B0C0D reads back as 0D 0C 0B 0A; the general value would have shown as
        // 11 22 33 44.
        EXPECT_EQ(memcmp(PanelProbe(panel).Identity().guiTypeInfo, c.expected, 4), 0);
    }
}

TEST_F(PanelTest, PanelLifeWritesNothingUnderTheMachineKeys)
{
    // Puts a value under the machine key first, so that the comparison has content to guard.
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"Tuning", 0);
    std::vector<std::wstring> before;
    for (const auto& [root, path] : ProductKeys()) before.push_back(DumpKey(root, path));
    for (const char* code : {"ZP11", "ZP20", "ZP23", "ZP21", "ZP25", "ZP22"}) {
        CGuiContainer* panel = Create(code);
        ASSERT_NE(panel, nullptr);
        KelvarCrvGUI_Uninitialize(panel->m_hWnd);
    }
    size_t i = 0;
    for (const auto& [root, path] : ProductKeys()) {
        // Only the machine keys must stay as they were; changes under other roots are not judged
        // here.
        if (root == HKEY_LOCAL_MACHINE) {
            EXPECT_EQ(DumpKey(root, path), before[i]) << testing::PrintToString(path);
        }
        // Advances for the skipped keys too, because the dumps were stored for every product key
        // in this same order.
        ++i;
    }
}

TEST_F(PanelTest, EqualiserSwitchesToItsPresetSetWhenItInitialises)
{
    // Made directly rather than through KelvarCrvGUI_Initialize, which returns only after
    // initialisation, too late to see the set before the switch.
    auto* panel = new CKelvarEqPluginDlg(L"ZP23");
    EXPECT_EQ(PanelProbe(panel).Preset().set, 0);
    ASSERT_TRUE(panel->CreateChildOf(IDD_PANEL, host.hwnd()));
    EXPECT_EQ(PanelProbe(panel).Preset().set, 1);
    delete panel;  // destroys the window it still owns
}

// What the panel holds as its host link whenever a message reaches it while it initialises.
struct InitObservation {
    HostCallback callback;
    void* userData;
};
// A hook procedure receives no user pointer, so the observations and the switch that starts them
// are globals.
std::vector<InitObservation> g_initObservations;
bool g_bObserving = false;

LRESULT CALLBACK ObservePanelMessages(int code, WPARAM wParam, LPARAM lParam)
{
    // For this kind of hook lParam points to a CWPRETSTRUCT, delivered after the window procedure
    // has handled the message. It is read only once the code is known to be HC_ACTION.
    const auto* msg = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && g_bObserving)
        if (auto* panel = dynamic_cast<CGuiContainer*>(CWnd::FromHandlePermanent(msg->hwnd))) {
            g_initObservations.push_back({PanelProbe(panel).Host().callback, PanelProbe(panel).Host().userData});
            // The dialog's initialisation is over; showing it comes later.
            if (msg->message == WM_INITDIALOG) g_bObserving = false;
        }
    // Passed on in every case, so that other hooks in the chain still see the message.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Every message the panel handles while its window is made and initialised (WM_INITDIALOG
// among them) finds it without the host's callback: nothing it sent then could reach the host.
TEST_F(PanelTest, CallbackIsStoredOnlyAfterTheWindowExists)
{
    g_initObservations.clear();
    g_bObserving = true;
    // Limited to this thread, which is also the one that creates the panel's window. This hook
    // sees sent messages, not posted ones.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, ObservePanelMessages, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    CallbackRecorder rec;
    HWND h = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, CallbackRecorder::Callback, &rec);
    const std::vector<InitObservation> during = g_initObservations;
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // hook installed.
    UnhookWindowsHookEx(hook);
    ASSERT_NE(h, nullptr);
    // Without this check the loop below would pass even if nothing had been observed.
    ASSERT_FALSE(during.empty()) << "no message reached the panel while it initialised";
    for (const InitObservation& o : during) {
        EXPECT_EQ(o.callback, nullptr);
        EXPECT_EQ(o.userData, nullptr);
    }
    CGuiContainer* panel = FindPanel(h);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PanelProbe(panel).Host().callback, &CallbackRecorder::Callback);
    EXPECT_EQ(PanelProbe(panel).Host().userData, &rec);
    EXPECT_TRUE(rec.batches.empty());  // family 0 sends no creation notification
}

// A window that cannot be made leaves no panel, no registration and no callback behind.
TEST_F(PanelTest, FailedWindowCreationLeavesNothingBehind)
{
    FakeDeviceEnumerator fake;
    fake.AddDevice(L"a", L"{a}", eRender, DeviceFormat(6));
    fake.SetDefault(L"a");
    ScopedFakeEnumerator use(fake);
    HostWindow gone;
    // The handle is copied before the window goes; afterwards it names no window, so a child
    // cannot be created under it.
    const HWND stale = gone.hwnd();
    gone.Destroy();
    CallbackRecorder rec;
    for (const char* code : {"ZP20", "ZP23", "ZP25"}) {  // ZP20 and ZP23 would notify the host
        SCOPED_TRACE(code);
        EXPECT_EQ(KelvarCrvGUI_Initialize(stale, code, 0, CallbackRecorder::Callback, &rec), nullptr);
        EXPECT_TRUE(g_panelRegistry.IsEmpty());
        EXPECT_EQ(fake.RegisteredClients(), 0u);
    }
    // One registration for each of the three codes, and one matching unregistration: a panel that
    // fails still undoes what it began.
    EXPECT_EQ(fake.registrations.load(), 3);
    EXPECT_EQ(fake.unregistrations.load(), 3);
    EXPECT_TRUE(rec.batches.empty());
    // GDI+ has been stopped again too, although each attempt had constructed a panel.
    EXPECT_EQ(theApp.m_gdiplusToken, 0u);
}

// The module object starts GDI+ for the first panel and stops it after the last one.
TEST_F(PanelTest, GdiplusRunsWhilePanelsLive)
{
    // A panel left over from elsewhere would keep GDI+ running and make the zero token below fail.
    ASSERT_TRUE(g_panelRegistry.IsEmpty());
    EXPECT_EQ(theApp.m_gdiplusToken, 0u);
    CGuiContainer* a = Create("ZP11");
    CGuiContainer* b = Create("ZP23");
    ASSERT_TRUE(a && b);
    EXPECT_NE(theApp.m_gdiplusToken, 0u);
    KelvarCrvGUI_Uninitialize(a->m_hWnd);
    // One of the two panels is still alive, so the token must outlast the first removal.
    EXPECT_NE(theApp.m_gdiplusToken, 0u);
    KelvarCrvGUI_Uninitialize(b->m_hWnd);
    EXPECT_EQ(theApp.m_gdiplusToken, 0u);
}

// Reports its own destruction through a flag owned by the test, which must therefore outlive the
// object.
struct DeletionProbe : CKelvarPluginDlg {
    explicit DeletionProbe(bool* deleted) : CKelvarPluginDlg(L"ZP11"), m_deleted(deleted) {}
    ~DeletionProbe() override { *m_deleted = true; }
    bool* m_deleted;
};

TEST_F(PanelTest, StalePanelUnderAReusedHandleIsDeleted)
{
    bool staleDeleted = false;
    auto* stale = new DeletionProbe(&staleDeleted);  // never had a window: like one whose parent went
    CGuiContainer* live = Create("ZP11");
    ASSERT_NE(live, nullptr);
    const HWND h = live->m_hWnd;
    // Written straight into the map, bypassing RegisterPanel. This replaces the live panel's entry
    // without deleting that panel and sets up the clash.
    g_panelRegistry.SetAt(h, stale);
    // Finds a different panel stored under the handle, deletes it and puts the live one in its
    // place.
    RegisterPanel(h, live);
    EXPECT_TRUE(staleDeleted);
    EXPECT_EQ(FindPanel(h), live);
    // Registering the same panel again deletes nothing.
    RegisterPanel(h, live);
    EXPECT_EQ(FindPanel(h), live);
}

TEST_F(PanelTest, WindowlessPanelAnswersSafely)
{
    // A parent of its own, so that the test can destroy it while the fixture's host stays.
    HostWindow parent;
    HWND h = KelvarCrvGUI_Initialize(parent.hwnd(), "ZP11", 0, nullptr, nullptr);
    CGuiContainer* panel = FindPanel(h);
    ASSERT_NE(panel, nullptr);
    // Destroying the parent destroys the child window with it, but not the panel object. That
    // object stays registered under its old handle, and the host can still release it with that
    // handle.
    parent.Destroy();
    EXPECT_EQ(panel->m_hWnd, nullptr);
    EXPECT_EQ(FindPanel(h), panel);
    EXPECT_FALSE(panel->SetParameter(102, 1));
    EXPECT_EQ(KelvarCrvGUI_Uninitialize(h), 1);
    EXPECT_EQ(FindPanel(h), nullptr);
}

// COM is initialised per panel and balanced, but never taken from a thread that already
// lives in another apartment.
TEST_F(PanelTest, ComInitialisationIsBalanced)
{
    // Runs on a fresh thread each time, because COM initialisation is counted per thread. With
    // joinMta the thread is already in the multithreaded apartment before the panel tries to
    // initialise COM.
    auto apartmentAfterPanel = [](bool joinMta) {
        HRESULT pre = joinMta ? CoInitializeEx(nullptr, COINIT_MULTITHREADED) : S_OK;
        {
            // The inner scope ends the panel's life before the apartment is queried, so the query
            // shows what the panel left behind.
            CKelvarPluginDlg panel(L"ZP11");
        }
        APTTYPE type;
        APTTYPEQUALIFIER qualifier;
        HRESULT hr = CoGetApartmentType(&type, &qualifier);
        // Undone only after the query; earlier, the thread would have left the apartment that the
        // test wants to see.
        if (joinMta && SUCCEEDED(pre)) CoUninitialize();
        // The type is meaningful only when the call succeeded, which is why the first thread is
        // judged by its HRESULT alone.
        return std::pair{hr, type};
    };
    std::pair<HRESULT, APTTYPE> none, mta;
    // Joined before the second thread starts. While any thread holds a multithreaded apartment, a
    // thread without COM counts as an implicit member of it and would not report
    // CO_E_NOTINITIALIZED.
    std::thread([&] { none = apartmentAfterPanel(false); }).join();
    std::thread([&] { mta = apartmentAfterPanel(true); }).join();
    EXPECT_EQ(none.first, CO_E_NOTINITIALIZED);
    EXPECT_EQ(mta.first, S_OK);
    EXPECT_EQ(mta.second, APTTYPE_MTA);
}

// The pixel after an erase and repaint, over a client area first painted green, so that a
// pixel nobody erased shows.
COLORREF PanelPixel(HWND panel, int x, int y)
{
    HDC dc = GetDC(panel);
    RECT rc;
    GetClientRect(panel, &rc);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &rc, green);
    DeleteObject(green);
    // RDW_UPDATENOW makes the erase and the paint happen before the call returns, so the pixel
    // read next is the finished one.
    RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(panel, dc);
    return c;
}

void Fill(CImage& image, int w, int h, DWORD bgraPremultiplied)
{
    ASSERT_TRUE(image.Create(w, h, 32));
    auto* row = static_cast<BYTE*>(image.GetBits());
    // The pitch can be negative, as the rows of a bottom-up bitmap lie in reverse order in memory.
    // GetBits gives the top row, and adding the signed pitch leads to the next one down.
    for (int y = 0; y < h; ++y, row += image.GetPitch())
        for (int x = 0; x < w; ++x) reinterpret_cast<DWORD*>(row)[x] = bgraPremultiplied;
}

TEST_F(PanelTest, BackgroundImageIsPaintedAtItsOffset)
{
    CGuiContainer* panel = OpenEmptyPage(host.hwnd());
    ASSERT_NE(panel, nullptr);
    // Taken before any background is set, as the reference for pixels outside the image.
    const COLORREF plain = PanelPixel(panel->m_hWnd, 5, 5);
    EXPECT_EQ(plain, GetSysColor(COLOR_3DFACE));  // the dialog's own erase

    CImage background;
    Fill(background, 40, 30, 0xFFFF0000);  // opaque red
    // The panel keeps only a pointer to this local image, so it has to be cleared before the test
    // returns.
    PanelProbe(panel).Canvas().background = &background;
    PanelProbe(panel).Canvas().origin = {-10, -10};
    EXPECT_EQ(PanelPixel(panel->m_hWnd, 5, 5), RGB(255, 0, 0));
    // The last pixel covered: the 40 by 30 image starts at -10, -10 and so ends before x = 30 and
    // y = 20.
    EXPECT_EQ(PanelPixel(panel->m_hWnd, 29, 19), RGB(255, 0, 0));
    EXPECT_EQ(PanelPixel(panel->m_hWnd, 31, 5), plain);  // beyond the image: default erase
    EXPECT_EQ(PanelPixel(panel->m_hWnd, 5, 21), plain);

    // A context that is not the panel's own window gets the default erase.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 8);
    HGDIOBJ old = SelectObject(mem, bmp);
    // Sent by hand with a memory context, which belongs to no window; the red image must not
    // appear in it.
    SendMessageW(panel->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
    EXPECT_NE(GetPixel(mem, 2, 2), RGB(255, 0, 0));
    // The old bitmap goes back first, because a bitmap cannot be deleted while it is selected into
    // a context.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);

    // The panel is still open here, and a later erase would otherwise use an image that no longer
    // exists.
    PanelProbe(panel).Canvas().background = nullptr;
}

}  // namespace
