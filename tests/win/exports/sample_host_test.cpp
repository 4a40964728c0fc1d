// The sample host as a person uses it, in its own process: a page opened, settings changed by
// clicks on the page's own controls, the host closed and started again, another page chosen
// from its list. The host must have kept the values and the pages must show them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "test_support.h"

using namespace testing_support;

namespace {

const wchar_t kSampleHostKey[] = L"Software\\Vexa Audio Sample Host";
constexpr int kPageList = 10, kLog = 11;

struct FoundWindow {
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindHostOf(HWND window, LPARAM data)
{
    auto* found = reinterpret_cast<FoundWindow*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (process == found->process && std::wstring(name) == L"VexaAudioSampleHost") {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

// One run of the sample host, driven from outside as a person would.
class HostProcess {
public:
    explicit HostProcess(const wchar_t* arguments)
    {
        std::wstring command = L"\"" + Beside(L"sample_host.exe") + L"\" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
        if (!started) return;
        const DWORD begin = GetTickCount();
        while (GetTickCount() - begin < 15000 && !Page()) Sleep(50);
    }
    ~HostProcess()
    {
        if (!started) return;
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info.hProcess, 9);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    HWND Window() const
    {
        FoundWindow found = {info.dwProcessId, nullptr};
        EnumWindows(FindHostOf, reinterpret_cast<LPARAM>(&found));
        return found.window;
    }
    // The page: the dialog the DLL made inside the host's window.
    HWND Page() const
    {
        HWND window = Window();
        HWND page = window ? FindWindowExW(window, nullptr, L"#32770", nullptr) : nullptr;
        return page && GetDlgItem(page, 150) ? page : nullptr;
    }
    HWND Control(int id) const { return GetDlgItem(Page(), id); }
    // A click of the mouse in the middle of the control.
    void Click(int id) const
    {
        HWND control = Control(id);
        RECT rc = {};
        GetClientRect(control, &rc);
        const LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
        PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(control, WM_LBUTTONUP, 0, at);
    }
    bool Checked(int id) const { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    std::wstring Log() const
    {
        // Sent, not GetWindowText: that reads another process's edit control as its caption.
        HWND log = GetDlgItem(Window(), kLog);
        std::wstring text(static_cast<size_t>(SendMessageW(log, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
        text.resize(
            static_cast<size_t>(SendMessageW(log, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]))));
        return text;
    }
    // Closes the window as a person does and waits for the process to end; its exit code.
    DWORD Close()
    {
        PostMessageW(Window(), WM_CLOSE, 0, 0);
        if (WaitForSingleObject(info.hProcess, 15000) != WAIT_OBJECT_0) return 9999;
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        return code;
    }

    BOOL started = FALSE;
    PROCESS_INFORMATION info = {};
};

// What the host stored for the value, or -1; waits a little for it to arrive.
long Stored(int id)
{
    for (int tries = 0; tries < 100; ++tries) {
        HKEY settings = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, (std::wstring(kSampleHostKey) + L"\\Settings").c_str(), 0, KEY_READ,
                          &settings) == ERROR_SUCCESS) {
            wchar_t endpoint[256];
            for (DWORD i = 0, n = 256;
                 RegEnumKeyExW(settings, i, endpoint, &n, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
                 ++i, n = 256) {
                DWORD value = 0;
                const std::wstring path = std::wstring(kSampleHostKey) + L"\\Settings\\" + endpoint;
                if (ReadDword(HKEY_CURRENT_USER, path, std::to_wstring(id), value)) {
                    RegCloseKey(settings);
                    return static_cast<long>(value);
                }
            }
            RegCloseKey(settings);
        }
        Sleep(50);
    }
    return -1;
}

class SampleHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, kSampleHostKey);
        // A stereo device suits the stereo pages whatever the test machine's default endpoint is.
        SetDword(HKEY_LOCAL_MACHINE, kGeneralKey, L"DebugChannels", 2);
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kSampleHostKey); }
    ProductRegistry registry;
};

TEST_F(SampleHostTest, SettingsMadeByClicksSurviveARestart)
{
    {
        HostProcess host(L"ZP40 --lang 1033 --scale 100 --output-type 0 --ac");
        ASSERT_TRUE(host.started);
        ASSERT_NE(host.Page(), nullptr) << "the host showed no page";
        EXPECT_FALSE(host.Checked(102));
        host.Click(102);  // effects on
        ASSERT_EQ(Stored(102), 1);
        for (int id : {103, 111}) {
            ASSERT_TRUE(IsWindowEnabled(host.Control(id))) << id;
            host.Click(id);
            EXPECT_EQ(Stored(id), 1) << id;
        }
        host.Click(113);  // "Midnight", which VexaLeveler enabled
        EXPECT_EQ(Stored(113), 1);
        const std::wstring log = host.Log();
        EXPECT_NE(log.find(L"VEXA_PARAM_BASS_ON (103) = 1"), std::wstring::npos) << log;
        EXPECT_NE(log.find(L"VEXA_PARAM_LEVELER_MIDNIGHT (113) = 1"), std::wstring::npos) << log;
        EXPECT_EQ(host.Close(), 0u);
    }
    {
        HostProcess host(L"ZP40");
        ASSERT_NE(host.Page(), nullptr);
        for (int id : {102, 103, 111, 113}) EXPECT_TRUE(host.Checked(id)) << id;
        for (int id : {105, 107, 112}) EXPECT_FALSE(host.Checked(id)) << id;
        EXPECT_NE(host.Log().find(L"stored values sent"), std::wstring::npos);

        // Another playback page from the host's list: the same endpoint, the same settings.
        const HWND oldPage = host.Page();
        HWND list = GetDlgItem(host.Window(), kPageList);
        const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        int zp24 = -1;
        for (int i = 0; i < count && zp24 < 0; ++i) {
            wchar_t item[128] = {};
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
            if (std::wstring(item).rfind(L"ZP24", 0) == 0) zp24 = i;
        }
        ASSERT_GE(zp24, 0);
        SendMessageW(list, LB_SETCURSEL, zp24, 0);
        SendMessageW(host.Window(), WM_COMMAND, MAKEWPARAM(kPageList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        EXPECT_FALSE(IsWindow(oldPage));
        ASSERT_NE(host.Page(), nullptr);
        for (int id : {102, 103, 111, 113}) EXPECT_TRUE(host.Checked(id)) << id;
        EXPECT_EQ(host.Close(), 0u);
    }
}

}  // namespace
