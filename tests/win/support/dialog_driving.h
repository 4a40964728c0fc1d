// Answering the panels' question dialog from a watcher thread, as a user would.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string>

#include "presets/query_dialog.h"
#include "test_support.h"

namespace testing_support {

// Every child's text of the dialog, each followed by "|".
inline std::wstring Texts(HWND dlg)
{
    std::wstring all;
    EnumChildWindows(
        dlg,
        [](HWND h, LPARAM lp) -> BOOL {
            wchar_t text[512] = {};
            GetWindowTextW(h, text, 512);
            *reinterpret_cast<std::wstring*>(lp) += std::wstring(text) + L"|";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

inline void Press(HWND dlg, int id) { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// Types the preset name into the name dialog's field.
inline void Type(HWND dlg, const wchar_t* text)
{
    SendMessageW(GetDlgItem(dlg, IDC_QUERY_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

}  // namespace testing_support
