// The explorer: every GUI type driven through seeded random sequences of what users and hosts
// do (clicks, slider drags, keys, hovers and leaves, preset picks, saves and deletes answered
// either way, host pushes of every parameter, endpoint switches, factory presets, device
// changes through the test enumerator), in left-to-right and mirrored hosts at several scales,
// with the promises a user relies on checked after every step:
//   never dead - on a usable device with the master switch on, the effects the host leaves
//                available are enabled; switching the master off and on brings them back;
//   truthful   - the status word says what the switch shows, and neither claims effects the
//                device cannot run; a message names the device state that caused it;
//   quiet      - no callback for a host push or a device change; one per user change (the
//                channel count the page reports of its device is not counted);
//   tidy       - no tip after the pointer left the page; popups on the host's monitor;
//                no control outside the page;
//   kept       - a save that showed no error is in the registry and a fresh page lists it;
//   alive      - no crash, no hang, no dialog left open; windows and GDI objects back where
//                they were once the page is closed.
//
// Each GUI type runs from its own seed (the run's seed and the code), so one type replays on
// its own: a finding prints the seed, the type, the variant and the last steps, and the line
// that repeats it. A known fault is reported once per session and the session goes on; any
// other finding ends its session and fails the test. A session whose page did not give back
// its windows or GDI objects runs once more: a leak shows again, a cache made once does not. VEXA_EXPLORE_SEED sets the seed, VEXA_EXPLORE_STEPS the steps per type,
// VEXA_EXPLORE_TYPES a comma-separated list of codes, VEXA_EXPLORE_MINUTES runs round after
// round (seed, seed + 1, ...) for that long and reports every finding (scripts/explore.sh).
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "core/catalogue.h"
#include "core/control_table.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "presets/preset_format.h"
#include "presets/preset_store.h"
#include "presets/query_dialog.h"
#include "settings/notification_client.h"
#include "skin/dpi_scaler.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"
#include "dialog_driving.h"
#include "fake_enumerator.h"
#include "process_resources.h"
#include "progress_watchdog.h"
#include "test_support.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

// ---------------------------------------------------------------------------------------------
// Faults known and reported that the bounded run finds today. Each row names the fault, the
// invariant it breaks, the kind of finding and the GUI types it shows on; a finding that
// matches a row is reported and expected, any other fails the run. A row goes with its fix.
// No codes: any GUI type.

struct KnownFault {
    const char* fault;
    const char* invariant;
    const char* what;
    std::vector<std::string> codes;
    bool onlyMirrored = false;  // shows only in a right-to-left host
};

const std::vector<KnownFault> kKnownFaults = {
    // The builder's fixed geometry (653 units from x 1 on a page of 653): the page clips the
    // column, so nothing shows; the layout check allows it for the same reason.
    {"the surround page's separator line runs one pixel past the page's edge",
     "tidy",
     "outside the page",
     {"ZP20", "ZP01"}},
};

constexpr uint64_t kDefaultSeed = 0xE7A1024;
constexpr int kDefaultSteps = 28;
constexpr DWORD kHangMs = 30000;
constexpr size_t kKeptSteps = 24;

const wchar_t kRenderDevice[] = L"explorer-out";
const wchar_t kCaptureDevice[] = L"explorer-in";
const wchar_t kOtherDevice[] = L"explorer-other";
const wchar_t kMMDevices[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\";

// Each type's own seed, the same in every build, so that a type replays on its own.
uint64_t TypeSeed(uint64_t seed, const std::string& code)
{
    uint64_t h = 1469598103934665603ull ^ seed;
    for (char c : code) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

std::string Format(const char* fmt, ...)
{
    char buf[600];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

uint64_t EnvNumber(const char* name, uint64_t fallback)
{
    const char* v = getenv(name);
    return v && *v ? strtoull(v, nullptr, 0) : fallback;
}

// The 45 codes of the catalogue, in table order.
std::vector<std::string> AllCodes()
{
    std::vector<std::string> codes;
    for (size_t i = 0; i < GuiTypeCatalogueSize(); ++i) {
        const GuiTypeRecord& row = GuiTypeCatalogue()[i];
        if (!(row.flags & kGuiEdition2) || SelectPanelClass(row).panelClass == PanelClass::None) continue;
        const std::string code = Narrow(row.code);
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    return codes;
}

// ---------------------------------------------------------------------------------------------
// The last steps, for a finding, a crash or a hang.

struct StepLog {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::string header;
    std::atomic<long> progress{0};

    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
        if (lines.size() > kKeptSteps) lines.pop_front();
        ++progress;
    }
    void Start(const std::string& h)
    {
        std::lock_guard<std::mutex> lock(mutex);
        header = h;
        lines.clear();
        ++progress;
    }
    std::string Text(bool lock)
    {
        std::unique_lock<std::mutex> guard(mutex, std::defer_lock);
        if (lock) guard.lock();
        else (void)guard.try_lock();
        std::string out = header + "\n  last steps:\n";
        for (const std::string& l : lines) out += "    " + l + "\n";
        return out;
    }
};

StepLog g_steps;

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info)
{
    fprintf(stdout, "explorer: alive: crash, exception 0x%08lx at %p\n%s",
            static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode), info->ExceptionRecord->ExceptionAddress,
            g_steps.Text(false).c_str());
    fflush(stdout);
    // Ended here: under Wine the debugger that would start next waits for ever.
    TerminateProcess(GetCurrentProcess(), 4);
    return EXCEPTION_CONTINUE_SEARCH;
}

// ---------------------------------------------------------------------------------------------
// The user in front of every dialog: answers each as the step planned it, from another thread,
// after noting what it said and where it stood.

enum class DialogAnswer { Ok, Cancel };

struct SeenDialog {
    std::wstring texts;
    RECT rect = {};
    bool nameDialog = false, yesNo = false, message = false;
    DialogAnswer answer = DialogAnswer::Ok;
    std::wstring typed;
    HWND hwnd = nullptr;
    bool refused = false;  // the answer did not close it: it was cancelled
};

class DialogUser {
public:
    // Watches the calling thread, the pages' UI thread.
    DialogUser() = default;
    DialogUser(const DialogUser&) = delete;
    DialogUser& operator=(const DialogUser&) = delete;

    // Answers for the dialogs of the next step, in order; later ones get OK (a message) or
    // Cancel (a question).
    void Plan(std::vector<DialogAnswer> answers, std::wstring name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_plan.assign(answers.begin(), answers.end());
        m_name = std::move(name);
        m_seen.clear();
    }
    std::vector<SeenDialog> Seen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

private:
    // Runs on the watcher's thread for every dialog shown, on each of its looks.
    void Look(HWND dlg)
    {
        for (auto it = m_answered.begin(); it != m_answered.end();) {
            if (IsWindow(it->first)) {
                ++it;
                continue;
            }
            it = m_answered.erase(it);
        }
        auto answered = m_answered.find(dlg);
        if (answered != m_answered.end()) {
            // An answer the dialog refused (OK stays disabled for a name it will not take):
            // the user gives up with Cancel.
            if (GetTickCount64() - answered->second > 400) {
                PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(GetDlgItem(dlg, IDNO) ? IDNO : IDCANCEL, BN_CLICKED), 0);
                answered->second = GetTickCount64();
                std::lock_guard<std::mutex> lock(m_mutex);
                for (SeenDialog& d : m_seen)
                    if (d.hwnd == dlg) d.refused = true;
            }
            return;
        }
        Sleep(20);  // the dialog finishes its initialisation
        SeenDialog seen;
        GetWindowRect(dlg, &seen.rect);
        seen.texts = Texts(dlg);
        seen.nameDialog = GetDlgItem(dlg, IDC_QUERY_NAME) != nullptr;
        seen.yesNo = GetDlgItem(dlg, IDYES) != nullptr;
        seen.message = !seen.nameDialog && !seen.yesNo && GetDlgItem(dlg, IDCANCEL) == nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            seen.answer = m_plan.empty() ? (seen.message ? DialogAnswer::Ok : DialogAnswer::Cancel) : m_plan.front();
            if (!m_plan.empty()) m_plan.pop_front();
            if (seen.nameDialog && seen.answer == DialogAnswer::Ok) seen.typed = m_name;
        }
        if (seen.nameDialog && seen.answer == DialogAnswer::Ok)
            SendMessageW(GetDlgItem(dlg, IDC_QUERY_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(seen.typed.c_str()));
        int button = seen.answer == DialogAnswer::Ok ? (seen.yesNo ? IDYES : IDOK) : (seen.yesNo ? IDNO : IDCANCEL);
        if (seen.message) button = IDOK;
        PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        m_answered[dlg] = GetTickCount64();
        seen.hwnd = dlg;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back(seen);
    }

    std::mutex m_mutex;
    std::deque<DialogAnswer> m_plan;
    std::wstring m_name;
    std::vector<SeenDialog> m_seen;
    // The dialogs answered and when, on the watcher's thread only.
    std::map<HWND, ULONGLONG> m_answered;
    // Last: it looks at the dialogs only once the rest is there, and stops first.
    ModalWatcher m_watcher{ModalWatcher::EveryDialog{}, [this](HWND dlg) { Look(dlg); }};
};

// ---------------------------------------------------------------------------------------------
// Windows of the thread, as the checks look at them.

std::vector<HWND> ThreadTopLevel(const wchar_t* cls)
{
    struct Search {
        const wchar_t* cls;
        std::vector<HWND> found;
    } s{cls, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t c[64] = {};
            GetClassNameW(h, c, 64);
            if (_wcsicmp(c, s->cls) == 0 && IsWindowVisible(h)) s->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string RectText(const RECT& r) { return Format("(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom); }

// ---------------------------------------------------------------------------------------------
// What the explorer knows of the world it made: the device the page follows and what the host
// told the page.

struct DeviceModel {
    std::wstring id, guid;
    EDataFlow flow;
    int channels = 2;
    bool sysFx = true;
    bool present = true;
};

// The host's parameters that restrict effects, at the values that restrict none.
const std::map<int, int> kAllowingHostState = {{90, 0}, {168, 0}, {201, 0}, {207, 0}, {208, 0}};

struct Finding {
    std::string invariant, what, detail;
    std::string steps;  // the log as it stood
    bool mirrored = false;
};

const struct KnownFault* KnownFor(const std::string& code, const Finding& f, size_t* index);

struct Variant {
    bool rtl = false;
    int scale = 100;
};

// One GUI type's run.
class Exploration {
public:
    Exploration(const std::string& code, uint64_t seed, int steps, HostWindow& host, const Variant& variant)
        : m_code(code), m_seed(seed), m_steps(steps), m_host(host), m_variant(variant), m_rng(TypeSeed(seed, code))
    {
    }

    // The findings of the session: each known fault once, and the first other one, which ends it.
    std::vector<Finding> Run();
    int StepsRun() const { return m_stepsRun; }

private:
    uint32_t Below(uint32_t n) { return n ? static_cast<uint32_t>(m_rng() % n) : 0; }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    template <class T>
    const T& Pick(const std::vector<T>& v)
    {
        return v[Below(static_cast<uint32_t>(v.size()))];
    }
    void Log(const std::string& s) { g_steps.Add(Format("step %3d: ", m_step) + s); }

    bool Open();
    void Close();
    void Pump();
    void Key(UINT vk, bool shift = false);
    void Click(HWND h);
    // The pointer comes to the window: the one it was over hears that it left.
    void PointerTo(HWND h);
    DeviceModel& Followed() { return m_devices[m_followed]; }
    void SetSysFx(const DeviceModel& d);
    void Tell(const std::function<void()>& notify);

    // The step's action; returns what the checks need to know of it.
    struct Done {
        enum Kind { Host, Device, UserChange, UserMaybe, Quiet, Save, LeavePage } kind = Quiet;
        int changes = 1;  // user changes made (UserChange): callbacks expected when nothing refused
        int maxBatches = 1;
        bool multiPairs = false;  // a preset applied sends all its pairs in one callback
        std::wstring savedName;
    };
    Done Step();
    Done ClickControl();
    Done DragSlider();
    Done Keyboard();
    Done Hover(bool leave);
    // The pointer rests on a control while the host changes the page, then leaves the page.
    Done RestWhileTheHostChanges();
    Done PresetPick();
    Done SaveOrDelete();
    Done HostPush();
    Done DeviceChange();
    Done EndpointSwitch();
    Done AddFactoryPreset();
    Done PromptTechnology();
    Done MasterOffOn();

    // Checks.
    void Check(const Done& done, size_t batchesBefore, std::vector<Finding>& out);
    bool OracleUsable() const;
    bool OracleKnown() const { return m_devices.at(m_followed).present; }
    bool AcceptsOnlyStereo() const;
    int MasterId() const;
    HWND StatusWord() const;
    std::vector<HWND> EffectControls() const;
    bool DesignedOff(int id) const;
    bool HostAllows() const;

    std::string m_code;
    uint64_t m_seed;
    int m_steps;
    HostWindow& m_host;
    Variant m_variant;
    std::mt19937_64 m_rng;
    DialogUser m_user;
    CallbackRecorder m_recorder;
    HWND m_page = nullptr;
    CGuiContainer* m_panel = nullptr;
    std::string m_init;
    int m_step = 0, m_stepsRun = 0;
    std::map<std::wstring, DeviceModel> m_devices;
    std::wstring m_followed;
    std::map<int, int> m_hostState;
    HWND m_hover = nullptr;
    std::vector<RECT> m_popupRects;  // popups seen during the step
    int m_nameCounter = 0;
    FakeDeviceEnumerator m_fake;
};

// ---------------------------------------------------------------------------------------------
// Set-up

void Exploration::SetSysFx(const DeviceModel& d)
{
    const std::wstring key = std::wstring(kMMDevices) + (d.flow == eCapture ? L"Capture\\" : L"Render\\") + d.guid;
    SetDword(HKEY_LOCAL_MACHINE, key + L"\\FxProperties", kSysFxValue, d.sysFx ? 0 : 1);
}

bool Exploration::Open()
{
    const GuiTypeRecord* row = FindGuiTypeRecord(std::wstring(m_code.begin(), m_code.end()).c_str());
    const bool capture = row && (row->flags & kGuiCapture);
    const EDataFlow flow = capture ? eCapture : eRender;
    const int layout = row ? PanelLayoutOf(*row) : 0;
    const int family = row ? EffectFamilyOf(*row) : 0;
    // The device the page starts on mostly suits it; the other one is where the host may send it.
    int channels = (layout == 4 && (family == 5 || family == 6)) ? 6 : 2;
    const int counts[] = {1, 2, 4, 6, 8};
    if (Chance(0.3)) channels = counts[Below(5)];
    const std::wstring mainId = capture ? kCaptureDevice : kRenderDevice;
    m_devices[mainId] = {mainId, L"{e7e70000-0000-0000-0000-00000000000" + std::wstring(capture ? L"1}" : L"2}"), flow,
                         channels};
    m_devices[kOtherDevice] = {kOtherDevice, L"{e7e70000-0000-0000-0000-000000000003}", flow, 2};
    m_followed = mainId;
    for (auto& [id, d] : m_devices) {
        m_fake.AddDevice(id, d.guid, d.flow, DeviceFormat(static_cast<WORD>(d.channels)));
        SetSysFx(d);
    }
    m_fake.SetDefault(mainId);

    if (m_variant.scale != 100)
        SetDword(HKEY_LOCAL_MACHINE, L"Software\\Corvane\\Audio\\GUI_INFORMATION", L"CplScalingFactor",
                 m_variant.scale);
    m_init = m_code + (capture ? ";APOCaptureGFX;" : ";APORenderGFX;") + Narrow(mainId);
    m_page = KelvarCrvGUI_Initialize(m_host.hwnd(), m_init.c_str(), 0, &CallbackRecorder::Callback, &m_recorder);
    m_panel = m_page ? FindPanel(m_page) : nullptr;
    if (!m_panel) return false;
    SetForegroundWindow(m_host.hwnd());
    // The host sends what it keeps for the endpoint: nothing restricts the effects, and they are on.
    for (const auto& [id, value] : kAllowingHostState) KelvarCrvGUI_SetParameter(m_page, id, value);
    m_hostState = kAllowingHostState;
    KelvarCrvGUI_SetParameter(m_page, MasterId(), 1);
    Pump();
    return true;
}

void Exploration::Close()
{
    if (m_page) KelvarCrvGUI_Uninitialize(m_page);
    m_page = nullptr;
    m_panel = nullptr;
    Pump();
    for (auto& [id, d] : m_devices) {
        const std::wstring key = std::wstring(kMMDevices) + (d.flow == eCapture ? L"Capture\\" : L"Render\\") + d.guid;
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
    }
}

// Dispatches what is pending the way a host's loop does, dialog navigation included.
void Exploration::Pump()
{
    MSG msg;
    for (int round = 0; round < 2; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (IsDialogMessageW(m_host.hwnd(), &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (round == 0) Sleep(1);
    }
}

void Exploration::Key(UINT vk, bool shift)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[vk] = 0x80;
    SetKeyboardState(keys);
    HWND target = GetFocus() ? GetFocus() : m_host.hwnd();
    PostMessageW(target, WM_KEYDOWN, vk, 1);
    Pump();
    keys[VK_SHIFT] = keys[vk] = 0;
    SetKeyboardState(keys);
    PostMessageW(GetFocus() ? GetFocus() : target, WM_KEYUP, vk, 0xC0000001);
    Pump();
}

void Exploration::PointerTo(HWND h)
{
    if (m_hover && m_hover != h && IsWindow(m_hover)) SendMessageW(m_hover, WM_MOUSELEAVE, 0, 0);
    m_hover = h;
}

void Exploration::Click(HWND h)
{
    RECT rc;
    GetClientRect(h, &rc);
    const LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    PointerTo(h);
    SendMessageW(h, WM_MOUSEMOVE, 0, at);
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(h, WM_LBUTTONUP, 0, at);
    m_hover = h;
    Pump();
}

// What the audio service tells of a change, from its own thread; returns once the page took it.
void Exploration::Tell(const std::function<void()>& notify)
{
    std::thread(notify).join();
    PumpUntil([] { return g_nDeviceIdCopies.load() == 0; }, 2000);
    Pump();
}

// ---------------------------------------------------------------------------------------------
// The page as the user sees it

int Exploration::MasterId() const
{
    if (m_panel && m_panel->PanelLayout() == 3) return IDC_CAPTURE_ON;
    if (m_page && !::GetDlgItem(m_page, IDC_RENDER_ON) && ::GetDlgItem(m_page, IDC_EQ_ON)) return IDC_EQ_ON;
    return IDC_RENDER_ON;
}

HWND Exploration::StatusWord() const
{
    const std::wstring on = LoadUiString(IDS_ON).GetString(), off = LoadUiString(IDS_OFF).GetString();
    for (HWND h = GetWindow(m_page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t text[32] = {};
        GetWindowTextW(h, text, 32);
        if (IsWindowVisible(h) && (text == on || text == off)) return h;
    }
    return nullptr;
}

// The page's visible effect controls: switches other than the master, boxes, radios, sliders.
std::vector<HWND> Exploration::EffectControls() const
{
    std::vector<HWND> out;
    for (HWND h = GetWindow(m_page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(h);
        const ControlRow* row = FindControlRow(id);
        if (!row || !IsWindowVisible(h) || id == MasterId() || id == IDC_JACK_POPUP) continue;
        if (row->kind == ControlKind::Check || row->kind == ControlKind::Radio || row->kind == ControlKind::Slider ||
            row->kind == ControlKind::Switch)
            out.push_back(h);
    }
    return out;
}

bool Exploration::HostAllows() const
{
    for (const auto& [id, value] : kAllowingHostState)
        if (m_hostState.count(id) == 0 || m_hostState.at(id) != value) return false;
    // Presets store the recording mode and the capture-disabled mark, so an applied preset
    // sets them as the host would.
    return PanelProbe(m_panel).State(IDP_RECORDING_MODE) == 0 && PanelProbe(m_panel).State(IDP_CAPTURE_DISABLED) == 0;
}

// Effects that are off by design while the host allows everything: a mode of an effect that is
// off, and what internal speakers cannot use.
bool Exploration::DesignedOff(int id) const
{
    auto checked = [this](int other) {
        HWND h = ::GetDlgItem(m_page, other);
        return h && SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    if (id == IDC_LEVELER_NORMAL || id == IDC_LEVELER_MIDNIGHT) return !checked(IDC_LEVELER);
    if (id == IDC_BEAM_SINGLE || id == IDC_BEAM_CONFERENCE || id == IDC_BEAM_AUTO) return !checked(IDC_BEAM);
    const int f = m_panel->EffectFamily(), layout = m_panel->PanelLayout();
    const bool deviceRules = (f == 1 || f == 3 || f == 6 || f == 7) && (layout == 0 || layout == 4);
    if (deviceRules && (id == IDC_SPACE || id == IDC_BASS_BOOST)) return true;
    // EssTamer of the older microphone families is for headsets only.
    if (layout == 3 && f != 7 && id == IDC_SIBILANCE) return true;
    return false;
}

// The device the page follows can run its effects (the rule a user reads in the guide).
bool Exploration::OracleUsable() const
{
    const DeviceModel& d = m_devices.at(m_followed);
    if (!d.present || !d.sysFx) return false;
    const int f = m_panel->EffectFamily(), layout = m_panel->PanelLayout(), c = d.channels;
    const bool even = c == 2 || c == 4 || c == 6 || c == 8;
    if ((f == 5 || f == 6) && (layout == 1 || layout == 2)) return even;
    if ((f == 5 || f == 6) && layout == 4) return even && c != 2;
    if (layout == 3) return true;
    return c == 2;
}

bool Exploration::AcceptsOnlyStereo() const
{
    const int f = m_panel->EffectFamily(), layout = m_panel->PanelLayout();
    const bool moreChannels = (f == 5 || f == 6) && (layout == 1 || layout == 2 || layout == 4);
    return layout != 3 && !moreChannels;
}

// ---------------------------------------------------------------------------------------------
// Steps

// Visible enabled children whose row is of one of the kinds.
std::vector<HWND> Usable(HWND page, std::initializer_list<ControlKind> kinds)
{
    std::vector<HWND> out;
    for (HWND h = GetWindow(page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        const ControlRow* row = FindControlRow(GetDlgCtrlID(h));
        if (row && IsWindowVisible(h) && IsWindowEnabled(h) &&
            std::find(kinds.begin(), kinds.end(), row->kind) != kinds.end())
            out.push_back(h);
    }
    return out;
}

bool Checked(HWND h) { return h && SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED; }

int LegalValue(int id, std::mt19937_64& rng);

Exploration::Done Exploration::Step()
{
    const uint32_t r = Below(100);
    if (r < 24) return ClickControl();
    if (r < 31) return DragSlider();
    if (r < 40) return Keyboard();
    if (r < 46) return Hover(false);
    if (r < 50) return RestWhileTheHostChanges();
    if (r < 55) return Hover(true);
    if (r < 59) return PresetPick();
    if (r < 66) return SaveOrDelete();
    if (r < 80) return HostPush();
    if (r < 88) return DeviceChange();
    if (r < 91) return EndpointSwitch();
    if (r < 93) return AddFactoryPreset();
    if (r < 95) return PromptTechnology();
    return MasterOffOn();
}

Exploration::Done Exploration::ClickControl()
{
    const std::vector<HWND> targets = Usable(m_page, {ControlKind::Check, ControlKind::Radio, ControlKind::Switch});
    Done done;
    if (targets.empty()) {
        Log("click: nothing enabled to click");
        done.kind = Done::Quiet;
        return done;
    }
    HWND h = Pick(targets);
    const int id = GetDlgCtrlID(h);
    Log(Format("click %d (%s)", id, Checked(h) ? "checked" : "clear"));
    m_user.Plan({DialogAnswer::Ok}, L"");
    Click(h);
    // The jack-popup box only writes its registry value.
    done.kind = id == IDC_JACK_POPUP ? Done::UserMaybe : Done::UserChange;
    done.maxBatches = 0;
    return done;
}

Exploration::Done Exploration::DragSlider()
{
    const std::vector<HWND> sliders = Usable(m_page, {ControlKind::Slider});
    Done done;
    done.kind = Done::UserMaybe;
    if (sliders.empty()) {
        Log("drag: no enabled slider");
        done.maxBatches = 0;
        return done;
    }
    HWND h = Pick(sliders);
    RECT rc;
    GetClientRect(h, &rc);
    const int moves = 1 + static_cast<int>(Below(3));
    std::string path;
    auto at = [&](int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); };
    int x = rc.right / 2, y = rc.bottom / 2;
    m_user.Plan({DialogAnswer::Ok}, L"");
    PointerTo(h);
    SendMessageW(h, WM_MOUSEMOVE, 0, at(x, y));
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
    for (int i = 0; i < moves; ++i) {
        x = static_cast<int>(Below(static_cast<uint32_t>(rc.right + 1)));
        y = static_cast<int>(Below(static_cast<uint32_t>(rc.bottom + 1)));
        path += Format(" (%d,%d)", x, y);
        SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, at(x, y));
        // The value tip follows the thumb and must stay on the screen.
        for (HWND hint : ThreadTopLevel(L"CrvGuiSliderHint")) {
            RECT r;
            GetWindowRect(hint, &r);
            m_popupRects.push_back(r);
        }
    }
    SendMessageW(h, WM_LBUTTONUP, 0, at(x, y));
    m_hover = h;
    Pump();
    Log(Format("drag slider %d from the middle through%s", GetDlgCtrlID(h), path.c_str()));
    done.maxBatches = moves + 1;
    return done;
}

Exploration::Done Exploration::Keyboard()
{
    Done done;
    done.kind = Done::UserMaybe;
    HWND focus = GetFocus();
    if (!focus || !IsChild(m_page, focus)) {
        const std::vector<HWND> stops = Usable(m_page, {ControlKind::Check, ControlKind::Radio, ControlKind::Switch,
                                                        ControlKind::Slider, ControlKind::Combo, ControlKind::Button});
        if (stops.empty()) {
            Log("keyboard: nothing to focus");
            done.maxBatches = 0;
            return done;
        }
        focus = Pick(stops);
        SetFocus(focus);
        Log(Format("focus %d", GetDlgCtrlID(focus)));
    }
    struct K {
        UINT vk;
        bool shift;
        const char* name;
    };
    const std::vector<K> keys = {{VK_TAB, false, "Tab"},   {VK_TAB, true, "Shift+Tab"}, {VK_SPACE, false, "Space"},
                                 {VK_LEFT, false, "Left"}, {VK_RIGHT, false, "Right"},  {VK_UP, false, "Up"},
                                 {VK_DOWN, false, "Down"}};
    const K& k = Pick(keys);
    const int id = GetDlgCtrlID(focus);
    const ControlRow* row = FindControlRow(id);
    // A key on a save or delete button would ask a question: those are the save step's.
    if (k.vk == VK_SPACE && (id == IDC_SAVE_PRESET || id == IDC_DELETE_PRESET || id == IDC_PRESET_LIST)) {
        Log(Format("keyboard: Space skipped on %d", id));
        done.maxBatches = 0;
        return done;
    }
    const bool wasChecked = Checked(focus);
    Log(Format("key %s on %d", k.name, id));
    m_user.Plan({DialogAnswer::Ok}, L"");
    Key(k.vk, k.shift);
    if (k.vk == VK_TAB) done.maxBatches = 0;
    // An arrow in the preset list picks and applies the next preset.
    done.multiPairs = id == IDC_PRESET_LIST;
    // Space on a box or a switch changes it: that is one change.
    if (k.vk == VK_SPACE && row && (row->kind == ControlKind::Check || row->kind == ControlKind::Switch) &&
        IsWindow(focus) && Checked(focus) != wasChecked) {
        done.kind = Done::UserChange;
        done.changes = 1;
    }
    return done;
}

Exploration::Done Exploration::Hover(bool leave)
{
    Done done;
    if (leave) {
        Log(Format("pointer leaves the page (from %d)", m_hover ? GetDlgCtrlID(m_hover) : 0));
        if (m_hover && IsWindow(m_hover)) SendMessageW(m_hover, WM_MOUSELEAVE, 0, 0);
        if (m_hover != m_page) SendMessageW(m_page, WM_MOUSELEAVE, 0, 0);
        m_hover = nullptr;
        Pump();
        done.kind = Done::LeavePage;
        done.maxBatches = 0;
        return done;
    }
    std::vector<HWND> children;
    for (HWND h = GetWindow(m_page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (IsWindowVisible(h)) children.push_back(h);
    // A disabled control gets no mouse input: the page under it does.
    std::vector<HWND> controls;
    for (HWND h : children)
        if (FindControlRow(GetDlgCtrlID(h))) controls.push_back(h);
    HWND over =
        children.empty() || Chance(0.1) ? nullptr : Pick(!controls.empty() && Chance(0.7) ? controls : children);
    HWND target = over && IsWindowEnabled(over) ? over : m_page;
    POINT pt;
    if (over) {
        RECT rc;
        GetClientRect(over, &rc);
        pt = {rc.right / 2, rc.bottom / 2};
        if (target == m_page) MapWindowPoints(over, m_page, &pt, 1);
    } else {
        RECT rc;
        GetClientRect(m_page, &rc);
        pt = {static_cast<LONG>(Below(static_cast<uint32_t>(rc.right))),
              static_cast<LONG>(Below(static_cast<uint32_t>(rc.bottom)))};
    }
    Log(Format("hover %s %d at (%ld,%ld)", target == m_page ? "page over" : "control", over ? GetDlgCtrlID(over) : 0,
               pt.x, pt.y));
    PointerTo(target);
    SendMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    Pump();
    done.kind = Done::Quiet;
    done.maxBatches = 0;
    return done;
}

Exploration::Done Exploration::RestWhileTheHostChanges()
{
    std::vector<HWND> controls;
    for (HWND h = GetWindow(m_page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (IsWindowVisible(h) && FindControlRow(GetDlgCtrlID(h))) controls.push_back(h);
    // The user reads a tip: the pointer goes on until one shows, over a few controls at most
    // (a disabled one's mouse input goes to the page under it).
    for (int tries = 0; tries < 6 && !controls.empty(); ++tries) {
        HWND over = Pick(controls);
        HWND target = IsWindowEnabled(over) ? over : m_page;
        RECT rc;
        GetClientRect(over, &rc);
        POINT pt = {rc.right / 2, rc.bottom / 2};
        if (target == m_page) MapWindowPoints(over, m_page, &pt, 1);
        Log(Format("pointer rests on %d", GetDlgCtrlID(over)));
        PointerTo(target);
        SendMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
        Pump();
        if (!ThreadTopLevel(L"tooltips_class32").empty()) break;
    }
    // Effects off, another output, or any other value.
    const int id = Chance(0.4) ? MasterId() : (Chance(0.5) ? IDP_OUTPUT_DEVICE_TYPE : IDC_BASS_MODE_GLOBAL);
    const int value = id == MasterId() ? 0 : LegalValue(id, m_rng);
    Log(Format("host sets %d = %d", id, value));
    KelvarCrvGUI_SetParameter(m_page, id, value);
    if (kAllowingHostState.count(id)) m_hostState[id] = value;
    Pump();
    Done done = Hover(true);
    return done;
}

Exploration::Done Exploration::PresetPick()
{
    Done done;
    done.kind = Done::UserMaybe;
    done.multiPairs = true;
    HWND combo = ::GetDlgItem(m_page, IDC_PRESET_LIST);
    const int count = combo ? static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0)) : 0;
    if (!combo || !IsWindowEnabled(combo) || count <= 0) {
        Log("preset pick: no list or no preset");
        done.maxBatches = 0;
        return done;
    }
    const int index = static_cast<int>(Below(static_cast<uint32_t>(count)));
    Log(Format("pick preset %d of %d", index, count));
    m_user.Plan({DialogAnswer::Ok}, L"");
    SendMessageW(combo, CB_SETCURSEL, index, 0);
    SendMessageW(m_page, WM_COMMAND, MAKEWPARAM(IDC_PRESET_LIST, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    Pump();
    return done;
}

Exploration::Done Exploration::SaveOrDelete()
{
    Done done;
    done.kind = Done::UserMaybe;
    done.multiPairs = true;
    HWND save = ::GetDlgItem(m_page, IDC_SAVE_PRESET), del = ::GetDlgItem(m_page, IDC_DELETE_PRESET);
    const bool canSave = save && IsWindowEnabled(save) && IsWindowVisible(save);
    const bool canDelete = del && IsWindowEnabled(del) && IsWindowVisible(del);
    if (!canSave && !canDelete) {
        Log("save/delete: both unavailable");
        done.maxBatches = 0;
        return done;
    }
    if (canSave && (!canDelete || Chance(0.7))) {
        std::vector<std::wstring> names = {L"Evening", L"Explorer " + std::to_wstring(++m_nameCounter), L"Late Show"};
        for (const std::wstring& n : ComboItems(::GetDlgItem(m_page, IDC_PRESET_LIST))) names.push_back(n);
        const std::wstring name = Pick(names);
        const DialogAnswer first = Chance(0.8) ? DialogAnswer::Ok : DialogAnswer::Cancel;
        const DialogAnswer second = Chance(0.7) ? DialogAnswer::Ok : DialogAnswer::Cancel;
        Log(Format("save as \"%s\": name dialog %s, then %s", Narrow(name).c_str(),
                   first == DialogAnswer::Ok ? "OK" : "Cancel", second == DialogAnswer::Ok ? "OK" : "Cancel"));
        m_user.Plan({first, second}, name);
        Click(save);
        done.kind = Done::Save;
        done.savedName = name;
        return done;
    }
    const DialogAnswer answer = Chance(0.6) ? DialogAnswer::Ok : DialogAnswer::Cancel;
    Log(Format("delete, answered %s", answer == DialogAnswer::Ok ? "Yes" : "No"));
    m_user.Plan({answer}, L"");
    Click(del);
    return done;
}

// A legal value of each parameter the header names.
int LegalValue(int id, std::mt19937_64& rng)
{
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    switch (id) {
    case IDP_OUTPUT_DEVICE_TYPE: {
        const int types[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 20, 39, 40, 59};
        return types[below(13)];
    }
    case IDP_INPUT_DEVICE_TYPE: {
        const int types[] = {-1, 0, 2, 4, 6, 7, 8, 9, 10, 40, 59};
        return types[below(11)];
    }
    case IDP_TUNING_INDEX: return below(6);
    case IDC_BEAM_SINGLE: return below(3);
    case IDC_DIALOG_AMOUNT: return below(101) - 50;
    case IDP_CHANGE_PROBE:
    case IDP_STATE_REFRESH: return below(1000);
    case IDP_PRESET_INDEX: return below(5) - 1;
    default: break;
    }
    if (id >= IDC_BAND_FIRST && id <= IDC_BAND_LAST) return below(121) - 60;
    const ControlRow* row = FindControlRow(id);
    if (row && row->kind == ControlKind::Slider) return below(101);
    return below(2);
}

Exploration::Done Exploration::HostPush()
{
    static const std::vector<int> ids = [] {
        std::vector<int> v = {90, 91, 150, 168, 169, 170, 201, 207, 208, 164, 165, 172, 176, 177, 178, 179, 180, 181};
        for (int i = 101; i <= 118; ++i) v.push_back(i);
        for (int i = 130; i <= 139; ++i) v.push_back(i);
        for (int i = 160; i <= 167; ++i) v.push_back(i);
        for (int i = 182; i <= 193; ++i) v.push_back(i);
        for (int i : {175, 202, 203, 204}) v.push_back(i);
        return v;
    }();
    // The host's restricting parameters come back to what allows everything half of the time.
    int id = Pick(ids);
    int value = LegalValue(id, m_rng);
    // A host that restricted an effect lifts it again now and then.
    if (!HostAllows() && Chance(0.3))
        for (const auto& [hostId, allowing] : kAllowingHostState)
            if (m_hostState[hostId] != allowing) {
                id = hostId;
                value = allowing;
                break;
            }
    if (kAllowingHostState.count(id) && Chance(0.5)) value = kAllowingHostState.at(id);
    Log(Format("host sets %d = %d", id, value));
    KelvarCrvGUI_SetParameter(m_page, id, value);
    if (kAllowingHostState.count(id)) m_hostState[id] = value;
    Pump();
    Done done;
    done.kind = Done::Host;
    return done;
}

Exploration::Done Exploration::DeviceChange()
{
    DeviceModel& d = Followed();
    const std::wstring id = d.id;
    const uint32_t r = Below(4);
    if (!d.present || r == 0) {
        if (d.present) {
            Log(Format("endpoint %s gone", Narrow(id).c_str()));
            d.present = false;
            m_fake.SetState(id, DEVICE_STATE_NOTPRESENT, E_NOTFOUND);
            Tell([&] {
                m_fake.NotifyDeviceStateChanged(id, DEVICE_STATE_NOTPRESENT);
                m_fake.NotifyDeviceRemoved(id);
            });
        } else {
            Log(Format("endpoint %s back", Narrow(id).c_str()));
            d.present = true;
            m_fake.SetState(id, DEVICE_STATE_ACTIVE, S_OK);
            Tell([&] {
                m_fake.NotifyDeviceAdded(id);
                m_fake.NotifyDeviceStateChanged(id, DEVICE_STATE_ACTIVE);
                m_fake.NotifyPropertyValueChanged(id);
            });
        }
    } else if (r == 1) {
        d.sysFx = !d.sysFx;
        Log(Format("system effects %s on %s", d.sysFx ? "on" : "off", Narrow(id).c_str()));
        SetSysFx(d);
        Tell([&] { m_fake.NotifyPropertyValueChanged(id); });
    } else {
        const int counts[] = {1, 2, 2, 4, 6, 8};
        d.channels = counts[Below(6)];
        Log(Format("%s now has %d channels", Narrow(id).c_str(), d.channels));
        m_fake.SetFormat(id, DeviceFormat(static_cast<WORD>(d.channels)));
        Tell([&] { m_fake.NotifyPropertyValueChanged(id); });
    }
    Done done;
    done.kind = Done::Device;
    return done;
}

// The host points the page at the other endpoint; its format then reaches the page as a
// property change, as it does when the audio service opens it.
Exploration::Done Exploration::EndpointSwitch()
{
    for (const auto& [id, d] : m_devices)
        if (id != m_followed) {
            m_followed = id;
            break;
        }
    const std::wstring id = m_followed;
    Log(Format("host switches the page to endpoint %s", Narrow(id).c_str()));
    KelvarCrvGUI_SetProperty(m_page, 0, kPropertyEndpoint, id.c_str());
    Tell([&] { m_fake.NotifyPropertyValueChanged(id); });
    Done done;
    done.kind = Done::Device;
    return done;
}

Exploration::Done Exploration::AddFactoryPreset()
{
    std::vector<int32_t> ids, values;
    for (HWND h : EffectControls()) {
        if (ids.size() >= 3 || !Chance(0.5)) continue;
        const int id = GetDlgCtrlID(h);
        const ControlRow* row = FindControlRow(id);
        if (!row || !row->bSent || row->kind == ControlKind::Radio) continue;
        ids.push_back(id);
        values.push_back(LegalValue(id, m_rng));
    }
    const std::wstring name = L"Factory " + std::to_wstring(Below(4));
    std::string pairs;
    for (size_t i = 0; i < ids.size(); ++i) pairs += Format(" %d=%d", ids[i], values[i]);
    Log(Format("host adds factory preset \"%s\":%s", Narrow(name).c_str(), pairs.c_str()));
    KelvarCrvGUI_AddPreset(m_page, name.c_str(), static_cast<int32_t>(ids.size()), ids.data(), values.data());
    Pump();
    Done done;
    done.kind = Done::Host;
    return done;
}

Exploration::Done Exploration::PromptTechnology()
{
    const DialogAnswer answer = Chance(0.5) ? DialogAnswer::Ok : DialogAnswer::Cancel;
    Log(Format("host asks to switch technologies, answered %s", answer == DialogAnswer::Ok ? "OK" : "Cancel"));
    m_user.Plan({answer}, L"");
    int32_t dontRemind = 0;
    KelvarCrvGUI_PromptTechnologyChange(m_page, L"VexaSpace", L"VexaStereo", &dontRemind);
    Pump();
    Done done;
    done.kind = Done::Host;
    return done;
}

Exploration::Done Exploration::MasterOffOn()
{
    Done done;
    HWND master = ::GetDlgItem(m_page, MasterId());
    if (!master || !IsWindowVisible(master) || !IsWindowEnabled(master)) {
        Log("master: no switch to use");
        done.kind = Done::Quiet;
        done.maxBatches = 0;
        return done;
    }
    const int clicks = Checked(master) ? 2 : 1;
    Log(Format("master switch %s", clicks == 2 ? "off and on" : "on"));
    m_user.Plan({DialogAnswer::Ok, DialogAnswer::Ok}, L"");
    for (int i = 0; i < clicks; ++i) Click(master);
    done.kind = Done::UserChange;
    done.changes = clicks;
    return done;
}

// ---------------------------------------------------------------------------------------------
// Checks

void Exploration::Check(const Done& done, size_t batchesBefore, std::vector<Finding>& out)
{
    auto find = [&](const char* invariant, const char* what, const std::string& detail) {
        out.push_back({invariant, what, detail, "", false});
    };
    const std::vector<SeenDialog> dialogs = m_user.Seen();
    const DeviceModel& dev = m_devices.at(m_followed);
    HWND master = ::GetDlgItem(m_page, MasterId());
    const bool switchOn = Checked(master);

    // alive
    if (!IsWindow(m_page) || FindPanel(m_page) != m_panel)
        return find("alive", "page gone", "the page window went away");
    if (!ThreadTopLevel(L"#32770").empty())
        return find("alive", "dialog left open", "a dialog is still open after the step");

    // quiet
    [&] {
        // The channel count is the page's news of the device (at creation and each re-layout
        // of the speaker area), not a change: it is left out.
        std::vector<Pairs> batches;
        for (size_t i = batchesBefore; i < m_recorder.batches.size(); ++i) {
            const Pairs& b = m_recorder.batches[i];
            if (!(b.size() == 1 && b[0].first == IDP_CHANNEL_COUNT)) batches.push_back(b);
        }
        int messages = 0;
        for (const SeenDialog& d : dialogs) messages += d.message;
        const int n = static_cast<int>(batches.size());
        std::string sent;
        for (const Pairs& b : batches) {
            sent += " [";
            for (const auto& [id, v] : b) sent += Format(" %d=%d", id, v);
            sent += " ]";
        }
        switch (done.kind) {
        case Done::Host:
        case Done::Device:
            if (n) return find("quiet", "callback for a push", Format("%d callbacks:%s", n, sent.c_str()));
            break;
        case Done::UserChange:
            if (n + messages != done.changes)
                return find(
                    "quiet", "callbacks per change",
                    Format("%d changes, %d messages, %d callbacks:%s", done.changes, messages, n, sent.c_str()));
            break;
        default:
            if (n > done.maxBatches)
                return find("quiet", "callbacks per change",
                            Format("at most %d callbacks, %d:%s", done.maxBatches, n, sent.c_str()));
            break;
        }
        if (!done.multiPairs)
            for (const Pairs& b : batches)
                if (b.size() != 1)
                    return find("quiet", "callbacks per change", "one change sent as several pairs:" + sent);
    }();

    // truthful: a message about the device names its state
    [&] {
        const std::wstring stereoOnly = LoadUiString(IDS_STEREO_ONLY).GetString();
        const std::wstring fxOff = LoadUiString(IDS_DEVICE_DISABLED).GetString();
        if (OracleKnown())
            for (const SeenDialog& d : dialogs) {
                const std::string state =
                    Format("%d channels, system effects %s", dev.channels, dev.sysFx ? "on" : "off");
                if (d.texts.find(stereoOnly) != std::wstring::npos &&
                    (!AcceptsOnlyStereo() || !dev.sysFx || OracleUsable()))
                    return find("truthful", "message", "\"" + Narrow(stereoOnly) + "\" with " + state);
                if (d.texts.find(fxOff) != std::wstring::npos && dev.sysFx)
                    return find("truthful", "message", "\"" + Narrow(fxOff) + "\" with " + state);
            }
    }();

    // tidy
    [&] {
        MONITORINFO mi = {};
        mi.cbSize = sizeof mi;
        GetMonitorInfoW(MonitorFromWindow(m_host.hwnd(), MONITOR_DEFAULTTONEAREST), &mi);
        for (const SeenDialog& d : dialogs)
            if (!Inside(d.rect, mi.rcMonitor))
                return find("tidy", "popup off the monitor",
                            "dialog at " + RectText(d.rect) + " on a monitor " + RectText(mi.rcMonitor) + ": " +
                                Narrow(d.texts));
        std::vector<RECT> popups = m_popupRects;
        for (const wchar_t* cls : {L"tooltips_class32", L"CrvGuiSliderHint"})
            for (HWND h : ThreadTopLevel(cls)) {
                RECT r;
                GetWindowRect(h, &r);
                popups.push_back(r);
                if (done.kind == Done::LeavePage)
                    return find("tidy", "tip after leave",
                                Format("a %s window still shows at ", Narrow(cls).c_str()) + RectText(r));
            }
        for (const RECT& r : popups)
            if (!Inside(r, mi.rcMonitor)) return find("tidy", "popup off the monitor", "popup at " + RectText(r));
        RECT page;
        GetClientRect(m_page, &page);
        for (HWND h = GetWindow(m_page, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            const RECT r = RectInParent(h);
            if (IsWindowVisible(h) && r.right > r.left && !Inside(r, page))
                return find("tidy", "outside the page",
                            Format("control %d at ", GetDlgCtrlID(h)) + RectText(r) + " in a page " + RectText(page));
        }
    }();

    // truthful: the status word, the switch and the device
    [&] {
        if (HWND status = StatusWord(); status && OracleKnown()) {
            wchar_t text[32] = {};
            GetWindowTextW(status, text, 32);
            const bool statusOn = LoadUiString(IDS_ON) == text;
            if (statusOn != switchOn || (statusOn && !OracleUsable()))
                return find(
                    "truthful", "status word",
                    Format("status \"%s\", switch %s, device %d channels, system effects %s", Narrow(text).c_str(),
                           switchOn ? "on" : "off", dev.channels, dev.sysFx ? "on" : "off"));
        }
        if (master && switchOn && OracleKnown() && !OracleUsable())
            return find("truthful", "switch",
                        Format("the switch shows on with %d channels, system effects %s", dev.channels,
                               dev.sysFx ? "on" : "off"));
    }();

    // never dead
    [&] {
        if (master && switchOn && OracleKnown() && OracleUsable() && HostAllows()) {
            std::string dead;
            for (HWND h : EffectControls())
                if (!IsWindowEnabled(h) && !DesignedOff(GetDlgCtrlID(h))) dead += Format(" %d", GetDlgCtrlID(h));
            if (!dead.empty())
                return find("never dead", "effect disabled",
                            "usable device, switch on, host allows all; disabled:" + dead);
        }
    }();

    // kept
    [&] {
        if (done.kind == Done::Save) {
            const SeenDialog* named = nullptr;
            bool refused = false;
            for (const SeenDialog& d : dialogs) {
                if (d.nameDialog && d.answer == DialogAnswer::Ok && !d.refused && !named) named = &d;
                else if (d.message || d.refused || d.answer != DialogAnswer::Ok) refused = true;
            }
            if (named && !refused) {
                const std::wstring name = named->typed;
                std::vector<uint8_t> bytes;
                HKEY key;
                const std::wstring value = L"Presets" + std::to_wstring(PanelProbe(m_panel).Preset().set);
                const CString& strPath = PanelProbe(m_panel).Settings().path;
                if (RegOpenKeyExW(HKEY_CURRENT_USER, strPath.GetString(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
                    DWORD size = 0;
                    if (RegQueryValueExW(key, value.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
                        bytes.resize(size);
                        RegQueryValueExW(key, value.c_str(), nullptr, nullptr, bytes.data(), &size);
                    }
                    RegCloseKey(key);
                }
                bool stored = false;
                for (const PresetRecord& r : ReadPresetValue(bytes, m_panel->EffectFamily()).records)
                    stored |=
                        PresetNamesEqual(CString(std::wstring(r.name.begin(), r.name.end()).c_str()), name.c_str());
                if (!stored)
                    return find("kept", "not in the registry",
                                "saved \"" + Narrow(name) + "\" is not in " + Narrow(value));
                HWND fresh = KelvarCrvGUI_Initialize(m_host.hwnd(), m_init.c_str(), 0, nullptr, nullptr);
                const std::vector<std::wstring> items =
                    fresh ? ComboItems(::GetDlgItem(fresh, IDC_PRESET_LIST)) : std::vector<std::wstring>{};
                if (fresh) KelvarCrvGUI_Uninitialize(fresh);
                Pump();
                bool listed = false;
                for (const std::wstring& item : items) listed |= PresetNamesEqual(item.c_str(), name.c_str());
                if (!listed)
                    return find("kept", "not listed", "a fresh page does not list the saved \"" + Narrow(name) + "\"");
            }
        }
    }();
}

std::vector<Finding> Exploration::Run()
{
    ScopedFakeEnumerator use(m_fake);
    std::vector<Finding> findings;
    g_steps.Start(Format("explorer: seed %" PRIu64 ", GUI type %s, %s host at %d %%", m_seed, m_code.c_str(),
                         m_variant.rtl ? "right-to-left" : "left-to-right", m_variant.scale));
    m_step = 0;
    m_user.Plan({}, L"");
    const bool opened = Open();
    Log(Format("open \"%s\" on %d channels; host sends 90, 168, 201, 207, 208 = 0 and the master switch on",
               m_code.c_str(), m_devices.count(m_followed) ? Followed().channels : 0));
    if (!opened) {
        findings.push_back({"alive", "not created", "the page was not created", g_steps.Text(true), false});
        Close();
        return findings;
    }
    // Opening, the page tells the host the channel count.
    // A known fault is reported once and the session goes on; any other finding ends it.
    std::set<size_t> knownSeen;
    bool stop = false;
    auto take = [&](std::vector<Finding>& fresh) {
        for (Finding& f : fresh) {
            f.mirrored = m_variant.rtl;
            size_t row = 0;
            const bool known = KnownFor(m_code, f, &row) != nullptr;
            if (known && !knownSeen.insert(row).second) continue;
            stop |= !known;
            f.steps = g_steps.Text(true);
            findings.push_back(f);
        }
        fresh.clear();
    };
    std::vector<Finding> fresh;
    Done start;
    start.kind = Done::Device;
    Check(start, 0, fresh);
    take(fresh);
    for (m_step = 1; !stop && m_step <= m_steps; ++m_step) {
        m_popupRects.clear();
        m_user.Plan({}, L"");
        const size_t before = m_recorder.batches.size();
        const Done done = Step();
        ++m_stepsRun;
        Check(done, before, fresh);
        take(fresh);
    }
    Close();
    return findings;
}

// ---------------------------------------------------------------------------------------------
// The run

struct Totals {
    long steps = 0, types = 0, rounds = 0;
    std::vector<std::string> unexpected, expected;
    std::set<size_t> rowsSeen;
};

const KnownFault* KnownFor(const std::string& code, const Finding& f, size_t* index)
{
    for (size_t i = 0; i < kKnownFaults.size(); ++i) {
        const KnownFault& k = kKnownFaults[i];
        if (f.invariant == k.invariant && f.what == k.what &&
            (k.codes.empty() || std::find(k.codes.begin(), k.codes.end(), code) != k.codes.end()) &&
            (!k.onlyMirrored || f.mirrored)) {
            *index = i;
            return &k;
        }
    }
    return nullptr;
}

void ExploreType(const std::string& code, uint64_t seed, int steps, Totals& totals)
{
    // Every type starts with no product keys and no presets and leaves none.
    ProductRegistry registry;
    for (int set = 0; set < kPresetSetCount; ++set) PresetTable(set).RemoveAll();
    std::mt19937_64 pick(TypeSeed(seed, code) + 1);
    Variant variant;
    variant.rtl = pick() % 3 == 0;
    const int scales[] = {100, 100, 125, 150};
    variant.scale = scales[pick() % 4];

    HostWindow host(1180, 960, variant.rtl ? WS_EX_LAYOUTRTL : 0);
    SetWindowLongW(host.hwnd(), GWL_EXSTYLE, GetWindowLongW(host.hwnd(), GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    PumpMessages(5);
    {
        // The same page once before, with its tips and a question, so that what the process
        // keeps after a page of this kind and scale (fonts, images) is there when the count starts.
        const GuiTypeRecord* row = FindGuiTypeRecord(std::wstring(code.begin(), code.end()).c_str());
        if (variant.scale != 100)
            SetDword(HKEY_LOCAL_MACHINE, L"Software\\Corvane\\Audio\\GUI_INFORMATION", L"CplScalingFactor",
                     variant.scale);
        const std::string init = code + (row && (row->flags & kGuiCapture) ? ";APOCaptureGFX;x" : ";APORenderGFX;x");
        if (HWND warm = KelvarCrvGUI_Initialize(host.hwnd(), init.c_str(), 0, nullptr, nullptr)) {
            RedrawWindow(warm, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            // Each control pointed at, and the page left: the tips' first showing.
            SetForegroundWindow(host.hwnd());
            for (int master : {IDC_RENDER_ON, IDC_EQ_ON, IDC_CAPTURE_ON}) KelvarCrvGUI_SetParameter(warm, master, 1);
            for (HWND h = GetWindow(warm, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
                RECT rc;
                GetClientRect(h, &rc);
                POINT pt = {rc.right / 2, rc.bottom / 2};
                HWND target = IsWindowEnabled(h) ? h : warm;
                if (target == warm) MapWindowPoints(h, warm, &pt, 1);
                SendMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
                SendMessageW(target, WM_MOUSELEAVE, 0, 0);
            }
            {
                ModalWatcher answer([](HWND d) { PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
                int32_t dontRemind = 0;
                KelvarCrvGUI_PromptTechnologyChange(warm, L"VexaSpace", L"VexaStereo", &dontRemind);
            }
            KelvarCrvGUI_Uninitialize(warm);
        }
        PumpMessages(5);
    }
    // One session from a clean registry, each time the same.
    auto session = [&](std::vector<Finding>* findings, int* stepsRun) {
        ProductRegistry clean;
        for (int set = 0; set < kPresetSetCount; ++set) PresetTable(set).RemoveAll();
        Exploration e(code, seed, steps, host, variant);
        std::vector<Finding> f = e.Run();
        if (findings) *findings = f;
        if (stepsRun) *stepsRun = e.StepsRun();
        PumpMessages(5);
    };
    auto counts = [] {
        return std::make_pair(process_resources::ThreadWindowCount(), process_resources::GdiObjectCount());
    };
    std::vector<Finding> findings;
    int stepsRun = 0;
    const auto start = counts();
    session(&findings, &stepsRun);
    const auto end = counts();
    if (end != start) {
        // What a first use leaves for the life of the process (a cache) comes once; what a
        // session leaks comes again, as much, when the same session runs once more.
        g_steps.Add("page closed");
        const std::string log = g_steps.Text(true);
        const auto again = counts();
        session(nullptr, nullptr);
        const auto againEnd = counts();
        const bool windowsLeak = end.first != start.first && againEnd.first - again.first == end.first - start.first;
        const bool gdiLeak = end.second > start.second && againEnd.second - again.second >= end.second - start.second;
        if (windowsLeak || gdiLeak)
            findings.push_back({"alive", "resources",
                                Format("windows %d -> %d, GDI objects %d -> %d after the page closed; %d -> %d and "
                                       "%d -> %d when the session ran once more",
                                       start.first, end.first, start.second, end.second, again.first, againEnd.first,
                                       again.second, againEnd.second),
                                log});
    }
    // The scale of the next page is its own.
    CDpiScaler::m_nCplScalingFactor = 100;
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.0f;

    totals.steps += stepsRun;
    ++totals.types;
    for (const Finding& f : findings) {
        size_t row = 0;
        const KnownFault* known = KnownFor(code, f, &row);
        std::string report =
            f.steps + Format("  finding: %s (%s): %s\n  repeat: VEXA_EXPLORE_SEED=%" PRIu64
                             " VEXA_EXPLORE_TYPES=%s VEXA_EXPLORE_STEPS=%d\n",
                             f.invariant.c_str(), f.what.c_str(), f.detail.c_str(), seed, code.c_str(), steps);
        if (known) {
            totals.rowsSeen.insert(row);
            totals.expected.push_back(report + "  known fault: " + known->fault + "\n");
        } else {
            totals.unexpected.push_back(report);
        }
    }
}

std::vector<std::string> SplitCodes(const char* list)
{
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = list; *p; ++p) {
        if (*p == ',') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else if (*p != ' ') {
            cur += *p;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// About 35 s: 45 GUI types of 28 steps each, every step checked. A long run (minutes set) ends
// its last round after the time is up, so it allows itself a round of long sessions beyond it.
TEST(Explorer, EveryGuiTypeKeepsTheUsersPromisesThroughSeededSessions)
{
    const uint64_t seed = EnvNumber("VEXA_EXPLORE_SEED", kDefaultSeed);
    const int steps = static_cast<int>(EnvNumber("VEXA_EXPLORE_STEPS", kDefaultSteps));
    const double minutes = static_cast<double>(EnvNumber("VEXA_EXPLORE_MINUTES", 0));
    AllowTestTime(minutes > 0 ? static_cast<int>(minutes * 60) + 1800 : 150);
    const char* only = getenv("VEXA_EXPLORE_TYPES");
    const std::vector<std::string> codes = only && *only ? SplitCodes(only) : AllCodes();
    if (!only || !*only) {
        ASSERT_EQ(codes.size(), 45u);
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = SetUnhandledExceptionFilter(OnCrash);
    ProgressWatchdog watchdog(
        kHangMs, [] { return static_cast<long long>(g_steps.progress.load()); },
        [] {
            fprintf(stdout, "explorer: alive: hang, no progress for %lu ms\n%s", kHangMs, g_steps.Text(false).c_str());
            fflush(stdout);
        });
    {
        // What a process makes once (the skin's first load, the slider tip) comes before the
        // count of what each page leaves.
        Totals warm;
        ExploreType("ZP40", seed, 6, warm);
        ExploreType("ZP23", seed, 6, warm);
    }
    Totals totals;
    const ULONGLONG start = GetTickCount64();
    for (uint64_t round = 0;; ++round) {
        for (const std::string& code : codes) ExploreType(code, seed + round, steps, totals);
        ++totals.rounds;
        if (minutes <= 0 || GetTickCount64() - start >= static_cast<ULONGLONG>(minutes * 60000)) break;
    }
    SetUnhandledExceptionFilter(previousFilter);
    for (int set = 0; set < kPresetSetCount; ++set) PresetTable(set).RemoveAll();
    CoUninitialize();

    for (const std::string& r : totals.expected) printf("expected finding:\n%s", r.c_str());
    for (const std::string& r : totals.unexpected) printf("FINDING:\n%s", r.c_str());
    for (size_t i = 0; i < kKnownFaults.size(); ++i)
        if (!totals.rowsSeen.count(i))
            printf("explorer: the known fault \"%s\" was not seen (fixed? then its row goes)\n", kKnownFaults[i].fault);
    printf("explorer: %ld rounds from seed %" PRIu64
           ", %ld GUI types, %ld steps in %.1f s; %zu expected findings, "
           "%zu other\n",
           totals.rounds, seed, totals.types, totals.steps, (GetTickCount64() - start) / 1000.0, totals.expected.size(),
           totals.unexpected.size());
    fflush(stdout);
    EXPECT_TRUE(totals.unexpected.empty()) << totals.unexpected.size() << " findings (printed above)";
}

}  // namespace
