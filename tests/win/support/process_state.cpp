// Process-wide state of the panel code put back before every test, as a newly loaded DLL has it:
// the white-box tests link the code into one program, so without this a test would inherit
// what the one before it left (the scale of a 150 % page, a language, presets and damaged values
// remembered, the skin kept after its last page).
#include "presets/preset_store.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "skin/ui_text.h"
#include "test_support.h"

namespace {

// The language the module starts with, taken before any test chose one.
const LANGID g_startLanguage = UiLanguage();

const int registered = testing_support::ResetBeforeEachTest([] {
    SetUiLanguage(g_startLanguage);
    ResetPresetStore();
    CDpiScaler::m_fScaleX = CDpiScaler::m_fScaleY = 1.0f;
    CDpiScaler::m_nCplScalingFactor = 100;
    // A skin kept for its grace period after the last page of the test before.
    if (g_nSkinUsers == 0) EndSkinGracePeriod();
});

}  // namespace
