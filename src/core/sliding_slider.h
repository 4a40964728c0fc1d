// One running slider animation of a panel.
#pragma once

class CWnd;

struct CSlidingSlider {
    double m_dPosition = 0;  // current shown position
    double m_dStep = 0;      // (target - start) / 10
    int m_nTarget = 0;
    int m_nStepsLeft = 10;
    CWnd* m_pSlider = nullptr;
    int m_nControlId = 0;
};
