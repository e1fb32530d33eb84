#pragma once
// What the game registers with the drawing by name (figure looks, poses, clips), kept in the
// order registered and found by its exact name. A second entry of a name takes the first one's
// place. Few entries, looked up many times a frame: a short scan beats a hash here.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace escort::render {

template <class Entry, std::string Entry::*Name> class NamedTable {
public:
    // Where the entry now stands.
    std::size_t add(Entry entry)
    {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].*Name != entry.*Name) continue;
            entries_[i] = std::move(entry);
            return i;
        }
        entries_.push_back(std::move(entry));
        return entries_.size() - 1;
    }

    // nullptr for a name nobody registered.
    const Entry* find(std::string_view name) const
    {
        for (const Entry& entry : entries_)
            if (entry.*Name == name) return &entry;
        return nullptr;
    }

    const std::vector<Entry>& all() const noexcept { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace escort::render
