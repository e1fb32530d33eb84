#pragma once
// The heap of the running world's own small things: scene objects, components, their lifelines
// and lists, stepped routines' frames. Blocks of a few sizes, each size kept on a list of its own
// once freed and never given back, so that the frames of play that clone, start a routine or
// destroy take and give blocks without asking the system's heap; a scene load takes room for as
// many again as are in use (takeRoom), so even the first frames that clone find it there.
//
// One heap for the process, as the system's is, behind a lock: engines may run on several
// threads at once (tests do). Its blocks stay reachable to the end.
#include <cstddef>
#include <limits>
#include <new>

namespace escort {

class BlockPool {
public:
    // Larger blocks come from the system's heap.
    static constexpr std::size_t kLargest = 4096;

    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size) noexcept;
    // Free blocks of every size at least as many as are in use, and a few besides.
    static void takeRoom();
};

// For the lists of the world's small things: std::vector<T, PoolAllocator<T>>.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept { }
    T* allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(BlockPool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

}  // namespace escort
