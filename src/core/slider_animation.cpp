// Sliders glide to the values of an applied preset in ten steps of 10 ms (timer 1). The state
// already holds the targets; the glide only changes what the sliders show.
#include "CrvGuiCompLib.h"
#include "core/control_table.h"
#include "core/gui_container.h"
#include "core/slider_step.h"
#include "model/classification.h"

namespace {

constexpr UINT kGlideIntervalMs = 10;

// The sliders that glide: every slider of the table, those of the surround families only
// there, and the per-set ones only in the per-set view.
bool Glides(const CGuiContainer& panel, const ControlRow& row)
{
    if (row.kind != ControlKind::Slider) return false;
    if (row.when == ExchangeWhen::NoAnimation) return true;
    const bool surround = IsSurroundFamily(panel.EffectFamily());
    if (!surround) return false;
    return row.when != ExchangeWhen::PerSetView || panel.BassModePerSet() != 0;
}

}  // namespace

void CGuiContainer::StartSliderAnimation()
{
    m_sliders.RemoveAll();
    for (const ControlRow* row = ControlTableBegin(); row != ControlTableEnd(); ++row) {
        if (!Glides(*this, *row)) continue;
        CWnd* pSlider = Control(row->nId);
        if (!pSlider) continue;
        const int shown = SliderGetPos(pSlider);
        const int target = row->state(*this);
        if (shown == target) continue;
        CSlidingSlider glide;
        glide.m_dPosition = shown;
        glide.m_dStep = GlideStep(shown, target);
        glide.m_nTarget = target;
        glide.m_nStepsLeft = kGlideSteps;
        glide.m_pSlider = pSlider;
        glide.m_nControlId = row->nId;
        m_sliders.Add(glide);
    }
    SetTimer(kSliderTimerId, kGlideIntervalMs);
    StepSliderAnimation();
}

void CGuiContainer::StepSliderAnimation()
{
    for (int i = static_cast<int>(m_sliders.GetSize()) - 1; i >= 0; --i) {
        CSlidingSlider& glide = m_sliders[i];
        const int value = NextGlideValue(glide.m_dPosition, glide.m_dStep, glide.m_nTarget, glide.m_nStepsLeft);
        CWnd* pSlider = glide.m_pSlider;
        if (value == glide.m_nTarget) m_sliders.RemoveAt(i);
        SliderSetPos(pSlider, value);
    }
    if (m_sliders.IsEmpty()) KillTimer(kSliderTimerId);
}

bool CGuiContainer::IsSliderAnimating(int nControlId) const
{
    for (int i = 0; i < static_cast<int>(m_sliders.GetSize()); ++i)
        if (m_sliders[i].m_nControlId == nControlId) return true;
    return false;
}

LRESULT CGuiContainer::OnTimer(UINT_PTR nIdEvent, BOOL& bHandled)
{
    if (nIdEvent == kSliderTimerId) StepSliderAnimation();
    bHandled = FALSE;
    return 0;
}
