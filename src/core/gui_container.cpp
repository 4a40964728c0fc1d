#include "gui_container.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>

#include "core/init_string.h"
#include "core/catalogue.h"
#include "presets/preset_store.h"
#include "presets/query_dialog.h"
#include "settings/registry_layout.h"
#include "settings/settings_path_resolver.h"
#include "skin/scale_rules.h"
#include "skin/shared_skin.h"
#include "skin/ui_text.h"
#include "skin/contrast_look.h"
#include "skin/page_dpi.h"

IMPLEMENT_DYNAMIC(CGuiContainer, CDialog)

namespace {

std::atomic<int> g_nLivePanels{0};

std::vector<CGuiContainer*>& PanelObjects()
{
    static std::vector<CGuiContainer*> panels;
    return panels;
}

}  // namespace

CGuiContainer::CListed::CListed(CGuiContainer* pPanel) : m_pPanel(pPanel) { PanelObjects().push_back(pPanel); }

CGuiContainer::CListed::~CListed()
{
    auto& panels = PanelObjects();
    panels.erase(std::remove(panels.begin(), panels.end(), m_pPanel), panels.end());
}

int CGuiContainer::LiveCount() { return g_nLivePanels.load(); }

CGuiContainer::CLiveCount::CLiveCount() { ++g_nLivePanels; }
CGuiContainer::CLiveCount::~CLiveCount() { --g_nLivePanels; }

CGuiContainer::CCallScope::~CCallScope()
{
    ActivateSkinSet(m_pPreviousSet);
    if (--m_pPanel->m_nCallDepth == 0 && m_pPanel->m_bDeletePending) {
        delete m_pPanel;
        // The host's last panel went inside its own callback: GDI+ stops now.
        if (LiveCount() == 0) AfxStopModule();
    }
}

CGuiContainer::CGuiContainer(CString strInit, int nPresetSet)
    : CDialog(IDD_PANEL), m_strGuiType(strInit), m_nPresetSet(nPresetSet)
{
    const InitStringFields fields = SplitInitString(strInit.str());
    m_strGuiType = fields.code.c_str();
    m_strSettingsPath = ResolveSettingsPath(fields.apoKindName.c_str(), fields.endpointId.c_str());

    if (const GuiTypeRecord* row = FindGuiTypeRecord(m_strGuiType)) {
        m_effectFamily = EffectFamilyOf(*row);
        m_panelLayout = PanelLayoutOf(*row);
        m_catalogEdition = CatalogEditionOf(*row);
    }

    m_nShowJackPopup = ReadShowJackPopup();
    m_nTuning = ReadMachineGeneralDword(L"Tuning");
    ReadGuiTypeInfo(m_guiTypeInfo);

    // Balanced in the destructor only when it succeeded: a thread already in another
    // apartment must not lose its own initialisation to us.
    m_hrComInit = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The endpoint of the init string selects only the settings stream: the device shown is
    // the default render endpoint until the host names another one.
    m_audioProperties.Refresh();
    // No window yet: the client posts nothing until InitSkin gives it the window.
    m_audioProperties.Register(nullptr);

    m_nDebugChannels = BoundedDebugChannels(static_cast<uint32_t>(ReadMachineGeneralDword(L"DebugChannels")));
    m_nOptions = ReadMachineGeneralDword(L"VexaAudioOptions");
    ApplyUiLanguage();

    INITCOMMONCONTROLSEX icc = {sizeof(icc), 0xFF};
    ::InitCommonControlsEx(&icc);
}

CGuiContainer::~CGuiContainer()
{
    if (!m_sliders.IsEmpty() && IsWindow()) KillTimer(kSliderTimerId);
    m_audioProperties.Unregister();
    DiscardQueuedDeviceMessages();
    // The controls hold the skin's images: they go first.
    m_controls.DeleteAll();
    if (m_bHoldsSkin && m_pSkinSet) {
        ReleaseSkinSet(m_pSkinSet);
    } else if (m_bHoldsSkin) {
        CSkinSetScope shared(nullptr);
        ReleaseSharedSkin();
    }
    if (SUCCEEDED(m_hrComInit)) ::CoUninitialize();
}

void CGuiContainer::InitSkin()
{
    if (!m_bHoldsSkin) {
        // A page on a monitor of another DPI than the shared skin's, while that is in use,
        // gets a skin of its own DPI.
        const int nDpi = WindowDpi(m_hWnd);
        if (g_nSkinUsers > 0 && nDpi != SharedSkinDpi()) m_pSkinSet = AcquireSkinSet(m_hWnd, nDpi);
        if (!m_pSkinSet) {
            CSkinSetScope shared(nullptr);
            InitSharedSkin(m_hWnd);
        }
        m_nLayoutDpi = m_pSkinSet ? nDpi : SharedSkinDpi();
        m_bHoldsSkin = true;
    }
    // For the layout that follows; the message's scope puts the one before back.
    ActivateSkinSet(m_pSkinSet);
    m_audioProperties.SetNotifyWindow(m_hWnd);
}

BOOL CGuiContainer::OnInitDialog()
{
    // Device notifications reach the page from now on, also a page that built nothing.
    m_audioProperties.SetNotifyWindow(m_hWnd);
    // The host's dialog navigation walks into the page and out again (its template stays as
    // it is).
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    return CDialog::OnInitDialog();
}

LRESULT CGuiContainer::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CSkinSetScope skin(m_pSkinSet);
    return CDialog::WindowProc(uMsg, wParam, lParam);
}

LRESULT CGuiContainer::OnDpiChangedAfterParent(WPARAM, LPARAM, BOOL& bHandled)
{
    FollowDpi();
    bHandled = FALSE;
    return 0;
}

void CGuiContainer::FollowDpi()
{
    const int nDpi = WindowDpi(m_hWnd);
    if (!m_bHoldsSkin || !m_hWnd || nDpi == m_nLayoutDpi) return;
    // The new skin is taken before the old one goes, so that pages at either DPI keep theirs.
    CSkinSet* const pOld = m_pSkinSet;
    CSkinSet* pNew = nullptr;
    const bool bOldShared = pOld == nullptr;
    const bool bToShared = nDpi == SharedSkinDpi() || g_nSkinUsers == 0;
    if (!bToShared) {
        pNew = AcquireSkinSet(m_hWnd, nDpi);
        if (!pNew) return;
    } else {
        CSkinSetScope shared(nullptr);
        InitSharedSkin(m_hWnd);
    }
    // The control with the focus goes with the others; its successor of the same identifier
    // takes it.
    HWND hFocus = ::GetFocus();
    const int nFocusId = hFocus && ::IsChild(m_hWnd, hFocus) ? ::GetDlgCtrlID(hFocus) : 0;
    // Nothing shows until the page is whole again.
    ::SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
    if (!m_sliders.IsEmpty()) {
        // The sliders show their positions at once: the state is what they slide to.
        KillTimer(kSliderTimerId);
        m_sliders.RemoveAll();
    }
    ClearPage();
    m_controls.DeleteAll();
    // The descriptions that followed their rows went with them.
    m_rowDescriptions.clear();
    m_childCache.clear();
    m_nChildListGeneration = static_cast<size_t>(-1);
    m_pBackground = nullptr;
    m_pSkinSet = pNew;
    m_nLayoutDpi = nDpi;
    {
        // As when the page was first built, nothing it tells about itself reaches the host: for
        // the host nothing changed.
        const HostCallback pCallback = m_pHostCallback;
        m_pHostCallback = nullptr;
        CSkinSetScope skin(m_pSkinSet);
        BuildPage();
        m_pHostCallback = pCallback;
    }
    if (bOldShared) {
        CSkinSetScope shared(nullptr);
        ReleaseSharedSkin();
    } else {
        ReleaseSkinSet(pOld);
    }
    ::SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    if (nFocusId > 0)
        if (HWND hSuccessor = ::GetDlgItem(m_hWnd, nFocusId)) ::SetFocus(hSuccessor);
}

int CGuiContainer::IsControlAllowed(int, int) { return 1; }

void CGuiContainer::OnControlChanged(int) {}

void CGuiContainer::OnEndpointActive(const wchar_t*) {}

void CGuiContainer::OnEndpointUnplugged(const wchar_t*) {}

PresetContext CGuiContainer::PresetContextOf()
{
    PresetContext ctx;
    ctx.nPresetSet = m_nPresetSet;
    ctx.strSettingsPath = m_strSettingsPath;
    ctx.nOutputDeviceType = m_nOutputDeviceType;
    ctx.nTuningIndex = m_nTuningIndex;
    ctx.nTuning = m_nTuning;
    ctx.nEffectFamily = m_effectFamily;
    ctx.pbPresetIndexPending = &m_bPresetIndexPending;
    return ctx;
}

void CGuiContainer::FillPresetList(int nPresetSet)
{
    m_nPresetSet = nPresetSet;
    m_strPresetName = LoadPresets(PresetContextOf());
    ListPresetTable();
}

void CGuiContainer::ListPresetTable()
{
    HWND hCombo = GetDlgItem(IDC_PRESET_LIST);
    if (!hCombo) return;
    ::SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    const CPresetTable& table = PresetTable(m_nPresetSet);
    for (int i = 0; i < table.GetSize(); ++i)
        ::SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(table[i].m_strName.GetString()));
}

void CGuiContainer::ShowPresetTable()
{
    UpdateData(TRUE);
    m_strPresetName = GetCurrentPresetName(PresetContextOf());
    ListPresetTable();
    UpdateData(FALSE);
}

void CGuiContainer::ShowPresetTableInOpenPages(int nPresetSet)
{
    const std::vector<CGuiContainer*> panels = PanelObjects();
    for (CGuiContainer* pPanel : panels)
        if (pPanel->m_nPresetSet == nPresetSet && pPanel->m_hWnd && ::IsWindow(pPanel->m_hWnd) &&
            !pPanel->IsDeletePending())
            pPanel->ShowPresetTable();
}

HWND CGuiContainer::GetDlgItem(int nId) const
{
    if (!m_hWnd) return nullptr;
    auto it = m_childCache.find(nId);
    if (it != m_childCache.end()) {
        const CChildEntry& e = it->second;
        if (!e.hWnd && e.nGeneration == ChildGeneration()) return nullptr;
        if (e.hWnd && ::IsWindow(e.hWnd) && ::GetParent(e.hWnd) == m_hWnd && ::GetDlgCtrlID(e.hWnd) == nId)
            return e.hWnd;
    }
    HWND hChild = ::GetDlgItem(m_hWnd, nId);
    m_childCache[nId] = {hChild, ChildGeneration()};
    return hChild;
}

const std::vector<HWND>& CGuiContainer::Children() const
{
    bool bValid = m_hWnd && m_nChildListGeneration == ChildGeneration();
    for (size_t i = 0; bValid && i < m_childList.size(); ++i)
        bValid = ::IsWindow(m_childList[i]) && ::GetParent(m_childList[i]) == m_hWnd;
    if (!bValid) {
        m_childList.clear();
        if (m_hWnd)
            for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
                m_childList.push_back(hChild);
        m_nChildListGeneration = ChildGeneration();
    }
    return m_childList;
}

LRESULT CGuiContainer::OnParentNotify(WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (LOWORD(wParam) == WM_CREATE) ++m_nChildrenCreated;
    bHandled = FALSE;
    return 0;
}

int CGuiContainer::OutputChannelCount() const
{
    return m_nDebugChannels != 0 ? m_nDebugChannels : m_audioProperties.ChannelCount();
}

// ---------------------------------------------------------------------------------------------
// Device notifications: the client posts on the audio service's threads, the UI thread does the work.

void CGuiContainer::DiscardQueuedDeviceMessages()
{
    if (!m_hWnd) return;
    // The messages are only signals (what they announced went with the client's queue): they
    // are taken off so that none is delivered to a window that is gone.
    MSG msg;
    while (::PeekMessageW(&msg, m_hWnd, WM_PANEL_DEVICE_STATE, WM_PANEL_DEVICE_STATE, PM_REMOVE)) {
    }
}

// ---------------------------------------------------------------------------------------------

LRESULT CGuiContainer::OnEraseBkgnd(WPARAM wParam, LPARAM, BOOL& bHandled)
{
    HDC hdc = reinterpret_cast<HDC>(wParam);
    if (!m_bDefaultErase && EraseInContrast(m_hWnd, hdc)) return 1;
    if (m_bDefaultErase || !m_pBackground || m_pBackground->IsNull() || ::WindowFromDC(hdc) != m_hWnd) {
        bHandled = FALSE;
        return 0;
    }
    const int saved = ::SaveDC(hdc);
    // A mirrored panel draws its canvas unmirrored: the origin is physical, as the controls
    // that paint the same canvas behind themselves expect.
    ::SetLayout(hdc, 0);
    const int x = m_ptBackground.x, y = m_ptBackground.y;
    m_pBackground->AlphaBlend(hdc, x, y, 0xFF);
    // Around the image the panel is erased as it is without one, by the dialog's own handling,
    // which comes back here and is let through.
    ::ExcludeClipRect(hdc, x, y, x + m_pBackground->GetWidth(), y + m_pBackground->GetHeight());
    m_bDefaultErase = true;
    ::DefDlgProcW(m_hWnd, WM_ERASEBKGND, wParam, 0);
    m_bDefaultErase = false;
    ::RestoreDC(hdc, saved);
    return 1;
}

LRESULT CGuiContainer::OnSystemLookChange(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    FollowSystemLook(m_hWnd, uMsg, wParam, lParam);
    bHandled = FALSE;
    return 0;
}

LRESULT CGuiContainer::OnDestroy(WPARAM, LPARAM, BOOL& bHandled)
{
    if (!m_sliders.IsEmpty()) KillTimer(kSliderTimerId);
    // No notification may post to the window once it is gone (the client is detached even when
    // the enumerator cannot let it go, and its queued device states go with it).
    m_audioProperties.UnregisterNotifications();
    DiscardQueuedDeviceMessages();
    // A question shown over the page ends with it.
    EndQueryDialogsOf(m_hWnd);
    // The controls' windows go with this one; their handles must not outlive them in the map.
    m_controls.UnmapAll();
    bHandled = FALSE;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Host calls
