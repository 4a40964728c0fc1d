// Another process on the same desktop: finds the page inside the host window named on its
// command line and sends it the page's private messages with made-up parameters, the way any
// program could. Exits with the number of messages the system took.
#include <windows.h>

#include <cstdint>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return -1;
    HWND host = reinterpret_cast<HWND>(static_cast<uintptr_t>(wcstoull(argv[1], nullptr, 0)));
    HWND page = FindWindowExW(host, nullptr, L"#32770", nullptr);
    if (!page) return -2;

    // Pointers of this process (meaningless in the host's), odd and kernel-looking addresses,
    // small numbers, a window handle.
    static const wchar_t here[] = L"{0.0.0.00000000}.{forged}";
    // clang-format off
    const WPARAM made[] = {0, 1, 8, 0xDEADBEEF, 0x10000, static_cast<WPARAM>(-1), reinterpret_cast<WPARAM>(here),
                           0x00007FF000000000ull, 0xFFFF800000000000ull, reinterpret_cast<WPARAM>(page)};
    // clang-format on
    // Active, unplugged, not present, and no state at all.
    const LPARAM states[] = {1, 8, 4, -1};
    int taken = 0;
    for (WPARAM w : made) {
        for (LPARAM state : states) taken += PostMessageW(page, 0x92D, w, state) != FALSE;
        taken += PostMessageW(page, 0x92C, w, static_cast<LPARAM>(w)) != FALSE;
        taken += PostMessageW(page, 0x600, w, static_cast<LPARAM>(w)) != FALSE;
    }
    // Identifiers of the page's controls that are no sliders, and one that only looks like a
    // slider's in its low 16 bits.
    const WPARAM notSliders[] = {101, 102, 103, 105, 150, 151, 152, 0x10000 + 104};
    for (WPARAM id : notSliders) taken += PostMessageW(page, 0x600, id, 0) != FALSE;
    // Sent as well: the page then handles them inside this process's call.
    DWORD_PTR result = 0;
    taken += SendMessageTimeoutW(page, 0x92D, 0xDEADBEEF, 1, SMTO_ABORTIFHUNG, 5000, &result) != 0;
    taken += SendMessageTimeoutW(page, 0x600, 103, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
    return taken;
}
