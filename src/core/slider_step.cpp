#include "core/slider_step.h"

double GlideStep(int nShown, int nTarget) { return (static_cast<double>(nTarget) - nShown) / kGlideSteps; }

int NextGlideValue(double& dPosition, double dStep, int nTarget, int& nStepsLeft)
{
    if (nStepsLeft < 2) return nTarget;
    --nStepsLeft;
    dPosition += dStep;
    // Truncated toward zero, so that a glide that meets its target early ends early.
    return static_cast<int>(dPosition);
}
