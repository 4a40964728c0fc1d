// Which string table a language reads when it has none of its own. No Windows header.
#pragma once

#include <cstddef>

constexpr unsigned short kEnglishUsLanguage = 0x0409;

// The table to read for `requested`, given the languages that have one:
//   - its own table;
//   - else a table of the same primary language written in the same script, the neutral
//     sublanguage first, then the default one (Chinese (Singapore) reads Simplified, Serbian
//     Latin reads Croatian, Serbian Cyrillic does not);
//   - else English (United States), or any English table when that one is absent.
// Language-neutral and invariant identifiers read English. The result is kEnglishUsLanguage
// when nothing fits, whether or not such a table exists.
unsigned short ChooseStringTable(unsigned short requested, const unsigned short* available, size_t count);
