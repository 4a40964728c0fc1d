#include "presets/preset_skip_rule.h"

#include "model/control_ids.h"

namespace {

bool Within(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Effects that the output device itself makes meaningless (speakers vs headphones).
bool UnavailableForOutput(int family, int layout, int output, int id)
{
    const bool renderLayout =
        ((family == 1 || family == 6) && (layout == 0 || layout == 2 || layout == 4)) ||
        ((family == 2 || family == 4 || family == 5 || family == 7) && (layout == 0 || layout == 4));
    if (!renderLayout) return false;
    if (output == 0 || output == 7) return id == IDC_SPACE || id == IDC_BASS_BOOST;
    if (output == 1 || output == 3 || output == 5)
        return id == IDC_STEREO || id == IDC_STEREO_AMOUNT || id == IDC_BASS_BOOST || id == IDC_BEAM ||
               id == IDC_ECHO_CANCEL;
    if (output == 2 || output == 4 || output == 6) return id == IDC_SPACE;
    if (Within(output, 20, 39)) return id == IDC_STEREO || id == IDC_STEREO_AMOUNT || id == IDC_BASS_BOOST;
    if (Within(output, 40, 59)) return id == IDC_SPACE;
    return false;
}

}  // namespace

bool SkipPresetValue(int family, int layout, int output, int input, int id)
{
    const bool d = UnavailableForOutput(family, layout, output, id);
    switch (id) {
    case IDC_BEAM:
    case IDC_KEYBOARD: return output != 0 || d;
    case IDC_ECHO_CANCEL:
        if (family == 2 || family == 4) return output != 0 || !(input == 0 || input == 7);
        if (family == 7)
            return output != 0 ||
                   !(input == 0 || input == 2 || input == 4 || input == 6 || input == 7 || Within(input, 40, 59));
        return d;
    case IDC_SIBILANCE: return (output == 0 && family == 4) || (output != 0 && family == 7) || d;
    default: return d;
    }
}
