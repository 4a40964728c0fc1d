// The interface language and the lookup of every shown text by string identifier.
#pragma once

#include <windows.h>

#include "afx/afxstr.h"

// The library's effective user-interface language: the one "LangID%d" fixed, else the thread's
// as it is at each call (a host may switch it while pages live). Every language-dependent
// choice reads this one value (the resource loader's own choice follows the thread language,
// which some systems ignore).
LANGID UiLanguage();
// Fixes the language, as "LangID%d" does, for the rest of the process.
void SetUiLanguage(LANGID language);
bool IsUiLanguageFixed();
// The thread's language decides again.
void FollowThreadUiLanguage();
// How the thread's language is asked for; null restores the system's own query. A test stands
// in for a host that switches it (some systems never change what the system query answers).
using ThreadUiLanguageQuery = LANGID (*)();
ThreadUiLanguageQuery SetThreadUiLanguageQuery(ThreadUiLanguageQuery query);

// Builds the English-name map once, then applies "LangID%d" of the user's general key.
void ApplyUiLanguage();

// The text of `nId` in the effective language; a language without a table reads the table of
// its own script (ChooseStringTable), else English. An empty text takes the built-in fallback
// of the few texts the panels cannot do without.
CString LoadUiString(UINT nId);
// The text as the table of exactly `language` (or its fallbacks) holds it, without built-ins.
CString LoadTableString(UINT nId, LANGID language);

// The string identifier of a factory preset's English name, or 0.
UINT EnglishNameId(const CString& strEnglishName);
