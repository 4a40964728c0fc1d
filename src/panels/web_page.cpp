#include "web_page.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "panels/web_address_rule.h"
#include "settings/registry_layout.h"

namespace {

bool ShellOpen(const wchar_t* pszAddress)
{
    // Shown normally: a browser that is not yet running would start hidden with SW_HIDE.
    const auto result =
        reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", pszAddress, nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

// Only the test build can replace the opener.
#ifdef VEXA_TEST_SEAMS
WebPageOpener g_pOpener = ShellOpen;
#else
constexpr WebPageOpener g_pOpener = ShellOpen;
#endif

}  // namespace

#ifdef VEXA_TEST_SEAMS
WebPageOpener SetWebPageOpener(WebPageOpener pOpener)
{
    const WebPageOpener previous = g_pOpener;
    g_pOpener = pOpener ? pOpener : ShellOpen;
    return previous;
}
#endif

bool OpenProductWebPage()
{
    const std::wstring address = ProductWebPage(ReadMachineGeneralString(L"ProductWebPage").str());
    return g_pOpener(address.c_str());
}
