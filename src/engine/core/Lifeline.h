#pragma once

#include <utility>

#include "engine/core/BlockPool.h"

namespace escort {

// The liveness token shared by a scene object or component and every handle to it. The owner
// ends it when it is destroyed; handles then read as empty. Counted without atomics: the game
// runs on one thread.
class Lifeline {
public:
    bool alive() const noexcept { return alive_; }
    // One for every object and component: from the world's own heap (BlockPool.h).
    static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* line, std::size_t size) noexcept { BlockPool::release(line, size); }

private:
    friend class LifelineHandle;
    int holders_ = 0;
    bool alive_ = true;
};

class LifelineHandle {
public:
    LifelineHandle() = default;
    static LifelineHandle create() { return LifelineHandle(new Lifeline); }

    LifelineHandle(const LifelineHandle& other) noexcept : line_(other.line_) { hold(); }
    LifelineHandle(LifelineHandle&& other) noexcept : line_(std::exchange(other.line_, nullptr)) { }
    LifelineHandle& operator=(LifelineHandle other) noexcept
    {
        std::swap(line_, other.line_);
        return *this;
    }
    ~LifelineHandle() { drop(); }

    bool alive() const noexcept { return line_ != nullptr && line_->alive_; }
    void end() noexcept
    {
        if (line_ != nullptr) line_->alive_ = false;
    }
    bool empty() const noexcept { return line_ == nullptr; }

private:
    explicit LifelineHandle(Lifeline* line) : line_(line) { hold(); }
    void hold() noexcept
    {
        if (line_ != nullptr) ++line_->holders_;
    }
    void drop() noexcept
    {
        if (line_ != nullptr && --line_->holders_ == 0) delete line_;
        line_ = nullptr;
    }

    Lifeline* line_ = nullptr;
};

}  // namespace escort
