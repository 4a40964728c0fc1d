// CString: the wide string of the layer, on top of std::wstring.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const wchar_t* psz) : m_str(psz ? psz : L"") {}
    CString(const wchar_t* pch, int nLength)
        : m_str(pch ? std::wstring(pch, nLength > 0 ? nLength : 0) : std::wstring())
    {
    }
    CString(const std::wstring& s) : m_str(s) {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    operator const wchar_t*() const { return m_str.c_str(); }
    const wchar_t* GetString() const { return m_str.c_str(); }
    const std::wstring& str() const { return m_str; }
    wchar_t GetAt(int i) const { return m_str.at(static_cast<size_t>(i)); }

    CString& operator=(const wchar_t* psz)
    {
        m_str = psz ? psz : L"";
        return *this;
    }
    CString& operator+=(const CString& s)
    {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(const wchar_t* psz)
    {
        if (psz) m_str += psz;
        return *this;
    }
    CString& operator+=(wchar_t ch)
    {
        m_str += ch;
        return *this;
    }
    friend CString operator+(CString a, const CString& b)
    {
        a += b;
        return a;
    }
    friend CString operator+(CString a, const wchar_t* b)
    {
        a += b;
        return a;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_str != b.m_str; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_str == (b ? b : L""); }
    friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }

    // Index of ch at or after nStart, or -1.
    int Find(wchar_t ch, int nStart = 0) const;
    int Find(const wchar_t* psz, int nStart = 0) const;
    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    // Ordinal comparison after folding case the way the system does for the user's locale.
    int CompareNoCase(const wchar_t* psz) const;
    CString& Trim();

    void Format(const wchar_t* pszFormat, ...);
    void FormatV(const wchar_t* pszFormat, va_list args);
    // Loads a string resource from the current resource instance; false when it is missing or empty.
    BOOL LoadString(UINT nId);

private:
    std::wstring m_str;
};

// The window's text; empty for no window.
CString AfxGetWindowText(HWND hWnd);

// Converts a multi-byte string of the given code page; null gives an empty string.
CString AfxMultiByteToWide(const char* psz, UINT codePage = CP_ACP);
