#include "core/control_table.h"

#include <iterator>

#include "core/gui_container.h"

// The one place besides the panel's own functions that names its state members.
struct CControlTableRows {
    template <int CGuiContainer::*M>
    static int& Member(CGuiContainer& panel)
    {
        return panel.*M;
    }

    template <int I>
    static int& Band(CGuiContainer& panel)
    {
        return panel.m_anBand[I];
    }

    template <int I>
    static int& SpeakerSetValue(CGuiContainer& panel)
    {
        return panel.m_anSpeakerSet[I];
    }

    static const ControlRow kRows[];
};

namespace {

using C = CGuiContainer;
using K = ControlKind;
using X = Exchange;
using W = ExchangeWhen;
using R = ClickRule;
using H = HostRule;
constexpr unsigned char RC = kRenderCapturePresets;
constexpr unsigned char EQ = kEqualiserPresets;
constexpr unsigned char NO = kNoPreset;

#define BAND(i)                                                                                                \
    {                                                                                                          \
        IDC_BAND_FIRST + i, K::Slider, &Band<i>, nullptr, X::Both, W::NoAnimation, R::None, H::Plain, true, EQ \
    }
// clang-format off
#define SET_CHECK(i) {IDC_SPEAKER_SET_FIRST + i, K::Check, &SpeakerSetValue<i>, nullptr, X::Both, W::PerSetView, R::None, H::Plain, true, RC}
#define SET_SLIDER(i) {IDC_SPEAKER_SET_FIRST + i, K::Slider, &SpeakerSetValue<i>, nullptr, X::Both, W::PerSetView, R::None, H::Plain, true, RC}
#define TUNING(i) {IDC_TUNING_FIRST + i, K::Radio, nullptr, nullptr, X::TuningGroup, W::Always, R::Tuning, H::None, false, NO}
// clang-format on

}  // namespace

// clang-format off
const ControlRow CControlTableRows::kRows[] = {
    // id                          kind        state                                   partner                                exchange   when            click            host             sent  presets
    {IDC_RENDER_OFF,               K::None,    &Member<&C::m_nRenderOff>,              &Member<&C::m_nRenderOn>,              X::Load,   W::Always,      R::TogglePair,   H::SwitchOff,    true,  NO},
    {IDC_RENDER_ON,                K::Switch,  &Member<&C::m_nRenderOn>,               &Member<&C::m_nRenderOff>,             X::Load,   W::Always,      R::TogglePair,   H::SwitchOn,     true,  NO},
    {IDC_LEVELER_NORMAL,           K::Radio,   &Member<&C::m_nLevelerNormal>,          &Member<&C::m_nLevelerMidnight>,       X::Load,   W::Always,      R::SelectPair,   H::Pair,         true,  RC},
    {IDC_LEVELER_MIDNIGHT,         K::Radio,   &Member<&C::m_nLevelerMidnight>,        &Member<&C::m_nLevelerNormal>,         X::Load,   W::Always,      R::SelectPair,   H::Pair,         true,  NO},
    {IDC_EQ_OFF,                   K::None,    &Member<&C::m_nEqOff>,                  &Member<&C::m_nEqOn>,                  X::Load,   W::Always,      R::TogglePair,   H::SwitchOff,    true,  NO},
    {IDC_EQ_ON,                    K::Switch,  &Member<&C::m_nEqOn>,                   &Member<&C::m_nEqOff>,                 X::Load,   W::Always,      R::TogglePair,   H::SwitchOn,     true,  NO},
    {IDC_BASS,                     K::Check,   &Member<&C::m_nBassOn>,                 nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_TREBLE,                   K::Check,   &Member<&C::m_nTrebleOn>,               nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_LEVELER,                  K::Check,   &Member<&C::m_nLevelerOn>,              nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_DIALOG,                   K::Check,   &Member<&C::m_nDialogOn>,               nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_VOLUME,                   K::Check,   &Member<&C::m_nVolumeOn>,               nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_STEREO,                   K::Check,   &Member<&C::m_nStereoOn>,               nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_SPACE,                    K::Check,   &Member<&C::m_nSpaceOn>,                nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_BASS_BOOST,               K::Check,   &Member<&C::m_nBassBoostOn>,            nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    TUNING(0), TUNING(1), TUNING(2), TUNING(3), TUNING(4), TUNING(5),
    {IDC_BASS_AMOUNT,              K::Slider,  &Member<&C::m_nBassAmount>,             nullptr,                               X::Both,   W::NoAnimation, R::None,         H::Plain,        true,  RC},
    {IDC_TREBLE_AMOUNT,            K::Slider,  &Member<&C::m_nTrebleAmount>,           nullptr,                               X::Both,   W::NoAnimation, R::None,         H::Plain,        true,  RC},
    {IDC_STEREO_AMOUNT,            K::Slider,  &Member<&C::m_nStereoAmount>,           nullptr,                               X::Both,   W::NoAnimation, R::None,         H::Plain,        true,  RC},
    {IDC_DIALOG_AMOUNT,            K::Slider,  &Member<&C::m_nDialogAmount>,           nullptr,                               X::Both,   W::NoAnimation, R::None,         H::Plain,        true,  RC},
    BAND(0), BAND(1), BAND(2), BAND(3), BAND(4), BAND(5), BAND(6), BAND(7), BAND(8), BAND(9),
    {IDC_CAPTURE_ON,               K::Switch,  &Member<&C::m_nCaptureOn>,              &Member<&C::m_nCaptureOff>,            X::Load,   W::Always,      R::TogglePair,   H::SwitchOn,     true,  NO},
    {IDC_CAPTURE_OFF,              K::None,    &Member<&C::m_nCaptureOff>,             &Member<&C::m_nCaptureOn>,             X::Load,   W::Always,      R::TogglePair,   H::SwitchOff,    true,  NO},
    {IDC_CAPTURE_NOISE_REDUCTION,  K::Check,   &Member<&C::m_nNoiseReductionOn>,       nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_BEAM,                     K::Check,   &Member<&C::m_nBeamOn>,                 nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_ECHO_CANCEL,              K::Check,   &Member<&C::m_nEchoCancelOn>,           nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_SIBILANCE,                K::Check,   &Member<&C::m_nSibilanceOn>,            nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    // 164 carries the whole group's mode when sent or stored.
    {IDC_BEAM_SINGLE,              K::Radio,   &Member<&C::m_nBeamSingle>,             nullptr,                               X::Load,   W::Always,      R::SelectBeam,   H::BeamMode,     true,  RC},
    {IDC_BEAM_CONFERENCE,          K::Radio,   &Member<&C::m_nBeamConference>,         nullptr,                               X::Load,   W::Always,      R::SelectBeam,   H::BeamMember,   true,  NO},
    {IDC_BEAM_AUTO,                K::Radio,   &Member<&C::m_nBeamAuto>,               nullptr,                               X::Load,   W::Always,      R::SelectBeam,   H::BeamMember,   true,  NO},
    {IDC_KEYBOARD,                 K::Check,   &Member<&C::m_nKeyboardOn>,             nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_SURROUND,                 K::Check,   &Member<&C::m_nSurroundOn>,             nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_SURROUND_AMOUNT,          K::Slider,  &Member<&C::m_nSurroundAmount>,         nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_BASS_MODE_GLOBAL,         K::Radio,   &Member<&C::m_nBassModeGlobal>,         &Member<&C::m_nBassModePerSet>,        X::Load,   W::Always,      R::SelectPair,   H::Pair,         true,  RC},
    {IDC_BASS_MODE_PER_SET,        K::Radio,   &Member<&C::m_nBassModePerSet>,         &Member<&C::m_nBassModeGlobal>,        X::Load,   W::Always,      R::SelectPair,   H::Pair,         true,  RC},
    {IDC_SUB_BASS,                 K::Check,   &Member<&C::m_nSubBassOn>,              nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDC_SUB_BASS_AMOUNT,          K::Slider,  &Member<&C::m_nSubBassAmount>,          nullptr,                               X::Both,   W::Always,      R::None,         H::Plain,        true,  RC},
    SET_CHECK(0), SET_SLIDER(1), SET_CHECK(2), SET_SLIDER(3), SET_CHECK(4), SET_SLIDER(5),
    SET_CHECK(6), SET_SLIDER(7), SET_CHECK(8), SET_SLIDER(9), SET_CHECK(10), SET_SLIDER(11),
    // The per-set view's own controls for the front and subwoofer sets: aliases.
    {IDC_SET_FRONT_BASS,           K::Check,   &Member<&C::m_nBassOn>,                 nullptr,                               X::Both,   W::PerSetView,  R::None,         H::None,         false, NO},
    {IDC_SET_FRONT_BASS_AMOUNT,    K::Slider,  &Member<&C::m_nBassAmount>,             nullptr,                               X::Both,   W::PerSetView,  R::None,         H::None,         false, NO},
    {IDC_SET_SUB_BASS,             K::Check,   &Member<&C::m_nSubBassOn>,              nullptr,                               X::Both,   W::PerSetView,  R::None,         H::None,         false, NO},
    {IDC_SET_SUB_BASS_AMOUNT,      K::Slider,  &Member<&C::m_nSubBassAmount>,          nullptr,                               X::Both,   W::PerSetView,  R::None,         H::None,         false, NO},
    {IDC_SET_FRONT_TREBLE,         K::Check,   &Member<&C::m_nTrebleOn>,               nullptr,                               X::Both,   W::PerSetView,  R::None,         H::None,         false, NO},
    {IDC_SET_FRONT_TREBLE_AMOUNT,  K::Slider,  &Member<&C::m_nTrebleAmount>,           nullptr,                               X::Both,   W::PerSetView,  R::None,         H::None,         false, NO},
    {IDC_JACK_POPUP,               K::Check,   &Member<&C::m_nShowJackPopup>,          nullptr,                               X::Both,   W::JackOption,  R::WriteJackPopup,H::None,        false, NO},
    {IDC_RENDER_NOISE_REDUCTION,   K::Check,   &Member<&C::m_nRenderNoiseReductionOn>, nullptr,                               X::Both,   W::Families67,  R::None,         H::Plain,        true,  RC},
    {IDC_EXCITER,                  K::Check,   &Member<&C::m_nExciterOn>,              nullptr,                               X::Both,   W::Families67,  R::None,         H::Plain,        true,  RC},
    {IDC_NOISE_TRACKER,            K::Check,   &Member<&C::m_nNoiseTrackerOn>,         nullptr,                               X::Both,   W::Families67,  R::None,         H::Plain,        true,  RC},
    {IDC_PRESET_LIST,              K::Combo,   nullptr,                                nullptr,                               X::Text,   W::Always,      R::None,         H::PresetIndex,  false, NO},
    {IDC_DELETE_PRESET,            K::Button,  nullptr,                                nullptr,                               X::None,   W::Always,      R::DeletePreset, H::None,         false, NO},
    {IDC_SAVE_PRESET,              K::Button,  nullptr,                                nullptr,                               X::None,   W::Always,      R::SavePreset,   H::None,         false, NO},
    // Host parameters without a control.
    {IDP_OUTPUT_DEVICE_TYPE,       K::None,    &Member<&C::m_nOutputDeviceType>,       nullptr,                               X::None,   W::Always,      R::None,         H::OutputType,   false, NO},
    {IDP_TUNING_INDEX,             K::None,    &Member<&C::m_nTuningIndex>,            nullptr,                               X::None,   W::Always,      R::None,         H::Tuning,       true,  RC},
    {IDP_INPUT_DEVICE_TYPE,        K::None,    &Member<&C::m_nInputDeviceType>,        nullptr,                               X::None,   W::Always,      R::None,         H::MarksState,   false, NO},
    {IDP_CHANGE_PROBE,             K::None,    &Member<&C::m_nParam169>,               nullptr,                               X::None,   W::Always,      R::None,         H::Plain,        false, NO},
    {IDP_STATE_REFRESH,            K::None,    &Member<&C::m_nParam170>,               nullptr,                               X::None,   W::Always,      R::None,         H::MarksState,   false, NO},
    {IDP_USE_CAPTURE_PRESETS,      K::None,    &Member<&C::m_nParam171>,               nullptr,                               X::None,   W::Always,      R::None,         H::CapturePresets,false, NO},
    {IDP_CAPTURE_DISABLED,         K::None,    &Member<&C::m_nCaptureDisabled>,        nullptr,                               X::None,   W::Always,      R::None,         H::Plain,        true,  NO},
    {IDP_RECORDING_MODE,           K::None,    &Member<&C::m_nRecordingMode>,          nullptr,                               X::None,   W::Always,      R::None,         H::Plain,        true,  RC},
    {IDP_ON_BATTERY,               K::None,    &Member<&C::m_nOnBattery>,              nullptr,                               X::None,   W::Always,      R::None,         H::AssignsState, false, NO},
};
// clang-format on

#undef BAND
#undef SET_CHECK
#undef SET_SLIDER
#undef TUNING

namespace {

struct RowIndex {
    const ControlRow* byId[256] = {};
    RowIndex()
    {
        for (const ControlRow& row : CControlTableRows::kRows) byId[row.nId] = &row;
    }
};

}  // namespace

const ControlRow* ControlTableBegin() { return std::begin(CControlTableRows::kRows); }
const ControlRow* ControlTableEnd() { return std::end(CControlTableRows::kRows); }

const ControlRow* FindControlRow(int nId)
{
    static const RowIndex index;
    return nId >= 0 && nId < 256 ? index.byId[nId] : nullptr;
}
