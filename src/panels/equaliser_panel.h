// The equaliser panel: the description line, the equaliser switch with its status word, the
// preset list with its delete and save buttons, and ten band sliders over the canvas's scale.
#pragma once

#include "core/gui_container.h"
#include "afx/live_count.h"

class CKelvarEqPluginDlg : public CGuiContainer, public CEffectHeader {
    VEXA_LIVE_COUNTED(CKelvarEqPluginDlg);
    DECLARE_DYNAMIC(CKelvarEqPluginDlg)
public:
    explicit CKelvarEqPluginDlg(CString strInit);
    ~CKelvarEqPluginDlg() override;

    BOOL OnInitDialog() override;
    void BuildPage() override;
    void ClearPage() override;
    void UpdatePanelState() override;

    BEGIN_MSG_MAP(CKelvarEqPluginDlg)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
    END_MSG_MAP(CGuiContainer)

    // The band sliders (the header's controls come with CEffectHeader), owned by m_controls;
    // null when not built.
    CWnd* m_apBands[kBandCount] = {};

    // Band sliders: gain in tenths of a decibel, +6 dB at the top; the drag hint in decibels.
    static constexpr int kBandTop = 60;
    static constexpr int kBandBottom = -60;

private:
    void BuildLayout();
    void DumpFactoryPresets();
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
};
