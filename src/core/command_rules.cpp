#include "core/command_rules.h"

#include "model/control_ids.h"
#include "model/classification.h"

int AliasTarget(int nId)
{
    switch (nId) {
    case IDC_SET_FRONT_BASS: return IDC_BASS;
    case IDC_SET_FRONT_BASS_AMOUNT: return IDC_BASS_AMOUNT;
    case IDC_SET_SUB_BASS: return IDC_SUB_BASS;
    case IDC_SET_SUB_BASS_AMOUNT: return IDC_SUB_BASS_AMOUNT;
    case IDC_SET_FRONT_TREBLE: return IDC_TREBLE;
    case IDC_SET_FRONT_TREBLE_AMOUNT: return IDC_TREBLE_AMOUNT;
    default: return nId;
    }
}

bool IsMasterSwitchId(int nId)
{
    switch (nId) {
    case IDC_RENDER_OFF:
    case IDC_RENDER_ON:
    case IDC_EQ_OFF:
    case IDC_EQ_ON:
    case IDC_CAPTURE_ON:
    case IDC_CAPTURE_OFF: return true;
    default: return false;
    }
}

bool ChannelsSuitPanel(int nEffectFamily, int nPanelLayout, int nChannels)
{
    const bool surroundFamily = IsSurroundFamily(nEffectFamily);
    const bool anyEven = nChannels == 2 || nChannels == 4 || nChannels == 6 || nChannels == 8;
    if (surroundFamily && (nPanelLayout == kLayoutEqualiser || nPanelLayout == kLayoutSimpleRender)) return anyEven;
    if (surroundFamily && nPanelLayout == kLayoutMainSurround) return anyEven && nChannels != 2;
    if (nPanelLayout == kLayoutCapture) return true;
    return nChannels == 2;
}

DeviceProblem DeviceProblemOf(int nEffectFamily, int nPanelLayout, int nChannels, bool bDeviceOpen,
                              bool bSystemEffectsOff)
{
    if (bSystemEffectsOff) return DeviceProblem::SystemEffectsOff;
    if (ChannelsSuitPanel(nEffectFamily, nPanelLayout, nChannels)) return DeviceProblem::None;
    // "DebugChannels" stands in for a device's count, so only a count of 0 means none.
    if (!bDeviceOpen && nChannels == 0) return DeviceProblem::NoDevice;
    const bool surroundFamily = IsSurroundFamily(nEffectFamily);
    if (surroundFamily && nPanelLayout == kLayoutMainSurround) return DeviceProblem::NeedsSurround;
    if (surroundFamily && (nPanelLayout == kLayoutEqualiser || nPanelLayout == kLayoutSimpleRender))
        return DeviceProblem::NeedsEvenChannels;
    return DeviceProblem::NeedsStereo;
}

bool SetPair(int& nMember, int& nPartner, int nValue)
{
    const bool changed = nValue != nMember;
    nMember = nValue;
    nPartner = nValue == 0 ? 1 : 0;
    return changed;
}

int BeamModeValue(const BeamGroup& group)
{
    if (group.nSingle) return 1;
    if (group.nConference) return 0;
    if (group.nAuto) return 2;
    return 0;
}

bool SetBeamMode(BeamGroup group, int nMode)
{
    const bool changed =
        (group.nSingle && nMode != 1) || (group.nConference && nMode != 0) || (group.nAuto && nMode != 2);
    group.nSingle = nMode == 1;
    group.nConference = nMode == 0;
    group.nAuto = nMode == 2;
    return changed;
}

bool SetBeamMember(BeamGroup group, int nId, int nValue)
{
    int& member = nId == IDC_BEAM_CONFERENCE ? group.nConference : group.nAuto;
    int& other = nId == IDC_BEAM_CONFERENCE ? group.nAuto : group.nConference;
    const bool changed = nValue != member;
    const bool wasSet = member != 0;
    member = nValue;
    if (nValue != 0) {
        group.nSingle = 0;
        other = 0;
    } else if (wasSet) {
        group.nSingle = 1;
    }
    return changed;
}
