// The module object: starts GDI+ for the images of the skin and stops it again.
#pragma once

#include "afx/afxwin.h"

class CVexaAudioCorvane3App : public CWinApp {
    DECLARE_DYNAMIC(CVexaAudioCorvane3App)
public:
    CVexaAudioCorvane3App();

    BOOL InitInstance() override;
    int ExitInstance() override;

    ULONG_PTR m_gdiplusToken = 0;
};

extern CVexaAudioCorvane3App theApp;
