// A key of the current user that every account may only read while the object lives, as an
// administrator's access list makes it; the key's own access list comes back after.
#pragma once

#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

namespace testing_support {

class ReadOnlyKey {
public:
    // Creates the key when it is missing.
    explicit ReadOnlyKey(const std::wstring& path)
    {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_owner,
                            nullptr) != ERROR_SUCCESS)
            return;
        m_original.resize(4096);
        DWORD size = static_cast<DWORD>(m_original.size());
        if (RegGetKeySecurity(m_owner, DACL_SECURITY_INFORMATION, m_original.data(), &size) != ERROR_SUCCESS) return;
        PSECURITY_DESCRIPTOR readOnly = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly,
                                                                  nullptr))
            return;
        m_applied = RegSetKeySecurity(m_owner, DACL_SECURITY_INFORMATION, readOnly) == ERROR_SUCCESS;
        LocalFree(readOnly);
    }
    ~ReadOnlyKey()
    {
        if (m_applied) RegSetKeySecurity(m_owner, DACL_SECURITY_INFORMATION, m_original.data());
        if (m_owner) RegCloseKey(m_owner);
    }
    ReadOnlyKey(const ReadOnlyKey&) = delete;
    ReadOnlyKey& operator=(const ReadOnlyKey&) = delete;

    bool applied() const { return m_applied; }

private:
    // Opened with every right before the list changed, so it can put the old list back.
    HKEY m_owner = nullptr;
    std::vector<BYTE> m_original;
    bool m_applied = false;
};

// A preset writer that refuses the backup of a damaged value and lets every other write through.
inline LONG RefuseBackups(HKEY hKey, const wchar_t* pszName, const BYTE* pData, DWORD nSize)
{
    if (wcsstr(pszName, L".damaged")) return ERROR_ACCESS_DENIED;
    return RegSetValueExW(hKey, pszName, 0, REG_BINARY, pData, nSize);
}

}  // namespace testing_support
