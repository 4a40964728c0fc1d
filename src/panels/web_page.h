// Opening the product's web page from the logo link.
#pragma once

// Opens a web address; the default hands it to the shell's default browser. Tests replace it.
using WebPageOpener = bool (*)(const wchar_t* pszAddress);
#ifdef VEXA_TEST_SEAMS
// Replaces the opener; null restores the default. Returns the one it replaced. The shipped
// DLL always opens the browser.
WebPageOpener SetWebPageOpener(WebPageOpener pOpener);
#endif

// Opens the address of the HKLM setting "ProductWebPage" when it is a web address, else the
// product's default page.
bool OpenProductWebPage();
