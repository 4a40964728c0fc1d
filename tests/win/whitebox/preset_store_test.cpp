// The preset tables against the real (Wine) registry: loading order, the equaliser's factory
// presets, the current-preset index and its earlier name-based form, and damaged values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexaAudioCorvane3.h"
#include "core/gui_container.h"
#include "host/panel_registry.h"
#include "presets/preset_format.h"
#include "skin/control_factory.h"
#include "presets/preset_store.h"
#include "skin/ui_text.h"
#include "afx_printers.h"
#include "empty_page.h"
#include "read_only_key.h"
#include "test_support.h"
#include "panel_probe.h"

#include <sddl.h>

using namespace testing_support;

namespace {

// Sits below kGeneralKey, so a test can put the user's values here and the machine's factory
// values under kGeneralKey in HKEY_LOCAL_MACHINE without sharing a path.
const std::wstring kPanelKey = std::wstring(kGeneralKey) + L"\\Stream2";

// The default pair {103, 1} is the one Custom() and Factory() set too, so Record(u"Mine") is the
// record expected after Custom(L"Mine") was saved.
PresetRecord Record(const std::u16string& name, PresetValues values = {{103, 1}})
{
    PresetRecord r;
    r.name = name;
    r.values = std::move(values);
    return r;
}

// The bytes a save is expected to leave for these records, in this order. A failed write is
// reported as a test failure, but the bytes are still returned.
std::vector<uint8_t> Value(const std::vector<PresetRecord>& records)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(WritePresetValue(records, bytes));
    return bytes;
}

// Writes past the preset tables, so a test can also use it after a load to play another process
// changing the key. Set 1 goes to the value "Presets1".
void StoreValue(HKEY root, const std::wstring& key, int set, const std::vector<uint8_t>& bytes)
{
    SetValue(root, key, L"Presets" + std::to_wstring(set), REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Gives an empty vector for a missing value, for one of another type and for one larger than the
// 65536-byte buffer; callers use empty() to check that no backup exists.
std::vector<uint8_t> ReadBinary(HKEY root, const std::wstring& key, const std::wstring& name)
{
    std::vector<uint8_t> bytes(1 << 16);
    DWORD size = static_cast<DWORD>(bytes.size()), type = 0;
    if (RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_REG_BINARY, &type, bytes.data(), &size) != ERROR_SUCCESS)
        return {};
    // On success size holds the bytes actually copied; without the cut, the buffer's zero tail
    // would make every byte comparison fail.
    bytes.resize(size);
    return bytes;
}

// Copies the names of factory and custom presets alike, in table order, so one comparison checks
// both the order and where the custom ones begin.
std::vector<CString> Names(int set)
{
    std::vector<CString> out;
    for (int i = 0; i < PresetTable(set).GetSize(); ++i) out.push_back(PresetTable(set)[i].m_strName);
    return out;
}

// A value cut inside its last record, so that it reads with damage.
std::vector<uint8_t> Damaged(const std::u16string& kept)
{
    // The kept name is part of the bytes, so Damaged(u"First") and Damaged(u"Second") differ and a
    // test can tell which damaged value ended up under which backup name.
    std::vector<uint8_t> bytes = Value({Record(kept), Record(u"Lost", {{104, 5}, {105, 1}})});
    bytes.resize(bytes.size() - 3);
    return bytes;
}

// The factory flag stays as the constructor leaves it, which a save treats as a preset of the
// user's own and writes out.
CSinglePreset Custom(const wchar_t* name)
{
    CSinglePreset p;
    p.m_strName = name;
    p.m_values[103] = 1;
    return p;
}

// With the flag at 1 a save leaves the preset out of the user's value, and a load of set 0 keeps
// it in the table.
CSinglePreset Factory(const wchar_t* name)
{
    CSinglePreset p;
    p.m_strName = name;
    p.m_bFactory = 1;
    p.m_values[103] = 1;
    return p;
}

// Gives each test empty tables and a context for set 0 on kPanelKey. The tables are reached
// through a global function and outlive a test, which is why both SetUp and TearDown empty them.
class PresetStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int set = 0; set < kPresetSetCount; ++set) PresetTable(set).RemoveAll();
        // US English, so that names and lookups do not depend on the language of the machine; a
        // test that switches the language has to switch it back.
        SetUiLanguage(0x0409);
        ApplyUiLanguage();
        ctx.strSettingsPath = kPanelKey.c_str();
        // Together with set 0 this makes "CurrentPresetIndex3,0" the index value that most tests
        // look for.
        ctx.nOutputDeviceType = 3;
        // Lets a test see when reading the index fell back to the tuning index: the read then sets
        // pending to 1.
        ctx.pbPresetIndexPending = &pending;
    }
    void TearDown() override
    {
        for (int set = 0; set < kPresetSetCount; ++set) PresetTable(set).RemoveAll();
    }

    ProductRegistry registry;
    PresetContext ctx;
    int pending = 0;
};

// For set 0 a load replaces only the custom part of the table: A and B stay although the key does
// not hold them, while C goes because it is custom and not stored.
TEST_F(PresetStoreTest, CustomPresetsReloadBehindTheFactoryOnes)
{
    PresetTable(0).Add(Factory(L"A"));
    PresetTable(0).Add(Factory(L"B"));
    CSinglePreset c;
    c.m_strName = L"C";
    PresetTable(0).Add(c);
    // The second name carries blanks and a tab on both sides and must come out as "E"; its
    // negative value checks that values keep their sign.
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, Value({Record(u"D"), Record(u"  E \t", {{104, -7}, {118, 60}})}));

    LoadPresets(ctx);
    EXPECT_EQ(Names(0), (std::vector<CString>{L"A", L"B", L"D", L"E"}));
    const CSinglePreset* e = FindPreset(0, L"e");  // A-Z fold
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_bFactory, 0);
    EXPECT_EQ(e->m_values, (PresetValues{{104, -7}, {118, 60}}));
    // Another set's table is untouched.
    EXPECT_EQ(PresetTable(2).GetSize(), 0);
}

TEST_F(PresetStoreTest, EqualiserSetIsRebuiltFromMachineAndUserValues)
{
    ctx.nPresetSet = 1;
    StoreValue(HKEY_LOCAL_MACHINE, kGeneralKey, 1, Value({Record(u"Flat", {{130, 0}}), Record(u"Rock", {{130, 4}})}));
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 1, Value({Record(u"Mine", {{131, -3}})}));
    // Unlike set 0, this set takes its factory presets from the machine value on each load, so a
    // factory preset already in the table must disappear.
    PresetTable(1).Add(Factory(L"stale"));
    LoadPresets(ctx);
    EXPECT_EQ(Names(1), (std::vector<CString>{L"Flat", L"Rock", L"Mine"}));
    EXPECT_EQ(PresetTable(1)[0].m_bFactory, 1);
    EXPECT_EQ(PresetTable(1)[2].m_bFactory, 0);
    // Loading again rebuilds rather than appends.
    LoadPresets(ctx);
    EXPECT_EQ(PresetTable(1).GetSize(), 3);
    // A machine value of another type gives no factory presets.
    SetValue(HKEY_LOCAL_MACHINE, kGeneralKey, L"Presets1", REG_SZ, L"x", 4);
    LoadPresets(ctx);
    EXPECT_EQ(Names(1), (std::vector<CString>{L"Mine"}));
}

// The table holds a factory and a custom preset, and reading back exactly one record shows that
// the factory one was left out.
TEST_F(PresetStoreTest, SaveWritesOnlyCustomPresetsAndReadsBack)
{
    PresetTable(0).Add(Factory(L"A"));
    CSinglePreset mine;
    mine.m_strName = L"Mine";
    mine.m_values = {{118, 60}, {103, 1}};
    PresetTable(0).Add(mine);
    ASSERT_TRUE(SavePresets(ctx));
    const PresetReadResult back = ReadPresetValue(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0"), 1);
    EXPECT_TRUE(back.clean);
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0], Record(u"Mine", {{103, 1}, {118, 60}}));

    // Position 1 is "Mine", behind factory preset "A". The table then holds no custom preset, and
    // the next save must not leave the earlier record behind.
    PresetTable(0).RemoveAt(1);
    ASSERT_TRUE(SavePresets(ctx));
    EXPECT_EQ(ReadPresetValue(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0"), 0).records.size(), 0u);
}

TEST_F(PresetStoreTest, LoadThenSaveWritesBackTheBytesRead)
{
    // Beside factory presets; a record with as many localised names as one can hold. Tuning mode
    // keeps the localised names; otherwise a save drops them. No name is for the UI language and
    // none needs trimming, so that the shown names are the stored ones.
    PresetRecord live = Record(u"Live", {{104, -7}, {118, 60}, {130, 3}});
    live.localisedNames = {{0x0411, u"\u30E9\u30A4\u30D6"}, {0x0407, u"B\u00FChne"}};
    // The smallest and largest 32-bit values, to show that neither end of the range is changed on
    // the way through the table.
    PresetRecord full = Record(u"Full", {{103, 0}, {200, INT32_MIN}, {201, INT32_MAX}});
    // Each pass uses a language id of its own, from 0x1000 up, so no name replaces another; the
    // names run from one to seven characters, for example "nx" for n = 8.
    for (uint16_t n = 0; n < kMaxLocalisedNames; ++n)
        full.localisedNames[static_cast<uint16_t>(0x1000 + n)] = u"n" + std::u16string(n % 7, u'x');
    // The middle record has no pairs at all and must still be loaded and written back in its
    // place.
    const std::vector<PresetRecord> records = {live, Record(u"No pairs", {}), full};
    std::vector<PresetRecord> withoutNames = records;
    for (PresetRecord& r : withoutNames) r.localisedNames.clear();

    const struct {
        int tuning;
        std::vector<uint8_t> saved;
    } cases[] = {{1, Value(records)}, {0, Value(withoutNames)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tuning);
        PresetTable(0).RemoveAll();
        PresetTable(0).Add(Factory(L"Music"));
        PresetTable(0).Add(Factory(L"Movie"));
        // Stored afresh for each case because the save of the previous one rewrote the value; the
        // second case must start with the localised names present to show that its save drops
        // them.
        StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, Value(records));
        ctx.nTuning = c.tuning;
        LoadPresets(ctx);
        ASSERT_EQ(Names(0), (std::vector<CString>{L"Music", L"Movie", L"Live", L"No pairs", L"Full"}));
        ASSERT_TRUE(SavePresets(ctx));
        EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0"), c.saved);
    }
}

TEST_F(PresetStoreTest, CurrentIndexPerDeviceTypeAndSet)
{
    for (const wchar_t* n : {L"A", L"B", L"C"}) PresetTable(0).Add(Factory(n));
    for (const wchar_t* n : {L"Flat", L"Rock"}) PresetTable(1).Add(Factory(n));

    // Lower-case "b" finds "B" at position 1, and the position, not the name, is what gets stored.
    SelectPresetByName(ctx, L"b");
    DWORD v = 0;
    ASSERT_TRUE(ReadDword(HKEY_CURRENT_USER, kPanelKey, L"CurrentPresetIndex3,0", v));
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(GetCurrentPresetName(ctx), L"B");

    PresetContext eq = ctx;
    eq.nPresetSet = 1;
    eq.nOutputDeviceType = 5;  // the equaliser keeps one index whatever the device
    WriteCurrentPresetIndex(eq, 1);
    // The context asks for device type 5, yet the value is named with 0, because set 1 ignores the
    // device type.
    EXPECT_TRUE(ReadDword(HKEY_CURRENT_USER, kPanelKey, L"CurrentPresetIndex0,1", v));
    EXPECT_EQ(GetCurrentPresetName(eq), L"Rock");

    // Another device type has its own index; selecting an unknown name deletes it.
    PresetContext other = ctx;
    other.nOutputDeviceType = 21;
    WriteCurrentPresetIndex(other, 2);
    EXPECT_EQ(GetCurrentPresetName(other), L"C");
    SelectPresetByName(other, L"nothing");
    EXPECT_FALSE(ReadDword(HKEY_CURRENT_USER, kPanelKey, L"CurrentPresetIndex21,0", v));
    EXPECT_EQ(GetCurrentPresetName(ctx), L"B");

    // An unset device type reads as none but writes under -1.
    PresetContext unset = ctx;
    unset.nOutputDeviceType = -1;
    SetDword(HKEY_CURRENT_USER, kPanelKey, L"CurrentPresetIndex-1,0", 0);
    // The value stored just above is 0, so a result of -1 shows that the read does not take it for
    // an unset device type.
    EXPECT_EQ(ReadCurrentPresetIndex(unset), -1);
    WriteCurrentPresetIndex(unset, 2);
    EXPECT_TRUE(ReadDword(HKEY_CURRENT_USER, kPanelKey, L"CurrentPresetIndex-1,0", v));
    EXPECT_EQ(v, 2u);

    // An index beyond the table is kept as stored but names nothing.
    WriteCurrentPresetIndex(ctx, 7);
    EXPECT_EQ(ReadCurrentPresetIndex(ctx), 7);
    EXPECT_EQ(GetCurrentPresetName(ctx), L"");
}

// A save or delete changes only its own preset in what the key holds at that moment: what another
// process stored or deleted since the load stays so, the records it does not touch keep every
// byte (their localised names too, with tuning mode off), and the table follows the key.
TEST_F(PresetStoreTest, StoreAndRemoveChangeOnlyTheirPresetInWhatTheKeyHolds)
{
    PresetTable(0).Add(Factory(L"F"));
    PresetRecord evening = Record(u"Evening");
    evening.localisedNames = {{0x0407, u"Abend"}};
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, Value({Record(u"Old"), evening}));
    LoadPresets(ctx);
    auto stored = [] { return ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0"); };

    // Another process saved "Theirs" since the load.
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, Value({Record(u"Old"), evening, Record(u"Theirs")}));
    int index = -1;
    ASSERT_TRUE(StorePreset(ctx, Custom(L"Mine"), &index));
    // The index is a position in the table, not in the stored value: F, Old, Evening, Theirs, Mine
    // puts the new preset at 4, although it is the fourth stored record.
    EXPECT_EQ(index, 4);
    EXPECT_EQ(stored(), Value({Record(u"Old"), evening, Record(u"Theirs"), Record(u"Mine")}));
    EXPECT_EQ(Names(0), (std::vector<CString>{L"F", L"Old", L"Evening", L"Theirs", L"Mine"}));

    // A name of other letter case replaces the preset where it stands.
    CSinglePreset renamed = Custom(L"old");
    // A second pair, so that the check of the stored bytes shows the values being replaced along
    // with the spelling of the name.
    renamed.m_values[105] = 1;
    ASSERT_TRUE(StorePreset(ctx, renamed, &index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(stored(), Value({Record(u"old", {{103, 1}, {105, 1}}), evening, Record(u"Theirs"), Record(u"Mine")}));

    // Another process deleted "Evening": deleting it here too writes nothing and lists what is left.
    const std::vector<uint8_t> left = Value({Record(u"old", {{103, 1}, {105, 1}}), Record(u"Theirs"), Record(u"Mine")});
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, left);
    // A marker no table position can equal: it must survive the call, since the index is left
    // alone when there was nothing to remove.
    index = -7;
    ASSERT_TRUE(RemoveStoredPreset(ctx, L"Evening", &index));
    EXPECT_EQ(index, -7);
    EXPECT_EQ(stored(), left);
    EXPECT_EQ(Names(0), (std::vector<CString>{L"F", L"old", L"Theirs", L"Mine"}));

    ASSERT_TRUE(RemoveStoredPreset(ctx, L"THEIRS", &index));
    // The position the preset had before it was removed: F, old, Theirs, Mine gives 2.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(stored(), Value({Record(u"old", {{103, 1}, {105, 1}}), Record(u"Mine")}));
    EXPECT_EQ(Names(0), (std::vector<CString>{L"F", L"old", L"Mine"}));
}

// A key the user may only read still gives its presets and current index; every write to it says
// that it failed and changes nothing.
TEST_F(PresetStoreTest, ReadOnlyKeyIsReadAndRefusesEveryWrite)
{
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, Value({Record(u"A"), Record(u"B")}));
    SetDword(HKEY_CURRENT_USER, kPanelKey, L"CurrentPresetIndex3,0", 1);
    const std::wstring before = DumpKey(HKEY_CURRENT_USER, kGeneralKey);
    {
        // The block bounds the time the key is read-only; the writes after it expect to succeed
        // again.
        ReadOnlyKey readOnly(kPanelKey);
        ASSERT_TRUE(readOnly.applied());
        EXPECT_EQ(LoadPresets(ctx), L"");  // the table was empty before the load
        EXPECT_EQ(Names(0), (std::vector<CString>{L"A", L"B"}));
        EXPECT_EQ(ReadCurrentPresetIndex(ctx), 1);
        EXPECT_EQ(GetCurrentPresetName(ctx), L"B");

        EXPECT_FALSE(WriteCurrentPresetIndex(ctx, 0));
        // Writing -1 means deleting the value, and a read-only key must refuse that as well.
        EXPECT_FALSE(WriteCurrentPresetIndex(ctx, -1));
        EXPECT_FALSE(SelectPresetByName(ctx, L"A"));
        int index = -7;
        EXPECT_FALSE(StorePreset(ctx, Custom(L"New"), &index));
        EXPECT_FALSE(RemoveStoredPreset(ctx, L"A", &index));
        // Neither the refused save nor the refused delete may report a position, and the table
        // checked next must not run ahead of what the key holds.
        EXPECT_EQ(index, -7);
        EXPECT_EQ(Names(0), (std::vector<CString>{L"A", L"B"}));
        // The render keys of the streams: this one exists and refuses, the others are missing.
        EXPECT_FALSE(ClearCurrentPresetIndices());
    }
    EXPECT_EQ(DumpKey(HKEY_CURRENT_USER, kGeneralKey), before);
    EXPECT_TRUE(WriteCurrentPresetIndex(ctx, -1));
    EXPECT_TRUE(WriteCurrentPresetIndex(ctx, -1));  // already gone is done
    EXPECT_TRUE(ClearCurrentPresetIndices());
}

// Reading the index when none of the right type is stored goes through the earlier name value,
// then a fallback, and writes the result back as an index, so the next read finds it directly.
TEST_F(PresetStoreTest, EarlierNameValueIsMigrated)
{
    struct Case {
        const char* what;
        int set;
        const wchar_t* storedIndexType;  // non-null: an index value of the wrong type
        const wchar_t* legacyName;       // null: none stored
        int expectedIndex;
        int expectedPending;
    };
    // clang-format off
    const Case cases[] = {
        {"index of type REG_SZ counts as missing", 0, L"sz", L"Gaming", 2, 0},
        {"renamed preset", 0, nullptr, L"Speech - Audio Books", 1, 0},
        {"name compares with A-Z folding", 0, nullptr, L"GAMING", 2, 0},
        {"nothing stored: the tuning index, pending", 0, nullptr, nullptr, 4, 1},
        {"equaliser tries Flat", 1, nullptr, L"gone", 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One for each case, since every case leaves an index value behind that would otherwise be
        // found by the next and keep it from reaching the name.
        ProductRegistry clean;
        pending = 0;
        PresetTable(0).RemoveAll();
        PresetTable(1).RemoveAll();
        // The expected indices are positions in this order: Music 0, Speech 1, Gaming 2. The
        // stored "Speech - Audio Books" therefore has to be matched to "Speech" to give 1.
        for (const wchar_t* n : {L"Music", L"Speech", L"Gaming"}) PresetTable(0).Add(Factory(n));
        for (const wchar_t* n : {L"Flat", L"Rock"}) PresetTable(1).Add(Factory(n));
        PresetContext p = ctx;
        p.nPresetSet = c.set;
        // Lies beyond both tables, so a result of 4 can have come only from here and not from a
        // name that was found.
        p.nTuningIndex = 4;
        // The device type and set that end both value names; the equaliser's device type is 0
        // there whatever the context says.
        const std::wstring nums = c.set == 1 ? L"0,1" : L"3,0";
        // The text "1" would give index 1 if it were accepted; the expected 2 shows that the name
        // "Gaming" was used instead.
        if (c.storedIndexType) SetValue(HKEY_CURRENT_USER, kPanelKey, L"CurrentPresetIndex" + nums, REG_SZ, L"1", 4);
        if (c.legacyName)
            SetValue(HKEY_CURRENT_USER, kPanelKey, L"CurrentPreset" + nums, REG_SZ, c.legacyName,
                     static_cast<DWORD>((wcslen(c.legacyName) + 1) * sizeof(wchar_t)));
        EXPECT_EQ(ReadCurrentPresetIndex(p), c.expectedIndex);
        EXPECT_EQ(pending, c.expectedPending);
        // Matches no expected index, so a value that was not written back cannot pass by chance.
        DWORD v = 99;
        EXPECT_TRUE(ReadDword(HKEY_CURRENT_USER, kPanelKey, L"CurrentPresetIndex" + nums, v));
        EXPECT_EQ(static_cast<int>(v), c.expectedIndex);
    }
}

TEST_F(PresetStoreTest, ClearingIndicesTouchesOnlyTheRenderKeys)
{
    std::vector<std::wstring> keys;
    // Twenty keys: each of the two bases itself, then its Stream1 to Stream9.
    for (const std::wstring& base :
         {std::wstring(kGeneralKey), std::wstring(L"Software\\Kelvar Audio\\VexaAudio_Dock\\General")})
        for (int s = 0; s <= 9; ++s) keys.push_back(s == 0 ? base : base + L"\\Stream" + std::to_wstring(s));
    auto indexName = [](int type, int set) {
        return L"CurrentPresetIndex" + std::to_wstring(type) + L"," + std::to_wstring(set);
    };
    for (const std::wstring& key : keys)
        for (int type = 0; type <= 59; ++type)
            for (int set : {0, 1, 2}) SetDword(HKEY_CURRENT_USER, key, indexName(type, set), 1);
    // Values that are not current-preset indices, and keys elsewhere, stay.
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"CurrentPresetIndex60,0", 1);
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"ShowJackPopup", 0);
    // One past the last stream number that is cleared, 9.
    SetDword(HKEY_CURRENT_USER, std::wstring(kGeneralKey) + L"\\Stream10", L"CurrentPresetIndex3,0", 1);
    SetDword(HKEY_CURRENT_USER, L"Software\\Kelvar Audio\\VexaVoice\\General", L"CurrentPresetIndex3,2", 1);

    ClearCurrentPresetIndices();
    DWORD v;
    int left = 0;
    // ReadDword returns true for a value it found, so each index that survived adds one to left.
    for (const std::wstring& key : keys)
        for (int type = 0; type <= 59; ++type)
            for (int set : {0, 1, 2}) left += ReadDword(HKEY_CURRENT_USER, key, indexName(type, set), v);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(ReadDword(HKEY_CURRENT_USER, kGeneralKey, L"CurrentPresetIndex60,0", v));
    EXPECT_TRUE(ReadDword(HKEY_CURRENT_USER, kGeneralKey, L"ShowJackPopup", v));
    EXPECT_TRUE(ReadDword(HKEY_CURRENT_USER, std::wstring(kGeneralKey) + L"\\Stream10", L"CurrentPresetIndex3,0", v));
    EXPECT_TRUE(
        ReadDword(HKEY_CURRENT_USER, L"Software\\Kelvar Audio\\VexaVoice\\General", L"CurrentPresetIndex3,2", v));
    // No key is created where none was.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Kelvar Audio\\VexaAudio_Dock\\General\\Stream11"));
}

TEST_F(PresetStoreTest, DamagedValueIsKeptAsideBeforeItIsOverwritten)
{
    std::vector<uint8_t> damaged = Value({Record(u"Kept"), Record(u"Lost", {{104, 5}, {105, 1}})});
    damaged.resize(damaged.size() - 3);  // cut into the last record
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, damaged);

    LoadPresets(ctx);
    // The cut record is dropped, but the whole one before it is still offered to the user.
    EXPECT_EQ(Names(0), std::vector<CString>{L"Kept"});
    EXPECT_TRUE(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged").empty());  // reading changes nothing

    CSinglePreset added;
    added.m_strName = L"New";
    PresetTable(0).Add(added);
    ASSERT_TRUE(SavePresets(ctx));
    // The backup holds the damaged bytes exactly as they were, including the part of "Lost" that
    // no longer reads.
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged"), damaged);
    const PresetReadResult now = ReadPresetValue(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0"), 0);
    EXPECT_TRUE(now.clean);
    EXPECT_EQ(now.records.size(), 2u);

    // The backup is made once: a later save leaves it as it is.
    PresetTable(0).RemoveAt(0);
    ASSERT_TRUE(SavePresets(ctx));
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged"), damaged);

    // A value from a newer product is kept aside just the same.
    std::vector<uint8_t> newer = Value({Record(u"Future")});
    // The byte at offset 4 holds the format version, as in the version 2 value spelled out in the
    // thread code page test; with 3 there the load takes no records from the value.
    newer[4] = 3;
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 2, newer);
    PresetContext capture = ctx;
    capture.nPresetSet = 2;
    LoadPresets(capture);
    EXPECT_EQ(PresetTable(2).GetSize(), 0);
    ASSERT_TRUE(SavePresets(capture));
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets2.damaged"), newer);
}

TEST_F(PresetStoreTest, FactoryEnglishNamesShowInTheUserLanguage)
{
    ctx.nPresetSet = 1;
    StoreValue(HKEY_LOCAL_MACHINE, kGeneralKey, 1, Value({Record(u"Flat"), Record(u"Unmapped")}));
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 1, Value({Record(u"Flat")}));  // custom names stay as typed
    SetUiLanguage(0x0407);
    LoadPresets(ctx);
    SetUiLanguage(0x0409);
    ASSERT_EQ(PresetTable(1).GetSize(), 3);
    // The expected text is looked up in the current UI language, so that has to be German again
    // for the comparison; the table keeps the name it was given at load.
    SetUiLanguage(0x0407);
    EXPECT_EQ(PresetTable(1)[0].m_strName, LoadUiString(1106));
    SetUiLanguage(0x0409);
    EXPECT_EQ(PresetTable(1)[1].m_strName, L"Unmapped");
    EXPECT_EQ(PresetTable(1)[2].m_strName, L"Flat");
}

TEST_F(PresetStoreTest, FillPresetListShowsTheSetAndTakesTheCurrentName)
{
    HostWindow host;
    CGuiContainer* panel = OpenEmptyPage(host.hwnd());
    ASSERT_NE(panel, nullptr);
    // Kept apart from the panel for the call that closes the page at the end, while the host
    // window still exists.
    const HWND h = panel->m_hWnd;
    panel->InitSkin();
    CWnd* combo = nullptr;
    {
        // The control is added while the layout scope is alive, and the inner block ends that
        // scope before the page is used.
        CLayoutScope layout = panel->LayoutScope();
        combo = AddPresetCombo(panel, 150, 0, 10, 0, 0);
    }
    ASSERT_NE(combo, nullptr);
    // Set directly in the page's state, so the list is filled by the call below; type 3 leads it
    // to "CurrentPresetIndex3,0".
    PanelProbe(panel).State(IDP_OUTPUT_DEVICE_TYPE) = 3;
    PresetTable(0).Add(Factory(L"A"));
    // The page works on kGeneralKey, not on the fixture's kPanelKey, so both the presets and the
    // index are stored there.
    StoreValue(HKEY_CURRENT_USER, kGeneralKey, 0, Value({Record(u"Mine")}));
    SetDword(HKEY_CURRENT_USER, kGeneralKey, L"CurrentPresetIndex3,0", 0);

    panel->FillPresetList(0);
    EXPECT_EQ(PanelProbe(panel).Preset().set, 0);
    EXPECT_EQ(PanelProbe(panel).Preset().name, L"A");
    ASSERT_EQ(SendMessageW(combo->m_hWnd, CB_GETCOUNT, 0, 0), 2);
    wchar_t text[64] = {};
    // List position 1 follows the table, with the custom preset behind factory preset "A".
    SendMessageW(combo->m_hWnd, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Mine");
    KelvarCrvGUI_Uninitialize(h);
}

TEST_F(PresetStoreTest, RefusedBackupLeavesTheDamagedValueInPlace)
{
    const std::vector<uint8_t> damaged = Damaged(u"Kept");
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, damaged);
    LoadPresets(ctx);
    PresetTable(0).Add(Custom(L"New"));

    // The refusing writer is in place for this one save only. The result goes into a variable so
    // that the previous writer is back before anything is checked.
    const PresetValueWriter previous = SetPresetValueWriter(RefuseBackups);
    const bool saved = SavePresets(ctx);
    SetPresetValueWriter(previous);
    EXPECT_FALSE(saved);
    // The order matters here: the backup comes first, and if it fails the only copy of the damaged
    // bytes must not be overwritten.
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0"), damaged);
    EXPECT_TRUE(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged").empty());

    // A key that may only be read, as the real registry refuses it: nothing is written either.
    HKEY owner = nullptr;
    // Opened before the permissions change, because Windows checks rights when a key is opened:
    // this handle can still put the original permissions back afterwards.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kPanelKey.c_str(), 0, KEY_ALL_ACCESS, &owner), ERROR_SUCCESS);
    std::vector<BYTE> original(4096);
    DWORD originalSize = static_cast<DWORD>(original.size());
    ASSERT_EQ(RegGetKeySecurity(owner, DACL_SECURITY_INFORMATION, original.data(), &originalSize), ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    // A protected access list with one entry, read access for everyone; the protection stops
    // inherited entries from granting write access again.
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly, nullptr));
    ASSERT_EQ(RegSetKeySecurity(owner, DACL_SECURITY_INFORMATION, readOnly), ERROR_SUCCESS);
    // The conversion function allocates the descriptor, and the caller has to release it with
    // LocalFree once it has been applied.
    LocalFree(readOnly);
    EXPECT_FALSE(SavePresets(ctx));
    // Checked with EXPECT so that the handle is closed either way; the reads and the final save
    // below need the original permissions.
    EXPECT_EQ(RegSetKeySecurity(owner, DACL_SECURITY_INFORMATION, original.data()), ERROR_SUCCESS);
    RegCloseKey(owner);
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0"), damaged);
    EXPECT_TRUE(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged").empty());

    // The backup is still owed: the next save that can write makes it first.
    ASSERT_TRUE(SavePresets(ctx));
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged"), damaged);
    EXPECT_EQ(ReadPresetValue(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0"), 0).records.size(), 2u);
}

TEST_F(PresetStoreTest, EveryDamagedValueKeepsItsOwnBackup)
{
    const std::vector<uint8_t> first = Damaged(u"First"), second = Damaged(u"Second");
    const std::vector<uint8_t> third = Damaged(u"Third"), fourth = Damaged(u"Fourth");
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, first);
    LoadPresets(ctx);
    ASSERT_TRUE(SavePresets(ctx));

    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, second);
    LoadPresets(ctx);
    ASSERT_TRUE(SavePresets(ctx));
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged"), first);
    // The second name ends in 2 and the first has no number, so there is no "Presets0.damaged1".
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged2"), second);

    // Bytes already kept are not kept twice; two damaged values read before one save both are.
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, first);
    LoadPresets(ctx);
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, third);
    LoadPresets(ctx);
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, fourth);
    LoadPresets(ctx);
    // Loading the same bytes again must not owe a second backup, which is why no "damaged5"
    // appears below.
    LoadPresets(ctx);
    ASSERT_TRUE(SavePresets(ctx));
    // This value was replaced in the key before any save, so its backup can come only from the
    // bytes remembered when it was loaded.
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged3"), third);
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged4"), fourth);
    EXPECT_TRUE(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged5").empty());
    EXPECT_EQ(Names(0), std::vector<CString>{L"Fourth"});

    // With every backup name taken by other bytes, the save writes nothing rather than lose one.
    for (int n = 5; n <= 100; ++n) {
        // The number of x characters differs for each n, so no two fillers are equal and none
        // matches the value under test, which would count as already kept.
        const std::vector<uint8_t> filler = Damaged(u"Filler" + std::u16string(n, u'x'));
        SetValue(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged" + std::to_wstring(n), REG_BINARY, filler.data(),
                 static_cast<DWORD>(filler.size()));
    }
    const std::vector<uint8_t> fifth = Damaged(u"Fifth");
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, fifth);
    LoadPresets(ctx);
    EXPECT_FALSE(SavePresets(ctx));
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0"), fifth);
}

TEST_F(PresetStoreTest, OwedBackupIsFoundWhateverTheKeysLetterCase)
{
    const std::vector<uint8_t> damaged = Damaged(u"Kept");
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, damaged);
    LoadPresets(ctx);
    PresetContext shouted = ctx;
    // The same key as kPanelKey, since the registry ignores letter case in key names. The backup
    // owed since the load under the other spelling must still be found.
    shouted.strSettingsPath = L"SOFTWARE\\KELVAR AUDIO\\vexaaudio\\General\\STREAM2";
    ASSERT_TRUE(SavePresets(shouted));
    EXPECT_EQ(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged"), damaged);
    // Made once: saving under the first spelling owes nothing more.
    ASSERT_TRUE(SavePresets(ctx));
    EXPECT_TRUE(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0.damaged2").empty());
}

TEST_F(PresetStoreTest, PresetBeyondTheFormatDoesNotStopTheOthersBeingSaved)
{
    PresetTable(0).Add(Custom(L"First"));
    CSinglePreset big = Custom(L"Big");
    // Names for languages 1 to 300, more than a record can hold. The save keeps the 255 lowest and
    // drops 256 to 300 rather than refusing the preset.
    for (WORD lang = 1; lang <= 300; ++lang) big.m_names[lang] = u"n";
    PresetTable(0).Add(big);
    // Stands behind the oversized preset to show that the save carries on past it.
    PresetTable(0).Add(Custom(L"Last"));
    ASSERT_TRUE(SavePresets(ctx));
    const PresetReadResult back = ReadPresetValue(ReadBinary(HKEY_CURRENT_USER, kPanelKey, L"Presets0"), 0);
    ASSERT_TRUE(back.clean);
    ASSERT_EQ(back.records.size(), 3u);
    EXPECT_EQ(back.records[0], Record(u"First"));
    EXPECT_EQ(back.records[1].name, u"Big");
    EXPECT_EQ(back.records[1].localisedNames.size(), 255u);
    EXPECT_EQ(back.records[1].localisedNames.rbegin()->first, 255);
    EXPECT_EQ(back.records[2], Record(u"Last"));
}

TEST_F(PresetStoreTest, UntaggedNamesUseTheThreadCodePage)
{
    // Russian for the thread only: its code page 1251 reads C0 as U+0410, where the
    // process's 1252 reads U+00C0.
    const LCID before = GetThreadLocale();
    ASSERT_TRUE(SetThreadLocale(MAKELCID(0x0419, SORT_DEFAULT)));
    CPINFOEXW thread = {};
    // Resolves the thread's setting to a real code page number, which can then be compared with
    // the one of the process.
    GetCPInfoExW(CP_THREAD_ACP, 0, &thread);
    ASSERT_NE(thread.CodePage, GetACP()) << "the thread's code page must differ for this test to mean anything";

    // Version 2, one record: name C0 C1, a German name C2, no pairs.
    const uint8_t value[] = {0x52, 0x50, 0x43, 0x46, 2, 1, 0, 0, 0, 2, 0xC0, 0xC1, 1, 1, 0xC2, 0x07, 0x04, 0, 0};
    StoreValue(HKEY_CURRENT_USER, kPanelKey, 0, std::vector<uint8_t>(value, value + sizeof(value)));
    // Tuning mode keeps the localised names in the table, which the last check needs.
    ctx.nTuning = 1;
    LoadPresets(ctx);
    // Put back before the checks, since a failing ASSERT leaves the test at once and later tests
    // on this thread would run with the Russian locale.
    SetThreadLocale(before);
    ASSERT_EQ(PresetTable(0).GetSize(), 1);
    EXPECT_EQ(PresetTable(0)[0].m_strName, L"\x0410\x0411");
    // The German name is read with the thread's code page as well, not with one for German: C2
    // becomes U+0412.
    EXPECT_EQ(PresetTable(0)[0].m_names[0x0407], u"\x0412");
}

}  // namespace
