// Built-in English texts for the strings a panel cannot do without. They are used only when
// the string table of the current language gives an empty string for the id, so that the
// preset controls and the question dialog always have captions. No Windows header.
#pragma once

// The built-in text for a string id, or null when the id has none.
const wchar_t* BuiltInFallback(unsigned id);
