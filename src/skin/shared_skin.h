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
