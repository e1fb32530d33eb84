#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace escort {

// The player's saved state: 32-bit integers by key. Reading an absent key gives 0. Every write
// is kept when it returns, or, inside a batch, when the batch ends.
class KeyValueStore {
public:
    using Values = std::map<std::string, std::int32_t, std::less<>>;

    virtual ~KeyValueStore() = default;
    virtual bool has(std::string_view key) const = 0;
    virtual std::int32_t read(std::string_view key) const = 0;
    virtual void write(std::string_view key, std::int32_t value) = 0;
    // Every key and its value as they read now: what a recorded play starts from.
    virtual Values allValues() const = 0;

    // The writes between the two are kept together: all of them, or, if the game dies before
    // the end, none. Each reads back at once. Batches may nest; the outermost end keeps them.
    // Use StoreBatch, which ends the batch however its scope is left.
    virtual void beginBatch() { }
    virtual void endBatch() noexcept { }

    // Whether the values read here are those the save on disk holds: never for a store in
    // memory; not while writes wait for a disk with room, or for a folder that may be written.
    virtual bool onDisk() const noexcept { return false; }

    // Keeps a copy of the values as they are now, to fall back on should one of them later be
    // found damaged.
    virtual void keepCopy() noexcept { }
};

// The writes of one hook, kept together. A fault that leaves the scope early keeps what was
// written before it, as a fault keeps the steps before it.
class StoreBatch {
public:
    explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.beginBatch(); }
    ~StoreBatch() { store_.endBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    KeyValueStore& store_;
};

}  // namespace escort
