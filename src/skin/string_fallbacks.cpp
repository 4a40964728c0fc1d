#include "skin/string_fallbacks.h"

#include "skin/string_ids.h"

namespace {

struct Fallback {
    unsigned id;
    const wchar_t* text;
};

// These differ from the English table in places (1074 and 1075 are "YES" and "NO" there, 1091
// has a plain apostrophe and a full stop); the fallback wording is kept as it is.
// clang-format off
constexpr Fallback kFallbacks[] = {
    {IDS_OFF, L"Off"},
    {IDS_ON, L"On"},
    {IDS_PRESET, L"Preset"},
    {IDS_LEVELER_NORMAL, L"Normal"},
    {IDS_LEVELER_MIDNIGHT, L"Midnight"},
    {IDS_SAVE_SETTINGS, L"Save Settings"},
    {IDS_CUSTOM_PRESET_TITLE, L"Custom Preset"},
    {IDS_SAVE_PRESET_AS, L"Save custom preset as:"},
    {IDS_OK, L"OK"},
    {IDS_CANCEL, L"Cancel"},
    {IDS_DELETE_PRESET_TITLE, L"Delete Preset"},
    {IDS_DELETE_PRESET_QUESTION, L"Are you sure you want to delete the preset"},
    {IDS_YES, L"Yes"},
    {IDS_NO, L"No"},
    {IDS_TECH_CHANGE_FORMAT, L"In order to enable %s, %s is disabled."},
    {IDS_DONT_REMIND, L"Don\u2019t remind me again"},  // typographic apostrophe, no full stop
};
// clang-format on

}  // namespace

const wchar_t* BuiltInFallback(unsigned id)
{
    for (const Fallback& f : kFallbacks) {
        if (f.id == id) return f.text;
    }
    return nullptr;
}
