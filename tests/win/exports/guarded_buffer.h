// Strings and arrays handed to the library end right before a page it may not read: a read past
// the terminator or past the count faults at once.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t bytes)
    {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        m_page = si.dwPageSize;
        m_size = (bytes + m_page - 1) / m_page * m_page;
        m_base = static_cast<BYTE*>(VirtualAlloc(nullptr, m_size + m_page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        if (m_base) VirtualProtect(m_base + m_size, m_page, PAGE_NOACCESS, &old);
    }
    ~GuardedBuffer()
    {
        if (m_base) VirtualFree(m_base, 0, MEM_RELEASE);
    }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    // The bytes copied so that they end where the guard page starts.
    template <class T>
    T* Place(const T* data, size_t count)
    {
        const size_t bytes = count * sizeof(T);
        if (!m_base || bytes > m_size) return nullptr;
        BYTE* at = m_base + m_size - bytes;
        if (bytes) memcpy(at, data, bytes);
        return reinterpret_cast<T*>(at);
    }
    template <class T>
    T* Place(const std::vector<T>& v)
    {
        return Place(v.data(), v.size());
    }
    template <class C>
    const C* PlaceString(const std::basic_string<C>& s)
    {
        return Place(s.c_str(), s.size() + 1);
    }

private:
    BYTE* m_base = nullptr;
    size_t m_size = 0, m_page = 0;
};

}  // namespace testing_support
