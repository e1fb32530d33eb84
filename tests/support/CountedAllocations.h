#pragma once

// Counts heap allocations while a window is open. Include in exactly one source file of a test
// or benchmark program: it replaces the global operator new (every form of it) of that program.
// Bullet's own pools come from btAlignedAlloc, not from here: they are its business; the
// standard library's temporary buffers (a stable sort) and the GL driver come through the
// nothrow forms, counted alike.
#include <atomic>
#include <cstdlib>
#include <new>

namespace escort::heap {

inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long long> allocations{0};

// Allocations made while this lives.
class AllocationWindow {
public:
    AllocationWindow() : start_(allocations.load()) { countingAllocations = true; }
    ~AllocationWindow() { countingAllocations = false; }
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;
    long long count() const { return allocations.load() - start_; }

private:
    long long start_;
};

inline void* countedAllocation(std::size_t size, std::size_t alignment) noexcept
{
    if (countingAllocations) ++allocations;
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

}  // namespace escort::heap

// GCC pairs each inlined delete with the new it can see and takes free() for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    if (void* p = escort::heap::countedAllocation(size, 0)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return ::operator new(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* p = escort::heap::countedAllocation(size, std::size_t(alignment))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return ::operator new(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return escort::heap::countedAllocation(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return escort::heap::countedAllocation(size, 0);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

#pragma GCC diagnostic pop
