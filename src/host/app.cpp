#include "app.h"

#include <gdiplus.h>

IMPLEMENT_DYNAMIC(CVexaAudioCorvane3App, CWinApp)

CVexaAudioCorvane3App theApp;

CVexaAudioCorvane3App::CVexaAudioCorvane3App() : CWinApp(L"VexaAudioCorvane3") {}

BOOL CVexaAudioCorvane3App::InitInstance()
{
    CWinApp::InitInstance();
    Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread on
    m_gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    // Panels work without GDI+ images, so a failure here is not fatal.
    return TRUE;
}

int CVexaAudioCorvane3App::ExitInstance()
{
    if (m_gdiplusToken) Gdiplus::GdiplusShutdown(m_gdiplusToken);
    m_gdiplusToken = 0;
    return 0;
}
