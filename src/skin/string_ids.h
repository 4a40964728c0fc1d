// Identifiers of the module's string table: every text a panel shows is fetched by one of
// these. The English table (res/strings/strings_en-US.rc) is the reference; every language
// table holds exactly the same ids. No Windows header, so portable code can use it too.
//
// 1970 to 1999: captions added so that every shown text is a resource; further texts that
// need a new id go there.
#pragma once

// Status word, preset row and the question dialog.
constexpr unsigned IDS_OFF = 1056;                     // status word: effects off
constexpr unsigned IDS_ON = 1057;                      // status word: effects on
constexpr unsigned IDS_PRESET = 1058;                  // caption over the preset combo box
constexpr unsigned IDS_SAVE_SETTINGS = 1066;           // save settings
constexpr unsigned IDS_CUSTOM_PRESET_TITLE = 1067;     // preset name dialog: title
constexpr unsigned IDS_SAVE_PRESET_AS = 1068;          // preset name dialog: prompt
constexpr unsigned IDS_OK = 1070;                      // dialog button
constexpr unsigned IDS_CANCEL = 1071;                  // dialog button
constexpr unsigned IDS_DELETE_PRESET_TITLE = 1072;     // delete question: title
constexpr unsigned IDS_DELETE_PRESET_QUESTION = 1073;  // delete question; the quoted name follows
constexpr unsigned IDS_YES = 1074;                     // yes/no question button
constexpr unsigned IDS_NO = 1075;                      // yes/no question button
constexpr unsigned IDS_DONT_REMIND = 1091;             // check box of the technology prompt

// Messages for actions that cannot be carried out, and the technology prompt.
constexpr unsigned IDS_CANNOT_SAVE_FACTORY = 1069;    // saving under a factory preset's name
constexpr unsigned IDS_SETTINGS_NOT_SAVED = 1993;     // the registry refused a save or delete
constexpr unsigned IDS_STEREO_ONLY = 1083;            // stereo page, not 2 channels
constexpr unsigned IDS_TECH_CHANGE_FORMAT = 1090;     // %s feature enabled, %s feature disabled
constexpr unsigned IDS_DEVICE_DISABLED = 1828;        // system effects off for the endpoint
constexpr unsigned IDS_NO_OUTPUT_DEVICE = 1990;       // no endpoint to show
constexpr unsigned IDS_NEEDS_SURROUND_OUTPUT = 1991;  // surround page, not 4, 6 or 8 channels
constexpr unsigned IDS_NEEDS_EVEN_CHANNELS = 1992;    // surround family, not 2, 4, 6 or 8 channels

// Description line under the panel title, chosen by GUI type.
constexpr unsigned IDS_DESC_VEXAAUDIO = 1088;                         // ZP32 and the default
constexpr unsigned IDS_DESC_VEXAVOLUME_PRO = 1827;                    // volume-levelling family
constexpr unsigned IDS_DESC_VEXAAUDIO_PRO_BY_KELVAR = 1831;           // newest render panels
constexpr unsigned IDS_DESC_VEXAVOICE_PRO_BY_KELVAR = 1832;           // newest voice panels
constexpr unsigned IDS_DESC_VEXAVOICE_PRO_COMMUNICATION = 1907;       // voice families
constexpr unsigned IDS_DESC_GENERIC = 1908;                           // no product name
constexpr unsigned IDS_DESC_KELVAR_VEXAAUDIO_PRO = 2067;              // ZP24, families 5 and 6
constexpr unsigned IDS_DESC_KELVAR_VEXA_AUDIO_PRO_PROCESSING = 2068;  // ZP25, ZP10
constexpr unsigned IDS_DESC_KELVAR_VEXAVOICE_PRO_PROCESSING = 2085;   // 2068, voice speaker byte
constexpr unsigned IDS_DESC_KELVAR_VEXAVOICE_PRO = 2086;              // 2067, voice speaker byte

// Section headings of the simple panels.
constexpr unsigned IDS_SPEAKER_ENHANCEMENT = 1825;     // simple render panel
constexpr unsigned IDS_MICROPHONE_ENHANCEMENT = 1826;  // simple capture panel

// Render effect captions and their descriptions.
constexpr unsigned IDS_LEVELER_NORMAL = 1064;        // leveller mode radio 112
constexpr unsigned IDS_LEVELER_MIDNIGHT = 1065;      // leveller mode radio 113
constexpr unsigned IDS_AUTO_POPUP = 1400;            // check box 123
constexpr unsigned IDS_BASS_BOOST = 1500;            // check box 117
constexpr unsigned IDS_VOLUME = 1801;                // check box 109
constexpr unsigned IDS_EXPLAIN_VOLUME = 1802;        // description under check box 109
constexpr unsigned IDS_LEVELER = 1803;               // check box 111
constexpr unsigned IDS_EXPLAIN_LEVELER = 1804;       // description under check box 111
constexpr unsigned IDS_BASS = 1805;                  // check box 103
constexpr unsigned IDS_EXPLAIN_BASS = 1806;          // description under check box 103
constexpr unsigned IDS_SURROUND = 1922;              // check box 176
constexpr unsigned IDS_TREBLE = 1970;                // check box 105
constexpr unsigned IDS_DIALOG = 1971;                // check box 110
constexpr unsigned IDS_STEREO = 1972;                // check box 107
constexpr unsigned IDS_SPACE = 1973;                 // check box 116
constexpr unsigned IDS_RENDER_NR = 1974;             // check box 202
constexpr unsigned IDS_EXCITER = 1975;               // check box 203
constexpr unsigned IDS_NOISE_TRACKER = 1976;         // check box 204
constexpr unsigned IDS_TUNING_BUTTON_FORMAT = 1979;  // tuning radios 154 to 159; %d is 0 to 5

// Speaker-set bass and treble area.
constexpr unsigned IDS_SPEAKER_FRONT = 1924;      // row label
constexpr unsigned IDS_SPEAKER_CENTER = 1925;     // row label
constexpr unsigned IDS_SPEAKER_SUBWOOFER = 1926;  // row label; its tip when shortened
constexpr unsigned IDS_SPEAKER_REAR = 1927;       // row label
constexpr unsigned IDS_SPEAKER_SIDES = 1928;      // row label
constexpr unsigned IDS_BASS_MODE_SIMPLE = 1929;   // mode radio 178, all speakers
constexpr unsigned IDS_BASS_MODE_CUSTOM = 1930;   // mode radio 179, per speaker set
constexpr unsigned IDS_SUB_BASS = 1931;           // check box 180
constexpr unsigned IDS_BASS_7_0 = 1932;           // check box 103, 8-channel global layout
constexpr unsigned IDS_BASS_5_0 = 1933;           // check box 103, 6-channel global layout
constexpr unsigned IDS_HEADER_BASS = 1977;        // column header over the bass controls
constexpr unsigned IDS_HEADER_TREBLE = 1978;      // column header over the treble controls

// Capture effect captions and the explanation under each.
constexpr unsigned IDS_CAPTURE_NR = 1808;           // check box 161
constexpr unsigned IDS_EXPLAIN_CAPTURE_NR = 1809;   // under check box 161
constexpr unsigned IDS_BEAM = 1810;                 // check box 160
constexpr unsigned IDS_EXPLAIN_BEAM = 1811;         // under check box 160
constexpr unsigned IDS_BEAM_SINGLE_SPEAKER = 1812;  // beam mode radio 164
constexpr unsigned IDS_BEAM_CONFERENCE = 1813;      // beam mode radio 165
constexpr unsigned IDS_ECHO_CANCEL = 1814;          // check box 162
constexpr unsigned IDS_EXPLAIN_ECHO_CANCEL = 1815;  // under check box 162
constexpr unsigned IDS_SIBILANCE = 1816;            // check box 163
constexpr unsigned IDS_EXPLAIN_SIBILANCE = 1817;    // under check box 163
constexpr unsigned IDS_BEAM_AUTOMATIC = 1829;       // beam mode radio 172
constexpr unsigned IDS_KEYBOARD = 1909;             // check box 175
constexpr unsigned IDS_EXPLAIN_KEYBOARD = 1910;     // under check box 175
constexpr unsigned IDS_SPEECH_RECOGNITION = 2072;   // label beside the speech logo

// Hover tips: why a control is disabled, or what it does.
constexpr unsigned IDS_TIP_STEREO_HEADPHONE = 1097;           // VexaStereo, headphones
constexpr unsigned IDS_TIP_BASS_BOOST_EXTERNAL = 1098;        // Bass Boost, not external
constexpr unsigned IDS_TIP_SPACE_HEADPHONE = 1099;            // VexaSpace, not headphones
constexpr unsigned IDS_TIP_EC_HEADPHONE = 1822;               // VexaEC, other input device
constexpr unsigned IDS_TIP_EC_INTEGRATED_ONLY = 1823;         // VexaEC, output type 1
constexpr unsigned IDS_TIP_BEAM_INTEGRATED_ONLY = 1824;       // VexaBeam
constexpr unsigned IDS_TIP_EC_SURROUND = 1834;                // VexaEC, input types 8 to 10
constexpr unsigned IDS_TIP_KEYBOARD_INTEGRATED_ONLY = 1913;   // Typeguard
constexpr unsigned IDS_TIP_SIBILANCE_EXTERNAL_ONLY = 1914;    // EssTamer
constexpr unsigned IDS_TIP_SIBILANCE_INTEGRATED_ONLY = 1915;  // EssTamer, effect family 7
constexpr unsigned IDS_TIP_BASS_MODE_SIMPLE = 1941;           // mode radio 178
constexpr unsigned IDS_TIP_BASS_MODE_CUSTOM = 1942;           // mode radio 179
constexpr unsigned IDS_TIP_NEEDS_AC_POWER = 1960;             // VexaNR, VexaExciter on battery
constexpr unsigned IDS_TIP_SPEECH_RECOGNITION = 2073;         // speech logo, two lines
constexpr unsigned IDS_TIP_NOISE_TRACKER = 2080;              // check box 204
constexpr unsigned IDS_TIP_BEAM_RECORDING_MODE = 2087;        // VexaBeam, recording mode
constexpr unsigned IDS_TIP_EC_RECORDING_MODE = 2088;          // VexaEC, recording mode
constexpr unsigned IDS_TIP_KEYBOARD_RECORDING_MODE = 2089;    // Typeguard, recording mode

// Factory preset names. The English texts map a stored English name back to its id; the
// ids between the named ones have no English name and stay empty in every table.
constexpr unsigned IDS_PRESET_FIRST = 1100;               // first id of the main block
constexpr unsigned IDS_PRESET_MUSIC = 1100;               // factory preset name
constexpr unsigned IDS_PRESET_MOVIES = 1101;              // factory preset name
constexpr unsigned IDS_PRESET_GAMING = 1102;              // factory preset name
constexpr unsigned IDS_PRESET_FLAT = 1106;                // equaliser fallback when none is stored
constexpr unsigned IDS_PRESET_SPEECH_AUDIO_BOOKS = 1120;  // earlier name of 1132
constexpr unsigned IDS_PRESET_SPEECH = 1132;              // factory preset name
constexpr unsigned IDS_PRESET_VIDEO = 1133;               // factory preset name
constexpr unsigned IDS_PRESET_LAST = 1133;                // last id of the main block
constexpr unsigned IDS_PRESET2_FIRST = 1818;              // first id of the second block
constexpr unsigned IDS_PRESET_PRIVATE_CHAT = 1818;        // factory preset name
constexpr unsigned IDS_PRESET_CONFERENCE_CALL = 1819;     // factory preset name
constexpr unsigned IDS_PRESET_NOISY_BACKGROUND = 1820;    // factory preset name
constexpr unsigned IDS_PRESET2_LAST = 1820;               // last id of the second block
constexpr unsigned IDS_PRESET3_FIRST = 1850;              // first id of the third block
constexpr unsigned IDS_PRESET_QUIET_ROOM = 1850;          // factory preset name
constexpr unsigned IDS_PRESET_GENTLE_ENHANCEMENT = 1859;  // factory preset name
constexpr unsigned IDS_PRESET3_LAST = 1859;               // last id of the third block
