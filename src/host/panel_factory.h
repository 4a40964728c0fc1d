// Creates the panel object of the class a catalogue row selects.
#pragma once

#include "afx/afxstr.h"
#include "core/catalogue.h"

class CGuiContainer;

// Null for PanelClass::None.
CGuiContainer* CreatePanelObject(const PanelChoice& choice, const CString& strInit);
