// The label fitting of the panel base class: labels sized to their text, given a second line,
// or cut with an ellipsis.
#include "core/gui_container.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "CrvGuiCompLib.h"
#include "afx/afxgdi.h"
#include "skin/description_rule.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "skin/ui_text.h"

namespace {

constexpr COLORREF kFittedText = 0x333333;
constexpr COLORREF kDisabledCaption = 0x999999;

SIZE TextExtent(HWND hWnd, CFont* pFont, const CString& strText)
{
    SIZE size = {0, 0};
    if (strText.IsEmpty()) return size;
    CClientDC dc(hWnd);
    if (!dc) return size;
    CSelectObject font(dc, pFont ? pFont->GetSafeHandle() : nullptr);
    ::GetTextExtentPoint32W(dc, strText, strText.GetLength(), &size);
    return size;
}

void FittedTextParameters(CWnd* pControl, CFont* pFont, int nPad = 0)
{
    // The text keeps where it starts: a check box's caption begins past its box.
    CrvGuiControlParams params = {};
    params.cbSize = sizeof(params);
    POINT offset = {0, 0};
    if (GetControlParams(pControl, &params) && params.text[0].bSet) offset = params.text[0].ptOffset;
    offset.x = std::max(offset.x, static_cast<LONG>(nPad));
    SetTextParamer(pControl, 0, kFittedText, &offset, pFont, DT_WORDBREAK);
}

// How far the ink of a label's text reaches past the side the text starts from: a leading
// Thai vowel or an Arabic initial letter draws beyond its advance, and a label flush with the
// page edge would cut it. Measured by drawing the text as the label wraps it.
int StartOverhang(HWND hLabel, CFont* pFont, const CString& strText)
{
    if (strText.IsEmpty()) return 0;
    RECT rc;
    ::GetClientRect(hLabel, &rc);
    const bool bRtl = (::GetWindowLongPtrW(hLabel, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
    constexpr int kMargin = 16;
    const int cx = std::max(1, static_cast<int>(rc.right)),
              cy = std::max(1, static_cast<int>(rc.bottom)) + CDpiScaler::Y(26);
    CMemoryDC dc(nullptr, cx + 2 * kMargin, cy + 2 * kMargin);
    if (!dc.IsValid()) return 0;
    const RECT all = {0, 0, dc.Width(), dc.Height()};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CSelectObject font(dc, pFont ? pFont->GetSafeHandle() : nullptr);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    // A mirrored label starts its text at its physical right.
    RECT text = {kMargin, kMargin, kMargin + cx, kMargin + cy};
    ::DrawTextW(dc, strText, -1, &text, DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP | (bRtl ? DT_RIGHT | DT_RTLREADING : 0));
    int left = dc.Width(), right = -1;
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = 0; x < dc.Width(); ++x)
            if ((dc.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (right < 0) return 0;
    // Ink that reaches the edge keeps one clear column before it, so that its soft edge shows.
    return bRtl ? std::max(0, right + 2 - (kMargin + cx)) : std::max(0, kMargin + 1 - left);
}

RECT RectInParent(HWND hControl)
{
    RECT rc;
    ::GetWindowRect(hControl, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hControl), reinterpret_cast<POINT*>(&rc), 2);
    // In a mirrored parent the mapped corners come out swapped.
    if (rc.left > rc.right) std::swap(rc.left, rc.right);
    return rc;
}

void GrowTaller(HWND hControl, int extra)
{
    RECT rc;
    ::GetWindowRect(hControl, &rc);
    ::SetWindowPos(hControl, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top + extra, SWP_NOMOVE | SWP_NOZORDER);
}

}  // namespace

SIZE CGuiContainer::MeasureText(const CString& strText) { return TextExtent(m_hWnd, SkinFont(g_fontNormal), strText); }

void CGuiContainer::SizeToText(CWnd* pControl, const CString& strText, int nExtra)
{
    if (!pControl) return;
    ::SetWindowTextW(pControl->m_hWnd, strText);
    const SIZE text = MeasureText(strText);
    RECT rc;
    ::GetWindowRect(pControl->m_hWnd, &rc);
    ::SetWindowPos(pControl->m_hWnd, nullptr, 0, 0, text.cx + CDpiScaler::X(nExtra), rc.bottom - rc.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

namespace {

// FitLabel's step, with the upward move the caller asks for.
void Fit(HWND hPanel, CWnd* pLabel, const CString& strText, CFont* pFont, int nRaise)
{
    if (!pLabel) return;
    ::SetWindowTextW(pLabel->m_hWnd, strText);
    const int nPad = StartOverhang(pLabel->m_hWnd, pFont, strText);
    FittedTextParameters(pLabel, pFont, nPad);
    const SIZE text = TextExtent(hPanel, pFont, strText);
    const RECT rc = RectInParent(pLabel->m_hWnd);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w >= text.cx + nPad && h >= text.cy) return;
    ::SetWindowPos(pLabel->m_hWnd, nullptr, rc.left, rc.top - nRaise, w, h + CDpiScaler::Y(26), SWP_NOZORDER);
}

}  // namespace

void CGuiContainer::FitLabel(CWnd* pLabel, const CString& strText, CFont* pFont)
{
    Fit(m_hWnd, pLabel, strText, pFont, CDpiScaler::Y(10));
}

void CGuiContainer::SetDescriptionText(CWnd* pLabel, bool bRaised)
{
    DescriptionInputs in;
    in.code = m_strGuiType.str();
    in.effectFamily = m_effectFamily;
    in.panelLayout = m_panelLayout;
    in.catalogEdition = m_catalogEdition;
    in.speakerByte = m_guiTypeInfo[3];
    Fit(m_hWnd, pLabel, LoadUiString(DescriptionStringId(in)), SkinFont(g_fontNormal), CDpiScaler::Y(bRaised ? 9 : 10));
}

void CGuiContainer::SetWrappedLabel(CWnd* pControl, const CString& strText)
{
    if (!pControl) return;
    ::SetWindowTextW(pControl->m_hWnd, strText);
    FittedTextParameters(pControl, SkinFont(g_fontNormal));
    GrowTaller(pControl->m_hWnd, CDpiScaler::X(20));
}

bool CGuiContainer::FitWithEllipsis(CWnd* pControl, const CString& strText)
{
    if (!pControl) return false;
    FittedTextParameters(pControl, SkinFont(g_fontNormal));
    std::vector<wchar_t> buffer(static_cast<size_t>(strText.GetLength()) + 10 + 1, L'\0');
    wmemcpy(buffer.data(), strText.GetString(), static_cast<size_t>(strText.GetLength()));
    {
        CClientDC dc(pControl->m_hWnd);
        CSelectObject font(dc, SkinFont(g_fontNormal)->GetSafeHandle());
        RECT rc;
        ::GetClientRect(pControl->m_hWnd, &rc);
        ::DrawTextW(dc, buffer.data(), -1, &rc, DT_WORD_ELLIPSIS | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    }
    ::SetWindowTextW(pControl->m_hWnd, buffer.data());
    GrowTaller(pControl->m_hWnd, CDpiScaler::X(20));
    return strText != CString(buffer.data());
}

void CGuiContainer::DescribeRow(CWnd* pDescription, CWnd* pControl)
{
    if (!pDescription || !pControl) return;
    CrvGuiControlParams params = {};
    params.cbSize = sizeof(params);
    if (GetControlParams(pDescription, &params) && params.text[0].bSet) {
        // The fitted look, in the colour of a disabled check box's caption.
        CrvGuiTextParams& text = params.text[0];
        SetTextParamer(pDescription, 1, kDisabledCaption, &text.ptOffset, text.pFont, text.nFormat);
    }
    m_rowDescriptions.push_back({pDescription, pControl});
    FollowRowDescriptions();
}

void CGuiContainer::FollowRowDescriptions()
{
    for (const auto& [pDescription, pControl] : m_rowDescriptions) {
        if (!pDescription->m_hWnd || !pControl->m_hWnd) continue;
        const bool bEnabled = IsControlEnabled(pControl);
        if (IsControlEnabled(pDescription) != bEnabled) EnableControl(pDescription, bEnabled);
    }
}
