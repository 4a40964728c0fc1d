#include "panel_factory.h"

#include <new>

#include "panels/capture_main_panel.h"
#include "panels/equaliser_panel.h"
#include "panels/main_render/main_render_panel.h"
#include "panels/simple_capture_panel.h"
#include "panels/simple_render_panel.h"

CGuiContainer* CreatePanelObject(const PanelChoice& choice, const CString& strInit)
{
    switch (choice.panelClass) {
    case PanelClass::Main: return new (std::nothrow) CKelvarPluginDlg(strInit);
    case PanelClass::Equaliser: return new (std::nothrow) CKelvarEqPluginDlg(strInit);
    case PanelClass::SimpleRender: return new (std::nothrow) CKelvarBasicPluginDlg(strInit);
    case PanelClass::CaptureMain: return new (std::nothrow) CKelvarCapturePluginDlg(strInit, choice.microphoneMode);
    case PanelClass::SimpleCapture: return new (std::nothrow) CKelvarBasicPluginDlg_Capture(strInit);
    case PanelClass::None: break;
    }
    return nullptr;
}
