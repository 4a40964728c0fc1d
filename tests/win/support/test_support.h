// Helpers for the tests that run under Wine: a host window, callback capture, bounded message
// pumping, a watcher that answers a modal dialog, and the product's registry keys set aside.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// The product's registry keys and the value the tests set up most.
inline constexpr wchar_t kGeneralKey[] = L"Software\\Kelvar Audio\\VexaAudio\\General";
inline constexpr wchar_t kHostKey[] = L"Software\\Corvane\\Audio\\GUI_INFORMATION";
// The endpoint property that turns the system's effects off.
inline constexpr wchar_t kSysFxValue[] = L"{1da5d803-d492-4edd-8c23-e0c0ffee7f0e},5";

// ASCII text of a wide string (names, codes and endpoint identifiers in messages).
inline std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }
// A window's text; empty for no window.
inline std::wstring TextOf(HWND h)
{
    std::wstring text(h ? GetWindowTextLengthW(h) + 1 : 1, L'\0');
    if (h) text.resize(GetWindowTextW(h, text.data(), static_cast<int>(text.size())));
    else text.clear();
    return text;
}
// The path of a file in the test program's folder.
std::wstring Beside(const wchar_t* file);

// How a test window is made; the defaults are a host's panel area at the screen's corner.
struct WindowArgs {
    int x = 0, y = 0, width = 900, height = 600;
    // WS_EX_LAYOUTRTL gives a right-to-left window, whose children inherit the layout.
    DWORD exStyle = 0;
    // A child of this window when set (a parent that records what its controls tell it).
    HWND parent = nullptr;
    const wchar_t* title = L"test host";
    // Sees each message first; returns true when it answered it, with the answer in *result.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)> onMessage;
    // A top-level window pumps its thread's messages briefly when it is made and when it goes,
    // so that it is shown and gone; off for a caller that must not pump at that point.
    bool settle = true;
};

// The tests' one window class: a visible window standing in for the host's panel area, or a
// parent of controls inside one.
class HostWindow {
public:
    explicit HostWindow(int width = 900, int height = 600, DWORD exStyle = 0);
    explicit HostWindow(WindowArgs args);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }
    // Child windows of the host, in window order.
    std::vector<HWND> Children() const;
    // Destroys the window now (as a host that forgets to uninitialise its panels).
    void Destroy();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    HWND m_hwnd = nullptr;
    WindowArgs m_args;
};

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// Records every callback batch. Pass the recorder as the user data and Callback as the callback.
struct CallbackRecorder {
    std::vector<Pairs> batches;
    // Called inside the callback, before the batch is recorded, when set.
    std::function<void(const Pairs&)> onBatch;

    static void Callback(const int32_t* ids, const int32_t* values, int32_t count, void* userData);
};

// The calling thread's first visible top-level window of the class, or null.
HWND FindShownWindow(const wchar_t* className);
// A child window's rectangle in its parent's client coordinates, left edge first also in a
// mirrored parent (whose coordinates run from its right edge); empty for no window.
RECT RectInParent(HWND hChild);
// The work area of the monitor the window is on, in screen coordinates.
RECT WorkAreaOf(HWND hWnd);
// The text of a page's tracking tip: the tool the page shows it with (page, 1).
std::wstring HoverTipText(HWND tip, HWND page);
// The entries of a combo box's list, in order.
std::vector<std::wstring> ComboItems(HWND combo);

// Lets the running test take up to `seconds` before the watchdog ends the program (the default
// is VEXA_TEST_TIMEOUT, 60 s). A test that needs it says why in a comment.
void AllowTestTime(int seconds);

// Registers a function that puts process-wide state back as a newly loaded module has it, run
// before every test: tests share one process, and no test may see what another left behind.
// Returns 0, for a static registration.
int ResetBeforeEachTest(std::function<void()> reset);

// Dispatches the thread's pending messages for the given time.
void PumpMessages(DWORD milliseconds = 50);
// Dispatches messages until the condition holds or the time is up; returns the condition.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 2000);

// The thread's first visible, enabled top-level dialog other than `except`, or null: the one
// a user can answer now (a dialog that opened a message box over itself is disabled).
HWND FindModal(DWORD threadId, HWND except = nullptr);

// The one answerer of the modal dialogs a page opens: it watches the calling thread from a
// thread of its own and answers as a user would.
class ModalWatcher {
public:
    // Answers the first dialog once, after it finished its initialisation; `answer` runs on the
    // watcher's thread with the dialog's handle and by default posts IDOK. Gives up after the time.
    explicit ModalWatcher(std::function<void(HWND)> answer = nullptr, DWORD timeoutMs = 5000);
    // Answers every dialog that is shown, enabled or not, again on every look until it goes,
    // for as long as the watcher lives (a host that closes whatever opens).
    struct EveryDialog {};
    ModalWatcher(EveryDialog, std::function<void(HWND)> answer);
    ~ModalWatcher();
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

    bool answered() const { return m_answered; }
    // The dialogs answered (every dialog: each counted once while it stays the last one seen).
    int dialogs() const { return m_dialogs; }
    // Text of the dialog's static controls and buttons, captured before answering (first
    // dialog only).
    const std::vector<std::wstring>& texts() const { return m_texts; }

private:
    void AnswerFirst(const std::function<void(HWND)>& answer, DWORD timeoutMs);
    void AnswerEvery(const std::function<void(HWND)>& answer);

    DWORD m_threadId;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_answered{false};
    std::atomic<int> m_dialogs{0};
    std::vector<std::wstring> m_texts;
    std::thread m_thread;
};

// Sets the product's registry keys aside for the life of the object and puts them back after,
// so that every test starts without them and leaves no trace.
class ProductRegistry {
public:
    ProductRegistry();
    ~ProductRegistry();
    ProductRegistry(const ProductRegistry&) = delete;
    ProductRegistry& operator=(const ProductRegistry&) = delete;

    struct Key;

private:
    std::vector<Key*> m_saved;
};

// The keys the product owns (the root and the path under it).
std::vector<std::pair<HKEY, std::wstring>> ProductKeys();

// Registry access for test set-up and checks.
void SetValue(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const void* data, DWORD size);
void SetDword(HKEY root, const std::wstring& path, const std::wstring& name, DWORD value);
bool ReadDword(HKEY root, const std::wstring& path, const std::wstring& name, DWORD& value);
bool KeyExists(HKEY root, const std::wstring& path);
// Everything below the key as text ("path\name=type:hex" lines), for before/after comparisons.
std::wstring DumpKey(HKEY root, const std::wstring& path);

// What a screen reader gets from AccessibleObjectFromWindow for a window; role -1 when there is
// no object. hasValue: the value call answered S_OK.
struct AccessibleAnswer {
    long role = -1;
    long state = 0;
    std::wstring name, value, description;
    bool hasValue = false;
};
AccessibleAnswer AskAccessible(HWND hWnd);

// A top-down 32-bit DIB section of the size, its pixels at *bits; null when it cannot be made.
HBITMAP CreateTopDownDib(HDC dc, int width, int height, void** bits);
// The window's client area as it paints itself through WM_PRINTCLIENT, 0x00RRGGBB per pixel.
std::vector<DWORD> PrintClient(HWND hWnd);

// Puts the mouse pointer in the screen's far corner, away from every page a test makes, while it
// lives, and back where it was after: a control under the pointer draws itself hot, so pictures
// of pages compared pixel for pixel depend on where an earlier test left the pointer.
class CursorAway {
public:
    CursorAway()
    {
        m_bSaved = GetCursorPos(&m_saved) != FALSE;
        SetCursorPos(GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1,
                     GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1);
        // The moves the system still holds go out now, before any page is there to take them.
        PumpMessages(20);
    }
    ~CursorAway()
    {
        if (m_bSaved) SetCursorPos(m_saved.x, m_saved.y);
    }
    CursorAway(const CursorAway&) = delete;
    CursorAway& operator=(const CursorAway&) = delete;

private:
    POINT m_saved = {};
    bool m_bSaved = false;
};

// The object events (EVENT_OBJECT_*) of the process's windows themselves, as an out-of-context
// WinEvent hook sees them while the log lives; they arrive while the thread pumps messages.
struct EventLog {
    struct Event {
        DWORD event;
        HWND hwnd;
    };
    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    int Count(DWORD event, HWND hwnd) const;

    std::vector<Event> events;
    HWINEVENTHOOK hook = nullptr;
};

}  // namespace testing_support
