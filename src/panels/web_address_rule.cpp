#include "web_address_rule.h"

#include <cwctype>

const wchar_t kDefaultProductWebPage[] = L"https://www.kelvar-audio.example/vexaaudio/";

namespace {

bool StartsWithNoCase(const std::wstring& s, const wchar_t* prefix, size_t* pLength)
{
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size() || static_cast<wchar_t>(std::towlower(s[i])) != prefix[i]) return false;
    }
    *pLength = i;
    return true;
}

// Characters a web address never holds unescaped, and that a shell would read as more than
// one argument or a quoted path.
bool IsForbidden(wchar_t c)
{
    return c <= 0x20 || c == 0x7F || c == L'"' || c == L'<' || c == L'>' || c == L'\\' || c == L'^' || c == L'`' ||
           c == L'{' || c == L'|' || c == L'}';
}

}  // namespace

bool IsWebAddress(const std::wstring& address)
{
    if (address.size() > 2048) return false;
    size_t scheme = 0;
    if (!StartsWithNoCase(address, L"https://", &scheme) && !StartsWithNoCase(address, L"http://", &scheme))
        return false;
    // A host: at least one character before the path, query or fragment.
    if (scheme >= address.size() || address[scheme] == L'/' || address[scheme] == L'?' || address[scheme] == L'#')
        return false;
    for (wchar_t c : address)
        if (IsForbidden(c)) return false;
    return true;
}

std::wstring ProductWebPage(const std::wstring& configured)
{
    return IsWebAddress(configured) ? configured : std::wstring(kDefaultProductWebPage);
}
