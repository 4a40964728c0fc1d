// Which of the eight layouts the main render page builds. No Windows header.
#pragma once

#include <cstdint>
#include <string>

enum class MainLayout {
    None,  // no rule matched: the page stays empty
    Surround,
    Family7,
    VolumeFamilies,
    OptionPanel,
    StereoFamily1,
    Family0Compact,
    StereoFamily6,
    Family0,
};

struct MainLayoutInputs {
    int effectFamily = 0;
    int panelLayout = 0;     // 0 stereo main, 4 surround main
    int catalogEdition = 0;
    uint32_t options = 0;    // "VexaAudioOptions"
    std::wstring code;       // the GUI-type code
};

// The first matching rule, in the order the rules are tried.
MainLayout SelectMainLayout(const MainLayoutInputs& in);
