// The rules of command routing that need no window: aliases, master pairs, the beam-mode
// group and the device-available table. No Windows header, so they are tested natively.
#pragma once

// The per-set view's controls 194 to 199 stand for 103, 104, 180, 181, 105 and 106; every
// other identifier stands for itself.
int AliasTarget(int nId);

// 101/102, 114/115 and 166/167: their notifications never mark the preset modified.
bool IsMasterSwitchId(int nId);

// Whether the channel count suits a panel of this family and layout (the endpoint's own
// check is the caller's).
bool ChannelsSuitPanel(int nEffectFamily, int nPanelLayout, int nChannels);

// Why a page's effects cannot run on its device, so that the message a click gets names the
// real reason.
enum class DeviceProblem {
    None,
    SystemEffectsOff,   // the endpoint's system effects are switched off
    NoDevice,           // no endpoint is open and nothing reports a channel count
    NeedsStereo,        // a stereo page on another channel count
    NeedsSurround,      // a surround page on 2 channels or an odd count
    NeedsEvenChannels,  // a surround family's simple or equaliser page on an odd count
};
// bDeviceOpen: an endpoint is open; bSystemEffectsOff: its system effects are switched off.
DeviceProblem DeviceProblemOf(int nEffectFamily, int nPanelLayout, int nChannels, bool bDeviceOpen,
                              bool bSystemEffectsOff);

// A pair whose members always hold opposite truth values: stores the value as given in one
// member, sets the partner to its complement and returns whether the member changed.
bool SetPair(int& nMember, int& nPartner, int nValue);

// The beam-mode radio group; exactly one member is set.
struct BeamGroup {
    int& nSingle;
    int& nConference;
    int& nAuto;
};
// The value 164 carries: 1 single, 0 conference, 2 automatic (0 when none is set).
int BeamModeValue(const BeamGroup& group);
// Host parameter 164: the whole group as one value. Returns whether the mode changed.
bool SetBeamMode(BeamGroup group, int nMode);
// Host parameters 165 and 172: one member. Clearing the member that was set makes Single
// Speaker the set one, so that the group never shows two radios or none. Returns whether the
// member changed.
bool SetBeamMember(BeamGroup group, int nId, int nValue);
