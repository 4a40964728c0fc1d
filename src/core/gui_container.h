// CGuiContainer: the dialog base class of every panel. It owns the state all panels share;
// the concrete panels create the controls and show that state.
#pragma once

#include <windows.h>

#include "afx/afxcoll.h"
#include "afx/afxgdi.h"
#include "afx/afximage.h"
#include "afx/afxwin.h"
#include "model/control_ids.h"
#include "core/sliding_slider.h"
#include "presets/preset_store.h"
#include "presets/test_text_handler.h"
#include "settings/audio_properties.h"
#include "skin/control_factory.h"
#include "skin/shared_skin.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "afx/live_count.h"

typedef void (*HostCallback)(const int32_t* ids, const int32_t* values, int32_t count, void* userData);

// Dialog template of every panel.
constexpr UINT IDD_PANEL = 1000;
// Sent by a skinned slider after the user moved it: wParam the slider's identifier.
constexpr UINT WM_CONTROL_CHANGED = 0x600;
// Timer of the animated sliders.
constexpr UINT_PTR kSliderTimerId = 1;
// WM_DPICHANGED_AFTERPARENT, which headers for older systems leave out: a child window's DPI
// changed with its top-level window's.
constexpr UINT kDpiChangedAfterParent = 0x02E3;
// Host property kinds: follow another endpoint; a new initialisation string.
constexpr int kPropertyEndpoint = 1;
constexpr int kPropertyInitString = 2;

// The device notifications reach the panel as WM_PANEL_PROPERTY_CHANGED and
// WM_PANEL_DEVICE_STATE, posted by its notification client (settings/notification_client.h).
class CGuiContainer : public CDialog, public CTestTextHandler {
    VEXA_LIVE_COUNTED(CGuiContainer);
    DECLARE_DYNAMIC(CGuiContainer)
    // The control table binds identifiers to the state members.
    friend struct CControlTableRows;
    // The white-box tests' one way in (tests/win/support/panel_probe.h).
    friend class CGuiContainerProbe;

public:
    // Takes the whole initialisation string and the preset set (0 render, 2 capture).
    CGuiContainer(CString strInit, int nPresetSet);
    ~CGuiContainer() override;

    // The panel's own operations, overridden by the concrete panels.
    virtual void UpdatePanelState() {}
    // After a refresh: what screen readers are told of why controls are as they are.
    virtual void UpdateAccessibleDescriptions() {}
    virtual int IsControlAllowed(int bEffectsOn, int nControlId);
    virtual void OnControlChanged(int nControlId);
    virtual void FillPresetList(int nPresetSet);
    virtual void OnEndpointActive(const wchar_t* pszDeviceId);
    virtual void OnEndpointUnplugged(const wchar_t* pszDeviceId);

    // CTestTextHandler
    BOOL TestText(CString& strName) override;

    // Host calls forwarded by the exports; each is safe on a panel whose window is gone.
    bool SetParameter(int nId, int nValue);
    int SetProperty(int nSelector, int nKind, const void* pData);
    int PromptTechnologyChange(const wchar_t* pszEnabling, const wchar_t* pszDisabling, int32_t* pnDontRemind);
    void AddPreset(const wchar_t* pszName, int nCount, const int32_t* pIds, const int32_t* pValues);

    // "DebugChannels" when non-zero, else the channel count of the device format.
    int OutputChannelCount() const;
    // What the preset store needs of this panel.
    PresetContext PresetContextOf();
    // Label fitting. Each measures on the panel's DC with the named font and sets the text
    // parameters of state 0 (colour 0x333333, no offset, word break) with that font.
    // Sets the text and makes the control exactly as wide as the text plus `extra` design units.
    void SizeToText(CWnd* pControl, const CString& strText, int nExtra);
    // Sets the text; a label too narrow or too low for it gets room for a second line.
    void FitLabel(CWnd* pLabel, const CString& strText, CFont* pFont);
    // The description line of this panel's GUI type, fitted as FitLabel does.
    void SetDescriptionText(CWnd* pLabel, bool bRaised);
    // Sets the text and adds room for a second line unconditionally.
    void SetWrappedLabel(CWnd* pControl, const CString& strText);
    // Cuts the text with an ellipsis to the control's rectangle; true when it was cut.
    bool FitWithEllipsis(CWnd* pControl, const CString& strText);
    // Makes a label the description of a row's control: it greys as the control does (its
    // disabled text in the disabled captions' colour) and is enabled exactly while the control
    // is. Call after the label's text is fitted.
    void DescribeRow(CWnd* pDescription, CWnd* pControl);
    // Enables each description as its control is; the pages' state updates end with it.
    void FollowRowDescriptions();
    // Enable or read a control as the refresh has decided it so far: inside a refresh the
    // enabling pass only plans its changes, and the page's rules settle them, so a control that
    // a rule keeps disabled is not enabled and disabled again (at every step of a slider drag).
    // A null control does nothing, or reads as disabled.
    void EnableControl(CWnd* pControl, bool bEnable);
    bool IsControlEnabled(CWnd* pControl) const;
    // The size of the text in g_fontNormal; (0, 0) for an empty text.
    SIZE MeasureText(const CString& strText);
    // Drawing off or on for the controls that a refresh updates. Switched on, a control is
    // painted again only when its look changed while drawing was off.
    void SetControlsRedraw(bool bOn);
    // What decides a redraw-controlled control's look, taken when drawing goes off.
    struct CControlLook {
        HWND hWnd = nullptr;
        BOOL bEnabled = FALSE, bVisible = FALSE, bPending = FALSE;
        RECT rc = {};
        CString strText;
        LRESULT nCheck = 0;
        int nPos = 0;
        // bPending is not compared: it is asked only for the look taken when drawing goes off.
        bool operator==(const CControlLook& o) const;
    };
    static CControlLook LookOf(HWND hControl, bool bAskPending);

    // Command routing: data exchange in both directions, the host notification, the value
    // query, the device-available test and the refresh of enabled states.
    void DoDataExchange(CDataExchange* pDX) override;
    bool Notify(int nId);
    // Whether the identifier has a value, and the value.
    bool QueryValue(int nId, int* pnValue);
    bool IsDeviceAvailable();
    // A current endpoint is known and its system effects are switched off (read afresh).
    bool IsCurrentEndpointDisabled();
    // Whether effects under this master switch run: what the status word says, as the switch
    // shows it (off while the device cannot run them).
    bool EffectsRun(int nMasterOn) { return nMasterOn != 0 && IsDeviceAvailable(); }
    void RefreshPanel();

    // Animated sliders (timer 1).
    void StartSliderAnimation();
    void StepSliderAnimation();
    bool IsSliderAnimating(int nControlId) const;

    // Preset commands.
    int ApplyPreset(const CString& strName);
    void CaptureState(CSinglePreset& preset);
    // 1 saved, 0 refused for a factory preset's name, kPresetNotStored when the registry refused
    // the write (nothing on the page changed).
    static constexpr int kPresetNotStored = -1;
    int SavePreset(const CSinglePreset& preset);

    // A host may call any export from inside its callback, even KelvarCrvGUI_Uninitialize of
    // this panel: the object then outlives the call, and is deleted when the outermost of our
    // handlers returns.
    bool IsInCall() const { return m_nCallDepth > 0; }
    void DeleteWhenIdle() { m_bDeletePending = true; }
    bool IsDeletePending() const { return m_bDeletePending; }
    // Panel objects alive in the process, also those whose deletion waits for a handler.
    static int LiveCount();
    // The preset list of every open page of the set shows the set's table again, each with its
    // current preset as the store has it: the table is shared, so a change of it through one
    // page is a change for all of them.
    static void ShowPresetTableInOpenPages(int nPresetSet);

    class CCallScope {
    public:
        explicit CCallScope(CGuiContainer* pPanel)
            : m_pPanel(pPanel), m_pPreviousSet(ActivateSkinSet(pPanel->m_pSkinSet))
        {
            ++m_pPanel->m_nCallDepth;
        }
        ~CCallScope();
        CCallScope(const CCallScope&) = delete;
        CCallScope& operator=(const CCallScope&) = delete;

    private:
        CGuiContainer* m_pPanel;
        CSkinSet* m_pPreviousSet;  // the skin in use before the call
    };

    // The layout step of every panel starts here: the first panel brings the shared skin up,
    // and device notifications reach its new window.
    void InitSkin();
    // Hands the window to the notification client, then the dialog's own initialisation; the
    // pages call it last.
    BOOL OnInitDialog() override;
    // The page's layout, made once in the dialog initialisation and again when the page moves to
    // a monitor of another DPI; the state shown is the page's own.
    virtual void BuildPage() {}
    // Forgets what BuildPage made besides the controls (which go with m_controls): the page
    // as it is before its layout.
    virtual void ClearPage() {}
    // The page is laid out anew at its window's DPI when that changed, as a page made at that
    // DPI is; nothing reaches the host.
    void FollowDpi();
    // Every message runs with the page's own skin in use.
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // The pages' shared layout steps (design units).
    // The page's size, at (0, 0) of its parent.
    void SizePage(int cx, int cy);
    // The canvas and the page's origin on it; with bFollowParentTop a parent below the top of
    // its root window moves the origin to minus that height.
    void SetBackground(CImage* pCanvas, int x, int y, bool bFollowParentTop);
    // The status word beside the master switch ("On" until UpdatePanelState says otherwise).
    CWnd* AddStatusWord(int x, int y, int cx, CImage* pCanvas = nullptr);
    // The "Preset" caption over the preset list.
    CWnd* AddPresetCaption(int x, int y, CImage* pCanvas = nullptr);
    void ShowStatusWord(CWnd* pStatus, bool bOn);
    // The enabling pass and the page's own display, so that a built page starts in its real
    // state (not "On" with everything enabled until the first change).
    void ShowInitialState();
    // The page's own style (the builders' flag holds only inside a layout scope).
    bool IsMirrored() const;
    // In a mirrored page every child is mirrored again, also those the builders leave
    // unmirrored: check boxes and radio buttons then show their box on the reading side.
    void RemirrorChildren();
    // Builds the header of the main pages into their fields at the given places; the controls
    // show pCanvas behind them (null: the builders' default canvas).
    void AddEffectHeader(struct CEffectHeader& header, int nSwitchId, const struct CHeaderPlace& place,
                         CImage* pCanvas);
    // Points the builders at this panel while the returned object lives.
    CLayoutScope LayoutScope() { return CLayoutScope(m_hWnd, &m_ptBackground, &m_controls); }

    // The child with that identifier, as ::GetDlgItem finds it. A refresh looks up every row of
    // the control table, and under Wine each system lookup is a round trip to its server: a child
    // found once is checked locally, and an identifier with no child is not looked up again until
    // a child is created.
    HWND GetDlgItem(int nId) const;

    BEGIN_MSG_MAP(CGuiContainer)
        MESSAGE_HANDLER(WM_PARENTNOTIFY, OnParentNotify)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
        MESSAGE_RANGE_HANDLER(WM_SYSCOLORCHANGE, WM_SYSCOLORCHANGE, OnSystemLookChange)
        MESSAGE_RANGE_HANDLER(WM_SETTINGCHANGE, WM_SETTINGCHANGE, OnSystemLookChange)
        MESSAGE_RANGE_HANDLER(WM_THEMECHANGED, WM_THEMECHANGED, OnSystemLookChange)
        MESSAGE_HANDLER(WM_PANEL_PROPERTY_CHANGED, OnPropertyChangedMessage)
        MESSAGE_HANDLER(WM_PANEL_DEVICE_STATE, OnDeviceStateMessage)
        MESSAGE_HANDLER(kDpiChangedAfterParent, OnDpiChangedAfterParent)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        COMMAND_RANGE_CODE_HANDLER(IDC_STATE_FIRST, IDC_STATE_LAST, BN_CLICKED, OnClick)
        COMMAND_RANGE_CODE_HANDLER(IDC_STATE_FIRST, IDC_STATE_LAST, CBN_SELCHANGE, OnSelectionChange)
        CONTROL_ID_HANDLER(WM_CONTROL_CHANGED, OnControlChangedMessage)
        SCROLL_HANDLER(WM_HSCROLL, OnScroll)
        SCROLL_HANDLER(WM_VSCROLL, OnScroll)
        TIMER_HANDLER(OnTimer)
    END_MSG_MAP(CDialog)

    // What the panel is, from its catalogue row.
    int EffectFamily() const { return m_effectFamily; }
    int PanelLayout() const { return m_panelLayout; }
    int CatalogEdition() const { return m_catalogEdition; }
    const CString& GuiType() const { return m_strGuiType; }
    // The "VexaAudioOptions" bits.
    int Options() const { return m_nOptions; }
    // The host's end, given once the window exists: nothing the panel notifies while it
    // initialises reaches the host.
    void ConnectHost(HostCallback pCallback, void* pUserData)
    {
        m_pHostCallback = pCallback;
        m_pHostUserData = pUserData;
    }
    // What the data exchange and the gliding sliders switch on.
    int GlidingSliderCount() const { return static_cast<int>(m_sliders.GetSize()); }
    int BassModePerSet() const { return m_nBassModePerSet; }
    int TuningIndex() const { return m_nTuningIndex; }

protected:
    // The skin of another DPI than the shared skin's, or null for the shared skin.
    CSkinSet* m_pSkinSet = nullptr;
    // The DPI the page is laid out at.
    int m_nLayoutDpi = 0;
    // State shared by all panels, in the order of the object; the pages show it.
    CImage* m_pBackground = nullptr;  // points into the shared skin; not owned
    POINT m_ptBackground = {0, 0};
    int m_effectFamily = 0;
    int m_panelLayout = 0;
    int m_catalogEdition = 0;
    int m_nRenderOn = 0, m_nRenderOff = 0;
    int m_nLevelerNormal = 1, m_nLevelerMidnight = 0;
    int m_nBassOn = 0, m_nTrebleOn = 0, m_nStereoOn = 0, m_nVolumeOn = 0, m_nDialogOn = 0, m_nLevelerOn = 0;
    int m_nEqOn = 0, m_nEqOff = 1;
    int m_nCaptureOn = 0, m_nCaptureOff = 0;
    int m_nNoiseReductionOn = 0, m_nEchoCancelOn = 0, m_nBeamOn = 0;
    int m_nBeamSingle = 1, m_nBeamConference = 0, m_nBeamAuto = 0;
    int m_nSibilanceOn = 0, m_nKeyboardOn = 0;
    int m_nCaptureDisabled = 0;
    int m_nRecordingMode = 0;
    int m_nSpaceOn = 0, m_nBassBoostOn = 0;
    int m_nInputDeviceType = -1;
    // The last values of host parameters 169 to 171 only decide whether a new value is a change.
    int m_nParam169 = -1, m_nParam170 = -1, m_nParam171 = -1;
    int m_nTuningIndex = -1;
    int m_bStateChanged = 0;

private:
    struct CChildEntry {
        HWND hWnd;
        size_t nGeneration;  // of the children when a missing child was looked up
    };
    mutable std::map<int, CChildEntry> m_childCache;
    size_t m_nChildrenCreated = 0;
    size_t ChildGeneration() const { return m_nChildrenCreated + m_controls.size(); }
    // The direct children in z-order, kept as long as none goes and none is created (walking
    // them asks the window system once per child).
    const std::vector<HWND>& Children() const;
    mutable std::vector<HWND> m_childList;
    mutable size_t m_nChildListGeneration = static_cast<size_t>(-1);
    LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // Row descriptions and the controls they describe (DescribeRow).
    std::vector<std::pair<CWnd*, CWnd*>> m_rowDescriptions;
    // The enabled states that the refresh running now will give the children it changes; it
    // applies them once the page's state update has run (null: no refresh plans).
    std::vector<std::pair<HWND, bool>>* m_pEnablePlan = nullptr;
    std::pair<HWND, bool>* PlannedEnable(HWND hControl) const;
    // The looks taken by the outermost SetControlsRedraw(false); a nested pair repaints all.
    std::vector<CControlLook> m_redrawLooks;
    int m_nRedrawOffDepth = 0;
    bool m_bRedrawNested = false;

protected:
    int m_bPresetIndexPending = 0;
    int m_nBassAmount = 0, m_nTrebleAmount = 0, m_nStereoAmount = 0, m_nDialogAmount = 0;
    int m_nSurroundOn = 0, m_nSurroundAmount = 0;
    int m_nSubBassOn = 0, m_nSubBassAmount = 0;
    int m_anSpeakerSet[12] = {};
    int m_nShowJackPopup = 1;
    int m_nBassModeGlobal = 1, m_nBassModePerSet = 0;
    int m_nRenderNoiseReductionOn = 0, m_nExciterOn = 0, m_nNoiseTrackerOn = 0;
    int m_nOnBattery = 0;
    int m_anBand[10] = {};
    int m_bPresetModified = 0;
    CString m_strGuiType;
    HostCallback m_pHostCallback = nullptr;
    void* m_pHostUserData = nullptr;
    int m_nPresetSet;
    int m_nOutputDeviceType = -1;
    CString m_strPresetName;
    int m_bBusy = 0;
    int m_nTuning = 0;
    int m_nDebugChannels = 0;
    int m_nOptions = 0;

private:
    CString m_strSettingsPath;
    CArray<CSlidingSlider> m_sliders;
    CAudioProperties m_audioProperties;
    BYTE m_guiTypeInfo[4] = {0, 1, 3, 0};
    // Every control the panel's builders made; owned by the panel.
    CControlSet m_controls;

protected:
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnSystemLookChange(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnPropertyChangedMessage(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnDeviceStateMessage(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT OnClick(UINT nId, BOOL& bHandled);
    LRESULT OnSelectionChange(UINT nId, BOOL& bHandled);
    LRESULT OnControlChangedMessage(UINT nId, BOOL& bHandled);
    LRESULT OnScroll(UINT nCode, int nPos, HWND hControl, BOOL& bHandled);
    LRESULT OnTimer(UINT_PTR nIdEvent, BOOL& bHandled);

    // The handlers' shared steps.
    void HandleClick(int nId);
    void HandleControlChanged(int nId);
    void ShowUnavailableMessage();
    void OnSavePresetCommand();
    void OnDeletePresetCommand();
    void OnSelectPresetCommand();
    void ReloadOwnPresetsIfReplaced();
    // The library's control object of a child, or null.
    CWnd* Control(int nId) const;
    // A child window of this page that the control table names a slider.
    bool IsSliderOfPage(HWND hControl) const;

private:
    void DiscardQueuedDeviceMessages();
    // A user command's steps (the check, the data exchange, the refresh, the page's own display
    // and tips) all ask whether the device can run effects: while the command is handled the
    // endpoint's system-effects switch, a registry read, is read once. A new reading of the
    // device (another endpoint, a property change) drops it.
    class CDeviceReadingScope {
    public:
        explicit CDeviceReadingScope(CGuiContainer* pPanel);
        ~CDeviceReadingScope();
        CDeviceReadingScope(const CDeviceReadingScope&) = delete;
        CDeviceReadingScope& operator=(const CDeviceReadingScope&) = delete;

    private:
        CGuiContainer* m_pPanel;
        bool m_bOuterOnce;
        int m_nOuterReading;
    };
    void ForgetDeviceReading() { m_nEffectsOffReading = -1; }
    bool m_bReadDeviceOnce = false;
    int m_nEffectsOffReading = -1;  // -1 none taken, else whether the system effects are off

    HRESULT m_hrComInit;
    int m_nCallDepth = 0;
    bool m_bDeletePending = false;
    // Counts the panel objects of the process from construction to the end of destruction.
    struct CLiveCount {
        CLiveCount();
        ~CLiveCount();
    } m_liveCount;
    bool m_bHoldsSkin = false;
    bool m_bDefaultErase = false;
    // Keeps the panel in the process's list of panel objects from construction to destruction.
    struct CListed {
        explicit CListed(CGuiContainer* pPanel);
        ~CListed();
        CGuiContainer* m_pPanel;
    } m_listed{this};
    void ShowPresetTable();
    // The preset list shows the set's table as it stands.
    void ListPresetTable();
};

// The header the equaliser, microphone and main playback pages share: description, status word, preset
// caption, switch, preset list with its delete and save buttons, and the separator below.
// The controls are owned by the panel's control set; null when not built.
struct CEffectHeader {
    CWnd* m_pDescription = nullptr;
    CWnd* m_pStatusLabel = nullptr;
    CWnd* m_pPresetLabel = nullptr;
    CWnd* m_pSwitch = nullptr;
    CWnd* m_pPresetCombo = nullptr;
    CWnd* m_pDeleteButton = nullptr;
    CWnd* m_pSaveButton = nullptr;
    CWnd* m_pSeparator = nullptr;
};

// Where the header's controls go (design units); the defaults are the equaliser's.
struct CHeaderPlace {
    int titleY = 15, titleCx = 580;
    int statusY = 60, statusCx = 100;
    // The save button's face sits level with the delete button's beside it.
    int switchY = 86, comboY = 85, deleteY = 86, saveY = 86;
    int separatorX = 1, separatorY = 140;
    bool bWideSeparator = false;
};
