#include "ui_text.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "afx/afxreg.h"
#include "afx/afxwin.h"
#include "settings/registry_layout.h"
#include "skin/language_rule.h"
#include "skin/string_fallbacks.h"

namespace {

constexpr LANGID kEnglishUs = kEnglishUsLanguage;

LANGID QueryThreadUiLanguage() { return ::GetThreadUILanguage(); }

ThreadUiLanguageQuery g_pfnThreadLanguage = QueryThreadUiLanguage;
// Set once "LangID%d" (or a caller) chose the language; until then the thread's decides.
bool g_bLanguageFixed = false;
LANGID g_fixedLanguage = kEnglishUsLanguage;

std::map<std::wstring, UINT>& EnglishNames()
{
    static std::map<std::wstring, UINT> names;
    return names;
}

struct StringBlock {
    const WORD* data = nullptr;
    DWORD size = 0;  // in WORDs
};

StringBlock FindBlock(HINSTANCE hInstance, UINT nId, LANGID language)
{
    StringBlock block;
    HRSRC hRes = ::FindResourceExW(hInstance, RT_STRING, MAKEINTRESOURCEW((nId >> 4) + 1), language);
    if (!hRes) return block;
    HGLOBAL hLoaded = ::LoadResource(hInstance, hRes);
    block.data = hLoaded ? static_cast<const WORD*>(::LockResource(hLoaded)) : nullptr;
    block.size = block.data ? ::SizeofResource(hInstance, hRes) / sizeof(WORD) : 0;
    return block;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param)
{
    reinterpret_cast<std::vector<unsigned short>*>(param)->push_back(language);
    return TRUE;
}

// The languages that hold the block: resources do not change while the module is loaded.
const std::vector<unsigned short>& BlockLanguages(HINSTANCE hInstance, UINT block)
{
    static std::map<std::pair<HINSTANCE, UINT>, std::vector<unsigned short>> cache;
    auto [it, added] = cache.try_emplace({hInstance, block});
    if (added)
        ::EnumResourceLanguagesW(hInstance, RT_STRING, MAKEINTRESOURCEW(block), CollectLanguage,
                                 reinterpret_cast<LONG_PTR>(&it->second));
    return it->second;
}

// The block of the table the language reads. The choice is made here rather than by the
// loader, whose own fallback takes any table of the same primary language, whatever its
// script; and only a language that holds the block is asked for, for the same reason.
StringBlock FindBlockWithFallback(HINSTANCE hInstance, UINT nId, LANGID language)
{
    const UINT block = (nId >> 4) + 1;
    const std::vector<unsigned short>& languages = BlockLanguages(hInstance, block);
    const LANGID chosen = ChooseStringTable(language, languages.data(), languages.size());
    if (std::find(languages.begin(), languages.end(), chosen) == languages.end()) return StringBlock();
    return FindBlock(hInstance, nId, chosen);
}

// The string at `nId` within its block: sixteen counted strings, read within the block's size.
CString StringInBlock(const StringBlock& block, UINT nId)
{
    DWORD pos = 0;
    for (UINT i = 0; i < (nId & 15); ++i) {
        if (pos >= block.size) return CString();
        pos += 1 + block.data[pos];
    }
    if (pos >= block.size) return CString();
    const DWORD length = block.data[pos];
    if (pos + 1 + length > block.size) return CString();
    return CString(reinterpret_cast<const wchar_t*>(block.data + pos + 1), static_cast<int>(length));
}

void BuildEnglishNameMap()
{
    auto& names = EnglishNames();
    if (!names.empty()) return;
    auto add = [&](UINT first, UINT last) {
        for (UINT id = first; id <= last; ++id) {
            const CString text = LoadTableString(id, kEnglishUs);
            if (!text.IsEmpty()) names[text.str()] = id;
        }
    };
    add(1100, 1133);
    add(1818, 1820);
    add(1850, 1859);
}

}  // namespace

LANGID UiLanguage() { return g_bLanguageFixed ? g_fixedLanguage : g_pfnThreadLanguage(); }

bool IsUiLanguageFixed() { return g_bLanguageFixed; }

void FollowThreadUiLanguage() { g_bLanguageFixed = false; }

ThreadUiLanguageQuery SetThreadUiLanguageQuery(ThreadUiLanguageQuery query)
{
    const ThreadUiLanguageQuery previous = g_pfnThreadLanguage;
    g_pfnThreadLanguage = query ? query : QueryThreadUiLanguage;
    return previous;
}

void SetUiLanguage(LANGID language)
{
    g_fixedLanguage = language;
    g_bLanguageFixed = true;
    // Windows follows the thread language in its own loader; kept in step for it.
    ::SetThreadUILanguage(language);
}

void ApplyUiLanguage()
{
    BuildEnglishNameMap();
    CRegKey key;
    if (key.Open(HKEY_CURRENT_USER, kGeneralKeyPath, KEY_READ) != ERROR_SUCCESS) return;
    DWORD value = 0;
    if (key.QueryDWORDValue(L"LangID%d", value, true) == ERROR_SUCCESS) SetUiLanguage(LOWORD(value));
}

CString LoadTableString(UINT nId, LANGID language)
{
    const StringBlock block = FindBlockWithFallback(AfxGetResourceHandle(), nId, language);
    return block.data ? StringInBlock(block, nId) : CString();
}

CString LoadUiString(UINT nId)
{
    CString text = LoadTableString(nId, UiLanguage());
    if (text.IsEmpty())
        if (const wchar_t* fallback = BuiltInFallback(nId)) text = fallback;
    return text;
}

UINT EnglishNameId(const CString& strEnglishName)
{
    const auto& names = EnglishNames();
    auto it = names.find(strEnglishName.str());
    return it == names.end() ? 0 : it->second;
}
