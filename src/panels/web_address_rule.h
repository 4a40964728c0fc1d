// Which addresses the logo link may open: web addresses only, so that no registry value can
// make a panel start a program or open a file. No Windows header.
#pragma once

#include <string>

// The address the link opens when the setting gives none (or none that may be opened).
extern const wchar_t kDefaultProductWebPage[];

// True for an "http://" or "https://" address (scheme in any letter case) with a host, no
// spaces, control characters or quotes, and at most 2048 characters.
bool IsWebAddress(const std::wstring& address);

// The configured address when it may be opened, else the default.
std::wstring ProductWebPage(const std::wstring& configured);
