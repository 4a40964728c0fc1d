// Sample host: loads VexaAudioCorvane3.dll the way a control-panel host does,
// embeds one panel in a window of its own and logs every callback on stdout.
// With --screenshot it renders the window to a PNG and exits.

#include <windows.h>
#include <shellapi.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "VexaAudioCorvane3.h"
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
const DWORD kSettleMs = 600;

struct Exports {
    PFN_KelvarCrvGUI_Initialize initialize = nullptr;
    PFN_KelvarCrvGUI_Uninitialize uninitialize = nullptr;
    PFN_KelvarCrvGUI_SetParameter setParameter = nullptr;
    PFN_KelvarCrvGUI_AddPreset addPreset = nullptr;
    PFN_KelvarCrvGUI_SetProperty setProperty = nullptr;
    PFN_KelvarCrvGUI_PromptTechnologyChange promptTechnologyChange = nullptr;
};

struct Host {
    Exports api;
    HWND window = nullptr;
    HWND panel = nullptr;
    long callbacks = 0;
};

struct Options {
    std::wstring init = L"ZP11";
    std::wstring screenshot;
    int width = 900;
    int height = 560;
    bool sizeGiven = false;
    bool rtl = false;  // a right-to-left host: its window mirrored, as hosts in Arabic or Hebrew are
    DWORD language = 0;  // 0: leave the panel language as it is
    DWORD scale = 0;     // 0: leave the host's scaling value as it is
    std::vector<std::pair<int32_t, int32_t>> params;  // sent once the page is open
};

// Where a host keeps the panel language and its own scaling percentage.
const wchar_t kLanguageKey[] = L"Software\\Kelvar Audio\\VexaAudio\\General";
const wchar_t kLanguageValue[] = L"LangID%d";
const wchar_t kScalingKey[] = L"Software\\Corvane\\Audio\\GUI_INFORMATION";
const wchar_t kScalingValue[] = L"CplScalingFactor";

std::string Narrow(const std::wstring& text, UINT codePage) {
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

std::string ErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    char code[32];
    std::snprintf(code, sizeof code, "error %lu", static_cast<unsigned long>(error));
    return text.empty() ? std::string(code) : std::string(code) + ": " + ForConsole(text);
}

void PrintUsage() {
    std::printf(
        "usage: sample_host [--init \"CODE;APOKindName;EndpointId\"] [CODE]\n"
        "                   [--screenshot FILE.png] [--size WxH] [--rtl]\n"
        "                   [--lang LANGID] [--scale PERCENT]\n"
        "  CODE          GUI-type code used as the whole init string (default ZP11)\n"
        "  --init        full initialisation string\n"
        "  --screenshot  render the window to FILE.png after it settles, then exit\n"
        "  --size        client size of the host window (default: the panel and a margin)\n"
        "  --rtl         a right-to-left host window\n"
        "  --lang        panel language, a decimal language identifier (1031 German);\n"
        "                stored as the host's language setting (HKCU)\n"
        "  --scale       the host's scaling percentage (100 to 300), stored in HKLM\n"
        "  --param       ID=VALUE sent with KelvarCrvGUI_SetParameter once the page is open\n"
        "                (repeatable: --param 90=1 --param 102=1)\n"
        "exit codes: 0 ok, 1 DLL or export missing, 2 Initialize returned null,\n"
        "            3 bad arguments, 4 host window failed, 5 screenshot failed\n");
}

bool ParseSize(const wchar_t* text, int* width, int* height) {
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

// Returns -1 to go on, otherwise the exit code.
int ParseArguments(Options* options) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) {
        std::fprintf(stderr, "cannot read the command line (%s)\n", ErrorText(GetLastError()).c_str());
        return kExitUsage;
    }
    bool haveInit = false;
    bool haveCode = false;
    int result = -1;
    for (int i = 1; i < argc && result < 0; ++i) {
        std::wstring arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == L"--help" || arg == L"-h" || arg == L"/?") {
            PrintUsage();
            result = kExitOk;
        } else if (arg == L"--rtl") {
            options->rtl = true;
        } else if (arg == L"--lang" || arg == L"--scale") {
            wchar_t* end = nullptr;
            const unsigned long n = hasValue ? std::wcstoul(argv[++i], &end, 10) : 0;
            const bool ok = end && *end == 0 && (arg == L"--lang" ? n > 0 && n <= 0xFFFF : n >= 100 && n <= 300);
            if (!ok) {
                std::fprintf(stderr, "%s needs a number%s\n", ForConsole(arg).c_str(),
                             arg == L"--scale" ? " from 100 to 300" : " from 1 to 65535");
                result = kExitUsage;
            } else if (arg == L"--lang") {
                options->language = n;
            } else {
                options->scale = n;
            }
        } else if (arg == L"--param") {
            wchar_t* end = nullptr;
            const wchar_t* text = hasValue ? argv[++i] : L"";
            const long id = std::wcstol(text, &end, 10);
            const wchar_t* rest = end && *end == L'=' ? end + 1 : nullptr;
            const long value = rest ? std::wcstol(rest, &end, 10) : 0;
            if (!rest || end == rest || *end != 0) {
                std::fprintf(stderr, "--param expects ID=VALUE, got \"%s\"\n", ForConsole(text).c_str());
                result = kExitUsage;
            } else {
                options->params.emplace_back(static_cast<int32_t>(id), static_cast<int32_t>(value));
            }
        } else if (arg == L"--init" || arg == L"--screenshot" || arg == L"--size") {
            if (!hasValue) {
                std::fprintf(stderr, "%s needs a value\n", ForConsole(arg).c_str());
                result = kExitUsage;
                continue;
            }
            const wchar_t* value = argv[++i];
            if (arg == L"--init") {
                options->init = value;
                haveInit = true;
            } else if (arg == L"--screenshot") {
                options->screenshot = value;
                if (options->screenshot.empty()) {
                    std::fprintf(stderr, "--screenshot needs a file name\n");
                    result = kExitUsage;
                }
            } else if (!ParseSize(value, &options->width, &options->height)) {
                std::fprintf(stderr, "--size expects WxH, got \"%s\"\n", ForConsole(value).c_str());
                result = kExitUsage;
            } else {
                options->sizeGiven = true;
            }
        } else if (arg.size() > 1 && arg[0] == L'-' && arg[1] == L'-') {
            std::fprintf(stderr, "unknown option %s\n", ForConsole(arg).c_str());
            result = kExitUsage;
        } else if (haveCode) {
            std::fprintf(stderr, "more than one CODE given\n");
            result = kExitUsage;
        } else {
            options->init = arg;
            haveCode = true;
        }
    }
    LocalFree(argv);
    if (result < 0 && haveInit && haveCode) {
        std::fprintf(stderr, "give either --init or CODE, not both\n");
        result = kExitUsage;
    }
    if (result == kExitUsage) PrintUsage();
    return result;
}

std::wstring ExecutableDirectory() {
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
bool Resolve(HMODULE module, const char* name, Fn* out) {
    FARPROC proc = GetProcAddress(module, name);
    if (!proc) {
        std::fprintf(stderr, "export %s not found in VexaAudioCorvane3.dll\n", name);
        return false;
    }
    *out = reinterpret_cast<Fn>(reinterpret_cast<void (*)(void)>(proc));
    return true;
}

bool ResolveExports(HMODULE module, Exports* api) {
    bool ok = true;
    ok &= Resolve(module, "KelvarCrvGUI_Initialize", &api->initialize);
    ok &= Resolve(module, "KelvarCrvGUI_Uninitialize", &api->uninitialize);
    ok &= Resolve(module, "KelvarCrvGUI_SetParameter", &api->setParameter);
    ok &= Resolve(module, "KelvarCrvGUI_AddPreset", &api->addPreset);
    ok &= Resolve(module, "KelvarCrvGUI_SetProperty", &api->setProperty);
    ok &= Resolve(module, "KelvarCrvGUI_PromptTechnologyChange", &api->promptTechnologyChange);
    return ok;
}

void OnPanelCallback(const int32_t* ids, const int32_t* values, int32_t count, void* userData) {
    Host* host = static_cast<Host*>(userData);
    std::string line = "callback: " + std::to_string(count) + " pairs:";
    if (count > 0 && (!ids || !values)) {
        line += " (null arrays)";
    } else {
        for (int32_t i = 0; i < count; ++i)
            line += " " + std::to_string(ids[i]) + "=" + std::to_string(values[i]);
    }
    if (!host) line += " (null user data)";
    else ++host->callbacks;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Releases the panel while its parent still exists; safe to call twice.
void ReleasePanel(Host* host) {
    if (!host->panel) return;
    HWND panel = host->panel;
    host->panel = nullptr;
    int32_t result = host->api.uninitialize(panel);
    std::printf("Uninitialize returned %d\n", static_cast<int>(result));
    std::fflush(stdout);
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Host* host = reinterpret_cast<Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE: {
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
    }
    case WM_SETFOCUS:
        // Keyboard focus belongs in the panel; the dialog restores its own focus control.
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
        // Children are still alive here, so a panel not yet released goes cleanly.
        if (host) {
            ReleasePanel(host);
            host->window = nullptr;
        }
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool DispatchOne(Host* host, MSG* msg) {
    if (msg->message == WM_QUIT) return false;
    if (host->panel && IsDialogMessageW(host->panel, msg)) return true;
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return true;
}

// Lets the panel finish its first paints and any posted work. Returns false
// when the window was closed meanwhile.
bool PumpFor(Host* host, DWORD milliseconds) {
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

// Copies the client area (panel included) into a 32-bit DIB section and
// writes it as PNG.
bool SaveClientArea(HWND window, const std::wstring& file) {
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

HWND CreateHostWindow(Host* host, const Options& options) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HostWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    // A dark frame, like the real host's, so the panel's own area stands out.
    static HBRUSH frameBrush = CreateSolidBrush(RGB(38, 42, 48));
    wc.hbrBackground = frameBrush;
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&wc)) return nullptr;

    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame = {0, 0, options.width, options.height};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    std::wstring title = L"Vexa Audio sample host - " + options.init;
    return CreateWindowExW(options.rtl ? WS_EX_LAYOUTRTL : 0, kWindowClass, title.c_str(), style, 0, 0,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           instance, host);
}

// Writes the settings a host's own options would; the panel reads them when it opens.
bool StoreHostSettings(const Options& options) {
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

int Run(Host* host, const Options& options) {
    host->window = CreateHostWindow(host, options);
    if (!host->window) {
        std::fprintf(stderr, "cannot create the host window (%s)\n", ErrorText(GetLastError()).c_str());
        return kExitHostWindow;
    }

    const std::string init = Narrow(options.init, CP_THREAD_ACP);
    const std::string initShown = ForConsole(options.init);
    host->panel = host->api.initialize(host->window, init.c_str(), 0, OnPanelCallback, host);
    if (!host->panel) {
        std::printf("Initialize returned null for %s\n", initShown.c_str());
        std::fflush(stdout);
        DestroyWindow(host->window);
        return kExitInitialize;
    }

    for (const auto& [id, value] : options.params) host->api.setParameter(host->panel, id, value);

    SetWindowPos(host->panel, nullptr, kPanelMargin, kPanelMargin, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT panelRect = {};
    GetWindowRect(host->panel, &panelRect);
    if (!options.sizeGiven) {
        // As large as the panel needs at the display's scale.
        RECT frame = {0, 0, panelRect.right - panelRect.left + 2 * kPanelMargin,
                      panelRect.bottom - panelRect.top + 2 * kPanelMargin};
        const DWORD style = static_cast<DWORD>(GetWindowLongW(host->window, GWL_STYLE));
        AdjustWindowRectEx(&frame, style, FALSE, 0);
        SetWindowPos(host->window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    std::printf("panel created for %s: %ldx%ld\n", initShown.c_str(),
                static_cast<long>(panelRect.right - panelRect.left),
                static_cast<long>(panelRect.bottom - panelRect.top));
    std::fflush(stdout);

    ShowWindow(host->window, SW_SHOW);
    UpdateWindow(host->window);
    SetFocus(host->panel);

    if (!options.screenshot.empty()) {
        if (!PumpFor(host, kSettleMs)) {
            std::fprintf(stderr, "screenshot: the window closed before it could be captured\n");
            return kExitScreenshot;
        }
        // The picture is taken from the screen: nothing may lie over the window meanwhile.
        SetWindowPos(host->window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RedrawWindow(host->window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        bool saved = PumpFor(host, 50) && SaveClientArea(host->window, options.screenshot);
        if (saved) {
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

int main() {
    Options options;
    int parsed = ParseArguments(&options);
    if (parsed >= 0) return parsed;

    if (!StoreHostSettings(options)) return kExitUsage;
    const std::wstring dllPath = ExecutableDirectory() + L"VexaAudioCorvane3.dll";
    HMODULE library = LoadLibraryW(dllPath.c_str());
    if (!library) {
        std::fprintf(stderr, "cannot load %s (%s)\n", ForConsole(dllPath).c_str(),
                     ErrorText(GetLastError()).c_str());
        return kExitLibrary;
    }

    Host host;
    if (!ResolveExports(library, &host.api)) {
        FreeLibrary(library);
        return kExitLibrary;
    }

    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    if (Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr) != Gdiplus::Ok) gdiplusToken = 0;

    int code = Run(&host, options);

    // The panel must be gone before its code is unloaded.
    ReleasePanel(&host);
    if (host.window) DestroyWindow(host.window);
    FreeLibrary(library);
    if (gdiplusToken) Gdiplus::GdiplusShutdown(gdiplusToken);
    std::fflush(stdout);
    return code;
}
