#pragma once

// Counts heap allocations while a window is open. Include in exactly one source file of a
// benchmark program: it replaces the global operator new of that program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace escort::bench {

inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long long> allocations{0};

// Allocations made while this lives.
class AllocationWindow {
public:
    AllocationWindow() : start_(allocations.load()) { countingAllocations = true; }
    ~AllocationWindow() { countingAllocations = false; }
    long long count() const { return allocations.load() - start_; }

private:
    long long start_;
};

}  // namespace escort::bench

void* operator new(std::size_t size)
{
    if (escort::bench::countingAllocations) ++escort::bench::allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return ::operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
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
