#include "control_factory.h"

#include <algorithm>
#include <initializer_list>

#include "CrvGuiCompLib.h"
#include "afx/afxgdi.h"
#include "model/control_ids.h"
#include "skin/dpi_scaler.h"
#include "skin/shared_skin.h"
#include "skin/skin_images.h"
#include "skin/string_ids.h"
#include "skin/ui_text.h"

namespace {

POINT* g_pBackgroundOrigin = nullptr;
bool g_bRtl = false;
CControlSet* g_pControlSet = nullptr;
bool g_bBuildHidden = false;
HWND g_hDisabledPage = nullptr;
std::vector<int> g_keptEnabled;

constexpr UINT kClearPixel = 1006;
constexpr COLORREF kTextColour = 0x333333;
constexpr COLORREF kDisabledText = 0x999999;
constexpr COLORREF kLabelText = 0x505050;

struct Rect {
    int x, y, cx, cy;
};

using CreateAtFn = CWnd* (*)(CWnd*, int, const RECT*, int);

// The combo box and the edit are made by their own Create operation and then moved and
// numbered: their inner parts follow a move.
CWnd* ComboBoxAt(CWnd* pParent, int nKind, const RECT*, int) { return CreateComboBox(pParent, nKind); }
CWnd* EditAt(CWnd* pParent, int nKind, const RECT*, int) { return CreateEdit(pParent, nKind); }

// A created control with the common steps done: kept, mapped, moved, numbered, on its background.
// Buttons, sliders and statics are made at their place and with their id in one step.
CWnd* Create(CreateAtFn create, int nKind, CWnd* pParent, int nId, Rect design, CImage* pBackground, POINT* pOrigin,
             bool bStatic = false, bool bScaleSize = true)
{
    if (!pParent) return nullptr;
    const int cx = bScaleSize ? CDpiScaler::X(design.cx) : design.cx;
    const int cy = bScaleSize ? CDpiScaler::Y(design.cy) : design.cy;
    const RECT rc = {CDpiScaler::X(design.x), CDpiScaler::Y(design.y), CDpiScaler::X(design.x) + cx,
                     CDpiScaler::Y(design.y) + cy};
    const bool bPlaced = create != ComboBoxAt && create != EditAt;
    CWnd* pCtrl = create(pParent, nKind, &rc, nId);
    if (!pCtrl) return nullptr;
    // Made disabled in one step: under Wine EnableWindow is several round trips to the server.
    if (bPlaced && g_hDisabledPage && pParent->m_hWnd == g_hDisabledPage &&
        std::find(g_keptEnabled.begin(), g_keptEnabled.end(), nId) == g_keptEnabled.end())
        ::SetWindowLongW(pCtrl->m_hWnd, GWL_STYLE, ::GetWindowLongW(pCtrl->m_hWnd, GWL_STYLE) | WS_DISABLED);
    if (g_pControlSet) g_pControlSet->Keep(pCtrl);
    CWnd::MapForeign(pCtrl);
    // Also when it is the parent already: the call brings the static to the top of its siblings.
    if (bStatic) ::SetParent(pCtrl->m_hWnd, pParent->m_hWnd);
    if (!bPlaced) {
        ::MoveWindow(pCtrl->m_hWnd, rc.left, rc.top, cx, cy, TRUE);
        ::SetWindowLongPtrW(pCtrl->m_hWnd, GWLP_ID, nId);
    }
    SetBackgroundImage(pCtrl, pBackground ? pBackground : SkinImage(kCanvasImage),
                       pOrigin ? pOrigin : g_pBackgroundOrigin);
    return pCtrl;
}

POINT Offset(int x, int y) { return {CDpiScaler::X(x), CDpiScaler::Y(y)}; }

void Images(CWnd* pCtrl, int nGroup, std::initializer_list<UINT> ids)
{
    int state = 0;
    for (UINT id : ids) SetGdiImage(pCtrl, nGroup, state++, SkinImage(id));
}

void Bitmaps(CWnd* pCtrl, int nGroup, std::initializer_list<UINT> ids)
{
    int state = 0;
    for (UINT id : ids) SetGdiPlusImage(pCtrl, nGroup, state++, SkinBitmap(id));
}

// The style every static has unless its role says otherwise.
void LabelStyle(CWnd* pCtrl)
{
    SetGdiImage(pCtrl, 0, 0, SkinImage(kClearPixel));
    SetTextParamer(pCtrl, 0, kLabelText, nullptr, SkinFont(g_fontNormal), DT_RIGHT | DT_WORDBREAK);
}

void RightToLeft(CWnd* pCtrl)
{
    if (!g_bRtlLayout) return;
    const LONG_PTR ex = ::GetWindowLongPtrW(pCtrl->m_hWnd, GWL_EXSTYLE);
    ::SetWindowLongPtrW(pCtrl->m_hWnd, GWL_EXSTYLE, ex | WS_EX_LAYOUTRTL | WS_EX_RTLREADING);
}

CWnd* Show(CWnd* pCtrl)
{
    if (pCtrl && !g_bBuildHidden) ::ShowWindow(pCtrl->m_hWnd, SW_SHOW);
    return pCtrl;
}

// The checked or clear look of check boxes and radio buttons.
void CheckTexts(CWnd* pCtrl)
{
    POINT offset = Offset(30, 3);
    SetTextParamer(pCtrl, 0, kTextColour, &offset, SkinFont(g_fontNormal), DT_WORDBREAK);
    SetTextParamer(pCtrl, 1, kDisabledText, &offset, SkinFont(g_fontNormal), DT_WORDBREAK);
}

// Track, filled part and thumb of the horizontal sliders.
CWnd* HorizontalSlider(CWnd* pParent, int nId, Rect design, UINT track, UINT trackOff, UINT fill, UINT fillOff)
{
    CWnd* pCtrl = Create(CreateSliderAt, CRVGUI_SLIDER_HORIZONTAL, pParent, nId, design, nullptr, nullptr);
    if (!pCtrl) return nullptr;
    Bitmaps(pCtrl, 0, {track, trackOff});
    Bitmaps(pCtrl, 2, {fill, fillOff});
    Bitmaps(pCtrl, 3, {2038, 2039, 2038, 2038});
    POINT offset = g_ptSliderTrackOffset;
    for (auto [group, state] : {std::pair{0, 0}, {0, 1}, {2, 0}, {2, 1}})
        SetImageParamer(pCtrl, group, state, &offset, 0, 255);
    return pCtrl;
}

}  // namespace

const bool& g_bRtlLayout = g_bRtl;

void CControlSet::Keep(CWnd* pControl)
{
    if (pControl) m_controls.push_back({pControl, pControl->m_hWnd});
}

void CControlSet::UnmapAll()
{
    for (const Entry& e : m_controls) CWnd::UnmapForeign(e.hWnd, e.pControl);
}

void CControlSet::DeleteAll()
{
    UnmapAll();
    for (const Entry& e : m_controls) delete e.pControl;
    m_controls.clear();
}

CLayoutScope::CLayoutScope(HWND hWnd, POINT* pBackgroundOrigin, CControlSet* pControls)
    : m_pPrevOrigin(g_pBackgroundOrigin), m_bPrevRtl(g_bRtl), m_pPrevControls(g_pControlSet)
{
    g_pBackgroundOrigin = pBackgroundOrigin;
    g_pControlSet = pControls;
    g_bRtl = hWnd && (::GetWindowLongPtrW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

CLayoutScope::~CLayoutScope()
{
    g_pBackgroundOrigin = m_pPrevOrigin;
    g_bRtl = m_bPrevRtl;
    g_pControlSet = m_pPrevControls;
}

CDisabledBuildScope::CDisabledBuildScope(HWND hPage, std::initializer_list<int> keepEnabled)
    : m_hPrevPage(g_hDisabledPage), m_prevKept(g_keptEnabled)
{
    g_hDisabledPage = hPage;
    g_keptEnabled = keepEnabled;
}

CDisabledBuildScope::~CDisabledBuildScope()
{
    g_hDisabledPage = m_hPrevPage;
    g_keptEnabled = m_prevKept;
}

CHiddenBuildScope::CHiddenBuildScope(bool bHidden) : m_bPrevHidden(g_bBuildHidden) { g_bBuildHidden = bHidden; }

CHiddenBuildScope::~CHiddenBuildScope() { g_bBuildHidden = m_bPrevHidden; }

CWnd* AddCheckBox(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground, POINT* pOrigin)
{
    CWnd* pCtrl = Create(CreateButtonAt, CRVGUI_CHECK_BOX, pParent, nId, {x, y, cx, cy}, pBackground, pOrigin);
    if (!pCtrl) return nullptr;
    Images(pCtrl, 1, {2007, 2008, 2010, 2011, 2009});
    Images(pCtrl, 2, {2002, 2003, 2005, 2006, 2004});
    CheckTexts(pCtrl);
    return Show(pCtrl);
}

CWnd* AddRadioButton(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage*, POINT*)
{
    CWnd* pCtrl = Create(CreateButtonAt, CRVGUI_RADIO_BUTTON, pParent, nId, {x, y, cx, cy}, nullptr, nullptr);
    if (!pCtrl) return nullptr;
    Images(pCtrl, 1, {2016, 2017, 2019, 2020, 2018});
    Images(pCtrl, 2, {2012, 2013, 2014, 2015});
    CheckTexts(pCtrl);
    return Show(pCtrl);
}

CWnd* StartRadioGroup(CWnd* pRadio)
{
    if (pRadio && pRadio->m_hWnd) {
        const LONG style = ::GetWindowLongW(pRadio->m_hWnd, GWL_STYLE);
        ::SetWindowLongW(pRadio->m_hWnd, GWL_STYLE, style | WS_GROUP);
    }
    return pRadio;
}

CWnd* AddDeletePresetButton(CWnd* pParent, int, int, int y, int, int, CImage* pBackground, POINT*)
{
    CWnd* pCtrl =
        Create(CreateButtonAt, CRVGUI_PUSH_BUTTON, pParent, IDC_DELETE_PRESET, {460, y, 38, 32}, pBackground, nullptr);
    if (!pCtrl) return nullptr;
    Images(pCtrl, 0, {2021, 2022, 2023, 2024});
    // A picture button: screen readers get what its question dialog is called.
    SetAccessibleName(pCtrl, LoadUiString(IDS_DELETE_PRESET_TITLE));
    return Show(pCtrl);
}

CWnd* AddSavePresetButton(CWnd* pParent, int, int, int y, int, int, CImage* pBackground, POINT*)
{
    CWnd* pCtrl =
        Create(CreateButtonAt, CRVGUI_PUSH_BUTTON, pParent, IDC_SAVE_PRESET, {503, y, 38, 32}, pBackground, nullptr);
    if (!pCtrl) return nullptr;
    Images(pCtrl, 0, {2058, 2059, 2060, 2061});
    SetAccessibleName(pCtrl, LoadUiString(IDS_SAVE_SETTINGS));
    return Show(pCtrl);
}

CWnd* AddPresetCombo(CWnd* pParent, int, int, int y, int, int, CImage* pBackground, POINT*)
{
    CWnd* pCtrl = Create(ComboBoxAt, CRVGUI_COMBO_DROPDOWN_LIST, pParent, IDC_PRESET_LIST, {150, y, 300, 300},
                         pBackground, nullptr);
    if (!pCtrl) return nullptr;
    Images(pCtrl, 0, {2025, 2026});
    const UINT single = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    SetTextParamer(pCtrl, 0, 0x3A3A3A, nullptr, SkinFont(g_fontNormal), single | DT_END_ELLIPSIS);
    SetTextParamer(pCtrl, 1, kDisabledText, nullptr, SkinFont(g_fontNormal), single);
    SetTextParamer(pCtrl, 4, 0xFFFFFF, nullptr, SkinFont(g_fontNormal), single | DT_END_ELLIPSIS);
    SetTextParamer(pCtrl, 5, 0xCC8700, nullptr, SkinFont(g_fontNormal), single);
    ComboBoxSetItemWidth(pCtrl, CDpiScaler::X(236));
    ::SendMessageW(pCtrl->m_hWnd, CB_SETITEMHEIGHT, 0, CDpiScaler::Y(26));
    RightToLeft(pCtrl);
    return Show(pCtrl);
}

CWnd* AddSwitch(CWnd* pParent, int nId, int x, int y, int, int, CImage* pBackground, POINT*)
{
    CWnd* pCtrl = Create(CreateButtonAt, CRVGUI_SWITCH, pParent, nId, {x, y, 72, 19}, pBackground, nullptr);
    if (!pCtrl) return nullptr;
    // The switch keeps its own orientation: right-to-left has images of its own.
    SetGdiImage(pCtrl, 1, 0, SkinImage(g_bRtlLayout ? 2062 : 2027));
    SetGdiImage(pCtrl, 2, 0, SkinImage(g_bRtlLayout ? 2063 : 2028));
    SetImageParamer(pCtrl, 1, 1, nullptr, 0, 100);
    POINT none = {0, 0};
    SetTextParamer(pCtrl, 0, 0xFFFFFF, &none, SkinFont(g_fontNormal), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return Show(pCtrl);
}

CWnd* AddDialogButton(CWnd* pParent, int nId, int x, int, int, int, CImage* pBackground, POINT* pOrigin,
                      const wchar_t* pszCaption)
{
    CWnd* pCtrl = Create(CreateButtonAt, CRVGUI_PUSH_BUTTON, pParent, nId, {x, 205, 160, 35}, pBackground, pOrigin);
    if (!pCtrl) return nullptr;
    Images(pCtrl, 0, {2029, 2030, 2031, 2032});
    const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    SetTextParamer(pCtrl, 0, kTextColour, nullptr, SkinFont(g_fontNormal), centred);
    SetTextParamer(pCtrl, 1, kDisabledText, nullptr, SkinFont(g_fontNormal), centred);
    ::SetWindowTextW(pCtrl->m_hWnd, pszCaption ? pszCaption : L"");
    RightToLeft(pCtrl);
    return Show(pCtrl);
}

CWnd* AddTextLabel(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground, POINT* pOrigin)
{
    CWnd* pCtrl = Create(CreateStaticAt, CRVGUI_STATIC_PLAIN, pParent, nId, {x, y, cx, cy}, pBackground, pOrigin, true);
    if (!pCtrl) return nullptr;
    LabelStyle(pCtrl);
    RightToLeft(pCtrl);
    return Show(pCtrl);
}

CWnd* AddLargePicture(CWnd* pParent, int, int x, int y, int, int, CImage*, POINT*)
{
    CWnd* pCtrl =
        Create(CreateStaticAt, CRVGUI_STATIC_PLAIN, pParent, -1, {x, y, 271, 225}, nullptr, nullptr, true, false);
    if (!pCtrl) return nullptr;
    LabelStyle(pCtrl);
    RightToLeft(pCtrl);
    return Show(pCtrl);
}

CWnd* AddSlider(CWnd* pParent, int nId, int x, int y, int, int, CImage*, POINT*, bool bCentred)
{
    CWnd* pCtrl = HorizontalSlider(pParent, nId, {x, y, 301, 28}, 2034, 2035, 2033, 2037);
    if (!pCtrl) return nullptr;
    if (bCentred) {
        SliderSetRange(pCtrl, -50, 50);
        SliderUpperStartPos(pCtrl, CDpiScaler::X(150));
    }
    SliderSetPos(pCtrl, 0);
    return Show(pCtrl);
}

CWnd* AddShortSlider(CWnd* pParent, int nId, int, int y, int, int, CImage*, POINT*)
{
    CWnd* pCtrl = HorizontalSlider(pParent, nId, {140, y, 126, 28}, 2049, 2050, 2051, 2052);
    SliderSetPos(pCtrl, 0);
    return Show(pCtrl);
}

CWnd* AddMediumSlider(CWnd* pParent, int nId, int x, int y, int, int, CImage*, POINT*)
{
    CWnd* pCtrl = HorizontalSlider(pParent, nId, {x, y, 201, 28}, 2053, 2054, 2055, 2056);
    SliderSetPos(pCtrl, 0);
    return Show(pCtrl);
}

CWnd* AddBandSlider(CWnd* pParent, int nId, int x, int, int, int, CImage* pBackground, POINT*)
{
    CWnd* pCtrl = Create(CreateSliderAt, CRVGUI_SLIDER_VERTICAL, pParent, nId, {x, 160, 11, 195}, pBackground, nullptr);
    if (!pCtrl) return nullptr;
    Bitmaps(pCtrl, 0, {2041, 2042});
    Bitmaps(pCtrl, 2, {2040, 2043});
    Bitmaps(pCtrl, 3, {2038, 2039, 2038, 2038});
    POINT none = {0, 0};
    for (auto [group, state] : {std::pair{0, 0}, {2, 0}, {2, 1}, {3, 2}, {3, 3}})
        SetImageParamer(pCtrl, group, state, &none, 0, 255);
    SliderSetPos(pCtrl, 0);
    return Show(pCtrl);
}

CWnd* AddSeparator(CWnd* pParent, int, int x, int y, int, int, CImage*, POINT*)
{
    CWnd* pCtrl = Create(CreateStaticAt, CRVGUI_STATIC_PLAIN, pParent, -1, {x, y, 635, 2}, nullptr, nullptr, true);
    if (!pCtrl) return nullptr;
    LabelStyle(pCtrl);
    SetGdiImage(pCtrl, 0, 0, SkinImage(2001));
    RightToLeft(pCtrl);
    return Show(pCtrl);
}

CWnd* AddWideSeparator(CWnd* pParent, int, int, int y, int, int, CImage*, POINT*)
{
    CWnd* pCtrl = Create(CreateStaticAt, CRVGUI_STATIC_PLAIN, pParent, -1, {1, y, 653, 2}, nullptr, nullptr, true);
    if (!pCtrl) return nullptr;
    LabelStyle(pCtrl);
    SetGdiImage(pCtrl, 0, 0, SkinImage(2057));
    RightToLeft(pCtrl);
    return Show(pCtrl);
}

CWnd* AddTitleLabel(CWnd* pParent, int, int, int, int, int, CImage*, POINT*)
{
    CWnd* pCtrl =
        Create(CreateStaticAt, CRVGUI_STATIC_PLAIN, pParent, IDC_TEXT_LABEL, {0, 37, 580, 20}, nullptr, nullptr, true);
    if (!pCtrl) return nullptr;
    SetGdiImage(pCtrl, 0, 0, SkinImage(kClearPixel));
    SetTextParamer(pCtrl, 0, 0xFFFFFF, nullptr, SkinFont(g_fontTitle), DT_WORDBREAK);
    RightToLeft(pCtrl);
    return Show(pCtrl);
}

CWnd* AddLogoImage(CWnd* pParent, int, int, int, int, int, CImage*, POINT*, int nLogo)
{
    struct Logo {
        Rect rect;
        UINT image;
    };
    static const Logo kLogos[] = {
        // clang-format off
        {{0, 0, 187, 27}, 2044}, {{0, 0, 187, 27}, 1833},  {{0, 0, 170, 27}, 2065}, {{20, 15, 410, 31}, 2075},
        {{575, 15, 61, 61}, 2076}, {{0, 0, 206, 27}, 2066}, {{0, 0, 206, 27}, 2070},
        // clang-format on
    };
    if (nLogo < 1 || nLogo > 7) return nullptr;
    const Logo& logo = kLogos[nLogo - 1];
    return AddPicture(pParent, -1, logo.rect.x, logo.rect.y, logo.rect.cx, logo.rect.cy, SkinImage(logo.image));
}

CWnd* AddPicture(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pImage)
{
    CWnd* pCtrl = Create(CreateStaticAt, CRVGUI_STATIC_PLAIN, pParent, nId, {x, y, cx, cy}, nullptr, nullptr, true);
    if (!pCtrl) return nullptr;
    LabelStyle(pCtrl);
    SetGdiImage(pCtrl, 0, 0, pImage);
    RightToLeft(pCtrl);
    return Show(pCtrl);
}

CWnd* AddNameEdit(CWnd* pParent, int, int, int, int, int, CImage* pBackground, POINT* pOrigin)
{
    CWnd* pCtrl =
        Create(EditAt, CRVGUI_EDIT_SINGLE_LINE, pParent, IDC_QUERY_NAME, {57, 85, 365, 27}, pBackground, pOrigin);
    if (!pCtrl) return nullptr;
    POINT offset = Offset(10, 6);
    SetTextParamer(pCtrl, 0, kTextColour, &offset, SkinFont(g_fontLarge), DT_NOPREFIX);
    ::SetWindowLongPtrW(pCtrl->m_hWnd, GWL_STYLE, ::GetWindowLongPtrW(pCtrl->m_hWnd, GWL_STYLE) | ES_AUTOHSCROLL);
    const int margin = CDpiScaler::X(10);
    ::SendMessageW(pCtrl->m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
    RightToLeft(pCtrl);
    return Show(pCtrl);
}

CWnd* AddCaption(CWnd* pParent, int, int x, int y, int cx, int cy, CImage* pBackground, POINT* pOrigin,
                 const wchar_t* pszText, bool bBold)
{
    CWnd* pCtrl = Create(CreateStaticAt, CRVGUI_STATIC_PLAIN, pParent, -1, {x, y, cx, cy}, pBackground, pOrigin, true);
    if (!pCtrl) return nullptr;
    SetGdiImage(pCtrl, 0, 0, SkinImage(kClearPixel));
    SetTextParamer(pCtrl, 0, kTextColour, nullptr, bBold ? SkinFont(g_fontBold) : SkinFont(g_fontNormal), DT_WORDBREAK);
    ::SetWindowTextW(pCtrl->m_hWnd, pszText ? pszText : L"");
    RightToLeft(pCtrl);
    return Show(pCtrl);
}

void SetSpeakerPicture(CWnd* pPicture, int nLayout, int nIndex)
{
    UINT first = 0;
    int count = 0;
    switch (nLayout) {
    case 4:
        first = 1943;
        count = 4;
        break;
    case 6:
        first = 1947;
        count = 6;
        break;
    case 8:
        first = 1953;
        count = 7;
        break;
    default: return;
    }
    if (!pPicture || nIndex < 0 || nIndex >= count) return;
    SetGdiImage(pPicture, 0, 0, SkinImage(first + static_cast<UINT>(nIndex)));
    ::InvalidateRect(pPicture->m_hWnd, nullptr, TRUE);
}
