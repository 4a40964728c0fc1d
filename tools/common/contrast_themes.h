// Two contrast themes as Windows ships them in spirit (white on black, black on white): the
// system colours they set, for pictures and tests of the contrast look. Wine cannot turn a
// contrast theme on (SPI_SETHIGHCONTRAST), so a caller sets these colours with SetSysColors,
// tells the control library that the theme is on, and puts both back afterwards.
#pragma once

#include <windows.h>

#include <cstring>

struct ContrastTheme {
    const char* name;
    COLORREF window, windowText, highlight, highlightText, grayText, hotLight, btnFace, btnText;
};

inline const ContrastTheme* ContrastThemes(int* count)
{
    static const ContrastTheme themes[] = {
        {"black", RGB(0, 0, 0), RGB(255, 255, 255), RGB(26, 235, 255), RGB(0, 0, 0), RGB(63, 242, 63), RGB(255, 255, 0),
         RGB(0, 0, 0), RGB(255, 255, 255)},
        {"white", RGB(255, 255, 255), RGB(0, 0, 0), RGB(55, 0, 110), RGB(255, 255, 255), RGB(96, 0, 0), RGB(0, 0, 159),
         RGB(255, 255, 255), RGB(0, 0, 0)},
    };
    *count = 2;
    return themes;
}

inline const ContrastTheme* FindContrastTheme(const char* name)
{
    int count = 0;
    const ContrastTheme* themes = ContrastThemes(&count);
    for (int i = 0; i < count; ++i)
        if (name && std::strcmp(themes[i].name, name) == 0) return &themes[i];
    return nullptr;
}

// Sets a theme's system colours while it lives and puts the earlier ones back after, and has
// the control library paint as under a contrast theme (through its override, when loaded).
class ScopedContrastTheme {
public:
    explicit ScopedContrastTheme(const ContrastTheme& theme)
    {
        const COLORREF values[kCount] = {theme.window,   theme.windowText, theme.highlight, theme.highlightText,
                                         theme.grayText, theme.hotLight,   theme.btnFace,   theme.btnText};
        for (int i = 0; i < kCount; ++i) m_saved[i] = ::GetSysColor(kElements[i]);
        SetOverride(1);
        ::SetSysColors(kCount, kElements, values);
    }
    ~ScopedContrastTheme()
    {
        SetOverride(-1);
        ::SetSysColors(kCount, kElements, m_saved);
    }
    ScopedContrastTheme(const ScopedContrastTheme&) = delete;
    ScopedContrastTheme& operator=(const ScopedContrastTheme&) = delete;

private:
    static constexpr int kCount = 8;
    static constexpr int kElements[kCount] = {COLOR_WINDOW,   COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT,
                                              COLOR_GRAYTEXT, COLOR_HOTLIGHT,   COLOR_BTNFACE,   COLOR_BTNTEXT};
    static void SetOverride(int on)
    {
        HMODULE library = ::GetModuleHandleW(L"CrvGuiCompLib.dll");
        using Fn = void (*)(int);
        if (auto fn = library ? reinterpret_cast<Fn>(
                                    reinterpret_cast<void*>(::GetProcAddress(library, "SetContrastThemeOverride")))
                              : nullptr)
            fn(on);
    }
    COLORREF m_saved[kCount] = {};
};
