#include "presets/query_dialog.h"

#include <algorithm>

#include "CrvGuiCompLib.h"
#include "skin/dpi_scaler.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"

#include <vector>

namespace {

constexpr UINT kNameBackground = 2046;
constexpr UINT kQuestionBackground = 2047;
constexpr UINT kQuestionIcon = 1082;

bool LaysOutRightToLeft(CWnd* pPanel)
{
    if (pPanel && pPanel->m_hWnd) return (::GetWindowLongPtrW(pPanel->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    return g_bRtlLayout;
}

void AddRtlReading(CWnd* pControl)
{
    if (!pControl) return;
    const LONG_PTR ex = ::GetWindowLongPtrW(pControl->m_hWnd, GWL_EXSTYLE);
    ::SetWindowLongPtrW(pControl->m_hWnd, GWL_EXSTYLE, ex | WS_EX_LAYOUTRTL | WS_EX_RTLREADING);
}

// The questions running on the UI thread, innermost last, each with the page it belongs to.
struct RunningQuery {
    CQueryDlg* pDlg;
    HWND hPage;
};

std::vector<RunningQuery>& RunningQueries()
{
    static std::vector<RunningQuery> queries;
    return queries;
}

// Runs the dialog modally as the question of its panel's page; a dialog without a panel (a
// message opened from inside another question) belongs to the page of the question around it.
INT_PTR RunQuery(CQueryDlg& dlg)
{
    HWND hPage = nullptr;
    if (dlg.m_pPanel) {
        hPage = dlg.m_pPanel->m_hWnd;
        if (!hPage || !::IsWindow(hPage)) return IDCANCEL;
    } else if (!RunningQueries().empty()) {
        hPage = RunningQueries().back().hPage;
    }
    std::vector<RunningQuery>& queries = RunningQueries();
    queries.push_back({&dlg, hPage});
    const INT_PTR nResult = dlg.DoModal();
    for (size_t i = queries.size(); i-- > 0;)
        if (queries[i].pDlg == &dlg) {
            queries.erase(queries.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    return nResult;
}

// Centres the dialog over its panel (over its owner without one) and keeps it whole inside the
// work area of that window's monitor. A popup's template position is relative to its owner's
// client origin, which in a mirrored host is the owner's right edge: the dialog would open
// beside the host, or off the screen.
void PlaceOverPanel(HWND hDialog, CWnd* pPanel)
{
    HWND hOver = pPanel && ::IsWindow(pPanel->m_hWnd) ? pPanel->m_hWnd : ::GetWindow(hDialog, GW_OWNER);
    RECT dialog, over;
    if (!::GetWindowRect(hDialog, &dialog)) return;
    const int cx = dialog.right - dialog.left, cy = dialog.bottom - dialog.top;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    const HMONITOR hMonitor = hOver ? ::MonitorFromWindow(hOver, MONITOR_DEFAULTTONEAREST)
                                    : ::MonitorFromWindow(hDialog, MONITOR_DEFAULTTOPRIMARY);
    if (!::GetMonitorInfoW(hMonitor, &monitor)) return;
    const RECT& work = monitor.rcWork;
    if (!hOver || !::GetWindowRect(hOver, &over)) over = work;
    int x = over.left + ((over.right - over.left) - cx) / 2;
    int y = over.top + ((over.bottom - over.top) - cy) / 2;
    // Larger than the work area: its top-left corner stays on the screen.
    x = std::max(work.left, std::min(static_cast<LONG>(x), work.right - cx));
    y = std::max(work.top, std::min(static_cast<LONG>(y), work.bottom - cy));
    ::SetWindowPos(hDialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void EndQueryDialogsOf(HWND hPage)
{
    if (!hPage) return;
    // Innermost first: an outer dialog's loop returns only after the inner ones did.
    const std::vector<RunningQuery> queries = RunningQueries();
    for (size_t i = queries.size(); i-- > 0;)
        if (queries[i].hPage == hPage && queries[i].pDlg->m_hWnd) queries[i].pDlg->EndDialog(IDCANCEL);
}

CQueryDlg::CQueryDlg(int nMode, CWnd* pPanel, CTestTextHandler* pTextHandler)
    : CDialog(IDD_QUERY, pPanel), m_nMode(nMode), m_pPanel(pPanel), m_pTextHandler(pTextHandler)
{
    m_strButton1 = LoadUiString(nMode == kYesNo ? IDS_YES : IDS_OK);
    m_strButton2 = LoadUiString(nMode == kYesNo ? IDS_NO : IDS_CANCEL);
}

BOOL CQueryDlg::OnInitDialog()
{
    const HINSTANCE hInstance = AfxGetResourceHandle();
    m_background.LoadFromResource(hInstance, m_nMode == kName ? kNameBackground : kQuestionBackground);
    m_icon.LoadFromResource(hInstance, kQuestionIcon);
    if (!m_background.IsNull())
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_background.GetWidth(), m_background.GetHeight(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceOverPanel(m_hWnd, m_pPanel);

    // Mirrored before the controls exist, so that their positions are mirrored with it.
    const bool bRtl = LaysOutRightToLeft(m_pPanel);
    if (bRtl) ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    BuildControls(bRtl);
    UpdateData(FALSE);

    if (m_nMode != kName) return TRUE;
    EnableOk();
    if (HWND hName = GetDlgItem(IDC_QUERY_NAME)) {
        ::SendMessageW(hName, EM_SETSEL, 0, -1);
        ::SendMessageW(hName, EM_SCROLLCARET, 0, 0);
        ::SetFocus(hName);
    }
    return FALSE;
}

void CQueryDlg::BuildControls(bool bRtl)
{
    CLayoutScope layout(m_hWnd, &m_ptOrigin, &m_controls);
    CImage* bg = &m_background;
    POINT* origin = &m_ptOrigin;
    CWnd* pTitle = nullptr;
    CWnd* pMessage = nullptr;
    if (m_nMode == kName) {
        pTitle = AddCaption(this, -1, 56, 32, 365, 25, bg, origin, m_strTitle, true);
        pMessage = AddCaption(this, -1, 56, 64, 365, 90, bg, origin, m_strMessage, false);
    } else {
        if (CWnd* pIcon = AddTextLabel(this, -1, 47, 31, 60, 60, bg, origin)) SetGdiImage(pIcon, 0, 0, &m_icon);
        pTitle = AddCaption(this, -1, 120, 40, 330, 25, bg, origin, m_strTitle, true);
        pMessage = AddCaption(this, -1, 120, 70, 330, 90, bg, origin, m_strMessage, false);
    }

    // The confirming button sits on the right, the other on the left; the dialog is mirrored
    // before its controls are made, so right to left they come out swapped.
    const int xFirst = 251;
    const int xSecond = 74;
    CWnd* pFirst = nullptr;
    if (m_nMode == kYesNo) {
        pFirst = AddDialogButton(this, IDYES, xFirst, 205, 160, 35, bg, origin, m_strButton1);
        AddDialogButton(this, IDNO, xSecond, 205, 160, 35, bg, origin, m_strButton2);
    } else if (m_nMode == kName) {
        pFirst = AddDialogButton(this, IDOK, xFirst, 205, 160, 35, bg, origin, m_strButton1);
        AddDialogButton(this, IDCANCEL, xSecond, 205, 160, 35, bg, origin, m_strButton2);
        if (CWnd* pName = AddNameEdit(this, IDC_QUERY_NAME, 57, 85, 365, 27, bg, origin)) {
            if (bRtl) AddRtlReading(pName);
        }
    } else {
        pFirst = AddDialogButton(this, IDOK, 175, 205, 160, 35, bg, origin, m_strButton1);
        if (m_strTitle.IsEmpty()) {
            if (pTitle) pTitle->ShowWindow(SW_HIDE);
            if (pMessage)
                ::SetWindowPos(pMessage->m_hWnd, nullptr, CDpiScaler::X(120), CDpiScaler::Y(50), 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    if (!m_strCheckText.IsEmpty()) {
        if (pFirst)
            ::SetWindowPos(pFirst->m_hWnd, nullptr, CDpiScaler::X(161), CDpiScaler::Y(180), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (CWnd* pCheck = AddCheckBox(this, IDC_QUERY_CHECK, 27, 220, 403, 30, bg, origin)) {
            ::SetWindowTextW(pCheck->m_hWnd, m_strCheckText);
            if (bRtl) AddRtlReading(pCheck);
        }
    }
}

void CQueryDlg::DoDataExchange(CDataExchange* pDX)
{
    const bool bSave = pDX->m_bSaveAndValidate != FALSE;
    if (HWND hName = GetDlgItem(IDC_QUERY_NAME)) {
        if (bSave) m_strName = AfxGetWindowText(hName);
        else ::SetWindowTextW(hName, m_strName);
    }
    if (HWND hCheck = GetDlgItem(IDC_QUERY_CHECK)) {
        if (bSave) m_nCheck = static_cast<int>(::SendMessageW(hCheck, BM_GETCHECK, 0, 0));
        else ::SendMessageW(hCheck, BM_SETCHECK, m_nCheck, 0);
    }
}

void CQueryDlg::EnableOk()
{
    if (HWND hOk = GetDlgItem(IDOK)) ::EnableWindow(hOk, !m_strName.IsEmpty());
}

LRESULT CQueryDlg::OnNameChange(UINT, BOOL&)
{
    m_strName = AfxGetWindowText(GetDlgItem(IDC_QUERY_NAME));
    EnableOk();
    return 0;
}

LRESULT CQueryDlg::OnButton(UINT nId, BOOL& bHandled)
{
    switch (nId) {
    case IDOK:
        UpdateData(TRUE);
        // A name the panel refuses keeps the dialog open; an accepted one comes back trimmed.
        if (m_pTextHandler && !m_pTextHandler->TestText(m_strName)) return 0;
        if (HWND hName = GetDlgItem(IDC_QUERY_NAME)) ::SetWindowTextW(hName, m_strName);
        EndDialog(IDOK);
        return 0;
    case IDCANCEL:
    case IDYES:
    case IDNO: EndDialog(static_cast<int>(nId)); return 0;
    default: bHandled = FALSE; return 0;
    }
}

LRESULT CQueryDlg::OnEraseBkgnd(WPARAM wParam, LPARAM, BOOL& bHandled)
{
    HDC hdc = reinterpret_cast<HDC>(wParam);
    if (EraseInContrast(m_hWnd, hdc)) return 1;
    if (m_background.IsNull() || ::WindowFromDC(hdc) != m_hWnd) {
        bHandled = FALSE;
        return 0;
    }
    const DWORD layout = ::GetLayout(hdc);
    ::SetLayout(hdc, 0);
    m_background.AlphaBlend(hdc, 0, 0, 0xFF);
    ::SetLayout(hdc, layout);
    return 1;
}

// ---------------------------------------------------------------------------------------------

bool AskPresetName(CWnd* pPanel, CString& strName, const CString& strTitle, const CString& strMessage,
                   CTestTextHandler* pHandler)
{
    CQueryDlg dlg(CQueryDlg::kName, pPanel, pHandler);
    dlg.m_strName = strName;
    dlg.m_strTitle = strTitle;
    dlg.m_strMessage = strMessage;
    if (RunQuery(dlg) != IDOK) return false;
    strName = dlg.m_strName;
    return true;
}

int AskYesNo(CWnd* pPanel, const CString& strTitle, const CString& strMessage)
{
    CQueryDlg dlg(CQueryDlg::kYesNo, pPanel, nullptr);
    dlg.m_strTitle = strTitle;
    dlg.m_strMessage = strMessage;
    const INT_PTR result = RunQuery(dlg);
    return result == IDYES || result == IDNO ? static_cast<int>(result) : IDCANCEL;
}

void ShowMessage(CWnd* pPanel, const CString& strMessage)
{
    CQueryDlg dlg(CQueryDlg::kMessage, pPanel, nullptr);
    dlg.m_strMessage = strMessage;
    RunQuery(dlg);
}

void AskWithCheckBox(CWnd* pPanel, const CString& strMessage, const CString& strCheckText, int& nState)
{
    CQueryDlg dlg(CQueryDlg::kMessage, pPanel, nullptr);
    dlg.m_strMessage = strMessage;
    dlg.m_strCheckText = strCheckText;
    dlg.m_nCheck = nState;
    if (RunQuery(dlg) == IDOK) nState = dlg.m_nCheck;
}
