// A page whose window moves to a monitor of another DPI lays itself out anew at it: each kind
// of page at 150 % and 200 % and back at 100 % looks, pixel for pixel, as a page opened at that
// DPI, keeps its state, tells the host nothing and holds no more GDI objects than before.
// Wine cannot move a window between monitors of different DPI: the test sets the DPI the
// host window reports and sends the page the message Windows sends it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <windows.h>

#include "CrvGuiCompLib.h"
#include "VexaAudioCorvane3.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "settings/registry_layout.h"
#include "skin/page_dpi.h"
#include "skin/shared_skin.h"
#include "layout_check.h"
#include "page_fixture.h"
#include "process_resources.h"
#include "test_support.h"

using namespace testing_support;

namespace {

const wchar_t kGeneralKey[] = L"Software\\Kelvar Audio\\VexaAudio\\General";

// Where two pictures differ: the number of pixels and the box around them; empty when alike.
std::string Difference(const std::vector<DWORD>& a, int aw, int ah, const std::vector<DWORD>& b, int bw, int bh)
{
    if (aw != bw || ah != bh)
        return "sizes differ: " + std::to_string(aw) + "x" + std::to_string(ah) + " and " + std::to_string(bw) + "x" +
               std::to_string(bh);
    RECT box = {LONG_MAX, LONG_MAX, -1, -1};
    size_t count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++count;
        const LONG x = static_cast<LONG>(i % aw), y = static_cast<LONG>(i / aw);
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
    if (!count) return "";
    return std::to_string(count) + " pixels differ in " + std::to_string(box.left) + "," + std::to_string(box.top) +
           "-" + std::to_string(box.right) + "," + std::to_string(box.bottom);
}

// What the user set on the page, as the page's controls show it.
struct PageState {
    std::vector<LRESULT> checks;
    std::vector<int> positions;
    std::wstring preset;
    bool operator==(const PageState& o) const
    {
        return checks == o.checks && positions == o.positions && preset == o.preset;
    }
};

PageState PageStateOf(HWND page)
{
    PageState shown;
    for (int id = 100; id <= 204; ++id) {
        HWND h = GetDlgItem(page, id);
        if (!h || !IsWindowVisible(h)) continue;
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        wchar_t cls[32] = {};
        GetClassNameW(h, cls, 32);
        if (wcscmp(cls, L"CrvGuiButton") == 0) shown.checks.push_back(SendMessageW(h, BM_GETCHECK, 0, 0));
        else if (wcscmp(cls, L"CrvGuiSlider") == 0 && wnd) shown.positions.push_back(SliderGetPos(wnd));
        else if (wcscmp(cls, L"CrvGuiComboBox") == 0) shown.preset = WindowText(h);
    }
    return shown;
}

class DpiRelayoutTest : public PageFixture {
protected:
    DpiRelayoutTest() : PageFixture(1260, 980) {}
    void TearDown() override
    {
        SetWindowDpiForTesting(host.hwnd(), 0);
        SetWindowDpiForTesting(other.hwnd(), 0);
        PageFixture::TearDown();
        ClosePagesIn(other);
    }
    // A page with effects on, some of them switched and moved by the host.
    HWND Open(HostWindow& parent, const char* code, CallbackRecorder* recorder)
    {
        HWND panel =
            KelvarCrvGUI_Initialize(parent.hwnd(), code, 0, recorder ? CallbackRecorder::Callback : nullptr, recorder);
        for (const auto& [id, value] : std::vector<std::pair<int, int>>{
                 {102, 1}, {103, 1}, {104, 7}, {107, 1}, {115, 1}, {133, 30}, {166, 1}, {161, 1}, {176, 1}, {177, 40}})
            KelvarCrvGUI_SetParameter(panel, id, value);
        PumpMessages(0);
        return panel;
    }

    HostWindow other{1260, 980};
};

class DpiRelayoutOfPage : public DpiRelayoutTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DpiRelayoutOfPage, MovedToAnotherDpiLooksAsOneOpenedThere)
{
    const std::string code = GetParam();
    const CursorAway cursorAway;  // a control under the pointer would draw itself hot
    SetDword(HKEY_LOCAL_MACHINE, kHostKeyPath, L"CplScalingFactor", 100);
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", 1033);
    SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", code == "ZP01" ? 8 : 2);
    CallbackRecorder recorder;
    HWND live = Open(host, code.c_str(), &recorder);
    ASSERT_NE(live, nullptr);
    const PageState before = PageStateOf(live);
    // The keyboard user's place: the last control that takes the focus (not the first, where a
    // dialog that lost its focus puts it anyway).
    int focusId = 0;
    for (int id = 100; id <= 204; ++id) {
        HWND h = GetDlgItem(live, id);
        if (h && IsWindowVisible(h) && IsWindowEnabled(h) && (GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP)) focusId = id;
    }
    ASSERT_NE(focusId, 0);
    SetForegroundWindow(host.hwnd());
    SetFocus(GetDlgItem(live, focusId));
    recorder.batches.clear();
    for (int dpi : {144, 192, 96}) {
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        SetWindowDpiForTesting(host.hwnd(), dpi);
        SendMessageW(live, kDpiChangedAfterParent, 0, 0);
        PumpMessages(0);
        EXPECT_EQ(GetFocus(), GetDlgItem(live, focusId)) << "the focus did not stay on control " << focusId;
        SetWindowDpiForTesting(other.hwnd(), dpi);
        HWND fresh = Open(other, code.c_str(), nullptr);
        ASSERT_NE(fresh, nullptr);
        int lw = 0, lh = 0, fw = 0, fh = 0;
        const std::vector<DWORD> moved = PageImage(live, lw, lh);
        // Each picture with the focus on the same control, which may show a focus ring.
        SetFocus(GetDlgItem(fresh, focusId));
        const std::vector<DWORD> opened = PageImage(fresh, fw, fh);
        EXPECT_EQ(Difference(moved, lw, lh, opened, fw, fh), "") << "the moved page against one opened there";
        EXPECT_TRUE(PageStateOf(live) == before) << "the page lost what was set on it";
        KelvarCrvGUI_Uninitialize(fresh);
        SetWindowDpiForTesting(other.hwnd(), 0);
        SetFocus(GetDlgItem(live, focusId));
    }
    std::string heard;
    for (const Pairs& batch : recorder.batches)
        for (const auto& [id, value] : batch) heard += " " + std::to_string(id) + "=" + std::to_string(value);
    EXPECT_EQ(heard, "") << "the host heard of a move";
    // The other DPIs' skins go with their last pages (the shared skin a page left waits a few
    // seconds for the next page; it goes now): moving round once more adds nothing to what the
    // first round left, the images each DPI loaded once and the system's first uses.
    EndSkinGracePeriod();
    const int gdiAfterFirstRound = process_resources::GdiObjectCount();
    for (int dpi : {144, 192, 96}) {
        SetWindowDpiForTesting(host.hwnd(), dpi);
        SendMessageW(live, kDpiChangedAfterParent, 0, 0);
        PumpMessages(0);
    }
    EndSkinGracePeriod();
    EXPECT_EQ(process_resources::GdiObjectCount(), gdiAfterFirstRound);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfPage, DpiRelayoutOfPage,
                         ::testing::Values("ZP40", "ZP01", "ZP42", "ZP23", "ZP21", "ZP22"));

}  // namespace
