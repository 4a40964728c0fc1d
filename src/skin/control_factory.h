// The control builders: one per control role of the skin. Each takes a rectangle in design
// units, creates the control through the skinned-control library, hands it the role's images,
// colours, fonts and text formats from the shared skin, and shows it.
//
// Every builder takes (parent, id, x, y, width, height, background, origin); a role that fixes
// some of these ignores the ones passed (the table of roles below says which). Background and
// origin, where a role takes them, replace the canvas and the panel's origin when not null.
// A builder returns null when the library could not create the control.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

#include "afx/afximage.h"
#include "afx/afxwin.h"

// The controls a panel made, owned by it: deleted with it, and taken out of this module's
// handle map as soon as their windows go.
class CControlSet {
public:
    CControlSet() = default;
    ~CControlSet() { DeleteAll(); }
    CControlSet(const CControlSet&) = delete;
    CControlSet& operator=(const CControlSet&) = delete;

    void Keep(CWnd* pControl);
    // Before the panel's children are destroyed: no stale handle may stay in the map.
    void UnmapAll();
    void DeleteAll();
    size_t size() const { return m_controls.size(); }

private:
    struct Entry {
        CWnd* pControl;
        HWND hWnd;
    };
    std::vector<Entry> m_controls;
};

// The layout in progress, as a CLayoutScope published it: the builders read it.
extern const bool& g_bRtlLayout;  // the window being built is mirrored

class CLayoutScope {
public:
    CLayoutScope(HWND hWnd, POINT* pBackgroundOrigin, CControlSet* pControls);
    ~CLayoutScope();
    CLayoutScope(const CLayoutScope&) = delete;
    CLayoutScope& operator=(const CLayoutScope&) = delete;

private:
    POINT* m_pPrevOrigin;
    bool m_bPrevRtl;
    CControlSet* m_pPrevControls;
};

// While one naming a page lives, the buttons, sliders and labels the builders make on that page
// are made disabled, but for the identifiers kept: a page whose effects are off disables all
// but its master switch at its first refresh, which then finds them so.
class CDisabledBuildScope {
public:
    CDisabledBuildScope(HWND hPage, std::initializer_list<int> keepEnabled);
    ~CDisabledBuildScope();
    CDisabledBuildScope(const CDisabledBuildScope&) = delete;
    CDisabledBuildScope& operator=(const CDisabledBuildScope&) = delete;

private:
    HWND m_hPrevPage;
    std::vector<int> m_prevKept;
};

// While one that hides lives, the builders leave what they make hidden: a layout that is about
// to hide a control makes it so, rather than showing it and hiding it again.
class CHiddenBuildScope {
public:
    explicit CHiddenBuildScope(bool bHidden);
    ~CHiddenBuildScope();
    CHiddenBuildScope(const CHiddenBuildScope&) = delete;
    CHiddenBuildScope& operator=(const CHiddenBuildScope&) = delete;

private:
    bool m_bPrevHidden;
};

CWnd* AddCheckBox(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground = nullptr,
                  POINT* pOrigin = nullptr);
// Always on the default background.
CWnd* AddRadioButton(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* = nullptr, POINT* = nullptr);
// Marks the first radio of a group (WS_GROUP): the keyboard reaches the group once, and its
// arrows move within it. Returns the radio.
CWnd* StartRadioGroup(CWnd* pRadio);
// Fixed: id IDC_DELETE_PRESET, x 460, size 38 x 32.
CWnd* AddDeletePresetButton(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground = nullptr,
                            POINT* = nullptr);
// Fixed: id IDC_SAVE_PRESET, x 503, size 38 x 32.
CWnd* AddSavePresetButton(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground = nullptr,
                          POINT* = nullptr);
// Fixed: id IDC_PRESET_LIST, x 150, size 300 x 300 (the height with the list dropped down).
CWnd* AddPresetCombo(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground = nullptr,
                     POINT* = nullptr);
// Fixed: size 72 x 19.
CWnd* AddSwitch(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground = nullptr, POINT* = nullptr);
// Fixed: y 205, size 160 x 35.
CWnd* AddDialogButton(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground, POINT* pOrigin,
                      const wchar_t* pszCaption);
CWnd* AddTextLabel(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground = nullptr,
                   POINT* pOrigin = nullptr);
// Fixed: id -1; the size stays 271 x 225 pixels at every scale. The caller sets the picture.
CWnd* AddLargePicture(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* = nullptr, POINT* = nullptr);
// Fixed: size 301 x 28. Centred: range -50 to 50, filled from the middle.
CWnd* AddSlider(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* = nullptr, POINT* = nullptr,
                bool bCentred = false);
// Fixed: x 140, size 126 x 28.
CWnd* AddShortSlider(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* = nullptr, POINT* = nullptr);
// Fixed: size 201 x 28.
CWnd* AddMediumSlider(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* = nullptr, POINT* = nullptr);
// Fixed: y 160, size 11 x 195.
CWnd* AddBandSlider(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground = nullptr,
                    POINT* = nullptr);
// Fixed: id -1, size 635 x 2.
CWnd* AddSeparator(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* = nullptr, POINT* = nullptr);
// Fixed: id -1, x 1, size 653 x 2.
CWnd* AddWideSeparator(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* = nullptr, POINT* = nullptr);
// Fixed: id IDC_TEXT_LABEL, rectangle 0, 37, 580, 20.
CWnd* AddTitleLabel(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* = nullptr, POINT* = nullptr);
// Fixed: id -1; rectangle and image by logo variant 1 to 7.
CWnd* AddLogoImage(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* = nullptr, POINT* = nullptr,
                   int nLogo = 1);
// A picture made as the logos are (label style, right-to-left where the page is), showing
// one image of the skin.
CWnd* AddPicture(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pImage);
// Fixed: id IDC_QUERY_NAME, rectangle 57, 85, 365, 27.
CWnd* AddNameEdit(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground = nullptr,
                  POINT* pOrigin = nullptr);
// Fixed: id -1.
CWnd* AddCaption(CWnd* pParent, int nId, int x, int y, int cx, int cy, CImage* pBackground, POINT* pOrigin,
                 const wchar_t* pszText, bool bBold);

// The speaker-test picture of a channel layout (4, 6 or 8) and index; others change nothing.
void SetSpeakerPicture(CWnd* pPicture, int nLayout, int nIndex);
