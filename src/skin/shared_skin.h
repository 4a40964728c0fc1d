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
// only count themselves.
void InitSharedSkin(HWND hPanel);
// The last panel to release frees everything; the next one loads it again.
void ReleaseSharedSkin();

// The product's own face is used when it is installed, except for Korean.
bool IsCustomFontUsable(HWND hWnd, LANGID language);
