#include "test_support.h"

#include <oleacc.h>

#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <utility>

namespace testing_support {

HWND FindShownWindow(const wchar_t* className)
{
    struct Search {
        const wchar_t* cls;
        HWND found = nullptr;
    } search{className};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t cls[64] = {};
            GetClassNameW(h, cls, 64);
            if (wcscmp(cls, s->cls) == 0 && IsWindowVisible(h)) {
                s->found = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

RECT RectInParent(HWND hChild)
{
    RECT rc = {};
    if (!hChild || !GetWindowRect(hChild, &rc)) return RECT{};
    MapWindowPoints(nullptr, GetParent(hChild), reinterpret_cast<POINT*>(&rc), 2);
    if (rc.left > rc.right) std::swap(rc.left, rc.right);
    return rc;
}

RECT WorkAreaOf(HWND hWnd)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

std::wstring HoverTipText(HWND tip, HWND page)
{
    wchar_t text[256] = {};
    TTTOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = page;
    ti.uId = 1;
    ti.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&ti));
    return text;
}

std::vector<std::wstring> ComboItems(HWND combo)
{
    std::vector<std::wstring> items;
    const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, i, 0);
        std::wstring text(length > 0 ? static_cast<size_t>(length) : 0, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        items.push_back(text.c_str());
    }
    return items;
}

// ---------------------------------------------------------------------------------------------
// Host window

namespace {

const wchar_t kHostClass[] = L"VexaTestHostWindow";

void RegisterHostClass(WNDPROC proc)
{
    static bool registered = false;
    if (registered) return;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kHostClass;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    registered = RegisterClassW(&wc) != 0;
}

WindowArgs SizedArgs(int width, int height, DWORD exStyle)
{
    WindowArgs args;
    args.width = width;
    args.height = height;
    args.exStyle = exStyle;
    return args;
}

}  // namespace

HostWindow::HostWindow(int width, int height, DWORD exStyle) : HostWindow(SizedArgs(width, height, exStyle)) {}

HostWindow::HostWindow(WindowArgs args) : m_args(std::move(args))
{
    RegisterHostClass(Proc);
    const DWORD style = m_args.parent ? WS_CHILD : WS_OVERLAPPEDWINDOW;
    m_hwnd =
        CreateWindowExW(m_args.exStyle, kHostClass, m_args.title, style | WS_CLIPCHILDREN | WS_VISIBLE, m_args.x,
                        m_args.y, m_args.width, m_args.height, m_args.parent, nullptr, GetModuleHandleW(nullptr), this);
    m_args.settle = m_args.settle && !m_args.parent;
    if (m_args.settle) PumpMessages(10);
}

HostWindow::~HostWindow() { Destroy(); }

void HostWindow::Destroy()
{
    if (m_hwnd && IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
    if (m_args.settle) PumpMessages(5);
}

LRESULT CALLBACK HostWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && self->m_args.onMessage) {
        LRESULT result = 0;
        if (self->m_args.onMessage(hwnd, msg, wp, lp, &result)) return result;
    }
    // Nothing reaches the object once its window is gone (a parent destroyed under it).
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

std::vector<HWND> HostWindow::Children() const
{
    std::vector<HWND> out;
    if (!m_hwnd) return out;
    for (HWND h = GetWindow(m_hwnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Callback capture and message pumping

void CallbackRecorder::Callback(const int32_t* ids, const int32_t* values, int32_t count, void* userData)
{
    auto* self = static_cast<CallbackRecorder*>(userData);
    Pairs batch;
    for (int32_t i = 0; i < count; ++i) batch.emplace_back(ids[i], values[i]);
    if (self->onBatch) self->onBatch(batch);
    self->batches.push_back(batch);
}

void PumpMessages(DWORD milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        // The deadline holds also while messages keep coming (a notification storm).
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (GetTickCount64() >= deadline) break;
        }
        if (condition()) return true;
        if (GetTickCount64() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// ---------------------------------------------------------------------------------------------
// Modal watcher

namespace {

// The thread's visible top-level dialogs, in window order; only the enabled ones when asked.
std::vector<HWND> ThreadDialogs(DWORD threadId, bool enabledOnly)
{
    struct Search {
        bool enabledOnly;
        std::vector<HWND> found;
    } search{enabledOnly, {}};
    EnumThreadWindows(
        threadId,
        [](HWND h, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t cls[16] = {};
            GetClassNameW(h, cls, 16);
            // A page made on the desktop is a dialog too, but a child: no question.
            if (wcscmp(cls, L"#32770") == 0 && IsWindowVisible(h) && !(GetWindowLongW(h, GWL_STYLE) & WS_CHILD) &&
                (!s->enabledOnly || IsWindowEnabled(h)))
                s->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK CollectTextProc(HWND hwnd, LPARAM lp)
{
    wchar_t text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    if (text[0]) reinterpret_cast<std::vector<std::wstring>*>(lp)->push_back(text);
    return TRUE;
}

}  // namespace

HWND FindModal(DWORD threadId, HWND except)
{
    for (HWND h : ThreadDialogs(threadId, true))
        if (h != except) return h;
    return nullptr;
}

ModalWatcher::ModalWatcher(std::function<void(HWND)> answer, DWORD timeoutMs) : m_threadId(GetCurrentThreadId())
{
    if (!answer) answer = [](HWND dlg) { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); };
    m_thread = std::thread([this, answer, timeoutMs] { AnswerFirst(answer, timeoutMs); });
}

ModalWatcher::ModalWatcher(EveryDialog, std::function<void(HWND)> answer) : m_threadId(GetCurrentThreadId())
{
    m_thread = std::thread([this, answer] { AnswerEvery(answer); });
}

void ModalWatcher::AnswerFirst(const std::function<void(HWND)>& answer, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!m_stop && GetTickCount64() < deadline) {
        if (HWND found = FindModal(m_threadId)) {
            Sleep(50);  // let the dialog finish its initialisation
            EnumChildWindows(found, CollectTextProc, reinterpret_cast<LPARAM>(&m_texts));
            // Said before the answer goes: the dialog may end, and the test read this, before
            // this thread runs again.
            m_answered = true;
            ++m_dialogs;
            answer(found);
            return;
        }
        Sleep(10);
    }
}

void ModalWatcher::AnswerEvery(const std::function<void(HWND)>& answer)
{
    // Every look answers all of them: an outer question whose loop waits on an inner one ends
    // only once the inner one did.
    HWND last = nullptr;
    while (!m_stop) {
        for (HWND h : ThreadDialogs(m_threadId, false)) {
            if (h != last) ++m_dialogs;
            last = h;
            m_answered = true;
            answer(h);
        }
        Sleep(2);
    }
}

ModalWatcher::~ModalWatcher()
{
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

// ---------------------------------------------------------------------------------------------
// Registry

struct ProductRegistry::Key {
    HKEY root = nullptr;
    std::wstring path;
    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
    };
    std::vector<Value> values;
    std::vector<std::pair<std::wstring, Key*>> subkeys;
    ~Key()
    {
        for (auto& s : subkeys) delete s.second;
    }
};

namespace {

using Key = ProductRegistry::Key;

Key* Snapshot(HKEY hkey)
{
    auto* key = new Key;
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLen = 16384, type = 0, size = 0;
        if (RegEnumValueW(hkey, i, name, &nameLen, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        Key::Value v{std::wstring(name, nameLen), type, std::vector<BYTE>(size)};
        DWORD n = size;
        RegQueryValueExW(hkey, v.name.c_str(), nullptr, nullptr, v.data.empty() ? nullptr : v.data.data(), &n);
        key->values.push_back(std::move(v));
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLen = 256;
        if (RegEnumKeyExW(hkey, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY sub;
        if (RegOpenKeyExW(hkey, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            key->subkeys.emplace_back(name, Snapshot(sub));
            RegCloseKey(sub);
        }
    }
    return key;
}

void Restore(HKEY parent, const std::wstring& path, const Key& key)
{
    HKEY hkey;
    if (RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hkey, nullptr) != ERROR_SUCCESS)
        return;
    for (const auto& v : key.values)
        RegSetValueExW(hkey, v.name.c_str(), 0, v.type, v.data.empty() ? nullptr : v.data.data(),
                       static_cast<DWORD>(v.data.size()));
    for (const auto& s : key.subkeys) Restore(hkey, s.first, *s.second);
    RegCloseKey(hkey);
}

void AppendDump(HKEY hkey, const std::wstring& prefix, std::wstring& out)
{
    Key* key = Snapshot(hkey);
    for (const auto& v : key->values) {
        wchar_t head[64];
        swprintf(head, 64, L"=%lu:", v.type);
        out += prefix + L"\\" + v.name + head;
        for (BYTE b : v.data) {
            wchar_t hex[4];
            swprintf(hex, 4, L"%02x", b);
            out += hex;
        }
        out += L"\n";
    }
    for (const auto& s : key->subkeys) {
        out += prefix + L"\\" + s.first + L"\\\n";
        HKEY sub;
        if (RegOpenKeyExW(hkey, s.first.c_str(), 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            AppendDump(sub, prefix + L"\\" + s.first, out);
            RegCloseKey(sub);
        }
    }
    delete key;
}

}  // namespace

std::vector<std::pair<HKEY, std::wstring>> ProductKeys()
{
    // clang-format off
    return {
        {HKEY_CURRENT_USER, L"Software\\Kelvar Audio"},
        {HKEY_LOCAL_MACHINE, L"Software\\Kelvar Audio"},
        {HKEY_LOCAL_MACHINE, L"Software\\Halden"},
        {HKEY_LOCAL_MACHINE, L"Software\\Corvane"},
    };
    // clang-format on
}

ProductRegistry::ProductRegistry()
{
    for (const auto& [root, path] : ProductKeys()) {
        HKEY hkey;
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS) continue;
        Key* saved = Snapshot(hkey);
        RegCloseKey(hkey);
        saved->root = root;
        saved->path = path;
        m_saved.push_back(saved);
        RegDeleteTreeW(root, path.c_str());
        RegDeleteKeyW(root, path.c_str());
    }
}

ProductRegistry::~ProductRegistry()
{
    for (const auto& [root, path] : ProductKeys()) {
        RegDeleteTreeW(root, path.c_str());
        RegDeleteKeyW(root, path.c_str());
    }
    for (Key* saved : m_saved) {
        Restore(saved->root, saved->path, *saved);
        delete saved;
    }
}

void SetValue(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const void* data, DWORD size)
{
    HKEY hkey;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hkey, nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot create registry key for the test\n");
        return;
    }
    RegSetValueExW(hkey, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(hkey);
}

void SetDword(HKEY root, const std::wstring& path, const std::wstring& name, DWORD value)
{
    SetValue(root, path, name, REG_DWORD, &value, sizeof(value));
}

bool ReadDword(HKEY root, const std::wstring& path, const std::wstring& name, DWORD& value)
{
    DWORD size = sizeof(value), type = 0;
    return RegGetValueW(root, path.c_str(), name.c_str(), RRF_RT_ANY, &type, &value, &size) == ERROR_SUCCESS &&
           type == REG_DWORD && size == sizeof(value);
}

bool KeyExists(HKEY root, const std::wstring& path)
{
    HKEY hkey;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS) return false;
    RegCloseKey(hkey);
    return true;
}

std::wstring DumpKey(HKEY root, const std::wstring& path)
{
    std::wstring out;
    HKEY hkey;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS) return L"<missing>";
    AppendDump(hkey, path, out);
    RegCloseKey(hkey);
    return out;
}

namespace {

std::wstring TakeBstr(BSTR b)
{
    std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
    if (b) SysFreeString(b);
    return s;
}

}  // namespace

AccessibleAnswer AskAccessible(HWND hWnd)
{
    AccessibleAnswer a;
    IAccessible* acc = nullptr;
    if (AccessibleObjectFromWindow(hWnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&acc)) != S_OK ||
        !acc)
        return a;
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT v;
    VariantInit(&v);
    if (acc->get_accRole(self, &v) == S_OK && v.vt == VT_I4) a.role = v.lVal;
    VariantInit(&v);
    if (acc->get_accState(self, &v) == S_OK && v.vt == VT_I4) a.state = v.lVal;
    BSTR b = nullptr;
    if (acc->get_accName(self, &b) == S_OK) a.name = TakeBstr(b);
    b = nullptr;
    a.hasValue = acc->get_accValue(self, &b) == S_OK;
    a.value = TakeBstr(b);
    b = nullptr;
    if (acc->get_accDescription(self, &b) == S_OK) a.description = TakeBstr(b);
    acc->Release();
    return a;
}

HBITMAP CreateTopDownDib(HDC dc, int width, int height, void** bits)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    return CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

std::vector<DWORD> PrintClient(HWND hWnd)
{
    RECT rc = {};
    GetClientRect(hWnd, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return {};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateTopDownDib(dc, rc.right, rc.bottom, &bits);
    std::vector<DWORD> pixels;
    if (bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(bits);
        for (size_t i = 0; i < static_cast<size_t>(rc.right) * rc.bottom; ++i) pixels.push_back(p[i] & 0xFFFFFF);
        SelectObject(dc, old);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    return pixels;
}

namespace {
std::vector<EventLog::Event>* g_loggedEvents = nullptr;

void CALLBACK LogEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    if (g_loggedEvents && object == OBJID_CLIENT && child == CHILDID_SELF) g_loggedEvents->push_back({event, hwnd});
}
}  // namespace

EventLog::EventLog()
{
    g_loggedEvents = &events;
    hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_END, nullptr, LogEvent, GetCurrentProcessId(), 0,
                           WINEVENT_OUTOFCONTEXT);
}

EventLog::~EventLog()
{
    if (hook) UnhookWinEvent(hook);
    g_loggedEvents = nullptr;
}

int EventLog::Count(DWORD event, HWND hwnd) const
{
    int n = 0;
    for (const Event& e : events) n += e.event == event && e.hwnd == hwnd;
    return n;
}

std::wstring Beside(const wchar_t* file)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir = path;
    return dir.substr(0, dir.find_last_of(L"\\/") + 1) + file;
}

}  // namespace testing_support
