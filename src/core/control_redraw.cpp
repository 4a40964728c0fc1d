// Drawing off and on for the controls that a refresh updates: switched on, a control is painted
// again only when its look changed while drawing was off. A refresh's enabling is planned the
// same way, so that each control changes its enabled state at most once.
#include "core/gui_container.h"

#include "CrvGuiCompLib.h"
#include "model/control_ids.h"

std::pair<HWND, bool>* CGuiContainer::PlannedEnable(HWND hControl) const
{
    if (!m_pEnablePlan || !hControl) return nullptr;
    for (auto& entry : *m_pEnablePlan)
        if (entry.first == hControl) return &entry;
    return nullptr;
}

void CGuiContainer::EnableControl(CWnd* pControl, bool bEnable)
{
    if (!pControl || !pControl->m_hWnd) return;
    if (auto* pPlanned = PlannedEnable(pControl->m_hWnd)) pPlanned->second = bEnable;
    else ::EnableWindow(pControl->m_hWnd, bEnable);
}

bool CGuiContainer::IsControlEnabled(CWnd* pControl) const
{
    if (!pControl || !pControl->m_hWnd) return false;
    if (const auto* pPlanned = PlannedEnable(pControl->m_hWnd)) return pPlanned->second;
    return ::IsWindowEnabled(pControl->m_hWnd) != FALSE;
}

bool CGuiContainer::CControlLook::operator==(const CControlLook& o) const
{
    return hWnd == o.hWnd && bEnabled == o.bEnabled && bVisible == o.bVisible && ::EqualRect(&rc, &o.rc) &&
           strText == o.strText && nCheck == o.nCheck && nPos == o.nPos;
}

CGuiContainer::CControlLook CGuiContainer::LookOf(HWND hControl, bool bAskPending)
{
    CControlLook look;
    look.hWnd = hControl;
    look.bEnabled = ::IsWindowEnabled(hControl);
    look.bVisible = ::IsWindowVisible(hControl);
    look.bPending = bAskPending && ::GetUpdateRect(hControl, nullptr, FALSE);
    ::GetWindowRect(hControl, &look.rc);
    look.strText = AfxGetWindowText(hControl);
    look.nCheck = ::SendMessageW(hControl, BM_GETCHECK, 0, 0);
    if (CWnd* pControl = CWnd::FromHandlePermanent(hControl)) look.nPos = SliderGetPos(pControl);
    return look;
}

void CGuiContainer::SetControlsRedraw(bool bOn)
{
    // clang-format off
    static const int kIds[] = {IDC_STEREO, IDC_STEREO_AMOUNT, IDC_SPACE, IDC_BASS_BOOST,
                               IDC_RENDER_NOISE_REDUCTION, IDC_EXCITER, IDC_BEAM, IDC_SIBILANCE,
                               IDC_CAPTURE_NOISE_REDUCTION, IDC_ECHO_CANCEL, IDC_BEAM_SINGLE,
                               IDC_BEAM_CONFERENCE, IDC_BEAM_AUTO};
    // clang-format on
    // A refresh runs on every step of a slider drag; a control that looks as it did when
    // drawing went off (and had no paint pending) keeps its pixels instead of being painted again.
    if (!bOn) {
        if (m_nRedrawOffDepth++ > 0) {
            m_bRedrawNested = true;
        } else {
            m_redrawLooks.clear();
            // Asking a window for its update region is a server round trip under Wine; when no
            // window of the thread waits for a paint, none of these does.
            const bool bAnyPaint = (HIWORD(::GetQueueStatus(QS_PAINT)) & QS_PAINT) != 0;
            for (int id : kIds)
                if (HWND hControl = GetDlgItem(id)) m_redrawLooks.push_back(LookOf(hControl, bAnyPaint));
        }
    }
    const bool bOutermostOn = bOn && m_nRedrawOffDepth <= 1;
    size_t nLook = 0;
    for (int id : kIds) {
        HWND hControl = GetDlgItem(id);
        if (!hControl) continue;
        ::SendMessageW(hControl, WM_SETREDRAW, bOn ? TRUE : FALSE, 0);
        if (!bOn) continue;
        bool bRedraw = true;
        if (bOutermostOn && !m_bRedrawNested) {
            while (nLook < m_redrawLooks.size() && m_redrawLooks[nLook].hWnd != hControl) ++nLook;
            if (nLook < m_redrawLooks.size()) {
                const CControlLook& before = m_redrawLooks[nLook];
                bRedraw = before.bPending || !(LookOf(hControl, false) == before);
            }
        }
        if (bRedraw) ::RedrawWindow(hControl, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    if (bOn && m_nRedrawOffDepth > 0 && --m_nRedrawOffDepth == 0) {
        m_redrawLooks.clear();
        m_bRedrawNested = false;
    }
}
