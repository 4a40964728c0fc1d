#include "tuning_dump.h"

#include <cwchar>

#include "model/control_ids.h"

std::wstring TuningDumpLine(const std::wstring& name, const PresetValues& values)
{
    std::wstring line = L"\"" + name + L"\"";
    for (int id = IDC_BAND_FIRST; id <= IDC_BAND_LAST; ++id) {
        const auto it = values.find(id);
        wchar_t piece[64];
        std::swprintf(piece, 64, L"\t%g", it == values.end() ? 0.0 : it->second / 10.0);
        line += piece;
    }
    return line + L"\n";
}
