// Which description line a panel shows under its title. No Windows header.
#pragma once

#include <string>

struct DescriptionInputs {
    std::wstring code;  // the GUI-type code
    int effectFamily = 0;
    int panelLayout = 0;
    int catalogEdition = 0;
    int speakerByte = 0;  // bits 24-31 of "VexaAudioGUIType"
};

// The string identifier of the first rule that matches.
unsigned DescriptionStringId(const DescriptionInputs& in);
