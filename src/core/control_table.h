// One row per control and host parameter identifier: what the control is, which member of the
// panel it shows, how data exchange, the value query, the host's parameter setter and the
// preset capture treat it. Every one of those reads this table; nothing else switches over
// the identifiers.
#pragma once

#include "model/control_ids.h"

class CGuiContainer;

enum class ControlKind : unsigned char {
    None,    // no control: a host parameter, or the hidden side of a master pair
    Switch,  // radio-type slide switch
    Check,
    Radio,
    Slider,
    Combo,
    Button,
};

// How data exchange treats the control.
enum class Exchange : unsigned char {
    None,
    Load,         // written to the control only (switches and radios, through the library)
    Both,         // read when saving, written when loading
    TuningGroup,  // the six windows from the first tuning radio on, in window order
    Text,         // the preset combo box's text
};

// When the control takes part in data exchange.
enum class ExchangeWhen : unsigned char {
    Always,
    NoAnimation,  // not while sliders glide
    JackOption,   // option bit 0x20
    PerSetView,   // families 5 and 6 with bass and treble per speaker set
    Families67,   // effect families 6 and 7
};

// What a click does before the notification.
enum class ClickRule : unsigned char {
    None,
    TogglePair,  // master switch: toggles its pair, then the panel's own display
    SelectPair,  // this member 1, the partner 0
    SelectBeam,  // this member of the beam group 1, the others 0
    Tuning,      // the tuning index := position in the group; sent as 91
    WriteJackPopup,
    DeletePreset,
    SavePreset,
};

// How the host's parameter setter applies a value.
enum class HostRule : unsigned char {
    None,            // not a host parameter: the setter only synchronises the preset name
    Plain,           // member := value; changed when it differs
    MarksState,      // as Plain; a change also marks the state changed
    OutputType,      // as MarksState; a change also makes the preset unmodified
    Tuning,          // as Plain; a change may write a pending current-preset index
    AssignsState,    // as Plain; the state-changed mark := whether it changed
    Pair,            // member := value, partner := its complement
    SwitchOn,        // a master switch's on side: Pair, and the state-changed mark := changed
    SwitchOff,       // its off side, the same
    BeamMode,        // the whole beam group as one value
    BeamMember,      // one member of the beam group
    PresetIndex,     // index of the preset to make current
    CapturePresets,  // a change switches the panel to the capture preset set
};

// Which preset sets capture the identifier.
enum PresetSets : unsigned char { kNoPreset = 0, kRenderCapturePresets = 1, kEqualiserPresets = 2 };

using StateRef = int& (*)(CGuiContainer&);

struct ControlRow {
    int nId;
    ControlKind kind;
    StateRef state;    // the member it shows; null for none
    StateRef partner;  // the other member of a pair; null for none
    Exchange exchange;
    ExchangeWhen when;
    ClickRule click;
    HostRule host;
    bool bSent;  // the value query knows it (sent to the host or stored in presets)
    unsigned char presets;
};

// The rows in the order of data exchange, then the host-only parameters.
const ControlRow* ControlTableBegin();
const ControlRow* ControlTableEnd();
// The row of an identifier, or null.
const ControlRow* FindControlRow(int nId);
