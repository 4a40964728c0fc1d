// The identifiers of the panels' controls and of the host-only parameters. A control's
// identifier doubles as the parameter identifier sent to the host; the public header keeps
// the host's view of the same numbers (src/host/exports.cpp checks that the two agree). No
// Windows header: the pure rules and every layer, the skin's builders included, use these.
#pragma once

// Controls (100 to 204). Only the on side of a master pair is ever created.
constexpr int IDC_RENDER_OFF = 101;
constexpr int IDC_RENDER_ON = 102;
constexpr int IDC_BASS = 103;
constexpr int IDC_BASS_AMOUNT = 104;
constexpr int IDC_TREBLE = 105;
constexpr int IDC_TREBLE_AMOUNT = 106;
constexpr int IDC_STEREO = 107;
constexpr int IDC_STEREO_AMOUNT = 108;
constexpr int IDC_VOLUME = 109;
constexpr int IDC_DIALOG = 110;
constexpr int IDC_LEVELER = 111;
constexpr int IDC_LEVELER_NORMAL = 112;
constexpr int IDC_LEVELER_MIDNIGHT = 113;
constexpr int IDC_EQ_OFF = 114;
constexpr int IDC_EQ_ON = 115;
constexpr int IDC_SPACE = 116;
constexpr int IDC_BASS_BOOST = 117;
constexpr int IDC_DIALOG_AMOUNT = 118;
constexpr int IDC_JACK_POPUP = 123;
constexpr int IDC_BAND_FIRST = 130;  // band i is IDC_BAND_FIRST + i
constexpr int IDC_BAND_LAST = 139;
constexpr int kBandCount = 10;
constexpr int IDC_PRESET_LIST = 150;
constexpr int IDC_DELETE_PRESET = 151;
constexpr int IDC_SAVE_PRESET = 152;
constexpr int IDC_TUNING_FIRST = 154;  // tuning radio i is IDC_TUNING_FIRST + i
constexpr int IDC_TUNING_LAST = 159;
constexpr int kTuningCount = 6;
constexpr int IDC_BEAM = 160;
constexpr int IDC_CAPTURE_NOISE_REDUCTION = 161;
constexpr int IDC_ECHO_CANCEL = 162;
constexpr int IDC_SIBILANCE = 163;
constexpr int IDC_BEAM_SINGLE = 164;  // also carries the whole beam mode
constexpr int IDC_BEAM_CONFERENCE = 165;
constexpr int IDC_CAPTURE_ON = 166;
constexpr int IDC_CAPTURE_OFF = 167;
constexpr int IDC_BEAM_AUTO = 172;
constexpr int IDC_KEYBOARD = 175;
constexpr int IDC_SURROUND = 176;
constexpr int IDC_SURROUND_AMOUNT = 177;
constexpr int IDC_BASS_MODE_GLOBAL = 178;
constexpr int IDC_BASS_MODE_PER_SET = 179;
constexpr int IDC_SUB_BASS = 180;
constexpr int IDC_SUB_BASS_AMOUNT = 181;
constexpr int IDC_SPEAKER_SET_FIRST = 182;  // check / slider pairs 182/183 to 192/193
constexpr int IDC_SET_CENTER_BASS = 182;
constexpr int IDC_SET_CENTER_BASS_AMOUNT = 183;
constexpr int IDC_SET_CENTER_TREBLE = 184;
constexpr int IDC_SET_CENTER_TREBLE_AMOUNT = 185;
constexpr int IDC_SET_REAR_BASS = 186;
constexpr int IDC_SET_REAR_BASS_AMOUNT = 187;
constexpr int IDC_SET_REAR_TREBLE = 188;
constexpr int IDC_SET_REAR_TREBLE_AMOUNT = 189;
constexpr int IDC_SET_SIDES_BASS = 190;
constexpr int IDC_SET_SIDES_BASS_AMOUNT = 191;
constexpr int IDC_SET_SIDES_TREBLE = 192;
constexpr int IDC_SET_SIDES_TREBLE_AMOUNT = 193;
constexpr int IDC_SPEAKER_SET_LAST = 193;
constexpr int kSpeakerSetValues = 12;
// The per-set view shows the front and subwoofer sets with controls of their own.
constexpr int IDC_SET_FRONT_BASS = 194;
constexpr int IDC_SET_FRONT_BASS_AMOUNT = 195;
constexpr int IDC_SET_SUB_BASS = 196;
constexpr int IDC_SET_SUB_BASS_AMOUNT = 197;
constexpr int IDC_SET_FRONT_TREBLE = 198;
constexpr int IDC_SET_FRONT_TREBLE_AMOUNT = 199;
constexpr int IDC_RENDER_NOISE_REDUCTION = 202;
constexpr int IDC_EXCITER = 203;
constexpr int IDC_NOISE_TRACKER = 204;
constexpr int IDC_STATE_FIRST = 100;
constexpr int IDC_STATE_LAST = 204;
// The pages' text labels (descriptions, captions, status words) share one identifier, outside
// the range of the controls that carry state; nothing looks a label up by it.
constexpr int IDC_TEXT_LABEL = 1001;

// The question dialog's own controls: the preset name field and the check box.
constexpr int IDC_QUERY_NAME = 100;
constexpr int IDC_QUERY_CHECK = 101;

// Parameters the host sends (or, for 91 and 200, is sent) that have no control.
constexpr int IDP_OUTPUT_DEVICE_TYPE = 90;
constexpr int IDP_TUNING_INDEX = 91;
constexpr int IDP_PRESET_INDEX = 150;
constexpr int IDP_INPUT_DEVICE_TYPE = 168;
constexpr int IDP_CHANGE_PROBE = 169;
constexpr int IDP_STATE_REFRESH = 170;
constexpr int IDP_USE_CAPTURE_PRESETS = 171;
constexpr int IDP_CHANNEL_COUNT = 200;
constexpr int IDP_CAPTURE_DISABLED = 201;
constexpr int IDP_RECORDING_MODE = 207;
constexpr int IDP_ON_BATTERY = 208;
