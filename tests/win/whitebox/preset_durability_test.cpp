// A saved custom preset is in the registry when the save returns, and two live pages of one
// preset set that save in turn leave a value that reads whole and keeps both pages' presets.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "presets/preset_format.h"
#include "presets/preset_store.h"
#include "afx_printers.h"
#include "dialog_driving.h"
#include "test_panel.h"

using namespace testing_support;

namespace {

const wchar_t kGeneralKey[] = L"Software\\Kelvar Audio\\VexaAudio\\General";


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

class PresetDurabilityTest : public TestPanelFixture {
protected:
    CGuiContainer* OpenPage()
    {
        CGuiContainer* panel = TestPanelFixture::Open("ZP11", PresetControls);
        if (!panel) return nullptr;
        panel->SetParameter(IDC_RENDER_ON, 1);
        panel->SetParameter(IDP_OUTPUT_DEVICE_TYPE, 2);
        return panel;
    }
    // The user changes the page (which makes it savable again): the check box clicked into the
    // state, the slider's value from the host.
    static void Change(CGuiContainer* panel, int stereo, int amount)
    {
        panel->SetParameter(IDC_STEREO, !stereo);
        SendMessageW(panel->GetDlgItem(IDC_STEREO), BM_CLICK, 0, 0);
        panel->SetParameter(IDC_STEREO_AMOUNT, amount);
    }
    // The user saves the page's state under the name, through the save button and its dialog.
    static bool Save(CGuiContainer* panel, const wchar_t* name)
    {
        ModalWatcher watcher([&](HWND dlg) {
            Type(dlg, name);
            Press(dlg, IDOK);
        });
        SendMessageW(panel->GetDlgItem(IDC_SAVE_PRESET), BM_CLICK, 0, 0);
        return watcher.answered();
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
    ASSERT_EQ(dock->m_strSettingsPath, CString(kDockKey));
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
    ASSERT_EQ(general->m_strPresetName, CString(L"Second"));
    {
        ModalWatcher watcher([](HWND dlg) { Press(dlg, IDYES); });
        SendMessageW(general->GetDlgItem(IDC_DELETE_PRESET), BM_CLICK, 0, 0);
        ASSERT_TRUE(watcher.answered());
    }
    EXPECT_EQ(stored(kGeneralKey), (std::vector<std::u16string>{u"Own"}));
    EXPECT_EQ(stored(kDockKey), (std::vector<std::u16string>{u"Docked"}));
}

}  // namespace
