// The capture main panel: the microphone switch with its status word, the capture presets, and
// one check box per microphone effect with a line of explanation, the beam modes after the
// VexaBeam caption, and a tracking tip that says why a disabled effect is unavailable.
#pragma once

#include <array>
#include <string>

#include "core/gui_container.h"
#include "skin/custom_tooltip.h"
#include "afx/live_count.h"

class CKelvarCapturePluginDlg : public CGuiContainer, public CEffectHeader {
    VEXA_LIVE_COUNTED(CKelvarCapturePluginDlg);
    DECLARE_DYNAMIC(CKelvarCapturePluginDlg)
public:
    explicit CKelvarCapturePluginDlg(CString strInit, int nMicMode);
    ~CKelvarCapturePluginDlg() override;

    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void BuildPage() override;
    void ClearPage() override;
    void UpdatePanelState() override;

    // 0, 1 for single-array microphones, 2 for the conference microphone.
    int m_nMicMode;
    int m_bInputNot0Or7 = 0;
    int m_bInput8To10 = 0;

    // The effect controls (the header's come with CEffectHeader, switch 166), owned by
    // m_controls; null when not built.
    CWnd* m_pNoiseReduction = nullptr;  // 161
    CWnd* m_pBeam = nullptr;            // 160
    CWnd* m_pEchoCancel = nullptr;      // 162
    CWnd* m_pSibilance = nullptr;       // 163
    CWnd* m_pSpare = nullptr;
    CWnd* m_pBeamSingle = nullptr;      // 164
    CWnd* m_pBeamConference = nullptr;  // 165
    CWnd* m_pBeamAuto = nullptr;        // 172
    CWnd* m_pNoiseReductionText = nullptr;
    CWnd* m_pBeamText = nullptr;
    CWnd* m_pEchoCancelText = nullptr;
    CWnd* m_pSibilanceText = nullptr;
    CWnd* m_pSpeechLogo = nullptr;
    CWnd* m_pSpeechLabel = nullptr;
    CWnd* m_pKeyboard = nullptr;  // 175
    CWnd* m_pKeyboardText = nullptr;

    HWND m_hHoverTip = nullptr;
    int m_bHoverTipShown = 0;
    CString m_strHoverTip;
    CWnd* m_pHoverTipControl = nullptr;  // the effect the shown tip is for
    CCustomTooltip* m_pSpeechTip = nullptr;

private:
    enum class Layout { A, B, C };
    Layout ChooseLayout() const;
    void BuildCommon();
    void BuildEffectRows(Layout layout);
    void BuildSpeechRow();
    void SizeCheckBoxes(Layout layout);
    void ArrangeBeamModes(int y);
    CWnd* AddEffect(int nId, int y, unsigned nExplanation, CWnd** ppExplanation, int cx = 190, int cy = 29);

    void TrackHover(LPARAM lParam);
    bool IsOverDisabled(CWnd* pControl, POINT ptScreen) const;
    CString HoverTextFor(CWnd* pControl) const;
    // The effects whose tip says why they are disabled, in the order the hover test asks them,
    // and whether they say it now (the page has its tip and its effects are on).
    std::array<CWnd*, 4> ExplainingEffects() const { return {m_pBeam, m_pEchoCancel, m_pSibilance, m_pKeyboard}; }
    bool DisabledEffectsExplainThemselves() { return m_hHoverTip && IsDeviceAvailable() && m_nCaptureOn != 0; }
    // A disabled effect's hover text is its description while the tip would show.
    void UpdateAccessibleDescriptions() override;
    void ShowHoverTip(CWnd* pControl);
    void HideHoverTip();
};
