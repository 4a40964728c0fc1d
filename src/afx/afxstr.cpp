#include "afxstr.h"

#include "afxwin.h"

#include <cwchar>
#include <cwctype>
#include <vector>

int CString::Find(wchar_t ch, int nStart) const
{
    if (nStart < 0 || nStart > GetLength()) return -1;
    size_t pos = m_str.find(ch, static_cast<size_t>(nStart));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const wchar_t* psz, int nStart) const
{
    if (!psz || nStart < 0 || nStart > GetLength()) return -1;
    size_t pos = m_str.find(psz, static_cast<size_t>(nStart));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int nCount) const
{
    if (nCount <= 0) return CString();
    return CString(m_str.substr(0, static_cast<size_t>(nCount)));
}

CString CString::Mid(int nFirst) const
{
    if (nFirst < 0) nFirst = 0;
    if (nFirst >= GetLength()) return CString();
    return CString(m_str.substr(static_cast<size_t>(nFirst)));
}

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0) nFirst = 0;
    if (nFirst >= GetLength() || nCount <= 0) return CString();
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

int CString::CompareNoCase(const wchar_t* psz) const { return _wcsicmp(m_str.c_str(), psz ? psz : L""); }

CString& CString::Trim()
{
    size_t first = 0;
    while (first < m_str.size() && iswspace(m_str[first])) ++first;
    size_t last = m_str.size();
    while (last > first && iswspace(m_str[last - 1])) --last;
    m_str = m_str.substr(first, last - first);
    return *this;
}

void CString::Format(const wchar_t* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(const wchar_t* pszFormat, va_list args)
{
    if (!pszFormat) {
        m_str.clear();
        return;
    }
    std::vector<wchar_t> buf(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        int n = _vsnwprintf(buf.data(), buf.size(), pszFormat, copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < buf.size()) {
            m_str.assign(buf.data(), static_cast<size_t>(n));
            return;
        }
        if (buf.size() > (1u << 24)) {
            m_str.clear();
            return;
        }
        buf.resize(buf.size() * 2);
    }
}

BOOL CString::LoadString(UINT nId)
{
    const wchar_t* p = nullptr;
    // With a zero buffer size LoadStringW hands out a pointer into the resource itself.
    int n = ::LoadStringW(AfxGetResourceHandle(), nId, reinterpret_cast<LPWSTR>(&p), 0);
    if (n <= 0 || !p) {
        m_str.clear();
        return FALSE;
    }
    m_str.assign(p, static_cast<size_t>(n));
    return TRUE;
}

CString AfxMultiByteToWide(const char* psz, UINT codePage)
{
    if (!psz || !*psz) return CString();
    int n = MultiByteToWideChar(codePage, 0, psz, -1, nullptr, 0);
    if (n <= 1) return CString();
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, psz, -1, &out[0], n);
    out.resize(static_cast<size_t>(n - 1));
    return CString(out);
}

CString AfxGetWindowText(HWND hWnd)
{
    if (!hWnd) return CString();
    const int len = ::GetWindowTextLengthW(hWnd);
    if (len <= 0) return CString();
    std::wstring text(static_cast<size_t>(len) + 1, L'\0');
    const int got = ::GetWindowTextW(hWnd, &text[0], len + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return CString(text);
}
