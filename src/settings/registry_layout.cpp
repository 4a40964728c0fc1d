#include "registry_layout.h"

#include "afx/afxreg.h"

#include <initializer_list>

const wchar_t kCodecVendorKeyPath[] = L"Software\\Halden";
const wchar_t kHostKeyPath[] = L"Software\\Corvane\\Audio\\GUI_INFORMATION";

namespace {

const wchar_t kShowJackPopup[] = L"ShowJackPopup";
const wchar_t kGuiType[] = L"VexaAudioGUIType";

}  // namespace

int ReadShowJackPopup()
{
    CRegKey key;
    DWORD value = 1;
    if (key.Open(HKEY_CURRENT_USER, kGeneralKeyPath, KEY_READ) == ERROR_SUCCESS)
        key.QueryDWORDValue(kShowJackPopup, value);
    return static_cast<int>(value);
}

bool WriteShowJackPopup(DWORD value)
{
    CRegKey key;
    if (key.Create(HKEY_CURRENT_USER, kGeneralKeyPath, KEY_READ | KEY_WRITE) != ERROR_SUCCESS) return false;
    return key.SetDWORDValue(kShowJackPopup, value) == ERROR_SUCCESS;
}

int ReadMachineGeneralDword(const wchar_t* pszName)
{
    CRegKey key;
    DWORD value = 0;
    if (key.Open(HKEY_LOCAL_MACHINE, kGeneralKeyPath, KEY_READ) == ERROR_SUCCESS) key.QueryDWORDValue(pszName, value);
    return static_cast<int>(value);
}

CString ReadMachineGeneralString(const wchar_t* pszName)
{
    wchar_t buffer[2049];
    DWORD cb = sizeof(buffer);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kGeneralKeyPath, pszName, RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, buffer,
                       &cb) != ERROR_SUCCESS)
        return CString();
    return CString(buffer);
}

void ReadGuiTypeInfo(BYTE bytes[4])
{
    for (const wchar_t* path : {kGeneralKeyPath, kCodecVendorKeyPath}) {
        CRegKey key;
        DWORD value = 0;
        if (key.Open(HKEY_LOCAL_MACHINE, path, KEY_READ) == ERROR_SUCCESS &&
            key.QueryDWORDValue(kGuiType, value, true) == ERROR_SUCCESS) {
            for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
            return;
        }
    }
}
