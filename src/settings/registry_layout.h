// Registry keys and the interface settings a panel reads when it is constructed.
// The library writes under HKEY_CURRENT_USER only; HKEY_LOCAL_MACHINE is read, never written.
#pragma once

#include <windows.h>

#include "afx/afxstr.h"
#include "settings/settings_path_rules.h"

extern const wchar_t kCodecVendorKeyPath[];  // HKLM
extern const wchar_t kHostKeyPath[];         // HKLM

// HKCU "ShowJackPopup"; 1 when the key or value is missing.
int ReadShowJackPopup();
// Creates the HKCU general key when missing and sets "ShowJackPopup"; false when that failed.
bool WriteShowJackPopup(DWORD value);
// A DWORD of the HKLM general key whose type is not examined; 0 when missing.
int ReadMachineGeneralDword(const wchar_t* pszName);
// A REG_SZ of the HKLM general key; empty when missing, of another type or over 2048 characters.
CString ReadMachineGeneralString(const wchar_t* pszName);
// "VexaAudioGUIType" from the HKLM general key, else from the codec-vendor key, as four
// bytes lowest first; `bytes` keeps what it held when neither has a REG_DWORD value.
void ReadGuiTypeInfo(BYTE bytes[4]);
