// CRegKey: an owned registry key, closed by its destructor on every path.
#pragma once

#include <windows.h>

class CRegKey {
public:
    CRegKey() = default;
    ~CRegKey() { Close(); }
    CRegKey(const CRegKey&) = delete;
    CRegKey& operator=(const CRegKey&) = delete;

    // Opens an existing key; never creates one.
    LONG Open(HKEY hParent, const wchar_t* pszSubKey, REGSAM access = KEY_READ)
    {
        Close();
        return ::RegOpenKeyExW(hParent, pszSubKey, 0, access, &m_hKey);
    }
    // Opens the key, creating it (and its missing parents) when it does not exist.
    LONG Create(HKEY hParent, const wchar_t* pszSubKey, REGSAM access = KEY_READ | KEY_WRITE)
    {
        Close();
        return ::RegCreateKeyExW(hParent, pszSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &m_hKey,
                                 nullptr);
    }
    void Close()
    {
        if (m_hKey) ::RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
    bool IsOpen() const { return m_hKey != nullptr; }
    operator HKEY() const { return m_hKey; }

    // A DWORD value counts only when exactly four bytes were read. With bTypeOnly the value
    // must also be of type REG_DWORD; otherwise its type is not examined.
    LONG QueryDWORDValue(const wchar_t* pszName, DWORD& value, bool bTypeOnly = false) const
    {
        if (!m_hKey) return ERROR_INVALID_HANDLE;
        DWORD type = 0, data = 0, size = sizeof(data);
        LONG rc = ::RegQueryValueExW(m_hKey, pszName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
        if (rc != ERROR_SUCCESS) return rc;
        if (size != sizeof(data) || (bTypeOnly && type != REG_DWORD)) return ERROR_INVALID_DATA;
        value = data;
        return ERROR_SUCCESS;
    }
    LONG SetDWORDValue(const wchar_t* pszName, DWORD value) const
    {
        if (!m_hKey) return ERROR_INVALID_HANDLE;
        return ::RegSetValueExW(m_hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }

private:
    HKEY m_hKey = nullptr;
};
