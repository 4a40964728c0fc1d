#include "main_layout_rule.h"

MainLayout SelectMainLayout(const MainLayoutInputs& in)
{
    const int f = in.effectFamily;
    if (in.catalogEdition != 2) return MainLayout::None;
    if ((f == 5 || f == 6) && in.panelLayout == 4) return MainLayout::Surround;
    // The rules after the first ask for a main panel, stereo or surround.
    if (in.panelLayout != 0 && in.panelLayout != 4) return MainLayout::None;
    if (f == 7) return MainLayout::Family7;
    if (f == 4 || f == 3) return MainLayout::VolumeFamilies;
    if (in.options & 0x20) return MainLayout::OptionPanel;
    if (f == 1) return MainLayout::StereoFamily1;
    // The whole code, terminator included: "ZP11" and nothing longer.
    if (f == 0 && in.code == L"ZP11") return MainLayout::Family0Compact;
    if (f == 6) return MainLayout::StereoFamily6;
    if (f == 0) return MainLayout::Family0;
    return MainLayout::None;
}
