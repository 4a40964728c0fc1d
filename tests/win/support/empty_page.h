// A page that builds nothing, for tests that place controls of their own: a main render page of
// no known code matches no layout, so it has no control and takes no share of the skin. It is
// opened and registered as the export opens a page, so KelvarCrvGUI_Uninitialize closes it.
#pragma once

#include "host/panel_registry.h"
#include "panels/main_render/main_render_panel.h"

namespace testing_support {

inline CGuiContainer* OpenEmptyPage(HWND hParent)
{
    AfxStartModule();
    auto* panel = new CKelvarPluginDlg(L"QQ99;APORenderGFX");
    if (!panel->CreateChildOf(IDD_PANEL, hParent)) {
        delete panel;
        return nullptr;
    }
    RegisterPanel(panel->m_hWnd, panel);
    panel->ShowWindow(SW_SHOW);
    return panel;
}

}  // namespace testing_support
