// Sample host: a small control panel in the way a real host is one. It lists every page of
// VexaAudioCorvane3.dll, hosts the chosen one in its own window on a real endpoint, keeps the
// parameters a person sets per endpoint in its own registry key and sends them back when a
// page opens, adds its factory presets, sends the device state from its menus and logs every
// callback batch. With --screenshot it renders the window to a PNG and exits.

#include <windows.h>
#include <shellapi.h>
#include <gdiplus.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <memory>
#include <sstream>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "contrast_themes.h"
#include "host_data.h"
#include "png_writer.h"

namespace {

enum ExitCode {
    kExitOk = 0,
    kExitLibrary = 1,     // the DLL or one of its exports is missing
    kExitInitialize = 2,  // Initialize returned null
    kExitUsage = 3,
    kExitHostWindow = 4,
    kExitScreenshot = 5,
};

const wchar_t kWindowClass[] = L"VexaAudioSampleHost";
const int kPanelMargin = 12;
const int kListWidth = 230;
const int kLogHeight = 140;
const DWORD kSettleMs = 600;  // the most a picture waits for its page to settle
const int kIdPageList = 10;
const int kIdLog = 11;

// Menu commands.
enum Command {
    kCmdOutputInternal = 100,  // + output device type 0, 1, 2
    kCmdOutputHeadphones = 101,
    kCmdOutputExternal = 102,
    kCmdInputIntegrated = 110,
    kCmdInputHeadset = 111,
    kCmdInputExternal = 112,
    kCmdRecordingMode = 120,
    kCmdOnBattery = 121,
    kCmdTechnologyPrompt = 130,
    kCmdForget = 131,
    kCmdExit = 132,
};

struct Exports {
    PFN_KelvarCrvGUI_Initialize initialize = nullptr;
    PFN_KelvarCrvGUI_Uninitialize uninitialize = nullptr;
    PFN_KelvarCrvGUI_SetParameter setParameter = nullptr;
    PFN_KelvarCrvGUI_AddPreset addPreset = nullptr;
    PFN_KelvarCrvGUI_SetProperty setProperty = nullptr;
    PFN_KelvarCrvGUI_PromptTechnologyChange promptTechnologyChange = nullptr;
};

struct Options {
    std::wstring init = L"ZP40";
    bool fullInit = false;  // --init: the string goes to the page as it is
    std::wstring screenshot;
    int width = 0;
    int height = 0;
    bool sizeGiven = false;
    bool rtl = false;       // a right-to-left host: its window mirrored, as hosts in Arabic or Hebrew are
    DWORD language = 0;     // 0: leave the panel language as it is
    DWORD scale = 0;        // 0: leave the host's scaling value as it is
    int outputType = 0;     // host parameter 90
    int inputType = 0;      // host parameter 168
    int recording = 0;      // host parameter 207
    int battery = -1;       // host parameter 208; -1: the machine's power state
    bool fresh = false;     // forget the stored settings first
    int tabs = 0;           // Tab presses in the page before the screenshot
    std::string contrast;   // --contrast: a contrast theme's name, empty for none
    ParameterPairs params;  // sent once the first page is open
    std::wstring batch;     // --batch: a file of pictures to render, one a line
};

struct Host {
    Exports api;
    Options options;
    HWND window = nullptr;
    HWND list = nullptr;
    HWND log = nullptr;
    HWND panel = nullptr;
    const HostPage* page = nullptr;
    std::wstring renderEndpoint, captureEndpoint;
    ParameterStore* store = nullptr;  // the open page's endpoint
    std::vector<FactoryPreset> presets;
    long callbacks = 0;
    bool quitOnDestroy = true;  // false while a batch renders one window after another
};

// Where a host keeps the panel language and its own scaling percentage.
const wchar_t kLanguageKey[] = L"Software\\Kelvar Audio\\VexaAudio\\General";
const wchar_t kLanguageValue[] = L"LangID%d";
const wchar_t kScalingKey[] = L"Software\\Corvane\\Audio\\GUI_INFORMATION";
const wchar_t kScalingValue[] = L"CplScalingFactor";

std::string Narrow(const std::wstring& text, UINT codePage)
{
    if (text.empty()) return std::string();
    int size = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
    out.resize(static_cast<size_t>(size) - 1);
    return out;
}

// Console text is passed through as UTF-8 so that paths survive a pipe.
std::string ForConsole(const std::wstring& text) { return Narrow(text, CP_UTF8); }

std::string ErrorText(DWORD error)
{
    wchar_t* buffer = nullptr;
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    char code[32];
    std::snprintf(code, sizeof code, "error %lu", static_cast<unsigned long>(error));
    return text.empty() ? std::string(code) : std::string(code) + ": " + ForConsole(text);
}

void PrintUsage()
{
    std::printf(
        "usage: sample_host [CODE | --init \"CODE;APOKindName;EndpointId\"]\n"
        "                   [--screenshot FILE.png] [--size WxH] [--rtl] [--lang LANGID]\n"
        "                   [--scale PERCENT] [--output-type N] [--input-type N] [--recording]\n"
        "                   [--battery | --ac] [--param ID=VALUE]... [--fresh] [--tab N]\n"
        "       sample_host --batch FILE\n"
        "  CODE          the page to open first (default ZP40); the host adds the APO kind\n"
        "                name and the system's default endpoint of the page's kind\n"
        "  --init        full initialisation string, passed as it is\n"
        "  --screenshot  render the window to FILE.png after it settles, then exit\n"
        "  --size        client size of the host window (default: the list, the page and the log)\n"
        "  --rtl         a right-to-left host window\n"
        "  --lang        panel language, a decimal language identifier (1031 German);\n"
        "                stored as the host's language setting (HKCU)\n"
        "  --scale       the host's scaling percentage (100 to 300), stored in HKLM\n"
        "  --output-type output device type sent as parameter 90 (0 internal speakers,\n"
        "                1 headphones, 2 external speakers; default 0)\n"
        "  --input-type  input device type sent as parameter 168 (default 0)\n"
        "  --recording   recording mode on (parameter 207)\n"
        "  --battery, --ac  the power state sent as parameter 208 (default: the machine's)\n"
        "  --param       ID=VALUE sent with KelvarCrvGUI_SetParameter once the page is open\n"
        "                (repeatable: --param 102=1 --param 103=1)\n"
        "  --fresh       forget the settings the host stored for every endpoint\n"
        "  --contrast    black or white: the page under a contrast theme of that background\n"
        "  --tab         with --screenshot: press Tab N times in the page first (0 to 100),\n"
        "                so that the picture shows the keyboard's focus\n"
        "  --batch       render many pictures in this one process, the library loaded once:\n"
        "                each line of FILE is a label printed when its picture is written,\n"
        "                then the arguments above with --screenshot; a line \"!channels N\"\n"
        "                gives the pages after it N speaker channels (0: the device's own)\n"
        "The host keeps what a page reports under HKCU\\Software\\Vexa Audio Sample Host.\n"
        "exit codes: 0 ok, 1 DLL or export missing, 2 Initialize returned null,\n"
        "            3 bad arguments, 4 host window failed, 5 screenshot failed\n");
}

bool ParseSize(const wchar_t* text, int* width, int* height)
{
    wchar_t* end = nullptr;
    long w = std::wcstol(text, &end, 10);
    if (end == text || (*end != L'x' && *end != L'X')) return false;
    const wchar_t* rest = end + 1;
    long h = std::wcstol(rest, &end, 10);
    if (end == rest || *end != L'\0') return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool ParseInt(const wchar_t* text, long low, long high, long* out)
{
    wchar_t* end = nullptr;
    const long n = std::wcstol(text, &end, 10);
    if (end == text || *end != 0 || n < low || n > high) return false;
    *out = n;
    return true;
}

// Returns -1 to go on, otherwise the exit code. `argv` holds the arguments after the program's
// name: the command line's, or one line of a --batch file.
int ParseArguments(const std::vector<std::wstring>& argv, Options* options)
{
    const int argc = static_cast<int>(argv.size());
    bool haveInit = false, haveCode = false;
    int result = -1;
    auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        result = kExitUsage;
    };
    for (int i = 0; i < argc && result < 0; ++i) {
        const std::wstring arg = argv[i];
        const bool takesValue = arg == L"--batch" || arg == L"--init" || arg == L"--screenshot" || arg == L"--size" ||
                                arg == L"--lang" || arg == L"--scale" || arg == L"--param" || arg == L"--output-type" ||
                                arg == L"--input-type" || arg == L"--tab" || arg == L"--contrast";
        if (takesValue && i + 1 >= argc) {
            fail(ForConsole(arg) + " needs a value");
            break;
        }
        const wchar_t* value = takesValue ? argv[++i].c_str() : L"";
        long n = 0;
        if (arg == L"--help" || arg == L"-h" || arg == L"/?") {
            PrintUsage();
            return kExitOk;
        } else if (arg == L"--batch") {
            options->batch = value;
        } else if (arg == L"--rtl") {
            options->rtl = true;
        } else if (arg == L"--recording") {
            options->recording = 1;
        } else if (arg == L"--battery" || arg == L"--ac") {
            options->battery = arg == L"--battery" ? 1 : 0;
        } else if (arg == L"--fresh") {
            options->fresh = true;
        } else if (arg == L"--lang") {
            if (ParseInt(value, 1, 0xFFFF, &n)) options->language = static_cast<DWORD>(n);
            else fail("--lang expects a number from 1 to 65535");
        } else if (arg == L"--tab") {
            if (ParseInt(value, 0, 100, &n)) options->tabs = static_cast<int>(n);
            else fail("--tab expects a number from 0 to 100");
        } else if (arg == L"--scale") {
            if (ParseInt(value, 100, 300, &n)) options->scale = static_cast<DWORD>(n);
            else fail("--scale expects a number from 100 to 300");
        } else if (arg == L"--output-type" || arg == L"--input-type") {
            if (!ParseInt(value, -1, 1000, &n)) fail(ForConsole(arg) + " expects a number");
            else (arg == L"--output-type" ? options->outputType : options->inputType) = static_cast<int>(n);
        } else if (arg == L"--param") {
            wchar_t* end = nullptr;
            const long id = std::wcstol(value, &end, 10);
            const wchar_t* rest = end != value && *end == L'=' ? end + 1 : nullptr;
            const long v = rest ? std::wcstol(rest, &end, 10) : 0;
            if (!rest || end == rest || *end != 0) fail("--param expects ID=VALUE, got \"" + ForConsole(value) + "\"");
            else options->params.emplace_back(static_cast<int32_t>(id), static_cast<int32_t>(v));
        } else if (arg == L"--init") {
            options->init = value;
            options->fullInit = haveInit = true;
        } else if (arg == L"--contrast") {
            options->contrast = Narrow(value, CP_UTF8);
            if (!FindContrastTheme(options->contrast.c_str())) fail("--contrast expects black or white");
        } else if (arg == L"--screenshot") {
            options->screenshot = value;
            if (options->screenshot.empty()) fail("--screenshot needs a file name");
        } else if (arg == L"--size") {
            if (ParseSize(value, &options->width, &options->height)) options->sizeGiven = true;
            else fail("--size expects WxH, got \"" + ForConsole(value) + "\"");
        } else if (arg.size() > 1 && arg[0] == L'-' && arg[1] == L'-') {
            fail("unknown option " + ForConsole(arg));
        } else if (haveCode) {
            fail("more than one CODE given");
        } else {
            options->init = arg;
            haveCode = true;
        }
    }
    if (result < 0 && haveInit && haveCode) fail("give either --init or CODE, not both");
    if (result == kExitUsage) PrintUsage();
    return result;
}

std::wstring ExecutableDirectory()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::wstring();
        if (length < path.size()) {
            std::wstring full(path.data(), length);
            size_t slash = full.find_last_of(L"\\/");
            return slash == std::wstring::npos ? std::wstring() : full.substr(0, slash + 1);
        }
        if (path.size() >= 32768) return std::wstring();
        path.resize(path.size() * 2);
    }
}

// FARPROC has its own signature; going through void(*)(void) keeps the
// conversion explicit without a function-type-cast warning.
template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn* out)
{
    FARPROC proc = GetProcAddress(module, name);
    if (!proc) {
        std::fprintf(stderr, "export %s not found in VexaAudioCorvane3.dll\n", name);
        return false;
    }
    *out = reinterpret_cast<Fn>(reinterpret_cast<void (*)(void)>(proc));
    return true;
}

bool ResolveExports(HMODULE module, Exports* api)
{
    bool ok = true;
    ok &= Resolve(module, "KelvarCrvGUI_Initialize", &api->initialize);
    ok &= Resolve(module, "KelvarCrvGUI_Uninitialize", &api->uninitialize);
    ok &= Resolve(module, "KelvarCrvGUI_SetParameter", &api->setParameter);
    ok &= Resolve(module, "KelvarCrvGUI_AddPreset", &api->addPreset);
    ok &= Resolve(module, "KelvarCrvGUI_SetProperty", &api->setProperty);
    ok &= Resolve(module, "KelvarCrvGUI_PromptTechnologyChange", &api->promptTechnologyChange);
    return ok;
}

void Log(Host* host, const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (!host->log) return;
    const std::wstring text(line.begin(), line.end());  // the log lines are ASCII
    const int end = GetWindowTextLengthW(host->log);
    SendMessageW(host->log, EM_SETSEL, end, end);
    SendMessageW(host->log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>((text + L"\r\n").c_str()));
}

// The host's side of the callback: log the batch and keep every value for the endpoint.
void OnPanelCallback(const int32_t* ids, const int32_t* values, int32_t count, void* userData)
{
    Host* host = static_cast<Host*>(userData);
    std::string line = "callback, " + std::to_string(count) + (count == 1 ? " pair:" : " pairs:");
    if (count > 0 && (!ids || !values)) {
        line += " (null arrays)";
        count = 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        line += (i ? ", " : " ") + ParameterName(ids[i]) + " (" + std::to_string(ids[i]) +
                ") = " + std::to_string(values[i]);
        // The channel count describes the device; it is nothing to send back.
        if (host && host->store && ids[i] != VEXA_PARAM_OUTPUT_CHANNELS) host->store->Store(ids[i], values[i]);
    }
    if (!host) {
        std::printf("%s (null user data)\n", line.c_str());
        return;
    }
    ++host->callbacks;
    Log(host, line);
}

// Releases the page while its parent still exists; safe to call twice.
void ReleasePanel(Host* host)
{
    if (!host->panel) return;
    HWND panel = host->panel;
    host->panel = nullptr;
    int32_t result = host->api.uninitialize(panel);
    Log(host, "Uninitialize returned " + std::to_string(result));
}

int OnBatteryNow(const Options& options)
{
    if (options.battery >= 0) return options.battery;
    SYSTEM_POWER_STATUS power = {};
    return GetSystemPowerStatus(&power) && power.ACLineStatus == 0 ? 1 : 0;
}

void SendDeviceState(Host* host)
{
    if (!host->panel) return;
    const Options& o = host->options;
    host->api.setParameter(host->panel, VEXA_PARAM_OUTPUT_DEVICE_TYPE, o.outputType);
    host->api.setParameter(host->panel, VEXA_PARAM_INPUT_DEVICE_TYPE, o.inputType);
    host->api.setParameter(host->panel, VEXA_PARAM_RECORDING_MODE, o.recording);
    host->api.setParameter(host->panel, VEXA_PARAM_ON_BATTERY, OnBatteryNow(o));
}

void UpdateMenu(Host* host)
{
    HMENU menu = GetMenu(host->window);
    if (!menu) return;
    const Options& o = host->options;
    CheckMenuRadioItem(menu, kCmdOutputInternal, kCmdOutputExternal,
                       o.outputType >= 0 && o.outputType <= 2 ? kCmdOutputInternal + o.outputType : 0, MF_BYCOMMAND);
    const int input = o.inputType == 0 ? kCmdInputIntegrated : o.inputType == 1 ? kCmdInputHeadset : kCmdInputExternal;
    CheckMenuRadioItem(menu, kCmdInputIntegrated, kCmdInputExternal, input, MF_BYCOMMAND);
    CheckMenuItem(menu, kCmdRecordingMode, MF_BYCOMMAND | (o.recording ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, kCmdOnBattery, MF_BYCOMMAND | (OnBatteryNow(o) ? MF_CHECKED : MF_UNCHECKED));
}

// Places the list, the page and the log; the page keeps its own size.
void LayoutHost(Host* host)
{
    RECT client = {};
    GetClientRect(host->window, &client);
    const int logTop = client.bottom - kLogHeight;
    if (host->list) MoveWindow(host->list, 0, 0, kListWidth, logTop, TRUE);
    if (host->log) MoveWindow(host->log, 0, logTop, client.right, kLogHeight, TRUE);
    if (host->panel)
        SetWindowPos(host->panel, nullptr, kListWidth + kPanelMargin, kPanelMargin, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The host window as large as the list, the page and the log need.
void FitHostWindow(Host* host)
{
    if (host->options.sizeGiven || !host->panel) return;
    RECT page = {};
    GetWindowRect(host->panel, &page);
    RECT frame = {0, 0, kListWidth + page.right - page.left + 2 * kPanelMargin,
                  page.bottom - page.top + 2 * kPanelMargin + kLogHeight};
    const DWORD style = static_cast<DWORD>(GetWindowLongW(host->window, GWL_STYLE));
    AdjustWindowRectEx(&frame, style, TRUE, 0);
    SetWindowPos(host->window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The host's factory presets of the page's set, in place of the ones added before: the library
// keeps them for the whole process, so adding them on every page would repeat them.
void AddFactoryPresets(Host* host, bool capture)
{
    host->api.addPreset(host->panel, nullptr, 0, nullptr, nullptr);
    for (const FactoryPreset& preset : host->presets) {
        if (preset.capture != capture) continue;
        std::vector<int32_t> ids, values;
        for (const auto& [id, value] : preset.pairs) ids.push_back(id), values.push_back(value);
        host->api.addPreset(host->panel, preset.name.c_str(), static_cast<int32_t>(ids.size()), ids.data(),
                            values.data());
    }
}

// Opens a page as a host does: the page on a real endpoint of its kind, the factory presets of
// its set, the values stored for that endpoint, then the device state.
bool OpenPage(Host* host, const std::wstring& requested)
{
    ReleasePanel(host);
    std::wstring code = requested.substr(0, requested.find(L';'));
    host->page = FindHostPage(code);
    const bool capture = host->page && IsCapturePage(*host->page);
    const std::wstring& endpoint = capture ? host->captureEndpoint : host->renderEndpoint;
    std::wstring init = requested;
    if (!host->options.fullInit || requested.find(L';') == std::wstring::npos)
        init = code + (capture ? L";APOCaptureGFX;" : L";APORenderGFX;") + endpoint;
    delete host->store;
    host->store = new ParameterStore(endpoint);

    const std::string narrow = Narrow(init, CP_THREAD_ACP);
    host->panel = host->api.initialize(host->window, narrow.c_str(), 0, OnPanelCallback, host);
    if (!host->panel) {
        Log(host, "Initialize returned null for " + ForConsole(init));
        return false;
    }
    // Tab reaches the page right after the list, as they are seen.
    if (host->list) SetWindowPos(host->panel, host->list, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!endpoint.empty()) host->api.setProperty(host->panel, 0, VEXA_PROPERTY_ENDPOINT, endpoint.c_str());
    AddFactoryPresets(host, capture);
    const ParameterPairs stored = host->store->Load();
    for (const auto& [id, value] : stored) host->api.setParameter(host->panel, id, value);
    SendDeviceState(host);

    RECT page = {};
    GetWindowRect(host->panel, &page);
    Log(host, "page " + ForConsole(code) + " open on " +
                  (endpoint.empty() ? std::string("no endpoint") : ForConsole(endpoint)) + ": " +
                  std::to_string(page.right - page.left) + "x" + std::to_string(page.bottom - page.top) + ", " +
                  std::to_string(stored.size()) + " stored values sent");
    LayoutHost(host);
    FitHostWindow(host);
    SetWindowTextW(host->window, (L"Vexa Audio sample host - " + code).c_str());
    if (host->list) {
        const auto& pages = HostPages();
        for (size_t i = 0; i < pages.size(); ++i)
            if (host->page == &pages[i]) SendMessageW(host->list, LB_SETCURSEL, i, 0);
    }
    return true;
}

void OnCommand(Host* host, int id)
{
    Options& o = host->options;
    switch (id) {
    case kCmdOutputInternal:
    case kCmdOutputHeadphones:
    case kCmdOutputExternal: o.outputType = id - kCmdOutputInternal; break;
    case kCmdInputIntegrated: o.inputType = 0; break;
    case kCmdInputHeadset: o.inputType = 1; break;
    case kCmdInputExternal: o.inputType = 2; break;
    case kCmdRecordingMode: o.recording = !o.recording; break;
    case kCmdOnBattery: o.battery = !OnBatteryNow(o); break;
    case kCmdTechnologyPrompt: {
        if (!host->panel) return;
        int32_t dontRemind = 0;
        const int32_t answer =
            host->api.promptTechnologyChange(host->panel, L"VexaAudio Pro", L"VexaVolume", &dontRemind);
        Log(host, "PromptTechnologyChange returned " + std::to_string(answer) + ", don't remind " +
                      std::to_string(dontRemind));
        return;
    }
    case kCmdForget:
        ParameterStore::ClearAll();
        Log(host, "stored settings forgotten");
        return;
    case kCmdExit: PostMessageW(host->window, WM_CLOSE, 0, 0); return;
    default: return;
    }
    UpdateMenu(host);
    SendDeviceState(host);
}

HMENU CreateHostMenu()
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kCmdForget, L"&Forget stored settings");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, kCmdExit, L"E&xit");
    HMENU device = CreatePopupMenu();
    AppendMenuW(device, MF_STRING, kCmdOutputInternal, L"Output: &internal speakers");
    AppendMenuW(device, MF_STRING, kCmdOutputHeadphones, L"Output: &headphones");
    AppendMenuW(device, MF_STRING, kCmdOutputExternal, L"Output: &external speakers");
    AppendMenuW(device, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(device, MF_STRING, kCmdInputIntegrated, L"Input: i&ntegrated microphone");
    AppendMenuW(device, MF_STRING, kCmdInputHeadset, L"Input: head&set microphone");
    AppendMenuW(device, MF_STRING, kCmdInputExternal, L"Input: e&xternal microphone");
    AppendMenuW(device, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(device, MF_STRING, kCmdRecordingMode, L"&Recording mode");
    AppendMenuW(device, MF_STRING, kCmdOnBattery, L"On &battery");
    AppendMenuW(device, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(device, MF_STRING, kCmdTechnologyPrompt, L"Ask for a &technology change...");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(device), L"&Device");
    return bar;
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Host* host = reinterpret_cast<Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE: {
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
    }
    case WM_SIZE:
        if (host) LayoutHost(host);
        return 0;
    case WM_COMMAND:
        if (!host) break;
        if (LOWORD(wParam) == kIdPageList && HIWORD(wParam) == LBN_SELCHANGE) {
            const LRESULT i = SendMessageW(host->list, LB_GETCURSEL, 0, 0);
            const auto& pages = HostPages();
            if (i >= 0 && static_cast<size_t>(i) < pages.size() && host->page != &pages[i]) {
                host->options.fullInit = false;
                OpenPage(host, pages[i].code);
            }
            return 0;
        }
        if (lParam == 0) {
            OnCommand(host, LOWORD(wParam));
            return 0;
        }
        break;
    case 0x02E0: {  // WM_DPICHANGED: moved to a monitor of another DPI
        // The window takes the size Windows suggests; the page lays itself out anew when
        // Windows tells it, and the host's layout follows its new size.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        if (suggested)
            SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        // Windows tells top-level windows only: the page hears it from its host.
        if (host && host->panel && IsWindow(host->panel)) SendMessageW(host->panel, message, wParam, lParam);
        break;
    case WM_SETFOCUS:
        // Keyboard focus belongs in the page; the dialog restores its own focus control.
        if (host && host->panel && IsWindow(host->panel)) {
            SetFocus(host->panel);
            return 0;
        }
        break;
    case WM_CLOSE:
        if (host) ReleasePanel(host);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // Children are still alive here, so a page not yet released goes cleanly.
        if (host) {
            ReleasePanel(host);
            host->window = host->list = host->log = nullptr;
        }
        if (!host || host->quitOnDestroy) PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool DispatchOne(Host* host, MSG* msg)
{
    if (msg->message == WM_QUIT) return false;
    // The host's own window: Tab and Shift+Tab go from its list into the page and back.
    if (host->window && IsDialogMessageW(host->window, msg)) return true;
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return true;
}

// Lets the panel finish its first paints and any posted work. Returns false
// when the window was closed meanwhile.
bool PumpFor(Host* host, DWORD milliseconds)
{
    ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < milliseconds) {
        MSG msg;
        // Bounded per round so that a message storm cannot outlast the deadline.
        for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (!DispatchOne(host, &msg)) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
        }
        Sleep(10);
    }
    return true;
}

// Lets the page settle for a picture: dispatches until nothing has arrived for a short while
// (its first paints, posted work and glides done), at most `limitMs`. False when the window closed.
bool PumpUntilIdle(Host* host, DWORD limitMs)
{
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        MSG msg;
        for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (!DispatchOne(host, &msg)) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
        }
        const ULONGLONG spent = GetTickCount64() - start;
        if (spent >= limitMs) return true;
        const DWORD quiet = static_cast<DWORD>(std::min<ULONGLONG>(40, limitMs - spent));
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, quiet, QS_ALLINPUT) == WAIT_TIMEOUT) return true;
    }
}

// Tab through the loop, as the user presses it: held down in the key state while its
// key-down is handled. False when the window closed meanwhile.
bool PressTab(Host* host)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_TAB] = 0x80;
    SetKeyboardState(keys);
    HWND focus = GetFocus();
    PostMessageW(focus ? focus : host->panel, WM_KEYDOWN, VK_TAB, 1);
    const bool open = PumpFor(host, 30);
    keys[VK_TAB] = 0;
    SetKeyboardState(keys);
    focus = GetFocus();
    PostMessageW(focus ? focus : host->panel, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC0000001u));
    return open && PumpFor(host, 30);
}

// Copies the client area (panel included) into a 32-bit DIB section and
// writes it as PNG.
bool SaveClientArea(HWND window, const std::wstring& file)
{
    RECT client = {};
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "screenshot: empty client area\n");
        return false;
    }

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    // From the screen, as a person sees it: a mirrored window's own DC would flip the copy.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    if (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) origin.x -= width;
    HDC windowDc = GetDC(nullptr);
    if (!windowDc) {
        std::fprintf(stderr, "screenshot: GetDC failed\n");
        return false;
    }
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    bool copied = false;
    if (bitmap && memoryDc) {
        HGDIOBJ old = SelectObject(memoryDc, bitmap);
        copied = BitBlt(memoryDc, 0, 0, width, height, windowDc, origin.x, origin.y, SRCCOPY | CAPTUREBLT) != FALSE;
        GdiFlush();
        SelectObject(memoryDc, old);
    }
    if (memoryDc) DeleteDC(memoryDc);
    ReleaseDC(nullptr, windowDc);
    if (!copied) {
        std::fprintf(stderr, "screenshot: capture failed (%s)\n", ErrorText(GetLastError()).c_str());
        if (bitmap) DeleteObject(bitmap);
        return false;
    }

    bool saved = false;
    const Gdiplus::Status status = SaveBitmapAsPng(bitmap, file.c_str());
    if (status == Gdiplus::Ok) {
        saved = true;
    } else {
        std::fprintf(stderr, "screenshot: saving %s failed (GDI+ status %d)\n", ForConsole(file).c_str(),
                     static_cast<int>(status));
    }
    DeleteObject(bitmap);
    return saved;
}

HWND CreateHostWindow(Host* host)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HostWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    // A dark frame, like the real host's, so the page's own area stands out.
    static HBRUSH frameBrush = CreateSolidBrush(RGB(38, 42, 48));
    wc.hbrBackground = frameBrush;
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;

    const Options& o = host->options;
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame = {0, 0, o.sizeGiven ? o.width : 900, o.sizeGiven ? o.height : 700};
    AdjustWindowRectEx(&frame, style, TRUE, 0);
    // Its own list and the page take part in one dialog navigation (the loop below).
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT | (o.rtl ? WS_EX_LAYOUTRTL : 0), kWindowClass,
                                  L"Vexa Audio sample host", style, 0, 0, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, CreateHostMenu(), instance, host);
    if (!window) return nullptr;
    host->window = window;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    host->list =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0,
                        window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdPageList)), instance, nullptr);
    host->log = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0,
                                0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdLog)), instance, nullptr);
    for (HWND child : {host->list, host->log})
        if (child) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The log is English and technical: it reads left to right also in a mirrored host.
    if (host->log)
        SetWindowLongW(host->log, GWL_EXSTYLE,
                       GetWindowLongW(host->log, GWL_EXSTYLE) & ~(WS_EX_LAYOUTRTL | WS_EX_RTLREADING | WS_EX_RIGHT));
    for (const HostPage& page : HostPages()) {
        const std::wstring item = std::wstring(page.code) + L"   " + page.title;
        SendMessageW(host->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    UpdateMenu(host);
    LayoutHost(host);
    return window;
}

// Writes the settings a host's own options would; the page reads them when it opens.
bool StoreHostSettings(const Options& options)
{
    LONG rc = ERROR_SUCCESS;
    if (options.language)
        rc = RegSetKeyValueW(HKEY_CURRENT_USER, kLanguageKey, kLanguageValue, REG_DWORD, &options.language,
                             sizeof(DWORD));
    if (rc == ERROR_SUCCESS && options.scale)
        rc = RegSetKeyValueW(HKEY_LOCAL_MACHINE, kScalingKey, kScalingValue, REG_DWORD, &options.scale, sizeof(DWORD));
    if (rc != ERROR_SUCCESS)
        std::fprintf(stderr, "cannot store --lang or --scale (%s)\n", ErrorText(static_cast<DWORD>(rc)).c_str());
    return rc == ERROR_SUCCESS;
}

int Run(Host* host)
{
    const Options& options = host->options;
    std::unique_ptr<ScopedContrastTheme> contrast;
    if (const ContrastTheme* theme = FindContrastTheme(options.contrast.c_str()))
        contrast.reset(new ScopedContrastTheme(*theme));
    if (!CreateHostWindow(host)) {
        std::fprintf(stderr, "cannot create the host window (%s)\n", ErrorText(GetLastError()).c_str());
        return kExitHostWindow;
    }
    if (!OpenPage(host, options.init)) {
        DestroyWindow(host->window);
        return kExitInitialize;
    }
    for (const auto& [id, value] : options.params) host->api.setParameter(host->panel, id, value);

    ShowWindow(host->window, SW_SHOW);
    UpdateWindow(host->window);
    SetFocus(host->panel);

    if (!options.screenshot.empty()) {
        if (!PumpUntilIdle(host, kSettleMs)) {
            std::fprintf(stderr, "screenshot: the window closed before it could be captured\n");
            return kExitScreenshot;
        }
        for (int i = 0; i < options.tabs; ++i) {
            if (!PressTab(host)) return kExitScreenshot;
        }
        // The picture is taken from the screen: nothing may lie over the window meanwhile.
        SetWindowPos(host->window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RedrawWindow(host->window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        bool saved = PumpUntilIdle(host, 50) && SaveClientArea(host->window, options.screenshot);
        if (saved && host->quitOnDestroy) {
            std::printf("screenshot: %s\n", ForConsole(options.screenshot).c_str());
            std::fflush(stdout);
        }
        ReleasePanel(host);
        if (host->window) DestroyWindow(host->window);
        return saved ? kExitOk : kExitScreenshot;
    }

    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) break;
        DispatchOne(host, &msg);
    }
    return kExitOk;
}

}  // namespace

std::wstring Widen(const std::string& text)
{
    if (text.empty()) return std::wstring();
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size > 0 ? static_cast<size_t>(size) : 1, L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], size);
    out.resize(out.size() - 1);
    return out;
}

// The pictures of a --batch file, one window after another in this process: the library stays
// loaded, and the skin is kept between pages of the same scale.
int RunBatch(Host* host, const std::wstring& file)
{
    std::ifstream in(file.c_str());
    if (!in) {
        std::fprintf(stderr, "cannot read the batch file %s\n", ForConsole(file).c_str());
        return kExitUsage;
    }
    host->quitOnDestroy = false;
    int status = kExitOk;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::wstring> args;
        for (std::string word; words >> word;) args.push_back(Widen(word));
        if (args.empty()) continue;
        if (args[0] == L"!channels" && args.size() == 2) {
            const DWORD channels = static_cast<DWORD>(std::wcstoul(args[1].c_str(), nullptr, 10));
            RegSetKeyValueW(HKEY_LOCAL_MACHINE, kLanguageKey, L"DebugChannels", REG_DWORD, &channels, sizeof channels);
            continue;
        }
        const std::wstring label = args[0];
        args.erase(args.begin());
        Options options;
        if (ParseArguments(args, &options) >= 0 || options.screenshot.empty() || !StoreHostSettings(options)) {
            std::fprintf(stderr, "%s: bad batch line: %s\n", ForConsole(label).c_str(), line.c_str());
            status = kExitUsage;
            continue;
        }
        if (options.fresh) ParameterStore::ClearAll();
        host->options = options;
        const int code = Run(host);
        ReleasePanel(host);
        if (host->window) DestroyWindow(host->window);
        const std::wstring& shot = options.screenshot;
        const size_t slash = shot.find_last_of(L"\\/");
        std::printf("%s %s%s\n", ForConsole(label).c_str(),
                    ForConsole(slash == std::wstring::npos ? shot : shot.substr(slash + 1)).c_str(),
                    code == kExitOk ? "" : " FAILED");
        std::fflush(stdout);
        if (code != kExitOk) status = code;
    }
    return status;
}

int main()
{
    Host host;
    std::vector<std::wstring> commandLine;
    {
        int argc = 0;
        LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
        if (!argv) {
            std::fprintf(stderr, "cannot read the command line (%s)\n", ErrorText(GetLastError()).c_str());
            return kExitUsage;
        }
        for (int i = 1; i < argc; ++i) commandLine.push_back(argv[i]);
        LocalFree(argv);
    }
    int parsed = ParseArguments(commandLine, &host.options);
    if (parsed >= 0) return parsed;

    if (!StoreHostSettings(host.options)) return kExitUsage;
    if (host.options.fresh) ParameterStore::ClearAll();
    const std::wstring directory = ExecutableDirectory();
    const std::wstring dllPath = directory + L"VexaAudioCorvane3.dll";
    HMODULE library = LoadLibraryW(dllPath.c_str());
    if (!library) {
        std::fprintf(stderr, "cannot load %s (%s)\n", ForConsole(dllPath).c_str(), ErrorText(GetLastError()).c_str());
        return kExitLibrary;
    }
    if (!ResolveExports(library, &host.api)) {
        FreeLibrary(library);
        return kExitLibrary;
    }

    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    host.renderEndpoint = DefaultEndpointId(false);
    host.captureEndpoint = DefaultEndpointId(true);
    host.presets = LoadFactoryPresets(directory + L"factory_presets.txt");

    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    if (Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr) != Gdiplus::Ok) gdiplusToken = 0;

    int code = host.options.batch.empty() ? Run(&host) : RunBatch(&host, host.options.batch);

    // The page must be gone before its code is unloaded.
    ReleasePanel(&host);
    if (host.window) DestroyWindow(host.window);
    delete host.store;
    FreeLibrary(library);
    if (gdiplusToken) Gdiplus::GdiplusShutdown(gdiplusToken);
    if (SUCCEEDED(com)) CoUninitialize();
    std::fflush(stdout);
    return code;
}
