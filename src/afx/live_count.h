// Live-object counts per class, for the leak tests: a class names itself with one member line,
//     VEXA_LIVE_COUNTED(CMyClass);
// and, in a build with VEXA_LIVE_COUNTS defined, every construction and destruction of it is
// counted in a table of this module (each DLL and program has its own). Without the define the
// line declares nothing, so shipped code keeps its layout and pays nothing.
#pragma once

#ifdef VEXA_LIVE_COUNTS

#include <atomic>
#include <cstddef>

// Atomic, because a reference-counted object may see its last release on another thread.
struct LiveCountSlot {
    const char* name;
    std::atomic<long> live;  // constructed and not yet destroyed
    std::atomic<long> made;  // constructed in all
};

constexpr size_t kLiveCountSlots = 64;

// The module's table: slots in the order their classes were first constructed, each class's
// first construction on the thread that makes the windows.
struct LiveCountTable {
    LiveCountSlot slots[kLiveCountSlots];
    size_t count;
};

inline LiveCountTable& TheLiveCountTable()
{
    static LiveCountTable table = {};
    return table;
}

inline LiveCountSlot* NewLiveCountSlot(const char* name)
{
    static LiveCountSlot spare = {"(table full)", {0}, {0}};
    LiveCountTable& table = TheLiveCountTable();
    if (table.count >= kLiveCountSlots) return &spare;
    table.slots[table.count].name = name;
    return &table.slots[table.count++];
}

template <class T>
class CLiveCount {
public:
    explicit CLiveCount(const char* name) { Enter(name); }
    CLiveCount(const CLiveCount& other) { Enter(other.Slot()->name); }
    CLiveCount& operator=(const CLiveCount&) { return *this; }
    ~CLiveCount() { --Slot()->live; }

private:
    static LiveCountSlot*& SlotRef()
    {
        static LiveCountSlot* pSlot = nullptr;
        return pSlot;
    }
    static LiveCountSlot* Slot() { return SlotRef(); }
    static void Enter(const char* name)
    {
        LiveCountSlot*& pSlot = SlotRef();
        if (!pSlot) pSlot = NewLiveCountSlot(name);
        ++pSlot->live;
        ++pSlot->made;
    }
};

#define VEXA_LIVE_COUNTED(Class) \
    ::CLiveCount<Class> m_liveCount_ { #Class }

#else

#define VEXA_LIVE_COUNTED(Class) static_assert(true, "")

#endif
