// One step of a gliding slider, without the window: ten steps from the shown position to
// the target. No Windows header.
#pragma once

// The first value of a glide is shown at once and the rest one per timer tick; the glide
// ends when the returned value equals the target.
double GlideStep(int nShown, int nTarget);
int NextGlideValue(double& dPosition, double dStep, int nTarget, int& nStepsLeft);

constexpr int kGlideSteps = 10;
