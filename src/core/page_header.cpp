// What the pages' headers share: their size, their window of the canvas, the status word
// beside the master switch and the caption over the preset list.
#include "core/gui_container.h"

#include "CrvGuiCompLib.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"

namespace {

constexpr COLORREF kStatusText = 0x505050;

}  // namespace

void CGuiContainer::SizePage(int cx, int cy)
{
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, CDpiScaler::X(cx), CDpiScaler::Y(cy), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGuiContainer::SetBackground(CImage* pCanvas, int x, int y, bool bFollowParentTop)
{
    m_pBackground = pCanvas;
    m_ptBackground = {CDpiScaler::X(x), CDpiScaler::Y(y)};
    if (!bFollowParentTop) return;
    // A page below the top of its window (a host's tabs above it, say) shows the canvas from
    // that height, so that the canvas lines up with the host's own background.
    // A parent that is the root window itself has its frame above its client area: its
    // negative top would push the canvas down and leave a strip unpainted, so only a parent
    // lying below the top counts.
    HWND hParent = ::GetParent(m_hWnd);
    HWND hRoot = hParent ? ::GetAncestor(hParent, GA_ROOT) : nullptr;
    if (!hRoot || hRoot == hParent) return;
    RECT rc;
    ::GetWindowRect(hParent, &rc);
    ::MapWindowPoints(nullptr, hRoot, reinterpret_cast<POINT*>(&rc), 2);
    if (rc.top > 0) m_ptBackground.y = -rc.top;
}

CWnd* CGuiContainer::AddStatusWord(int x, int y, int cx, CImage* pCanvas)
{
    CWnd* pStatus = AddTextLabel(this, IDC_TEXT_LABEL, x, y, cx, 25, pCanvas);
    if (!pStatus) return nullptr;
    SizeToText(pStatus, LoadUiString(IDS_ON), 0);
    SetTextParamer(pStatus, 0, kStatusText, nullptr, SkinFont(g_fontNormal), DT_WORDBREAK);
    return pStatus;
}

CWnd* CGuiContainer::AddPresetCaption(int x, int y, CImage* pCanvas)
{
    CWnd* pCaption = AddTextLabel(this, IDC_TEXT_LABEL, x, y, 325, 20, pCanvas);
    SizeToText(pCaption, LoadUiString(IDS_PRESET), 0);
    return pCaption;
}

void CGuiContainer::AddEffectHeader(CEffectHeader& h, int nSwitchId, const CHeaderPlace& at, CImage* pCanvas)
{
    h.m_pDescription = AddTextLabel(this, IDC_TEXT_LABEL, 20, at.titleY, at.titleCx, 20, pCanvas);
    SetDescriptionText(h.m_pDescription, m_effectFamily == 1);
    h.m_pStatusLabel = AddStatusWord(20, at.statusY, at.statusCx, pCanvas);
    h.m_pPresetLabel = AddPresetCaption(150, at.statusY, pCanvas);
    h.m_pSwitch = AddSwitch(this, nSwitchId, 20, at.switchY, 72, 19, pCanvas);
    h.m_pPresetCombo = AddPresetCombo(this, IDC_PRESET_LIST, 150, at.comboY, 300, 300, pCanvas);
    h.m_pDeleteButton = AddDeletePresetButton(this, IDC_DELETE_PRESET, 460, at.deleteY, 38, 32, pCanvas);
    h.m_pSaveButton = AddSavePresetButton(this, IDC_SAVE_PRESET, 503, at.saveY, 38, 32, pCanvas);
    if (h.m_pSwitch) ::SetWindowTextW(h.m_pSwitch->m_hWnd, L"");
    h.m_pSeparator = at.bWideSeparator ? AddWideSeparator(this, -1, 1, at.separatorY, 653, 2)
                                       : AddSeparator(this, -1, at.separatorX, at.separatorY, 635, 2);
}

void CGuiContainer::ShowInitialState()
{
    UpdateData(FALSE);
    RefreshPanel();
    UpdatePanelState();
}

bool CGuiContainer::IsMirrored() const { return (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

void CGuiContainer::RemirrorChildren()
{
    if (!IsMirrored()) return;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        const LONG ex = ::GetWindowLongW(h, GWL_EXSTYLE);
        ::SetWindowLongW(h, GWL_EXSTYLE, ex & ~WS_EX_LAYOUTRTL);
        ::SetWindowLongW(h, GWL_EXSTYLE, ex | WS_EX_LAYOUTRTL);
    }
}

void CGuiContainer::ShowStatusWord(CWnd* pStatus, bool bOn)
{
    if (!pStatus) return;
    const CString strWord = LoadUiString(bOn ? IDS_ON : IDS_OFF);
    // The state is shown again after every change, most often the same word: a label that
    // already shows it (sized to it when it was set) is left as it is.
    if (AfxGetWindowText(pStatus->m_hWnd) == strWord) return;
    SizeToText(pStatus, strWord, 0);
    ::InvalidateRect(pStatus->m_hWnd, nullptr, TRUE);
}
