// Splitting of the initialisation string "CODE;APOKindName;EndpointId". No Windows header.
#pragma once

#include <string>

struct InitStringFields {
    std::wstring code;         // before the first ";", or the whole string
    std::wstring apoKindName;  // between the first and second ";"
    std::wstring endpointId;   // after the second ";"
};

// Fields 2 and 3 are taken only when the string holds at least two ";"; otherwise both are
// empty, so that the panel uses the general settings key.
InitStringFields SplitInitString(const std::wstring& init);
