// The three simple pages used end to end through the built DLL's exports, in a real host
// window: the switches and their status word, the preset lists and the equaliser's bands.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_driving.h"
#include "dll.h"
#include "presets/preset_format.h"
#include "test_support.h"

using namespace testing_support;

namespace {

const wchar_t kEndpoints[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\";

// Turns the system effects off on every endpoint Windows keeps (the page's current endpoint
// is one of them) and takes the values out again afterwards.
class SystemEffectsOff {
public:
    SystemEffectsOff()
    {
        for (const wchar_t* branch : {L"Render", L"Capture"}) {
            const std::wstring base = std::wstring(kEndpoints) + branch;
            HKEY key;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, base.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
            wchar_t name[128];
            for (DWORD i = 0, n = 128;
                 RegEnumKeyExW(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i, n = 128)
                m_keys.push_back(base + L"\\" + name + L"\\FxProperties");
            RegCloseKey(key);
        }
        for (const std::wstring& k : m_keys) SetDword(HKEY_LOCAL_MACHINE, k, kSysFxValue, 1);
    }
    ~SystemEffectsOff()
    {
        for (const std::wstring& k : m_keys) RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, k.c_str(), kSysFxValue);
    }
    bool any() const { return !m_keys.empty(); }

private:
    std::vector<std::wstring> m_keys;
};

// The status word: the page's label that reads "On" or "Off".
std::wstring StatusWord(HWND panel)
{
    for (HWND h = GetWindow(panel, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        const std::wstring text = TextOf(h);
        if (GetDlgCtrlID(h) == kStatusLabel && (text == L"On" || text == L"Off")) return text;
    }
    return L"(none)";
}

std::vector<std::wstring> PresetNames(HWND panel) { return ComboItems(GetDlgItem(panel, kPresetList)); }

// The user picks an entry of the preset list.
void ChoosePreset(HWND panel, int index)
{
    HWND combo = GetDlgItem(panel, kPresetList);
    SendMessageW(combo, CB_SETCURSEL, index, 0);
    SendMessageW(panel, WM_COMMAND, MAKEWPARAM(kPresetList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

std::string Batches(const CallbackRecorder& rec)
{
    std::string all;
    for (const Pairs& batch : rec.batches) {
        all += "[";
        for (const auto& [id, value] : batch) all += " " + std::to_string(id) + "=" + std::to_string(value);
        all += " ]";
    }
    return all;
}

bool Sent(const CallbackRecorder& rec, int32_t id, int32_t value)
{
    for (const Pairs& batch : rec.batches)
        if (std::find(batch.begin(), batch.end(), std::make_pair(id, value)) != batch.end()) return true;
    return false;
}

void WritePresets(HKEY root, const std::vector<PresetRecord>& records)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WritePresetValue(records, bytes));
    SetValue(root, kGeneralKey, L"Presets1", REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

std::vector<PresetRecord> StoredUserEqualiserPresets()
{
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kGeneralKey, L"Presets1", RRF_RT_REG_BINARY, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return {};
    std::vector<uint8_t> bytes(size);
    RegGetValueW(HKEY_CURRENT_USER, kGeneralKey, L"Presets1", RRF_RT_REG_BINARY, nullptr, bytes.data(), &size);
    return ReadPresetValue(bytes, 5).records;
}

void Mouse(HWND h, UINT message, int x, int y, WPARAM keys = 0)
{
    SendMessageW(h, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

class PageTest : public DllHostTest {
protected:
    HWND Open(const char* code) { return Create(code, CallbackRecorder::Callback, &rec); }
    CallbackRecorder rec;
};

struct PageCase {
    const char* code;
    int switchId;
};
const PageCase kPages[] = {{"ZP21", 102}, {"ZP22", 166}, {"ZP23", 115}};

TEST_F(PageTest, SwitchSendsItsPairAndTheStatusWordFollowsTheState)
{
    for (const PageCase& page : kPages) {
        SCOPED_TRACE(page.code);
        HWND panel = Open(page.code);
        ASSERT_NE(panel, nullptr);
        HWND sw = GetDlgItem(panel, page.switchId);
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(StatusWord(panel), L"Off");  // the state before the host sends any

        rec.batches.clear();
        SendMessageW(sw, BM_CLICK, 0, 0);
        EXPECT_TRUE(Sent(rec, page.switchId, 1));
        EXPECT_EQ(StatusWord(panel), L"On");
        SendMessageW(sw, BM_CLICK, 0, 0);
        EXPECT_TRUE(Sent(rec, page.switchId, 0));
        EXPECT_EQ(StatusWord(panel), L"Off");

        // The host's own value: no call back, the word follows.
        rec.batches.clear();
        EXPECT_EQ(dll.SetParameter(panel, page.switchId, 1), 1);
        EXPECT_EQ(StatusWord(panel), L"On");
        EXPECT_TRUE(rec.batches.empty());
        {
            // System effects turned off in Windows: "Off" even with the switch on.
            SystemEffectsOff off;
            if (!off.any()) GTEST_SKIP() << "no audio endpoint in this Wine environment";
            dll.SetParameter(panel, page.switchId, 0);
            dll.SetParameter(panel, page.switchId, 1);
            EXPECT_EQ(StatusWord(panel), L"Off");
        }
        dll.SetParameter(panel, page.switchId, 0);
        dll.SetParameter(panel, page.switchId, 1);
        EXPECT_EQ(StatusWord(panel), L"On");
        EXPECT_EQ(dll.Uninitialize(panel), 1);
    }
}

TEST_F(PageTest, HostFactoryPresetsFillTheListAndChoosingOneSendsItsPairs)
{
    struct Case {
        const char* code;
        int32_t id;  // a parameter of the page's preset set
    };
    for (const Case& c : {Case{"ZP21", 107}, Case{"ZP22", 161}}) {
        SCOPED_TRACE(c.code);
        HWND panel = Open(c.code);
        ASSERT_NE(panel, nullptr);
        dll.SetParameter(panel, 90, 2);  // external speakers: the page keeps a current preset
        const int32_t ids[] = {c.id}, music[] = {1}, voice[] = {0};
        EXPECT_EQ(dll.AddPreset(panel, L"Music", 1, ids, music), 1);
        EXPECT_EQ(dll.AddPreset(panel, L"Voice", 1, ids, voice), 1);
        EXPECT_EQ(PresetNames(panel), (std::vector<std::wstring>{L"Music", L"Voice"}));
        rec.batches.clear();
        ChoosePreset(panel, 1);
        EXPECT_TRUE(Sent(rec, c.id, 0));
        ChoosePreset(panel, 0);
        EXPECT_TRUE(Sent(rec, c.id, 1));
        EXPECT_EQ(dll.Uninitialize(panel), 1);
    }
}

TEST_F(PageTest, EqualiserListsMachineFactoryPresetsThenTheUsersOwn)
{
    WritePresets(HKEY_LOCAL_MACHINE, {{u"Rock", {}, {{130, 40}, {135, -20}}}, {u"Flat", {}, {}}});
    WritePresets(HKEY_CURRENT_USER, {{u"Mine", {}, {{139, 55}}}});
    HWND panel = Open("ZP23");
    ASSERT_NE(panel, nullptr);
    dll.SetParameter(panel, 90, 2);  // external speakers: the page keeps a current preset
    dll.SetParameter(panel, 115, 1);
    EXPECT_EQ(PresetNames(panel), (std::vector<std::wstring>{L"Rock", L"Flat", L"Mine"}));
    // A factory preset cannot be deleted.
    ChoosePreset(panel, 0);
    EXPECT_TRUE(Sent(rec, 130, 40));
    EXPECT_TRUE(Sent(rec, 135, -20));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel, kDeletePreset)));
    ChoosePreset(panel, 2);
    EXPECT_TRUE(Sent(rec, 139, 55));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, kDeletePreset)));
}

TEST_F(PageTest, BandThreeToTheTopByKeyboardOrMouseSendsSixDecibels)
{
    HWND panel = Open("ZP23");
    ASSERT_NE(panel, nullptr);
    dll.SetParameter(panel, 115, 1);
    HWND band = GetDlgItem(panel, 132);
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(IsWindowEnabled(band));

    SetFocus(band);
    SendMessageW(band, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(band, WM_KEYUP, VK_HOME, 0);
    EXPECT_TRUE(Sent(rec, 132, 60));

    dll.SetParameter(panel, 132, 0);
    PumpMessages(700);  // the host's value slides in
    rec.batches.clear();
    RECT rc;
    GetClientRect(band, &rc);
    const int x = rc.right / 2, middle = rc.bottom / 2;
    Mouse(band, WM_LBUTTONDOWN, x, middle, MK_LBUTTON);
    Mouse(band, WM_MOUSEMOVE, x, middle - 1000, MK_LBUTTON);
    HWND hint = FindShownWindow(L"CrvGuiSliderHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(std::stod(TextOf(hint)), 6.0) << TextOf(hint);
    Mouse(band, WM_LBUTTONUP, x, middle - 1000);
    EXPECT_TRUE(Sent(rec, 132, 60));
    EXPECT_FALSE(Sent(rec, 132, 61));
}

TEST_F(PageTest, EqualiserSavesAndDeletesAPresetThroughTheDialog)
{
    HWND panel = Open("ZP23");
    ASSERT_NE(panel, nullptr);
    dll.SetParameter(panel, 90, 2);
    dll.SetParameter(panel, 115, 1);
    dll.SetParameter(panel, 134, -30);
    {
        ModalWatcher watcher([](HWND dlg) {
            Type(dlg, L"Evening");
            Press(dlg, IDOK);
        });
        SendMessageW(GetDlgItem(panel, kSavePreset), BM_CLICK, 0, 0);
        ASSERT_TRUE(watcher.answered());
    }
    EXPECT_EQ(PresetNames(panel), std::vector<std::wstring>{L"Evening"});
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, kDeletePreset)));
    const std::vector<PresetRecord> stored = StoredUserEqualiserPresets();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, u"Evening");
    EXPECT_EQ(stored[0].values.at(134), -30);

    std::wstring question;
    {
        ModalWatcher watcher([&](HWND dlg) {
            question = Texts(dlg);
            Press(dlg, IDYES);
        });
        SendMessageW(GetDlgItem(panel, kDeletePreset), BM_CLICK, 0, 0);
        ASSERT_TRUE(watcher.answered());
    }
    EXPECT_NE(question.find(L"\"Evening\""), std::wstring::npos) << question;
    EXPECT_TRUE(StoredUserEqualiserPresets().empty());
    EXPECT_TRUE(PresetNames(panel).empty());
}

// ---------------------------------------------------------------------------------------------
// The capture main page.

TEST_F(PageTest, CaptureSwitchEffectsAndBeamModesSendTheirPairs)
{
    HWND panel = Open("ZP42");
    ASSERT_NE(panel, nullptr);
    dll.SetParameter(panel, 90, 0);  // speakers out, the built-in microphone in
    dll.SetParameter(panel, 168, 0);
    rec.batches.clear();
    SendMessageW(GetDlgItem(panel, 166), BM_CLICK, 0, 0);
    EXPECT_TRUE(Sent(rec, 166, 1));
    for (int id : {161, 160, 162, 175, 163}) {
        SCOPED_TRACE(id);
        HWND box = GetDlgItem(panel, id);
        ASSERT_TRUE(box && IsWindowEnabled(box));
        rec.batches.clear();
        SendMessageW(box, BM_CLICK, 0, 0);
        EXPECT_TRUE(Sent(rec, id, 1));
    }
    // The beam modes, now that VexaBeam is on: conference and automatic send their own state,
    // single speaker sends the group's value (1 single speaker).
    struct Mode {
        int id, value;
    };
    for (const Mode& m : {Mode{165, 1}, Mode{172, 1}, Mode{164, 1}}) {
        SCOPED_TRACE(m.id);
        HWND radio = GetDlgItem(panel, m.id);
        ASSERT_TRUE(radio && IsWindowEnabled(radio));
        rec.batches.clear();
        SendMessageW(radio, BM_CLICK, 0, 0);
        EXPECT_TRUE(Sent(rec, m.id, m.value)) << Batches(rec);
        EXPECT_EQ(SendMessageW(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
    }
}

TEST_F(PageTest, HostStateChangesAvailabilityWithoutCallingBack)
{
    HWND panel = Open("ZP25");
    ASSERT_NE(panel, nullptr);
    dll.SetParameter(panel, 90, 0);
    dll.SetParameter(panel, 168, 0);
    dll.SetParameter(panel, 166, 1);
    HWND ec = GetDlgItem(panel, 162), nr = GetDlgItem(panel, 161);
    ASSERT_TRUE(IsWindowEnabled(ec) && IsWindowEnabled(nr));
    rec.batches.clear();
    struct Step {
        int id, value;
        bool ec, nr;
    };
    // clang-format off
    const Step steps[] = {
        {207, 1, false, true},  // recording mode
        {207, 0, true, true},
        {168, 3, false, true},  // an input device echo cancelling cannot serve
        {168, 0, true, true},
        {201, 1, false, false},  // capture disabled by the host
        {201, 0, true, true},
    };
    // clang-format on
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.id) + "=" + std::to_string(s.value));
        EXPECT_EQ(dll.SetParameter(panel, s.id, s.value), 1);
        EXPECT_EQ(IsWindowEnabled(ec) != 0, s.ec);
        EXPECT_EQ(IsWindowEnabled(nr) != 0, s.nr);
    }
    EXPECT_TRUE(rec.batches.empty());
}

TEST_F(PageTest, CapturePresetSkipsWhatTheDevicesCannotUse)
{
    struct Case {
        const char* code;
        int output, input;
        bool echoSent, sibilanceSent;
    };
    // clang-format off
    const Case cases[] = {
        {"ZP26", 0, 0, true, false},  // family 4 on speakers: no EssTamer
        {"ZP26", 1, 0, false, true},
        {"ZP42", 0, 2, true, true},   // family 7 takes input 2
        {"ZP42", 1, 0, false, false},
        {"ZP25", 0, 2, false, true},  // family 2 does not
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " output " + std::to_string(c.output) + " input " + std::to_string(c.input));
        HWND panel = Open(c.code);
        ASSERT_NE(panel, nullptr);
        dll.SetParameter(panel, 90, c.output);
        dll.SetParameter(panel, 168, c.input);
        dll.SetParameter(panel, 166, 1);
        const int32_t ids[] = {161, 162, 163}, values[] = {1, 1, 1};
        // The factory presets are the process's: a host hands them over again for each panel.
        dll.AddPreset(panel, nullptr, 0, nullptr, nullptr);
        ASSERT_EQ(dll.AddPreset(panel, L"Meeting", 3, ids, values), 1);
        ASSERT_EQ(PresetNames(panel), std::vector<std::wstring>{L"Meeting"});
        rec.batches.clear();
        ChoosePreset(panel, 0);
        EXPECT_TRUE(Sent(rec, 161, 1));
        EXPECT_EQ(Sent(rec, 162, 1), c.echoSent);
        EXPECT_EQ(Sent(rec, 163, 1), c.sibilanceSent);
        EXPECT_EQ(dll.Uninitialize(panel), 1);
    }
}

}  // namespace
