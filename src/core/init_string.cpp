#include "init_string.h"

InitStringFields SplitInitString(const std::wstring& init)
{
    InitStringFields fields;
    const size_t first = init.find(L';');
    if (first == std::wstring::npos) {
        fields.code = init;
        return fields;
    }
    fields.code = init.substr(0, first);
    const std::wstring rest = init.substr(first + 1);
    const size_t second = rest.find(L';');
    if (second != std::wstring::npos) {
        fields.apoKindName = rest.substr(0, second);
        fields.endpointId = rest.substr(second + 1);
    }
    return fields;
}
