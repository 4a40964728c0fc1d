// Every registry value the pages read, damaged in turn: of a wrong type, cut or grown to sizes
// around the readers' limits, or random. The pages that read it still open, paint and send a
// switch's pair; each value reads as its default where its type or size makes it missing and as
// stored where its type is not examined; nothing is written under HKEY_LOCAL_MACHINE. Every
// well-typed DWORD at its extremes (0, the largest, negative numbers) opens each page at a sane
// scale and size, quickly, with what sizes, counts or scales a page kept within its bounds.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmdeviceapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "afx/afxcom.h"
#include "core/command_rules.h"
#include "core/gui_container.h"
#include "panels/main_render/main_render_panel.h"
#include "host/panel_registry.h"
#include "presets/preset_format.h"
#include "presets/preset_store.h"
#include "settings/device_enumerator.h"
#include "skin/dpi_scaler.h"
#include "skin/scale_rules.h"
#include "skin/ui_text.h"
#include "afx_printers.h"
#include "dialog_driving.h"
#include "page_fixture.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

const std::wstring kCodecVendor = L"Software\\Halden";
const std::wstring kModuleStream2 = L"SOFTWARE\\Kelvar Audio\\VexaAudio\\Stream2";

// How the product reads a value.
enum class Read {
    DwordOnly,  // REG_DWORD of four bytes, else missing
    Dword,      // four bytes of any type
    Binary,     // REG_BINARY only, preset format
    Name,       // REG_SZ or REG_EXPAND_SZ only, within 200 bytes, even and zero-terminated
    RawId,      // any type, 1 to 259 bytes, up to the first zero
};

struct Stored {
    DWORD type;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> DwordBytes(DWORD v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
DWORD AsDword(const std::vector<uint8_t>& b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (DWORD(b[3]) << 24); }

std::vector<uint8_t> WideBytes(const std::wstring& s)
{
    std::vector<uint8_t> b;
    for (wchar_t c : s) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
    }
    b.push_back(0);
    b.push_back(0);
    return b;
}

// Whether the reader takes the stored value at all.
bool Taken(Read read, const Stored& s)
{
    const size_t n = s.bytes.size();
    switch (read) {
    case Read::DwordOnly: return s.type == REG_DWORD && n == 4;
    case Read::Dword: return n == 4;
    case Read::Binary: return s.type == REG_BINARY;
    case Read::Name:
        return (s.type == REG_SZ || s.type == REG_EXPAND_SZ) && n <= 200 &&
               (n == 0 || (n % 2 == 0 && s.bytes[n - 1] == 0 && s.bytes[n - 2] == 0));
    case Read::RawId: return n > 0 && n < 260;
    }
    return false;
}

std::wstring NameOf(const Stored& s)
{
    std::wstring w;
    for (size_t i = 0; i + 1 < s.bytes.size(); i += 2) {
        const wchar_t c = static_cast<wchar_t>(s.bytes[i] | (s.bytes[i + 1] << 8));
        if (!c) break;
        w += c;
    }
    return w;
}

std::vector<uint8_t> PresetBytes(const std::vector<std::u16string>& names)
{
    std::vector<PresetRecord> records;
    int32_t v = 0;
    for (const std::u16string& n : names) records.push_back({n, {}, {{103, ++v}, {107, 1}, {130, v}}});
    std::vector<uint8_t> bytes;
    WritePresetValue(records, bytes);
    return bytes;
}

std::vector<std::wstring> ExpectedPresetNames(const Stored& s)
{
    std::vector<std::wstring> names;
    if (s.type != REG_BINARY) return names;
    for (const PresetRecord& r : ReadPresetValue(s.bytes, 0).records) {
        const std::u16string n = ShownPresetName(r, 0x0409);
        names.emplace_back(n.begin(), n.end());
    }
    return names;
}

std::vector<std::wstring> TableNames(int set, int factory)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < PresetTable(set).GetSize(); ++i)
        if (PresetTable(set)[i].m_bFactory == factory) names.push_back(PresetTable(set)[i].m_strName.str());
    return names;
}

struct Page {
    const char* code;
    int switchId;
};

struct Setting;
// Checks what the open page made of the stored value.
using Check = std::function<void(const Setting&, const Stored&, CGuiContainer*)>;

struct Setting {
    const char* label;
    HKEY root;
    std::wstring key, name;
    Read read;
    Stored intact;
    std::vector<Page> pages;
    Check check;
    // The page's initialisation string after its code, when it needs one.
    std::string initTail = std::string();
};

struct Damage {
    const char* label;
    int size;  // -1: the intact bytes
    bool wrongType;
    bool random;
};

// clang-format off
const Damage kDamages[] = {
    {"intact", -1, false, false}, {"wrong type", -1, true, false}, {"0 bytes", 0, false, false},
    {"1 byte", 1, false, false},  {"3 bytes", 3, false, false},    {"5 bytes", 5, false, false},
    {"259 bytes", 259, false, false}, {"260 bytes", 260, false, false}, {"4096 bytes", 4096, false, false},
    {"random", -1, false, true},
};
// clang-format on

// A type the reader of the kind does not expect, or for an unexamined type another one.
DWORD OtherType(const Setting& s)
{
    switch (s.read) {
    case Read::Binary: return REG_DWORD;
    case Read::Name: return REG_BINARY;
    case Read::RawId: return REG_DWORD;
    default: return REG_BINARY;
    }
}

Stored Damaged(const Setting& s, const Damage& d, std::mt19937& rng)
{
    Stored out = s.intact;
    if (d.wrongType) out.type = OtherType(s);
    if (d.random) {
        out.bytes.resize(1 + rng() % 600);
        for (uint8_t& b : out.bytes) b = static_cast<uint8_t>(rng());
    } else if (d.size >= 0) {
        // Cut, or grown with random bytes after the intact ones.
        const size_t kept = out.bytes.size();
        out.bytes.resize(static_cast<size_t>(d.size));
        for (size_t i = kept; i < out.bytes.size(); ++i) out.bytes[i] = static_cast<uint8_t>(rng());
    }
    return out;
}

void Store(HKEY root, const std::wstring& key, const std::wstring& name, const Stored& s)
{
    SetValue(root, key, name, s.type, s.bytes.empty() ? nullptr : s.bytes.data(), static_cast<DWORD>(s.bytes.size()));
}

void DeleteProductKeys()
{
    for (const auto& [root, path] : ProductKeys()) RegDeleteTreeW(root, path.c_str());
}

// The identifier of Windows' default render endpoint, or empty without one.
std::wstring DefaultRenderEndpointId()
{
    CComPtr<IMMDeviceEnumerator> enumerator;
    if (FAILED(CreateDeviceEnumerator(&enumerator))) return {};
    CComPtr<IMMDevice> device;
    if (FAILED(enumerator->GetDefaultAudioEndpoint(eRender, eMultimedia, &device)) || !device) return {};
    LPWSTR id = nullptr;
    if (FAILED(device->GetId(&id)) || !id) return {};
    std::wstring out = id;
    CoTaskMemFree(id);
    return out;
}

// Distinct colours of the page's client area as the screen shows it.
size_t PaintedColours(HWND page)
{
    RECT rc;
    GetClientRect(page, &rc);
    const int w = std::min<int>(rc.right, 400), h = std::min<int>(rc.bottom, 300);
    if (w <= 0 || h <= 0) return 0;
    HDC src = GetDC(page);
    HDC mem = CreateCompatibleDC(src);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, src, 0, 0, SRCCOPY);
    std::set<uint32_t> colours;
    const auto* px = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < w * h && colours.size() < 64; i += 7) colours.insert(px[i] & 0xFFFFFF);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(page, src);
    return colours.size();
}

class DamagedSettingsTest : public PageFixture {
protected:
    DamagedSettingsTest() : PageFixture(1100, 900) {}
    void SetUp() override
    {
        endpointId = DefaultRenderEndpointId();
        // The endpoint record's key, as a page finds it.
        DeleteProductKeys();
        HWND probe = KelvarCrvGUI_Initialize(host.hwnd(), "ZP21", 0, nullptr, nullptr);
        if (CGuiContainer* p = FindPanel(probe))
            if (PanelProbe(p).Device().m_pEndpoint)
                fxKey = (PanelProbe(p).Device().m_pEndpoint->m_strEndpointKey + L"\\FxProperties").str();
        KelvarCrvGUI_Uninitialize(probe);
        if (!fxKey.empty()) {
            fxOriginal.bytes.resize(64);
            DWORD size = 64;
            hadFx = RegGetValueW(HKEY_LOCAL_MACHINE, fxKey.c_str(), kSysFxValue, RRF_RT_ANY, &fxOriginal.type,
                                 fxOriginal.bytes.data(), &size) == ERROR_SUCCESS;
            fxOriginal.bytes.resize(size);
        }
    }
    void TearDown() override
    {
        PageFixture::TearDown();
        for (int set = 0; set < kPresetSetCount; ++set) PresetTable(set).RemoveAll();
        SetUiLanguage(0x0409);
        CDpiScaler::m_nCplScalingFactor = 100;
        // Windows' own value of the endpoint, as it was.
        if (!fxKey.empty()) {
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, fxKey.c_str(), kSysFxValue);
            if (hadFx) Store(HKEY_LOCAL_MACHINE, fxKey, kSysFxValue, fxOriginal);
        }
    }

    // The values every case starts from: two channels for the stereo pages, custom presets in
    // each set and factory equaliser presets.
    void Baseline()
    {
        DeleteProductKeys();
        if (!fxKey.empty()) RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, fxKey.c_str(), kSysFxValue);
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 2);
        SetDword(HKEY_LOCAL_MACHINE, kCodecVendor, L"VexaAudioGUIType", 0x00030201);
        for (int set = 0; set < kPresetSetCount; ++set) {
            const std::vector<uint8_t> v = PresetBytes({u"Alpha", u"Beta"});
            SetValue(HKEY_CURRENT_USER, kGeneralKey, L"Presets" + std::to_wstring(set), REG_BINARY, v.data(),
                     static_cast<DWORD>(v.size()));
        }
        const std::vector<uint8_t> factory = PresetBytes({u"Rock", u"Jazz"});
        SetValue(HKEY_LOCAL_MACHINE, kGeneralKey, L"Presets1", REG_BINARY, factory.data(),
                 static_cast<DWORD>(factory.size()));
        for (int set = 0; set < kPresetSetCount; ++set) PresetTable(set).RemoveAll();
        SetUiLanguage(0x0409);
        CDpiScaler::m_nCplScalingFactor = 100;
    }

    std::wstring MachineSnapshot()
    {
        std::wstring all;
        for (const auto& [root, path] : ProductKeys())
            if (root == HKEY_LOCAL_MACHINE) all += DumpKey(root, path);
        if (!fxKey.empty()) all += DumpKey(HKEY_LOCAL_MACHINE, fxKey);
        return all;
    }

    struct PageSize {
        SIZE px;
        float scaleX, scaleY;
    };

    static SIZE WindowSize(HWND hwnd)
    {
        RECT rc = {};
        GetWindowRect(hwnd, &rc);
        return {rc.right - rc.left, rc.bottom - rc.top};
    }

    // Each page's size at the baseline's scale, from which every other scale's size follows.
    void RecordBaseSizes(const std::vector<Setting>& settings)
    {
        Baseline();
        for (const Setting& s : settings)
            for (const Page& page : s.pages) {
                if (baseSizes.count(page.code)) continue;
                HWND hwnd = KelvarCrvGUI_Initialize(host.hwnd(), page.code, 0, nullptr, nullptr);
                ASSERT_NE(hwnd, nullptr) << page.code;
                baseSizes[page.code] = {WindowSize(hwnd), CDpiScaler::m_fScaleX, CDpiScaler::m_fScaleY};
                KelvarCrvGUI_Uninitialize(hwnd);
            }
    }

    // Opens the page, checks its scale and size and the value's effect, clicks its switch and
    // paints it.
    void OpenAndUse(const Setting& s, const Stored& stored, const Page& page)
    {
        SCOPED_TRACE(page.code);
        CallbackRecorder rec;
        const std::string init = page.code + s.initTail;
        const auto start = std::chrono::steady_clock::now();
        HWND hwnd = KelvarCrvGUI_Initialize(host.hwnd(), init.c_str(), 0, &CallbackRecorder::Callback, &rec);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++pagesOpened;
        CGuiContainer* panel = FindPanel(hwnd);
        ASSERT_NE(panel, nullptr);
        // A coarse bound only, against a scale that takes minutes (the skin's first scaling to five
        // times takes seconds under Wine): speed is the benchmarks' matter.
        EXPECT_LT(seconds, 10.0);
        // Half to five times the design size, at the display's resolution; the page as large as
        // its scale makes it (within a tenth: option bits choose layouts of other sizes).
        const auto base = baseSizes.find(page.code);
        ASSERT_NE(base, baseSizes.end());
        const float fx = CDpiScaler::m_fScaleX / base->second.scaleX, fy = CDpiScaler::m_fScaleY / base->second.scaleY;
        EXPECT_TRUE(fx >= 0.5f && fx <= 5.0f && fy >= 0.5f && fy <= 5.0f) << fx << " x " << fy;
        const SIZE size = WindowSize(hwnd);
        EXPECT_NEAR(size.cx, base->second.px.cx * fx, 1 + base->second.px.cx * fx / 10);
        EXPECT_NEAR(size.cy, base->second.px.cy * fy, 1 + base->second.px.cy * fy / 10);
        if (s.check) s.check(s, stored, panel);

        const bool sysFxOff = &s == fxSetting && Taken(s.read, stored) && AsDword(stored.bytes) != 0;
        const bool available =
            !sysFxOff && ChannelsSuitPanel(panel->EffectFamily(), panel->PanelLayout(), panel->OutputChannelCount());
        HWND sw = panel->GetDlgItem(page.switchId);
        ASSERT_NE(sw, nullptr);
        rec.batches.clear();
        bool answered;
        {
            // An unavailable device answers the click with a message, which the user closes.
            ModalWatcher watcher;
            SendMessageW(sw, BM_CLICK, 0, 0);
            answered = watcher.answered();
        }
        const bool sent =
            !rec.batches.empty() && rec.batches[0].size() == 1 && rec.batches[0][0].first == page.switchId;
        EXPECT_EQ(sent, available);
        EXPECT_EQ(answered, !available);

        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
        EXPECT_GE(PaintedColours(hwnd), 3u);
        EXPECT_EQ(KelvarCrvGUI_Uninitialize(hwnd), 1);
    }

    // Every value the pages read, its reader, the pages that read it and what each page made of
    // it. The checks hold for any stored bytes, damaged or extreme.
    std::vector<Setting> Settings()
    {
        const Page mainRender{"ZP11", IDC_RENDER_ON}, simpleRender{"ZP21", IDC_RENDER_ON}, equaliser{"ZP23", IDC_EQ_ON},
            captureMain{"ZP25", IDC_CAPTURE_ON}, simpleCapture{"ZP30", IDC_CAPTURE_ON};

        auto dword = [](DWORD v) { return Stored{REG_DWORD, DwordBytes(v)}; };
        auto binary = [](std::vector<uint8_t> b) { return Stored{REG_BINARY, std::move(b)}; };
        // The value read, or the default where the stored one is missing.
        auto dwordOr = [](const Setting& s, const Stored& st, DWORD fallback) {
            return Taken(s.read, st) ? AsDword(st.bytes) : fallback;
        };
        auto guiType = [](const BYTE b[4]) { return DWORD(b[0] | (b[1] << 8) | (b[2] << 16) | (DWORD(b[3]) << 24)); };
        auto presetsOf = [](int set) {
            return [set](const Setting& s, const Stored& st, CGuiContainer*) {
                EXPECT_EQ(TableNames(set, 0), ExpectedPresetNames(st));
                (void)s;
            };
        };
        // The render page's current preset, with the output device type that makes it kept.
        auto currentName = [](const Setting&, const Stored&, CGuiContainer* p) {
            p->SetParameter(IDP_OUTPUT_DEVICE_TYPE, 2);
            p->FillPresetList(PanelProbe(p).Preset().set);
            return GetCurrentPresetName(p->PresetContextOf());
        };

        // clang-format off
        std::vector<Setting> settings = {
            {"GUI type, general key", HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioGUIType", Read::DwordOnly,
             dword(0x04050607), {mainRender, simpleRender},
             [=](const Setting& s, const Stored& st, CGuiContainer* p) {
                 // else the codec vendor's
                 EXPECT_EQ(guiType(PanelProbe(p).Identity().guiTypeInfo), dwordOr(s, st, 0x00030201));
             }},
            {"GUI type, codec-vendor key", HKEY_LOCAL_MACHINE, kCodecVendor, L"VexaAudioGUIType", Read::DwordOnly,
             dword(0x04050607), {mainRender},
             [=](const Setting& s, const Stored& st, CGuiContainer* p) {
                 EXPECT_EQ(guiType(PanelProbe(p).Identity().guiTypeInfo), dwordOr(s, st, 0x00030100));
             }},
            {"Tuning", HKEY_LOCAL_MACHINE, kGeneralKey, L"Tuning", Read::Dword, dword(1), {mainRender, equaliser},
             [=](const Setting& s, const Stored& st, CGuiContainer* p) {
                 EXPECT_EQ(DWORD(PanelProbe(p).Settings().tuning), dwordOr(s, st, 0));
             }},
            {"DebugChannels", HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", Read::Dword, dword(2),
             {mainRender, captureMain},
             [=](const Setting& s, const Stored& st, CGuiContainer* p) {
                 // A count no endpoint has reads as not set: the device's count is used.
                 const DWORD v = dwordOr(s, st, 0);
                 const int taken = v >= 1 && v <= 32 ? static_cast<int>(v) : 0;
                 EXPECT_EQ(PanelProbe(p).Settings().debugChannels, taken);
                 EXPECT_EQ(p->OutputChannelCount(), taken ? taken : PanelProbe(p).Device().ChannelCount());
             }},
            {"VexaAudioOptions", HKEY_LOCAL_MACHINE, kGeneralKey, L"VexaAudioOptions", Read::Dword, dword(0x32),
             {mainRender, captureMain},
             [=](const Setting& s, const Stored& st, CGuiContainer* p) {
                 EXPECT_EQ(DWORD(PanelProbe(p).Settings().options), dwordOr(s, st, 0));
             }},
            {"DebugDPI", HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugDPI", Read::Dword, dword(192), {mainRender},
             [=](const Setting& s, const Stored& st, CGuiContainer* p) {
                 HDC dc = GetDC(nullptr);
                 const int screen = std::min(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
                 ReleaseDC(nullptr, dc);
                 // A resolution no display has reads as not set: the screen's decides.
                 const DWORD v = dwordOr(s, st, 0);
                 const int dpi = v >= 48 && v <= 960 ? static_cast<int>(v) : screen;
                 EXPECT_EQ(GetEffectiveDpi(), dpi);
                 // The device pictures follow it: large ones keep their pixels from 192 on.
                 auto* page = dynamic_cast<CKelvarPluginDlg*>(p);
                 ASSERT_TRUE(page && !page->m_devicePictures.empty() && page->m_devicePictures[0]);
                 RECT rc;
                 GetWindowRect(page->m_devicePictures[0]->m_hWnd, &rc);
                 EXPECT_EQ(rc.right - rc.left, dpi >= 192 ? 271 : CDpiScaler::X(133));
             }},
            {"ShowJackPopup", HKEY_CURRENT_USER, kGeneralKey, L"ShowJackPopup", Read::Dword, dword(0), {mainRender},
             [=](const Setting& s, const Stored& st, CGuiContainer* p) {
                 EXPECT_EQ(DWORD(PanelProbe(p).State(IDC_JACK_POPUP)), dwordOr(s, st, 1));
             }},
            {"LangID", HKEY_CURRENT_USER, kGeneralKey, L"LangID%d", Read::DwordOnly, dword(0x0407), {simpleRender},
             [=](const Setting& s, const Stored& st, CGuiContainer*) {
                 EXPECT_EQ(UiLanguage(), LOWORD(dwordOr(s, st, 0x0409)));
             }},
            {"CplScalingFactor", HKEY_LOCAL_MACHINE, kHostKey, L"CplScalingFactor", Read::DwordOnly, dword(125),
             {mainRender, simpleRender, equaliser, captureMain, simpleCapture},
             [=](const Setting& s, const Stored& st, CGuiContainer* p) {
                 // A percentage outside 50 to 500 reads as 100.
                 const DWORD v = dwordOr(s, st, 100);
                 const int percent = v >= 50 && v <= 500 ? static_cast<int>(v) : 100;
                 EXPECT_EQ(CDpiScaler::m_nCplScalingFactor, percent);
                 HDC dc = GetDC(p->m_hWnd);
                 const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
                 ReleaseDC(p->m_hWnd, dc);
                 EXPECT_FLOAT_EQ(CDpiScaler::m_fScaleX, dpiX / 96.0f * percent / 100.0f);
                 EXPECT_FLOAT_EQ(CDpiScaler::m_fScaleY, dpiY / 96.0f * percent / 100.0f);
             }},
            {"factory equaliser presets", HKEY_LOCAL_MACHINE, kGeneralKey, L"Presets1", Read::Binary,
             binary(PresetBytes({u"Rock", u"Jazz"})), {equaliser},
             [=](const Setting&, const Stored& st, CGuiContainer*) {
                 EXPECT_EQ(TableNames(1, 1), ExpectedPresetNames(st));
                 EXPECT_EQ(TableNames(1, 0), (std::vector<std::wstring>{L"Alpha", L"Beta"}));
             }},
            {"render presets", HKEY_CURRENT_USER, kGeneralKey, L"Presets0", Read::Binary,
             binary(PresetBytes({u"Alpha", u"Beta"})), {simpleRender}, presetsOf(0)},
            {"equaliser presets", HKEY_CURRENT_USER, kGeneralKey, L"Presets1", Read::Binary,
             binary(PresetBytes({u"Alpha", u"Beta"})), {equaliser}, presetsOf(1)},
            {"capture presets", HKEY_CURRENT_USER, kGeneralKey, L"Presets2", Read::Binary,
             binary(PresetBytes({u"Alpha", u"Beta"})), {simpleCapture}, presetsOf(2)},
            {"current preset index", HKEY_CURRENT_USER, kGeneralKey, L"CurrentPresetIndex2,0", Read::DwordOnly, dword(1),
             {simpleRender},
             [=](const Setting& s, const Stored& st, CGuiContainer* p) {
                 const CString name = currentName(s, st, p);
                 // Missing, with no earlier name and no tuning index: no current preset.
                 EXPECT_EQ(name, Taken(s.read, st) ? PresetNameAt(0, static_cast<int>(AsDword(st.bytes))) : CString());
             }},
            {"earlier current preset name", HKEY_CURRENT_USER, kGeneralKey, L"CurrentPreset2,0", Read::Name,
             Stored{REG_SZ, WideBytes(L"Beta")}, {simpleRender},
             [=](const Setting& s, const Stored& st, CGuiContainer* p) {
                 const CString name = currentName(s, st, p);
                 const bool named = Taken(s.read, st) && NameOf(st) == L"Beta";
                 EXPECT_EQ(name, named ? CString(L"Beta") : CString());
             }},
        };
        // clang-format on
        if (!endpointId.empty()) {
            std::vector<uint8_t> id(endpointId.begin(), endpointId.end());
            id.push_back(0);
            settings.push_back(
                {"module stream endpoint",
                 HKEY_LOCAL_MACHINE,
                 kModuleStream2,
                 L"Property1",
                 Read::RawId,
                 binary(id),
                 {simpleRender},
                 [=](const Setting& s, const Stored& st, CGuiContainer* p) {
                     const std::string ansi(endpointId.begin(), endpointId.end());
                     const bool bound =
                         Taken(s.read, st) &&
                         std::string(st.bytes.begin(), std::find(st.bytes.begin(), st.bytes.end(), 0)) == ansi;
                     EXPECT_EQ(PanelProbe(p).Settings().path,
                               CString((std::wstring(kGeneralKey) + (bound ? L"\\Stream2" : L"")).c_str()));
                 },
                 ";APORenderGFX;" + std::string(endpointId.begin(), endpointId.end())});
        }
        if (!fxKey.empty())
            settings.push_back({"system effects off",
                                HKEY_LOCAL_MACHINE,
                                fxKey,
                                kSysFxValue,
                                Read::Dword,
                                dword(1),
                                {mainRender, simpleCapture},
                                nullptr});
        return settings;
    }

    std::wstring endpointId, fxKey;
    Stored fxOriginal{};
    bool hadFx = false;
    const Setting* fxSetting = nullptr;
    std::map<std::string, PageSize> baseSizes;
    int pagesOpened = 0;
};

// About 12 s: every value the pages read, in each of its damaged forms, opens and drives the
// pages that read it.
TEST_F(DamagedSettingsTest, EveryValueDamagedLeavesThePagesWorking)
{
    AllowTestTime(150);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Setting> settings = Settings();
    fxSetting = fxKey.empty() ? nullptr : &settings.back();
    RecordBaseSizes(settings);

    std::mt19937 rng(20261225);
    int faults = 0;
    for (const Setting& s : settings) {
        for (const Damage& d : kDamages) {
            SCOPED_TRACE(std::string(s.label) + ", " + d.label);
            Baseline();
            const Stored stored = Damaged(s, d, rng);
            Store(s.root, s.key, s.name, stored);
            if (d.size >= 0 || d.wrongType || d.random) ++faults;
            const std::wstring machine = MachineSnapshot();
            for (const Page& page : s.pages) OpenAndUse(s, stored, page);
            EXPECT_EQ(MachineSnapshot(), machine);  // nothing written under HKLM
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("damaged settings: %zu values, %d faults injected, %d pages opened, %.1f s\n", settings.size(), faults,
                pagesOpened, seconds);
    RecordProperty("pages_opened", pagesOpened);
}

// Every DWORD well typed and at its extremes: each page opens quickly at a sane scale and size
// and works, what sizes, counts or scales it taken within its bounds and the rest as stored.
TEST_F(DamagedSettingsTest, ExtremeDwordsOpenSanePages)
{
    const std::vector<Setting> settings = Settings();
    fxSetting = fxKey.empty() ? nullptr : &settings.back();
    RecordBaseSizes(settings);
    // 500 is the largest scaling percentage taken; the others are zero, large and negative.
    const DWORD extremes[] = {0, 500, 10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (const Setting& s : settings) {
        if (s.read != Read::Dword && s.read != Read::DwordOnly) continue;
        for (DWORD v : extremes) {
            SCOPED_TRACE(testing::Message() << s.label << ", " << v);
            Baseline();
            const Stored stored{REG_DWORD, DwordBytes(v)};
            Store(s.root, s.key, s.name, stored);
            const std::wstring machine = MachineSnapshot();
            for (const Page& page : s.pages) OpenAndUse(s, stored, page);
            EXPECT_EQ(MachineSnapshot(), machine);
        }
    }
}

// One custom preset's record damaged in a value of four: the records the reader can still tell
// apart load, a save from the page keeps them byte for byte beside the new one, and the damaged
// value itself is kept aside whole, so that the records behind the damage are not lost either.
TEST_F(DamagedSettingsTest, OneDamagedPresetRecordCostsNoOtherPreset)
{
    const std::vector<std::u16string> names = {u"Alpha", u"Beta", u"Gamma", u"Delta"};
    std::vector<PresetRecord> records;
    for (int32_t i = 0; i < 4; ++i) records.push_back({names[i], {}, {{104, i}, {107, 1}, {108, 10 * i}}});
    std::vector<uint8_t> intact;
    ASSERT_TRUE(WritePresetValue(records, intact));
    // Where each record starts: the header is of fixed size, so it is the size of the value that
    // holds the records before it.
    std::vector<size_t> at;
    for (size_t k = 0; k < records.size(); ++k) {
        std::vector<uint8_t> prefix;
        WritePresetValue(std::vector<PresetRecord>(records.begin(), records.begin() + k), prefix);
        at.push_back(prefix.size());
    }
    enum class Kind { Values, PairCount, NameLength };
    struct Case {
        Kind kind;
        const char* label;
    };
    const Case kinds[] = {{Kind::Values, "values overwritten"},
                          {Kind::PairCount, "pair count beyond the value"},
                          {Kind::NameLength, "name length beyond the value"}};
    for (const Case& c : kinds) {
        for (size_t k = 0; k < records.size(); ++k) {
            SCOPED_TRACE(testing::Message() << c.label << ", record " << k);
            Baseline();
            std::vector<uint8_t> damaged = intact;
            const size_t nameSize = 4 + 2 * records[k].name.size();
            const size_t pairCount = at[k] + nameSize + 1;  // after the name and its name count
            switch (c.kind) {
            case Kind::Values:
                for (size_t i = pairCount + 2; i < pairCount + 2 + 24; ++i) damaged[i] ^= 0x5A;
                break;
            case Kind::PairCount:
                damaged[pairCount] = 0xFF;
                damaged[pairCount + 1] = 0xFF;
                break;
            case Kind::NameLength: damaged[at[k] + 3] = 0xFE; break;
            }
            SetValue(HKEY_CURRENT_USER, kGeneralKey, L"Presets0", REG_BINARY, damaged.data(),
                     static_cast<DWORD>(damaged.size()));
            const PresetReadResult read = ReadPresetValue(damaged, 0);
            // The values of a record are not checked by the format: such a record still loads.
            const size_t loads = c.kind == Kind::Values ? records.size() : k;
            ASSERT_EQ(read.records.size(), loads);

            HWND hwnd = KelvarCrvGUI_Initialize(host.hwnd(), "ZP11", 0, nullptr, nullptr);
            ++pagesOpened;
            CGuiContainer* panel = FindPanel(hwnd);
            ASSERT_NE(panel, nullptr);
            std::vector<std::wstring> expected;
            for (size_t i = 0; i < loads; ++i) expected.emplace_back(names[i].begin(), names[i].end());
            EXPECT_EQ(ComboItems(panel->GetDlgItem(IDC_PRESET_LIST)), expected);

            panel->SetParameter(IDC_RENDER_ON, 1);
            {
                ModalWatcher watcher([](HWND dlg) {
                    Type(dlg, L"Saved");
                    Press(dlg, IDOK);
                });
                SendMessageW(panel->GetDlgItem(IDC_SAVE_PRESET), BM_CLICK, 0, 0);
                ASSERT_TRUE(watcher.answered());
            }
            std::vector<uint8_t> stored(8192), backup(8192);
            DWORD size = static_cast<DWORD>(stored.size()), backupSize = static_cast<DWORD>(backup.size());
            ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kGeneralKey, L"Presets0", RRF_RT_REG_BINARY, nullptr,
                                   stored.data(), &size),
                      ERROR_SUCCESS);
            stored.resize(size);
            const PresetReadResult after = ReadPresetValue(stored, 0);
            EXPECT_TRUE(after.clean);
            ASSERT_EQ(after.records.size(), loads + 1);
            for (size_t i = 0; i < loads; ++i) EXPECT_EQ(after.records[i], read.records[i]) << i;
            EXPECT_EQ(after.records[loads].name, u"Saved");

            const bool kept = RegGetValueW(HKEY_CURRENT_USER, kGeneralKey, L"Presets0.damaged", RRF_RT_REG_BINARY,
                                           nullptr, backup.data(), &backupSize) == ERROR_SUCCESS;
            if (read.clean) {
                EXPECT_FALSE(kept);
            } else {
                ASSERT_TRUE(kept);
                backup.resize(backupSize);
                EXPECT_EQ(backup, damaged);
            }
            EXPECT_EQ(KelvarCrvGUI_Uninitialize(hwnd), 1);
        }
    }
}

}  // namespace
