// A saved custom preset is in the registry when the save returns, and two live pages of one
// preset set that save in turn leave a value that reads whole and keeps both pages' presets.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "presets/preset_format.h"
#include "presets/preset_store.h"
#include "afx_printers.h"
#include "dialog_driving.h"
#include "read_only_key.h"
#include "test_panel.h"
#include "panel_probe.h"

using namespace testing_support;

namespace {

// The value exactly as the registry holds it, read straight after the command returned.
std::vector<uint8_t> StoredValue(const wchar_t* pszName)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kGeneralKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    DWORD type = 0, size = 0;
    std::vector<uint8_t> bytes;
    if (RegQueryValueExW(key, pszName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
        bytes.resize(size);
        if (RegQueryValueExW(key, pszName, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) bytes.clear();
        bytes.resize(size);
    }
    RegCloseKey(key);
    return bytes;
}

std::vector<std::u16string> Names(const std::vector<PresetRecord>& records)
{
    std::vector<std::u16string> names;
    for (const PresetRecord& r : records) names.push_back(r.name);
    return names;
}

std::u16string U16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

// The page a test works on: effects on, external speakers (a current preset per device type).
void PreparePage(CGuiContainer* panel)
{
    panel->SetParameter(IDC_RENDER_ON, 1);
    panel->SetParameter(IDP_OUTPUT_DEVICE_TYPE, 2);
}

// The user changes the page (which makes it savable again): the check box clicked into the
// state, the slider's value from the host.
void Change(CGuiContainer* panel, int stereo, int amount)
{
    panel->SetParameter(IDC_STEREO, !stereo);
    SendMessageW(panel->GetDlgItem(IDC_STEREO), BM_CLICK, 0, 0);
    panel->SetParameter(IDC_STEREO_AMOUNT, amount);
}

// The user alone changes the page: no host call, which could make the page refill its list.
void ClickChange(CGuiContainer* panel) { SendMessageW(panel->GetDlgItem(IDC_STEREO), BM_CLICK, 0, 0); }

// The user saves the page's state under the name, through the save button and its dialog.
bool Save(CGuiContainer* panel, const wchar_t* name)
{
    ModalWatcher watcher([&](HWND dlg) {
        Type(dlg, name);
        Press(dlg, IDOK);
    });
    SendMessageW(panel->GetDlgItem(IDC_SAVE_PRESET), BM_CLICK, 0, 0);
    return watcher.answered();
}

// The user picks the preset in the list.
void Select(CGuiContainer* panel, const wchar_t* name)
{
    HWND combo = panel->GetDlgItem(IDC_PRESET_LIST);
    const LRESULT at = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    SendMessageW(combo, CB_SETCURSEL, at, 0);
    SendMessageW(panel->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PRESET_LIST, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

// The user deletes the current preset and answers yes.
bool Delete(CGuiContainer* panel)
{
    ModalWatcher watcher([](HWND dlg) { Press(dlg, IDYES); });
    SendMessageW(panel->GetDlgItem(IDC_DELETE_PRESET), BM_CLICK, 0, 0);
    return watcher.answered();
}

class PresetDurabilityTest : public TestPanelFixture {
protected:
    CGuiContainer* OpenPage()
    {
        CGuiContainer* panel = TestPanelFixture::Open("ZP11", PresetControls);
        if (panel) PreparePage(panel);
        return panel;
    }
};

TEST_F(PresetDurabilityTest, SavedPresetIsStoredByteExactWhenTheSaveReturns)
{
    CGuiContainer* panel = OpenPage();
    ASSERT_NE(panel, nullptr);
    struct Step {
        const wchar_t* name;
        int stereo, amount;
    };
    // A new preset, a second one, then the first overwritten in place.
    const Step steps[] = {{L"Evening", 1, 33}, {L"Night", 0, 70}, {L"Evening", 1, 5}};
    std::vector<PresetRecord> expected;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << std::string(s.name, s.name + wcslen(s.name)) << " " << s.amount);
        Change(panel, s.stereo, s.amount);
        ASSERT_TRUE(Save(panel, s.name));
        // No message is pumped between the save and this read.
        const std::vector<uint8_t> stored = StoredValue(L"Presets0");

        PresetRecord record;
        record.name = U16(s.name);
        bool replaced = false;
        for (PresetRecord& r : expected)
            if (r.name == record.name) {
                replaced = true;
                break;
            }
        // The record the format writes for the state on the page.
        CSinglePreset captured;
        panel->CaptureState(captured);
        record.values = captured.m_values;
        EXPECT_EQ(record.values.at(IDC_STEREO), s.stereo);
        EXPECT_EQ(record.values.at(IDC_STEREO_AMOUNT), s.amount);
        if (replaced) {
            for (PresetRecord& r : expected)
                if (r.name == record.name) r = record;
        } else {
            expected.push_back(record);
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WritePresetValue(expected, bytes));
        EXPECT_EQ(stored, bytes);
    }
}

TEST_F(PresetDurabilityTest, TwoPagesSavingInTurnKeepEveryPreset)
{
    CGuiContainer* first = OpenPage();
    CGuiContainer* second = OpenPage();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::vector<std::u16string> saved;
    for (int round = 0; round < 3; ++round) {
        for (CGuiContainer* page : {first, second}) {
            const std::wstring name = (page == first ? L"First " : L"Second ") + std::to_wstring(round);
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            Change(page, round % 2, 10 * round + (page == first ? 1 : 2));
            ASSERT_TRUE(Save(page, name.c_str()));
            saved.push_back(U16(name));

            const PresetReadResult read = ReadPresetValue(StoredValue(L"Presets0"), 0);
            EXPECT_TRUE(read.clean);
            EXPECT_EQ(Names(read.records), saved);
        }
        // A third page opened between the saves reloads the set from the registry.
        if (round == 1) {
            CGuiContainer* third = OpenPage();
            ASSERT_NE(third, nullptr);
            std::vector<std::wstring> listed = ComboItems(third->GetDlgItem(IDC_PRESET_LIST));
            EXPECT_EQ(listed.size(), saved.size());
            KelvarCrvGUI_Uninitialize(third->m_hWnd);
        }
    }
    // Both pages' last states are what the registry holds under their names.
    const PresetReadResult read = ReadPresetValue(StoredValue(L"Presets0"), 0);
    ASSERT_EQ(read.records.size(), 6u);
    EXPECT_EQ(read.records[4].values.at(IDC_STEREO_AMOUNT), 21);
    EXPECT_EQ(read.records[5].values.at(IDC_STEREO_AMOUNT), 22);
}

// Two live pages of one set on different settings keys (two endpoints' streams): the page opened
// second reloads the shared table from its own key, and a later save from the first page must
// still keep what the first page's key held.
TEST_F(PresetDurabilityTest, PagesOnDifferentKeysKeepTheirOwnPresets)
{
    const wchar_t kDockKey[] = L"Software\\Kelvar Audio\\VexaAudio_Dock\\General";
    CGuiContainer* general = OpenPage();
    ASSERT_NE(general, nullptr);
    Change(general, 1, 11);
    ASSERT_TRUE(Save(general, L"Own"));

    CGuiContainer* dock = TestPanelFixture::Open("ZP11;APORenderDockA;no such endpoint", PresetControls);
    ASSERT_NE(dock, nullptr);
    ASSERT_EQ(PanelProbe(dock).Settings().path, CString(kDockKey));
    dock->SetParameter(IDC_RENDER_ON, 1);
    dock->SetParameter(IDP_OUTPUT_DEVICE_TYPE, 2);

    // Only the user's clicks between the saves: no host call that would refill a list.
    SendMessageW(general->GetDlgItem(IDC_STEREO), BM_CLICK, 0, 0);
    ASSERT_TRUE(Save(general, L"Second"));
    SendMessageW(dock->GetDlgItem(IDC_STEREO), BM_CLICK, 0, 0);
    ASSERT_TRUE(Save(dock, L"Docked"));

    auto stored = [](const wchar_t* key) {
        std::vector<uint8_t> bytes(4096);
        DWORD size = static_cast<DWORD>(bytes.size());
        if (RegGetValueW(HKEY_CURRENT_USER, key, L"Presets0", RRF_RT_REG_BINARY, nullptr, bytes.data(), &size) !=
            ERROR_SUCCESS)
            return std::vector<std::u16string>{};
        bytes.resize(size);
        return Names(ReadPresetValue(bytes, 0).records);
    };
    EXPECT_EQ(stored(kGeneralKey), (std::vector<std::u16string>{u"Own", u"Second"}));
    EXPECT_EQ(stored(kDockKey), (std::vector<std::u16string>{u"Docked"}));

    // Deleting on the first page, after the second saved: from the first page's own presets.
    ASSERT_EQ(PanelProbe(general).Preset().name, CString(L"Second"));
    {
        ModalWatcher watcher([](HWND dlg) { Press(dlg, IDYES); });
        SendMessageW(general->GetDlgItem(IDC_DELETE_PRESET), BM_CLICK, 0, 0);
        ASSERT_TRUE(watcher.answered());
    }
    EXPECT_EQ(stored(kGeneralKey), (std::vector<std::u16string>{u"Own"}));
    EXPECT_EQ(stored(kDockKey), (std::vector<std::u16string>{u"Docked"}));
}

// ---------------------------------------------------------------------------------------------
// Saves the registry refuses

const wchar_t kNotSaved[] = L"Your change could not be saved because the settings cannot be written.";

PresetRecord Named(const char16_t* name, int32_t stereo)
{
    PresetRecord r;
    r.name = name;
    r.values[IDC_STEREO] = stereo;
    return r;
}

std::vector<uint8_t> ValueOf(const std::vector<PresetRecord>& records)
{
    std::vector<uint8_t> bytes;
    WritePresetValue(records, bytes);
    return bytes;
}

void StoreValue(const std::vector<uint8_t>& bytes)
{
    SetValue(HKEY_CURRENT_USER, kGeneralKey, L"Presets0", REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Runs on a watcher's thread: answers the dialog, then reads and closes the message that follows
// it, if one comes before the command returned (`returned`); returns the message's texts.
std::wstring AnswerAndReadMessage(HWND dlg, const std::function<void(HWND)>& answer, const std::atomic<bool>& returned)
{
    const DWORD thread = GetWindowThreadProcessId(dlg, nullptr);
    answer(dlg);
    for (int i = 0; i < 200 && IsWindow(dlg); ++i) Sleep(10);
    for (int i = 0; i < 300 && !returned; ++i) {
        if (HWND message = FindModal(thread, dlg)) {
            Sleep(50);  // its initialisation
            const std::wstring texts = Texts(message);
            Press(message, IDOK);
            return texts;
        }
        Sleep(10);
    }
    return std::wstring();
}

struct WriterScope {
    explicit WriterScope(PresetValueWriter writer)
        : previous(writer ? SetPresetValueWriter(writer) : nullptr), set(writer)
    {
    }
    ~WriterScope()
    {
        if (set) SetPresetValueWriter(previous);
    }
    PresetValueWriter previous;
    bool set;
};

// A save or delete the registry refuses, for a key the user may only read and for a damaged value
// whose backup cannot be kept: the user is told, the host hears nothing, and the page, its list,
// its current preset and the stored value stay as they were.
TEST_F(PresetDurabilityTest, ARefusedSaveOrDeleteSaysSoAndChangesNothing)
{
    enum class Cause { ReadOnlyKey, BackupRefused };
    enum class Command { Save, Delete };
    struct Case {
        Cause cause;
        Command command;
    };
    for (const Case c : {Case{Cause::ReadOnlyKey, Command::Save}, Case{Cause::ReadOnlyKey, Command::Delete},
                         Case{Cause::BackupRefused, Command::Save}, Case{Cause::BackupRefused, Command::Delete}}) {
        SCOPED_TRACE(testing::Message() << (c.cause == Cause::ReadOnlyKey ? "read-only key" : "backup refused")
                                        << (c.command == Command::Save ? ", save" : ", delete"));
        std::vector<uint8_t> stored = ValueOf({Named(u"Kept", 0), Named(u"Doomed", 1)});
        // Cut inside a third record: the two before it still read.
        if (c.cause == Cause::BackupRefused) {
            stored = ValueOf({Named(u"Kept", 0), Named(u"Doomed", 1), Named(u"Cut", 1)});
            stored.resize(stored.size() - 3);
        }
        StoreValue(stored);
        SetDword(HKEY_CURRENT_USER, kGeneralKey, L"CurrentPresetIndex2,0", 1);
        const std::wstring before = DumpKey(HKEY_CURRENT_USER, kGeneralKey);
        {
            std::unique_ptr<ReadOnlyKey> readOnly;
            if (c.cause == Cause::ReadOnlyKey) {
                readOnly = std::make_unique<ReadOnlyKey>(kGeneralKey);
                ASSERT_TRUE(readOnly->applied());
            }
            WriterScope writer(c.cause == Cause::BackupRefused ? RefuseBackups : nullptr);

            CGuiContainer* panel = OpenPage();
            ASSERT_NE(panel, nullptr);
            const std::vector<std::wstring> listed{L"Kept", L"Doomed"};
            ASSERT_EQ(ComboItems(panel->GetDlgItem(IDC_PRESET_LIST)), listed);
            ASSERT_EQ(PanelProbe(panel).Preset().name, CString(L"Doomed"));
            if (c.command == Command::Save) Change(panel, 0, 44);
            recorder.batches.clear();
            std::wstring message;
            std::atomic<bool> returned{false};
            {
                ModalWatcher watcher([&](HWND dlg) {
                    message = AnswerAndReadMessage(
                        dlg,
                        [&](HWND first) {
                            if (c.command == Command::Save) Type(first, L"New");
                            Press(first, c.command == Command::Save ? IDOK : IDYES);
                        },
                        returned);
                });
                SendMessageW(panel->GetDlgItem(c.command == Command::Save ? IDC_SAVE_PRESET : IDC_DELETE_PRESET),
                             BM_CLICK, 0, 0);
                returned = true;
            }  // the watcher is done: the message, if one came, is read
            EXPECT_NE(message.find(kNotSaved), std::wstring::npos) << std::string(message.begin(), message.end());
            EXPECT_TRUE(recorder.batches.empty());
            EXPECT_EQ(ComboItems(panel->GetDlgItem(IDC_PRESET_LIST)), listed);
            EXPECT_EQ(PanelProbe(panel).Preset().name, CString(L"Doomed"));
            std::vector<std::wstring> table;
            for (int i = 0; i < PresetTable(0).GetSize(); ++i) table.push_back(PresetTable(0)[i].m_strName.str());
            EXPECT_EQ(table, listed);
            // A refused save stays to be made again.
            if (c.command == Command::Save) {
                EXPECT_TRUE(IsWindowEnabled(panel->GetDlgItem(IDC_SAVE_PRESET)));
            }
            KelvarCrvGUI_Uninitialize(panel->m_hWnd);
        }
        EXPECT_EQ(DumpKey(HKEY_CURRENT_USER, kGeneralKey), before);
        PresetTable(0).RemoveAll();
    }
}

// ---------------------------------------------------------------------------------------------
// A second host on the same endpoint: another process of this test program

const wchar_t kOtherOp[] = L"VEXA_OTHER_HOST_OP";          // "save" or "delete"
const wchar_t kOtherName[] = L"VEXA_OTHER_HOST_NAME";      // the preset it saves or deletes
const wchar_t kOtherEvents[] = L"VEXA_OTHER_HOST_EVENTS";  // prefix of the ready and go events

// Waits for the handle while the thread's messages are dispatched.
bool WaitPumping(HANDLE handle, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        const DWORD rc = MsgWaitForMultipleObjects(1, &handle, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
        if (rc == WAIT_OBJECT_0) return true;
        if (rc != WAIT_OBJECT_0 + 1) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// The other host: its page opens on the same key and lists what the key holds; on go, its user
// saves or deletes one preset; then the process ends.
class OtherHost {
public:
    OtherHost(const wchar_t* op, const wchar_t* name)
    {
        const std::wstring prefix = L"VexaOtherHost" + std::to_wstring(GetCurrentProcessId());
        m_ready = CreateEventW(nullptr, TRUE, FALSE, (prefix + L"Ready").c_str());
        m_go = CreateEventW(nullptr, TRUE, FALSE, (prefix + L"Go").c_str());
        SetEnvironmentVariableW(kOtherOp, op);
        SetEnvironmentVariableW(kOtherName, name);
        SetEnvironmentVariableW(kOtherEvents, prefix.c_str());
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring cmd =
            L"\"" + std::wstring(self) + L"\" --gtest_filter=OtherHostChild.* --gtest_also_run_disabled_tests";
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        if (CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_process)) {
            HANDLE both[] = {m_ready, m_process.hProcess};
            // Ready, or gone without getting there.
            m_opened = WaitForMultipleObjects(2, both, FALSE, 30000) == WAIT_OBJECT_0;
        }
        for (const wchar_t* v : {kOtherOp, kOtherName, kOtherEvents}) SetEnvironmentVariableW(v, nullptr);
    }
    ~OtherHost()
    {
        if (m_process.hProcess) {
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_process.hProcess, 1);
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
        CloseHandle(m_ready);
        CloseHandle(m_go);
    }
    OtherHost(const OtherHost&) = delete;
    OtherHost& operator=(const OtherHost&) = delete;

    bool opened() const { return m_opened; }
    // Lets its user act and waits until the process ended; true when it did all it should.
    bool Act()
    {
        SetEvent(m_go);
        DWORD code = 1;
        if (!WaitPumping(m_process.hProcess, 30000)) return false;
        GetExitCodeProcess(m_process.hProcess, &code);
        return code == 0;
    }

private:
    HANDLE m_ready = nullptr, m_go = nullptr;
    PROCESS_INFORMATION m_process = {};
    bool m_opened = false;
};

std::vector<std::u16string> StoredNames()
{
    const PresetReadResult read = ReadPresetValue(StoredValue(L"Presets0"), 0);
    EXPECT_TRUE(read.clean);
    return Names(read.records);
}

// Two hosts with a page each on one endpoint's key, both open before either acts: whichever acts
// second keeps what the first stored, so no new preset is lost and no deleted one comes back.
TEST_F(PresetDurabilityTest, TwoHostsOnOneKeyLoseNothing)
{
    enum class Op { Save, Delete };
    struct Case {
        const char* what;
        bool otherFirst;
        Op mine;
        Op other;
        std::vector<std::u16string> stored;
    };
    // clang-format off
    const Case cases[] = {
        {"both save, this host first", false, Op::Save, Op::Save, {u"Kept", u"Doomed", u"Mine", u"Theirs"}},
        {"both save, the other first", true, Op::Save, Op::Save, {u"Kept", u"Doomed", u"Theirs", u"Mine"}},
        {"this host deletes, the other saves after", false, Op::Delete, Op::Save, {u"Kept", u"Theirs"}},
        {"the other deletes, this host saves after", true, Op::Save, Op::Delete, {u"Kept", u"Mine"}},
        {"the other saves, this host deletes after", true, Op::Delete, Op::Save, {u"Kept", u"Theirs"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreValue(ValueOf({Named(u"Kept", 0), Named(u"Doomed", 1)}));
        CGuiContainer* panel = OpenPage();
        ASSERT_NE(panel, nullptr);
        OtherHost other(c.other == Op::Save ? L"save" : L"delete", c.other == Op::Save ? L"Theirs" : L"Doomed");
        ASSERT_TRUE(other.opened());

        auto act = [&] {
            if (c.mine == Op::Save) {
                ClickChange(panel);
                ASSERT_TRUE(Save(panel, L"Mine"));
            } else {
                Select(panel, L"Doomed");
                ASSERT_EQ(PanelProbe(panel).Preset().name, CString(L"Doomed"));
                ASSERT_TRUE(Delete(panel));
            }
        };
        if (!c.otherFirst) act();
        ASSERT_TRUE(other.Act());
        if (c.otherFirst) {
            act();
            // The page that acted last lists what the key now holds.
            std::vector<std::wstring> listed;
            for (const std::u16string& n : c.stored) listed.emplace_back(n.begin(), n.end());
            EXPECT_EQ(ComboItems(panel->GetDlgItem(IDC_PRESET_LIST)), listed);
        }
        EXPECT_EQ(StoredNames(), c.stored);
        KelvarCrvGUI_Uninitialize(panel->m_hWnd);
        PresetTable(0).RemoveAll();
    }
}

// Run only by the test above, in a process of its own: the other host's page and user. It uses
// the registry as the first process left it, so it sets nothing aside.
TEST(OtherHostChild, DISABLED_SavesOrDeletesOnePreset)
{
    wchar_t op[16] = {}, name[64] = {}, events[64] = {};
    ASSERT_GT(GetEnvironmentVariableW(kOtherOp, op, 16), 0u);
    ASSERT_GT(GetEnvironmentVariableW(kOtherName, name, 64), 0u);
    ASSERT_GT(GetEnvironmentVariableW(kOtherEvents, events, 64), 0u);
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, (std::wstring(events) + L"Ready").c_str());
    HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, (std::wstring(events) + L"Go").c_str());
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(go, nullptr);

    HostWindow host(1100, 900);
    CallbackRecorder recorder;
    MessageSequence log;
    CTestPanel* panel = OpenTestPanel(host, log, recorder, "ZP11", PresetControls);
    ASSERT_NE(panel, nullptr);
    PreparePage(panel);
    EXPECT_EQ(ComboItems(panel->GetDlgItem(IDC_PRESET_LIST)), (std::vector<std::wstring>{L"Kept", L"Doomed"}));
    SetEvent(ready);
    EXPECT_TRUE(WaitPumping(go, 30000));
    if (wcscmp(op, L"save") == 0) {
        ClickChange(panel);
        EXPECT_TRUE(Save(panel, name));
    } else {
        Select(panel, name);
        EXPECT_EQ(PanelProbe(panel).Preset().name, CString(name));
        EXPECT_TRUE(Delete(panel));
    }
    KelvarCrvGUI_Uninitialize(panel->m_hWnd);
    for (int set = 0; set < kPresetSetCount; ++set) PresetTable(set).RemoveAll();
    CloseHandle(ready);
    CloseHandle(go);
}

}  // namespace
