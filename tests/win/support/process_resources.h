// What a process holds, as far as Wine lets a program see it: committed private memory, the
// heaps' free blocks, the windows of a thread and the live GDI objects. Shared by the leak tests
// and the memory benchmark. Header-only, so that either links it without the other's support.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <vector>

namespace process_resources {

// Committed private bytes summed from VirtualQuery: Wine answers PrivateUsage of
// GetProcessMemoryInfo with 0.
inline double CommittedPrivateBytes()
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    double total = 0;
    auto* p = static_cast<const BYTE*>(si.lpMinimumApplicationAddress);
    MEMORY_BASIC_INFORMATION mbi;
    while (p < si.lpMaximumApplicationAddress && VirtualQuery(p, &mbi, sizeof mbi) == sizeof mbi) {
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) total += static_cast<double>(mbi.RegionSize);
        p = static_cast<const BYTE*>(mbi.BaseAddress) + mbi.RegionSize;
    }
    return total;
}

// The free blocks of every heap: heaps keep what is freed committed and hand it out again.
inline double HeapFreeBytes()
{
    HANDLE heaps[256];
    const DWORD n = std::min<DWORD>(GetProcessHeaps(256, heaps), 256);
    double free = 0;
    for (DWORD i = 0; i < n; ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY e = {};
        while (HeapWalk(heaps[i], &e))
            if ((e.wFlags & (PROCESS_HEAP_ENTRY_BUSY | PROCESS_HEAP_REGION | PROCESS_HEAP_UNCOMMITTED_RANGE)) == 0)
                free += e.cbData;
        HeapUnlock(heaps[i]);
    }
    return free;
}

// Committed private bytes, and those less the free blocks of the heaps (the bytes in use).
struct Bytes {
    double committed, inUse;
};

inline Bytes PrivateBytes()
{
    const double committed = CommittedPrivateBytes();
    return {committed, committed - HeapFreeBytes()};
}

inline Bytes operator-(const Bytes& a, const Bytes& b) { return {a.committed - b.committed, a.inUse - b.inUse}; }

// Windows of this thread: top-level ones and everything inside them.
inline int ThreadWindowCount()
{
    int n = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM l) {
            int& count = *reinterpret_cast<int*>(l);
            ++count;
            EnumChildWindows(
                h,
                [](HWND, LPARAM l2) {
                    ++*reinterpret_cast<int*>(l2);
                    return TRUE;
                },
                l);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&n));
    return n;
}

// The live GDI objects in the handle table the PEB points to (x64: at 0xF8), entries of 24
// bytes with the type at 14; Wine keeps it like Windows, where GetGuiResources answers 0. The
// process's own entries only where the table names owners. -1 when there is no table.
inline int GdiTableCount()
{
    using Query = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info = {};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, nullptr) != 0) return -1;
    const auto* peb = reinterpret_cast<const BYTE*>(info.PebBaseAddress);
    const BYTE* table = *reinterpret_cast<const BYTE* const*>(peb + 0xF8);
    if (!table) return -1;
    const USHORT pid = static_cast<USHORT>(GetCurrentProcessId());
    int n = 0;
    for (int i = 0; i < 0x10000; ++i) {
        const BYTE* entry = table + 24 * i;
        const USHORT owner = *reinterpret_cast<const USHORT*>(entry + 8);
        if (entry[14] != 0 && (owner == 0 || owner == pid)) ++n;
    }
    return n;
}

// Whether the table count follows objects made and deleted here.
inline bool GdiTableWorks()
{
    const int before = GdiTableCount();
    if (before < 0) return false;
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < 64; ++i) brushes.push_back(CreateSolidBrush(RGB(i, 0, 0)));
    const int during = GdiTableCount();
    for (HBRUSH b : brushes) DeleteObject(b);
    return during - before == 64 && GdiTableCount() == before;
}

// The GDI objects of the process: GetGuiResources where it answers, else the handle table; -1
// when neither does.
inline int GdiObjectCount()
{
    const DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    return n != 0 ? static_cast<int>(n) : GdiTableCount();
}

}  // namespace process_resources
