// The skin all panels share while any lives: scale factors, images, fonts and one metric.
#pragma once

#include <windows.h>

#include "afx/afxgdi.h"

extern int g_nSkinUsers;
extern CFont g_fontNormal;
extern CFont g_fontTitle;
extern CFont g_fontBold;
extern CFont g_fontLarge;
// Where horizontal slider tracks sit in their control: (0, int(9 × sy)).
extern POINT g_ptSliderTrackOffset;

// The first panel computes the scale, loads the images and creates the fonts; later ones
// only count themselves. Images and fonts kept from the last page serve again where the scale
// (and, for the fonts, the language) is the same.
void InitSharedSkin(HWND hPanel);
// The last panel to release frees the GDI+ bitmaps at once and the images and fonts a few
// seconds later, unless another panel comes first.
void ReleaseSharedSkin();
// Frees what the last panel left at once (nothing while a panel holds the skin).
void EndSkinGracePeriod();
bool IsSkinGracePeriodRunning();
// When the module is unloaded: stops the timer and frees what the last panel left.
void ReleaseSkinAtUnload();

// The product's own face is used when it is installed, except for Korean.
bool IsCustomFontUsable(HWND hWnd, LANGID language);

// The skin of pages on a monitor of another DPI than the one the shared skin above is built
// for: scale factors, images and fonts of their own, shared by the pages at that DPI and freed
// with the last of them.
struct CSkinSet;
CSkinSet* AcquireSkinSet(HWND hPanel, int nDpi);
void ReleaseSkinSet(CSkinSet* pSet);
// The DPI the shared skin is built for.
int SharedSkinDpi();
// Makes a set the one the builders, image lookups and scale factors use (null: the shared
// skin); returns the one before.
CSkinSet* ActivateSkinSet(CSkinSet* pSet);
// The font in use in the role of one of the four shared fonts.
CFont* SkinFont(CFont& role);
// The pages' messages and the host's calls run with the page's own set in use.
class CSkinSetScope {
public:
    explicit CSkinSetScope(CSkinSet* pSet) : m_pPrevious(ActivateSkinSet(pSet)) {}
    ~CSkinSetScope() { ActivateSkinSet(m_pPrevious); }
    CSkinSetScope(const CSkinSetScope&) = delete;
    CSkinSetScope& operator=(const CSkinSetScope&) = delete;

private:
    CSkinSet* m_pPrevious;
};
