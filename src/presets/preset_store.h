// The process-wide preset tables, their registry values and the current-preset index.
// The store knows no panel: each call gets what it needs of the calling panel.
#pragma once

#include <windows.h>

#include "afx/afxcoll.h"
#include "afx/afxstr.h"
#include "presets/preset_format.h"

// One preset: parameter values, the localised names (tuning mode only), the shown name and
// whether it is a factory preset. Values and names keep the form the preset value reads into,
// so that a load moves them into the table and a save writes them from it.
class CSinglePreset {
public:
    PresetValues m_values;   // parameter identifier -> value
    LocalisedNames m_names;  // language -> localised name, as stored
    CString m_strName;
    int m_bFactory = 0;
};

using CPresetTable = CArray<CSinglePreset>;

constexpr int kPresetSetCount = 3;  // 0 render, 1 equaliser, 2 capture

// The table of a preset set; shared by every panel of the process.
CPresetTable& PresetTable(int nPresetSet);
// The store as a newly loaded module has it: empty tables, loaded from no key, no damaged value
// remembered. For a program that runs many pages' lives in one process, as the tests do.
void ResetPresetStore();

// What the store needs of the calling panel.
struct PresetContext {
    int nPresetSet = 0;
    CString strSettingsPath;
    int nOutputDeviceType = -1;
    int nTuningIndex = -1;
    int nTuning = 0;
    int nEffectFamily = 0;
    // Set when the current index fell back to the tuning index.
    int* pbPresetIndexPending = nullptr;
};

// Name comparison folds only the ASCII letters A-Z.
bool PresetNamesEqual(const CString& a, const CString& b);
// The first preset of the set with that name, or null; *pIndex only when found.
CSinglePreset* FindPreset(int nPresetSet, const CString& strName, int* pIndex = nullptr);
// The name at the index, or empty outside the table.
CString PresetNameAt(int nPresetSet, int nIndex);

// Reloads the set (the equaliser set whole, the others their custom presets); returns the
// current preset's name as it stood before the load.
CString LoadPresets(const PresetContext& ctx);
// Writes the set's custom presets to the panel settings key.
bool SavePresets(const PresetContext& ctx);
// One page's change to the set's custom presets, made to what the panel settings key holds at
// that moment, so that what another page or process stored since this page loaded is kept:
// StorePreset replaces the first preset of that name in place or appends it, RemoveStoredPreset
// removes the first of that name (none when it is gone already). On success the table's custom
// presets are the key's and *pIndex is the table index of the stored preset, or of the place
// the removed one left (untouched when it was gone). False when the key could not be written:
// the key and the table are then as they were.
bool StorePreset(const PresetContext& ctx, const CSinglePreset& preset, int* pIndex = nullptr);
bool RemoveStoredPreset(const PresetContext& ctx, const CString& strName, int* pIndex = nullptr);
// Whether the set's table holds the custom presets of the context's settings key: its last load
// was for that key. Another panel's load replaces them with those of its own key.
bool HoldsCustomPresetsOf(const PresetContext& ctx);

// Reads with read access only.
int ReadCurrentPresetIndex(const PresetContext& ctx);
// -1 deletes the value. False when the key could not be written.
bool WriteCurrentPresetIndex(const PresetContext& ctx, int nIndex);
bool SelectPresetByName(const PresetContext& ctx, const CString& strName);
CString GetCurrentPresetName(const PresetContext& ctx);
// Deletes every current-preset index under the render settings keys of every stream; false when
// a key or value that exists could not be deleted.
bool ClearCurrentPresetIndices();

// "CurrentPresetIndex%d,%d" and "CurrentPreset%d,%d" of a context.
CString CurrentPresetIndexName(const PresetContext& ctx);

// Every "Presets%d" value and its backups are set through this call, so that a test can see
// what a save does when the registry refuses one write and accepts the next.
using PresetValueWriter = LONG (*)(HKEY hKey, const wchar_t* pszName, const BYTE* pData, DWORD nSize);
#ifdef VEXA_TEST_SEAMS
// Replaces the writer (null restores the registry's own); returns the previous one. The
// shipped DLL always writes to the registry.
PresetValueWriter SetPresetValueWriter(PresetValueWriter writer);
#endif
