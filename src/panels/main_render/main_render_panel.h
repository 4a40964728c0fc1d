// The main render page: the effects of the playback device with their sliders, the presets,
// the picture of the connected output and, on surround devices, bass and treble per speaker
// set. One class serves eight product generations through the layout it picks at start.
//
//   main_render_panel.cpp  layout choice, device rules, speaker highlight, destruction
//   layouts.cpp            the eight layouts, built from the plans of layout_rules
//   speaker_panel.cpp      the surround page's speaker area
//   hover_help.cpp         tips over disabled and selected controls, shortened labels
#pragma once

#include <array>
#include <map>
#include <set>
#include <vector>

#include "core/gui_container.h"
#include "panels/main_render/layout_rules.h"
#include "skin/custom_tooltip.h"
#include "afx/live_count.h"

class CKelvarPluginDlg : public CGuiContainer, public CEffectHeader {
    VEXA_LIVE_COUNTED(CKelvarPluginDlg);
    DECLARE_DYNAMIC(CKelvarPluginDlg)
public:
    explicit CKelvarPluginDlg(CString strInit);
    ~CKelvarPluginDlg() override;

    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void BuildPage() override;
    void ClearPage() override;
    void UpdatePanelState() override;
    int IsControlAllowed(int bEffectsOn, int nControlId) override;
    void OnControlChanged(int nControlId) override;

    BEGIN_MSG_MAP(CKelvarPluginDlg)
        TIMER_HANDLER(OnTimer)
    END_MSG_MAP(CGuiContainer)

    // Shows one device picture and hides the others; null does nothing.
    void ShowDevicePicture(CWnd* pPicture);
    // The surround page's state update (also its UpdatePanelState).
    void UpdateSpeakerPanel();
    // Hover help.
    void ShowHoverTip(bool bShow, CWnd* pControl);
    CString GetHoverTipText(CWnd* pControl) const;
    void RefreshLabelTips();
    static LRESULT HoverSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, void* pOwner, bool& bHandled);

    MainLayout m_layout = MainLayout::None;

    // Controls, owned by m_controls (the header's come with CEffectHeader); null when the
    // layout does not build them.
    CWnd* m_pBass = nullptr;       // 103
    CWnd* m_pTreble = nullptr;     // 105
    CWnd* m_pStereo = nullptr;     // 107
    CWnd* m_pVolume = nullptr;     // 109
    CWnd* m_pDialog = nullptr;     // 110
    CWnd* m_pLeveler = nullptr;    // 111
    CWnd* m_pNormal = nullptr;     // 112
    CWnd* m_pMidnight = nullptr;   // 113
    CWnd* m_pAutoPopup = nullptr;  // 123
    CWnd* m_apTuning[kTuningCount] = {};
    CWnd* m_apDescriptions[3] = {};
    CWnd* m_pLogo = nullptr;
    CWnd* m_pBanner = nullptr;
    CWnd* m_pBassAmount = nullptr;    // 104
    CWnd* m_pTrebleAmount = nullptr;  // 106
    CWnd* m_pStereoAmount = nullptr;  // 108
    CWnd* m_pDialogAmount = nullptr;  // 118
    CWnd* m_pSpace = nullptr;         // 116
    CWnd* m_pBassBoost = nullptr;     // 117
    CWnd* m_pNotebookPicture = nullptr;
    CWnd* m_pHeadphonesPicture = nullptr;
    CWnd* m_pSpeakerPicture = nullptr;
    HWND m_hHoverTip = nullptr;
    int m_bHoverTipShown = 0;
    CString m_strHoverTip;
    CWnd* m_pHoverTipControl = nullptr;  // the control the shown tip is for
    // Speaker area (surround layout).
    CWnd* m_pSurround = nullptr;        // 176
    CWnd* m_pSurroundAmount = nullptr;  // 177
    CWnd* m_pModeSimple = nullptr;      // 178
    CWnd* m_pModeCustom = nullptr;      // 179
    CWnd* m_pBassHeader = nullptr;
    CWnd* m_pTrebleHeader = nullptr;
    CWnd* m_apRowLabels[5] = {};                                                     // by SpeakerRow
    CWnd* m_apSpeakerControls[IDC_SET_FRONT_TREBLE_AMOUNT - IDC_SUB_BASS + 1] = {};  // 180 to 199, by id - 180
    CWnd* m_pLowerSeparator = nullptr;
    CWnd* m_pRenderNR = nullptr;      // 202
    CWnd* m_pExciter = nullptr;       // 203
    CWnd* m_pNoiseTracker = nullptr;  // 204
    CWnd* m_pSpeakerDiagram = nullptr;
    int m_nShownChannels = -1;
    int m_nColumnX = 0, m_nRunningY = 0, m_nBlockTop = 0;
    int m_nShownBassMode = 0;
    int m_nHighlightChannels = 0, m_nHighlightGroup = 0;
    int m_nTrebleOffset = 0, m_nRowLabelWidth = 0;
    std::set<HWND> m_subclassed;  // the controls that describe themselves on hover
    int m_bSubclassTipShown = 0;
    std::vector<CWnd*> m_devicePictures;
    CCustomTooltip* m_pLabelTooltip = nullptr;
    std::map<CWnd*, unsigned> m_labelTips;
    // The last output device type that named a kind of device; -1 until the host sent one.
    int m_nRulesOutputType = -1;

    // A control of the speaker area by its identifier (180 to 199), or null.
    CWnd*& SpeakerControl(int nId) { return m_apSpeakerControls[nId - IDC_SUB_BASS]; }

private:
    LRESULT OnTimer(UINT_PTR nIdEvent, BOOL& bHandled);
    void UpdateDeviceRules(bool bOn);
    void UpdateFamily0Picture();
    CWnd* PictureFor(OutputKind kind) const;
    void ShowSpeakerPicture(int nChannels, int nGroup);

    // layouts.cpp
    bool BuildLayout(MainLayout layout);
    void BuildHeader(const MainLayoutPlan& plan);
    void BuildRows(const MainLayoutPlan& plan);
    CWnd* AddLevelerRow(int x, int y);
    void BuildDevicePictures(const MainLayoutPlan& plan);
    void BuildTuningButtons();
    void BuildSurround();
    void SetCaptions();
    void CreateHoverTip();
    void Subclass(CWnd* pControl);

    // speaker_panel.cpp
    void PlaceSpeakerArea();
    void GlobalLayout(int nChannels);
    void PerSetLayout(int nChannels);
    void EnableRows(bool bEnable, int nGroups);
    void HidePerSetControls();
    void PlaceLabel(SpeakerRow row, int y, bool bFit, bool bShow = true);
    void CentreOnRow(CWnd* pLabel);
    bool HasWordWiderThan(const CString& strText, int nPixels);

    // hover_help.cpp
    // Whether the page's layout explains its disabled controls under the mouse.
    bool HasDisabledHoverHelp() const;
    // The controls that may say why they are disabled, in the order the hover test asks them.
    std::array<CWnd*, 6> ControlsExplainingWhyDisabled() const;
    void TrackDisabledHover(LPARAM lParam);
    // Hides whichever tip shows: a disabled control's or a self-describing control's.
    void HideHoverTips();
    void DropStaleHoverTip();
    // The disabled control's tip says why it is disabled now (the page on, the rule applying).
    bool ExplainsWhyDisabled(CWnd* pControl) const;
    // Hover texts as descriptions: of the controls that describe themselves, and of the
    // disabled ones whose tip says why.
    void UpdateAccessibleDescriptions() override;
};
