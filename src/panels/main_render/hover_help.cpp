// The main render page explains itself under the mouse: a disabled effect says why, the bass
// mode radios and Noise Tracker say what they do, and a shortened row label shows its word.
#include "main_render_panel.h"

#include <commctrl.h>
#include <windowsx.h>

#include <array>
#include <utility>

#include "CrvGuiCompLib.h"
#include "panels/hover_tip.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"
#include "afx/afxsubclass.h"
#include "model/classification.h"

namespace {

bool IsInsideDisabled(CWnd* pControl, POINT ptScreen)
{
    if (!pControl || ::IsWindowEnabled(pControl->m_hWnd)) return false;
    const RECT rc = ScreenRectOf(pControl->m_hWnd);
    return ::PtInRect(&rc, ptScreen) != 0;
}

}  // namespace

CString CKelvarPluginDlg::GetHoverTipText(CWnd* pControl) const
{
    unsigned id = 0;
    if (!pControl) id = 0;
    else if (pControl == m_pBassBoost) id = IDS_TIP_BASS_BOOST_EXTERNAL;
    else if (pControl == m_pSpace) id = IDS_TIP_SPACE_HEADPHONE;
    else if (pControl == m_pStereo || pControl == m_pStereoAmount) id = IDS_TIP_STEREO_HEADPHONE;
    else if (pControl == m_pModeSimple) id = IDS_TIP_BASS_MODE_SIMPLE;
    else if (pControl == m_pModeCustom) id = IDS_TIP_BASS_MODE_CUSTOM;
    else if (pControl == m_pNoiseTracker) id = IDS_TIP_NOISE_TRACKER;
    else if ((pControl == m_pRenderNR || pControl == m_pExciter) && m_nOnBattery) id = IDS_TIP_NEEDS_AC_POWER;
    return id ? LoadUiString(id) : CString();
}

void CKelvarPluginDlg::ShowHoverTip(bool bShow, CWnd* pControl)
{
    if (!bShow) {
        HideHoverTipOf(m_hHoverTip, m_hWnd);
        m_strHoverTip.Empty();
        m_pHoverTipControl = nullptr;
        return;
    }
    m_strHoverTip = GetHoverTipText(pControl);
    m_pHoverTipControl = pControl;
    ShowHoverTipFor(m_hHoverTip, m_hWnd, pControl ? pControl->m_hWnd : nullptr, m_strHoverTip, IsMirrored());
}

void CKelvarPluginDlg::HideHoverTips()
{
    if (m_bHoverTipShown || m_bSubclassTipShown) ShowHoverTip(false, nullptr);
    m_bHoverTipShown = 0;
    m_bSubclassTipShown = 0;
}

// After each refresh: a tip whose reason went (the page off, the device gone, the control
// enabled or disabled since) goes with it, wherever the pointer is.
void CKelvarPluginDlg::DropStaleHoverTip()
{
    const bool bHitTests = IsDeviceAvailable() && m_nRenderOn != 0;
    CWnd* pControl = m_pHoverTipControl;
    const bool bWindow = pControl && pControl->m_hWnd && ::IsWindowVisible(pControl->m_hWnd);
    if (m_bHoverTipShown && !(bHitTests && bWindow && ExplainsWhyDisabled(pControl))) HideHoverTips();
    if (m_bSubclassTipShown && !(bHitTests && bWindow && ::IsWindowEnabled(pControl->m_hWnd))) HideHoverTips();
}

bool CKelvarPluginDlg::HasDisabledHoverHelp() const
{
    const int f = m_effectFamily;
    return f != 0 && f != 3 && IsMainRenderLayout(m_panelLayout);
}

std::array<CWnd*, 6> CKelvarPluginDlg::ControlsExplainingWhyDisabled() const
{
    return {m_pBassBoost, m_pSpace, m_pStereo, m_pStereoAmount, m_pRenderNR, m_pExciter};
}

void CKelvarPluginDlg::CreateHoverTip() { m_hHoverTip = CreateHoverTipWindow(); }

// A disabled child gets no mouse messages: they reach the page, which tests the cursor against
// the controls that explain themselves.
void CKelvarPluginDlg::TrackDisabledHover(LPARAM lParam)
{
    if (!IsDeviceAvailable() || m_nRenderOn == 0) {
        HideHoverTips();
        return;
    }
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(m_hWnd, &pt);
    CWnd* pOver = nullptr;
    for (CWnd* pControl : ControlsExplainingWhyDisabled())
        if (IsInsideDisabled(pControl, pt) && ExplainsWhyDisabled(pControl)) {
            pOver = pControl;
            break;
        }

    if (pOver) {
        // A shown tip stays while the cursor is over any of these controls.
        if (!m_bHoverTipShown) {
            ShowHoverTip(true, pOver);
            m_bHoverTipShown = 1;
        }
    } else if (m_bHoverTipShown) {
        ShowHoverTip(false, nullptr);
        m_bHoverTipShown = 0;
    }
}

bool CKelvarPluginDlg::ExplainsWhyDisabled(CWnd* pControl) const
{
    if (!pControl || !pControl->m_hWnd || ::IsWindowEnabled(pControl->m_hWnd)) return false;
    const bool bDeviceRules = m_effectFamily != 2 && m_effectFamily != 4;
    if (pControl == m_pBassBoost) return true;
    if (pControl == m_pSpace || pControl == m_pStereo || pControl == m_pStereoAmount) return bDeviceRules;
    if (pControl == m_pRenderNR || pControl == m_pExciter) return m_nOnBattery != 0;
    return false;
}

void CKelvarPluginDlg::UpdateAccessibleDescriptions()
{
    DropStaleHoverTip();
    const bool bPageOn = HasDisabledHoverHelp() && IsDeviceAvailable() && m_nRenderOn != 0;
    for (CWnd* pControl : ControlsExplainingWhyDisabled()) {
        if (!pControl) continue;
        SetAccessibleDescription(
            pControl, bPageOn && ExplainsWhyDisabled(pControl) ? GetHoverTipText(pControl).GetString() : L"");
    }
    for (CWnd* pControl : {m_pModeSimple, m_pModeCustom, m_pNoiseTracker})
        if (pControl && m_subclassed.count(pControl->m_hWnd))
            SetAccessibleDescription(pControl, GetHoverTipText(pControl).GetString());
}

// ---------------------------------------------------------------------------------------------
// Enabled controls that describe themselves: their own procedure is wrapped.

void CKelvarPluginDlg::Subclass(CWnd* pControl)
{
    if (pControl && AfxSubclass(pControl->m_hWnd, &CKelvarPluginDlg::HoverSubclassProc, this))
        m_subclassed.insert(pControl->m_hWnd);
}

LRESULT CKelvarPluginDlg::HoverSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, void* pOwner,
                                            bool& bHandled)
{
    auto* pPage = static_cast<CKelvarPluginDlg*>(pOwner);
    CSkinSetScope skin(pPage->m_pSkinSet);
    if (uMsg == WM_MOUSEMOVE && ::IsWindowEnabled(hWnd) && !pPage->m_bSubclassTipShown) {
        pPage->ShowHoverTip(true, CWnd::FromHandlePermanent(hWnd));
        pPage->m_bSubclassTipShown = 1;
    } else if (uMsg == WM_MOUSELEAVE && pPage->m_bSubclassTipShown) {
        // Disabled meanwhile or not, the pointer has gone: so does the tip.
        pPage->HideHoverTips();
    }
    // The control's own procedure runs with the page's skin in use too.
    bHandled = true;
    const LRESULT result = ::DefSubclassProc(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_DESTROY) {
        // The control's own procedure is back before the window's last message.
        AfxUnsubclass(hWnd, &CKelvarPluginDlg::HoverSubclassProc);
        pPage->m_subclassed.erase(hWnd);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Shortened labels: the label tooltip follows each one to where the last re-layout put it.

void CKelvarPluginDlg::RefreshLabelTips()
{
    if (!m_pLabelTooltip || !m_pLabelTooltip->m_hTooltip) return;
    // The labels share the identifier -1, so each tool is known by its running number.
    UINT_PTR id = 0;
    for (const auto& [pLabel, nText] : m_labelTips) {
        ++id;
        if (!pLabel || !pLabel->m_hWnd) continue;
        TTTOOLINFOW ti = {};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ti.hwnd = m_hWnd;
        ti.uId = id;
        ::SendMessageW(m_pLabelTooltip->m_hTooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        // A label of rows this channel count or bass mode does not show has no word to explain
        // (its own style: the page itself may not be shown yet).
        if (!(::GetWindowLongW(pLabel->m_hWnd, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT rc;
        ::GetWindowRect(pLabel->m_hWnd, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        if (rc.left > rc.right) std::swap(rc.left, rc.right);
        const CString strText = LoadUiString(nText);
        m_pLabelTooltip->AddTool(m_hWnd, rc, strText, id);
    }
}
