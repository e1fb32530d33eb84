#pragma once
// Records kept in reusable slots. Each record carries the serial it was created with, so a handle
// (slot, serial) to a removed record never reaches whatever later takes its slot.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace escort::physics {

template <class Record> class SlotTable {
public:
    // Returns the slot the record went into. Freed slots are reused last-freed first, so the same
    // calls always give the same slots.
    std::uint32_t insert(std::uint32_t serial, Record record)
    {
        std::uint32_t slot = 0;
        if (freeSlots_.empty()) {
            slot = static_cast<std::uint32_t>(entries_.size());
            entries_.emplace_back();
            // Room to free every slot without growing: removals come in steady frames of play.
            freeSlots_.reserve(entries_.capacity());
        } else {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        }
        entries_[slot].serial = serial;
        entries_[slot].record.emplace(std::move(record));
        return slot;
    }

    void erase(std::uint32_t slot)
    {
        entries_[slot].record.reset();
        entries_[slot].serial = 0;
        freeSlots_.push_back(slot);
    }

    Record* find(std::uint32_t slot, std::uint32_t serial)
    {
        if (slot >= entries_.size() || serial == 0 || entries_[slot].serial != serial) return nullptr;
        return &*entries_[slot].record;
    }
    const Record* find(std::uint32_t slot, std::uint32_t serial) const
    {
        return const_cast<SlotTable*>(this)->find(slot, serial);
    }

    // Room for `slots` slots, taken now rather than as they are filled.
    void reserve(std::size_t slots)
    {
        entries_.reserve(slots);
        freeSlots_.reserve(entries_.capacity());
    }

    // Slots made so far, in use or free.
    std::size_t slots() const noexcept { return entries_.size(); }

    // The slot must hold a record.
    Record& at(std::uint32_t slot) { return *entries_[slot].record; }
    const Record& at(std::uint32_t slot) const { return *entries_[slot].record; }

    // Visits live records in slot order.
    template <class Visit> void forEach(Visit&& visit)
    {
        for (Entry& entry : entries_) {
            if (entry.record) visit(*entry.record);
        }
    }

private:
    struct Entry {
        std::uint32_t serial = 0;
        std::optional<Record> record;
    };
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeSlots_;
};

}  // namespace escort::physics
