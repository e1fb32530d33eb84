#include "engine/core/BlockPool.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace escort {

namespace {

// Blocks of 16 bytes to kLargest, each size twice the last.
constexpr std::size_t kSmallest = 16;
constexpr std::size_t kSizes = 9;
static_assert(kSmallest << (kSizes - 1) == BlockPool::kLargest);
// What a size takes from the system's heap at once, at the least.
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kFew = 32;

// A block on its size's free list holds the next one. Freed blocks are poisoned under
// AddressSanitizer, so that one used after it is freed is still caught.
struct FreeBlock {
    FreeBlock* next;
};

void poison(void* block, std::size_t bytes)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock), bytes - sizeof(FreeBlock));
#else
    (void)block;
    (void)bytes;
#endif
}

void unpoison(void* block, std::size_t bytes)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

struct Size {
    std::size_t bytes = 0;
    FreeBlock* free = nullptr;
    std::size_t freeCount = 0;
    std::size_t inUse = 0;
};

class Pools {
public:
    Pools()
    {
        for (std::size_t i = 0; i < kSizes; ++i) sizes_[i].bytes = kSmallest << i;
    }

    static std::size_t sizeFor(std::size_t bytes)
    {
        std::size_t i = 0;
        while ((kSmallest << i) < bytes) ++i;
        return i;
    }

    void* take(std::size_t bytes)
    {
        const std::lock_guard lock(mutex_);
        Size& size = sizes_[sizeFor(bytes)];
        if (size.free == nullptr) grow(size, 1);
        FreeBlock* block = size.free;
        unpoison(block, size.bytes);
        size.free = block->next;
        --size.freeCount;
        ++size.inUse;
        return block;
    }

    void give(void* p, std::size_t bytes) noexcept
    {
        const std::lock_guard lock(mutex_);
        Size& size = sizes_[sizeFor(bytes)];
        auto* block = static_cast<FreeBlock*>(p);
        block->next = size.free;
        poison(block, size.bytes);
        size.free = block;
        ++size.freeCount;
        --size.inUse;
    }

    void takeRoom()
    {
        const std::lock_guard lock(mutex_);
        for (Size& size : sizes_)
            if (size.freeCount < size.inUse + kFew) grow(size, size.inUse + kFew - size.freeCount);
    }

private:
    // At least `blocks` more free blocks of that size, from one chunk.
    void grow(Size& size, std::size_t blocks)
    {
        const std::size_t count = std::max(blocks, std::max<std::size_t>(kChunkBytes / size.bytes, 1));
        auto* chunk = static_cast<char*>(::operator new(count* size.bytes));
        chunks_.push_back(chunk);
        for (std::size_t i = count; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk + i * size.bytes);
            block->next = size.free;
            poison(block, size.bytes);
            size.free = block;
        }
        size.freeCount += count;
    }

    std::mutex mutex_;
    std::array<Size, kSizes> sizes_;
    std::vector<char*> chunks_;  // kept, and reachable, to the end
};

// Made once and never destroyed: blocks are given back by objects that outlive any order of
// destruction at exit.
Pools& pools()
{
    static Pools* const made = new Pools;
    return *made;
}

}  // namespace

void* BlockPool::allocate(std::size_t size)
{
    if (size > kLargest) return ::operator new(size);
    return pools().take(size);
}

void BlockPool::release(void* block, std::size_t size) noexcept
{
    if (block == nullptr) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    pools().give(block, size);
}

void BlockPool::takeRoom()
{
    pools().takeRoom();
}

}  // namespace escort
