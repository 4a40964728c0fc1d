// Which face, sizes and weights the skin's fonts get. No Windows header: the choice is made
// apart from the font enumeration that finds out whether the product's face is installed.
#pragma once

struct SkinFontSpec {
    int points;
    int weight;
};

struct SkinFontChoice {
    const wchar_t* face;
    SkinFontSpec normal, title, bold, large;
};

// Whether a full name from the font enumeration is the product's own face: exact, letter
// case included.
bool IsCustomFaceFullName(const wchar_t* fullName);

// The product's own face is used when it is installed, except for a Korean interface
// (any Korean sublanguage, since all of them read the Korean table).
bool CustomFaceUsable(bool customFaceInstalled, unsigned short language);

// The interface face, or the product's face with its own sizes for the normal and title fonts.
SkinFontChoice ChooseSkinFonts(bool customFaceInstalled, unsigned short language);
