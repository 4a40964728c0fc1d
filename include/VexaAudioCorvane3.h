/*
 * VexaAudioCorvane3.h - host interface of VexaAudioCorvane3.dll.
 *
 * The library shows one audio-enhancement page (a "panel") inside a window
 * that the host owns. The host creates a panel with KelvarCrvGUI_Initialize,
 * keeps the returned window handle as its only handle on it, and passes that
 * handle to every other export.
 *
 * Initialisation string (multi-byte, in the ANSI code page of the calling
 * thread), up to three fields separated by ';':
 *
 *     CODE;APOKindName;EndpointId      e.g. "ZP11;APORenderGFX;{0.0.0.00000000}.{...}"
 *
 *   CODE         four-character GUI-type code that selects the kind of panel;
 *                everything before the first ';', or the whole string.
 *                Compared whole and case-sensitively.
 *   APOKindName  name of the audio processing module whose settings the
 *                panel edits (e.g. "APORenderGFX").
 *   EndpointId   identifier of the audio endpoint device; everything after
 *                the second ';'.
 *
 * The last two fields count only when the string holds at least two ';';
 * otherwise the panel uses the general settings key. The endpoint field
 * selects the settings only: whether the string names an endpoint or not, a
 * new panel watches the system's default playback endpoint (microphone
 * panels too) until the host names the device with VEXA_PROPERTY_ENDPOINT,
 * an identifier as IMMDevice::GetId gives it.
 *
 * Threading: call every export on the thread that owns the parent window.
 * The panel's windows belong to that thread and the host callback is made on
 * it, synchronously, from inside the panel's message handling. The host may
 * call KelvarCrvGUI_SetParameter from inside its callback.
 *
 * The host runs an ordinary message loop; the panel is a modeless dialog, so
 * pass messages through IsDialogMessage(panel, &msg) for keyboard navigation.
 */
#ifndef VEXA_AUDIO_CORVANE3_H
#define VEXA_AUDIO_CORVANE3_H

#include <windows.h>
#include <stdint.h>

/* The library exports by name through its module-definition file, so
   building it needs no decoration at all. */
#ifndef VEXA_API
#  ifdef VEXA_BUILDING_DLL
#    define VEXA_API
#  else
#    define VEXA_API __declspec(dllimport)
#  endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Host callback: the panel reports changes as pairs of parameter identifier
 * (VexaParameterId) and value.
 *
 *   ids, values  arrays of `count` elements each; valid only for the call.
 *   count        number of pairs: 1 for a single control change, the whole
 *                preset when one is applied.
 *   userData     the pointer given to KelvarCrvGUI_Initialize.
 *
 * Called on the host's UI thread. Identifier 200 (VEXA_PARAM_OUTPUT_CHANNELS)
 * carries the output channel count; it is sent once after a panel of the
 * surround-capable product generations (ZP20, ZP01, ZP40, ZP21, ZP02, ZP23,
 * ZP04) is created, and the surround pages (ZP20, ZP01) send it again each
 * time they lay their speaker area out anew: on a device change, and after
 * a change of the bass and treble mode (178, 179), also one the host pushes.
 * Other values the host pushes with KelvarCrvGUI_SetParameter are never
 * echoed back.
 */
typedef void (*HostCallback)(const int32_t* ids, const int32_t* values,
                             int32_t count, void* userData);

/*
 * Creates a panel as a child of `parent` and shows it.
 *   parent      host window that contains the panel.
 *   initString  "CODE;APOKindName;EndpointId" (see above).
 *   reserved    ignored; pass 0.
 *   callback    receives the panel's changes; may be NULL (nothing is sent).
 *   userData    handed back to every callback.
 * Returns the panel's window handle, or NULL when the code names no panel of
 * this library or the window cannot be created. Nothing the panel does while
 * it builds itself reaches the callback; a panel of the surround-capable
 * generations sends VEXA_PARAM_OUTPUT_CHANNELS once before this function
 * returns.
 */
VEXA_API HWND KelvarCrvGUI_Initialize(HWND parent, const char* initString,
                                      INT_PTR reserved, HostCallback callback,
                                      void* userData);

/*
 * Destroys the panel's window and the panel.
 * Returns 1 if `panel` was a live panel, else 0 (so a second call on the
 * same handle returns 0). Call it before the parent window goes.
 */
VEXA_API int32_t KelvarCrvGUI_Uninitialize(HWND panel);

/*
 * Sets one parameter (VexaParameterId) to `value`, as if the host's stored
 * setting had changed; the panel updates its controls and does not call back.
 * Returns 1 if `panel` was found (whether or not the identifier is known),
 * else 0.
 */
VEXA_API int32_t KelvarCrvGUI_SetParameter(HWND panel, int32_t id, int32_t value);

/*
 * Adds a factory preset to the panel's preset list.
 *   name    preset name (wide); may be NULL.
 *   count   number of pairs in `ids` and `values`.
 * Returns 1 if `panel` was found, else 0.
 */
VEXA_API int32_t KelvarCrvGUI_AddPreset(HWND panel, const WCHAR* name, int32_t count,
                                        const int32_t* ids, const int32_t* values);

/*
 * Changes a property of the panel.
 *   selector  must be 0; other values are ignored.
 *   kind      VEXA_PROPERTY_ENDPOINT or VEXA_PROPERTY_INIT_STRING; other
 *             kinds are ignored.
 *   data      the property value, as the kind says.
 * Returns 1 if `panel` was found (whatever the panel did with it), else 0.
 */
VEXA_API int32_t KelvarCrvGUI_SetProperty(HWND panel, int32_t selector, int32_t kind,
                                          const void* data);

/*
 * Asks the user, in a modal dialog, to accept that enabling one feature
 * disables another.
 *   enabling         wide name of the feature being switched on.
 *   disabling        wide name of the feature that gets switched off.
 *   dontRemindAgain  in: initial state of the "Don't remind me again." check
 *                    box; out: its state, written only when the user closes
 *                    the dialog with OK.
 * Returns 1 if `panel` was found and the prompt shown, else 0.
 */
VEXA_API int32_t KelvarCrvGUI_PromptTechnologyChange(HWND panel, const WCHAR* enabling,
                                                     const WCHAR* disabling,
                                                     int32_t* dontRemindAgain);

/* For hosts that resolve the exports with GetProcAddress. */
typedef HWND    (*PFN_KelvarCrvGUI_Initialize)(HWND parent, const char* initString,
                                               INT_PTR reserved, HostCallback callback,
                                               void* userData);
typedef int32_t (*PFN_KelvarCrvGUI_Uninitialize)(HWND panel);
typedef int32_t (*PFN_KelvarCrvGUI_SetParameter)(HWND panel, int32_t id, int32_t value);
typedef int32_t (*PFN_KelvarCrvGUI_AddPreset)(HWND panel, const WCHAR* name, int32_t count,
                                              const int32_t* ids, const int32_t* values);
typedef int32_t (*PFN_KelvarCrvGUI_SetProperty)(HWND panel, int32_t selector, int32_t kind,
                                                const void* data);
typedef int32_t (*PFN_KelvarCrvGUI_PromptTechnologyChange)(HWND panel, const WCHAR* enabling,
                                                           const WCHAR* disabling,
                                                           int32_t* dontRemindAgain);

/* Property kinds of KelvarCrvGUI_SetProperty. */
typedef enum VexaPropertyKind {
    /* data: zero-terminated wide endpoint identifier (IMMDevice::GetId) of the
       device to watch in place of the default playback endpoint. */
    VEXA_PROPERTY_ENDPOINT    = 1,
    /* data: new wide initialisation string (only its APO kind name and
       endpoint fields are used), or a string-resource identifier <= 0xFFFF
       passed in place of the pointer. */
    VEXA_PROPERTY_INIT_STRING = 2
} VexaPropertyKind;

/*
 * Parameter identifiers exchanged with the host. The identifiers 101..204 are
 * also the panel's control identifiers. "On" parameters are 0 or 1; amounts
 * and bands are the slider position. Quoted texts are the control captions
 * in the English user interface.
 */
typedef enum VexaParameterId {
    /* Host-pushed device information */
    VEXA_PARAM_OUTPUT_DEVICE_TYPE      = 90,  /* host: output device type: 0/7 internal speakers, 1/3/5/20..39 headphones, 2/4/6/40..59 external speakers; -1 unknown */
    VEXA_PARAM_TUNING_INDEX            = 91,  /* tuning 0..5; sent when a tuning radio (154..159) is clicked, settable by the host */

    /* Render master switch: a pair, only 102 has a control; a click on either toggles both */
    VEXA_PARAM_RENDER_OFF              = 101, /* render effects off (1) - complement of 102 */
    VEXA_PARAM_RENDER_ON               = 102, /* render master switch: effects on (1) / off (0) */

    VEXA_PARAM_BASS_ON                 = 103, /* check box "VexaBass" */
    VEXA_PARAM_BASS_AMOUNT             = 104, /* slider: VexaBass amount */
    VEXA_PARAM_TREBLE_ON               = 105, /* check box "VexaTreble" */
    VEXA_PARAM_TREBLE_AMOUNT           = 106, /* slider: VexaTreble amount */
    VEXA_PARAM_STEREO_ON               = 107, /* check box "VexaStereo" */
    VEXA_PARAM_STEREO_AMOUNT           = 108, /* slider: VexaStereo amount */
    VEXA_PARAM_VOLUME_ON               = 109, /* check box "VexaVolume" */
    VEXA_PARAM_DIALOG_ON               = 110, /* check box "VexaDialog" */
    VEXA_PARAM_LEVELER_ON              = 111, /* check box "VexaLeveler" */
    VEXA_PARAM_LEVELER_NORMAL          = 112, /* radio "Normal" leveller mode (1 selected); pairs with 113 */
    VEXA_PARAM_LEVELER_MIDNIGHT        = 113, /* radio "Midnight" leveller mode (1 selected); pairs with 112 */

    /* Equaliser master switch: a pair like 101/102 */
    VEXA_PARAM_EQ_OFF                  = 114, /* equaliser off (1) - complement of 115 */
    VEXA_PARAM_EQ_ON                   = 115, /* equaliser master switch: on (1) / off (0) */

    VEXA_PARAM_SPACE_ON                = 116, /* check box: VexaSpace headphone effect */
    VEXA_PARAM_BASS_BOOST_ON           = 117, /* check box "Bass Boost" */
    VEXA_PARAM_DIALOG_AMOUNT           = 118, /* slider: VexaDialog amount */
    VEXA_PARAM_SHOW_JACK_POPUP         = 123, /* check box "Enable auto popup dialog when device has been plugged in"; kept by the panel, never sent */

    /* Ten-band equaliser: band n (1..10) is VEXA_PARAM_EQ_BAND_FIRST + n - 1; value is the slider position */
    VEXA_PARAM_EQ_BAND_FIRST           = 130, /* first equaliser band */
    VEXA_PARAM_EQ_BAND_1               = 130, /* slider: equaliser band 1 */
    VEXA_PARAM_EQ_BAND_2               = 131, /* slider: equaliser band 2 */
    VEXA_PARAM_EQ_BAND_3               = 132, /* slider: equaliser band 3 */
    VEXA_PARAM_EQ_BAND_4               = 133, /* slider: equaliser band 4 */
    VEXA_PARAM_EQ_BAND_5               = 134, /* slider: equaliser band 5 */
    VEXA_PARAM_EQ_BAND_6               = 135, /* slider: equaliser band 6 */
    VEXA_PARAM_EQ_BAND_7               = 136, /* slider: equaliser band 7 */
    VEXA_PARAM_EQ_BAND_8               = 137, /* slider: equaliser band 8 */
    VEXA_PARAM_EQ_BAND_9               = 138, /* slider: equaliser band 9 */
    VEXA_PARAM_EQ_BAND_10              = 139, /* slider: equaliser band 10 */

    /* Presets */
    VEXA_PARAM_PRESET                  = 150, /* control: preset combo box (never sent); host: index of the preset to make current, out of range clears it */
    VEXA_PARAM_PRESET_DELETE           = 151, /* button: delete the current custom preset (never sent) */
    VEXA_PARAM_PRESET_SAVE             = 152, /* button: save the current settings as a custom preset (never sent) */

    /* Tuning radio group: radio n selects tuning index n and is reported as VEXA_PARAM_TUNING_INDEX */
    VEXA_PARAM_TUNING_RADIO_FIRST      = 154, /* first tuning radio */
    VEXA_PARAM_TUNING_RADIO_0          = 154, /* radio: tuning 0 (sent as 91 = 0) */
    VEXA_PARAM_TUNING_RADIO_1          = 155, /* radio: tuning 1 (sent as 91 = 1) */
    VEXA_PARAM_TUNING_RADIO_2          = 156, /* radio: tuning 2 (sent as 91 = 2) */
    VEXA_PARAM_TUNING_RADIO_3          = 157, /* radio: tuning 3 (sent as 91 = 3) */
    VEXA_PARAM_TUNING_RADIO_4          = 158, /* radio: tuning 4 (sent as 91 = 4) */
    VEXA_PARAM_TUNING_RADIO_5          = 159, /* radio: tuning 5 (sent as 91 = 5) */

    /* Capture (microphone) effects */
    VEXA_PARAM_BEAM_ON                 = 160, /* check box "VexaBeam" */
    VEXA_PARAM_NOISE_REDUCTION_ON      = 161, /* check box "VexaNR" (capture noise reduction) */
    VEXA_PARAM_ECHO_CANCEL_ON          = 162, /* check box "VexaEC" */
    VEXA_PARAM_SIBILANCE_ON            = 163, /* check box "EssTamer" */
    VEXA_PARAM_BEAM_SINGLE             = 164, /* radio "Single Speaker"; carries the whole beam mode: VEXA_BEAM_MODE_* */
    VEXA_PARAM_BEAM_CONFERENCE         = 165, /* radio "Conference" (1 selected) */
    VEXA_PARAM_CAPTURE_ON              = 166, /* capture master switch: on (1) / off (0) */
    VEXA_PARAM_CAPTURE_OFF             = 167, /* capture effects off (1) - complement of 166 */
    VEXA_PARAM_INPUT_DEVICE_TYPE       = 168, /* host: input device type */
    VEXA_PARAM_CHANGE_PROBE            = 169, /* host: opaque value; a new value only makes the panel reload its controls */
    VEXA_PARAM_STATE_REFRESH           = 170, /* host: opaque value; a new value marks the panel's state changed */
    VEXA_PARAM_USE_CAPTURE_PRESETS     = 171, /* host: a new value switches the panel to the capture preset list */
    VEXA_PARAM_BEAM_AUTO               = 172, /* radio "Automatic" (1 selected) */
    VEXA_PARAM_KEYBOARD_ON             = 175, /* check box "Typeguard" (keyboard noise suppression) */

    /* Surround and speaker-set bass and treble */
    VEXA_PARAM_SURROUND_ON             = 176, /* check box "Vexa360 Stereo-to-Surround" */
    VEXA_PARAM_SURROUND_AMOUNT         = 177, /* slider: Vexa360 amount */
    VEXA_PARAM_BASS_MODE_GLOBAL        = 178, /* radio "Simple": one bass and treble for all speakers (1 selected); pairs with 179 */
    VEXA_PARAM_BASS_MODE_PER_SET       = 179, /* radio "Custom": bass and treble per speaker set (1 selected); pairs with 178 */
    VEXA_PARAM_SUB_BASS_ON             = 180, /* check box "VexaBass Sub" */
    VEXA_PARAM_SUB_BASS_AMOUNT         = 181, /* slider: VexaBass Sub amount */
    VEXA_PARAM_CENTER_BASS_ON          = 182, /* check box: center set bass */
    VEXA_PARAM_CENTER_BASS_AMOUNT      = 183, /* slider: center set bass amount */
    VEXA_PARAM_CENTER_TREBLE_ON        = 184, /* check box: center set treble */
    VEXA_PARAM_CENTER_TREBLE_AMOUNT    = 185, /* slider: center set treble amount */
    VEXA_PARAM_REAR_BASS_ON            = 186, /* check box: rear set bass */
    VEXA_PARAM_REAR_BASS_AMOUNT        = 187, /* slider: rear set bass amount */
    VEXA_PARAM_REAR_TREBLE_ON          = 188, /* check box: rear set treble */
    VEXA_PARAM_REAR_TREBLE_AMOUNT      = 189, /* slider: rear set treble amount */
    VEXA_PARAM_SIDES_BASS_ON           = 190, /* check box: sides set bass */
    VEXA_PARAM_SIDES_BASS_AMOUNT       = 191, /* slider: sides set bass amount */
    VEXA_PARAM_SIDES_TREBLE_ON         = 192, /* check box: sides set treble */
    VEXA_PARAM_SIDES_TREBLE_AMOUNT     = 193, /* slider: sides set treble amount */

    /* Aliases: per-set controls of the front and subwoofer sets. They edit the
       global settings and are always reported under the target identifier. */
    VEXA_PARAM_FRONT_BASS_ON           = 194, /* alias of 103: check box, front set bass */
    VEXA_PARAM_FRONT_BASS_AMOUNT       = 195, /* alias of 104: slider, front set bass amount */
    VEXA_PARAM_SUBWOOFER_BASS_ON       = 196, /* alias of 180: check box, subwoofer set bass */
    VEXA_PARAM_SUBWOOFER_BASS_AMOUNT   = 197, /* alias of 181: slider, subwoofer set bass amount */
    VEXA_PARAM_FRONT_TREBLE_ON         = 198, /* alias of 105: check box, front set treble */
    VEXA_PARAM_FRONT_TREBLE_AMOUNT     = 199, /* alias of 106: slider, front set treble amount */

    VEXA_PARAM_OUTPUT_CHANNELS         = 200, /* sent only: output channel count of the endpoint (or the debug override) */
    VEXA_PARAM_CAPTURE_DISABLED        = 201, /* host: capture effects disabled (1); stored in presets, no control */
    VEXA_PARAM_RENDER_NOISE_REDUCTION_ON = 202, /* check box "VexaNR" (render noise reduction) */
    VEXA_PARAM_EXCITER_ON              = 203, /* check box "VexaExciter" */
    VEXA_PARAM_NOISE_TRACKER_ON        = 204, /* check box "Noise Tracker" */
    VEXA_PARAM_RECORDING_MODE          = 207, /* host: recording mode (1), in which several capture effects are unavailable */
    VEXA_PARAM_ON_BATTERY              = 208  /* host: running on battery power (1) */
} VexaParameterId;

/* Values of VEXA_PARAM_BEAM_SINGLE, which stands for the whole beam-mode group. */
typedef enum VexaBeamMode {
    VEXA_BEAM_MODE_CONFERENCE = 0,
    VEXA_BEAM_MODE_SINGLE     = 1,
    VEXA_BEAM_MODE_AUTO       = 2
} VexaBeamMode;

#ifdef __cplusplus
}
#endif

#endif /* VEXA_AUDIO_CORVANE3_H */
