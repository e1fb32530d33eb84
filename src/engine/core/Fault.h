#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace escort {

// A fault in game code that stops the hook or routine step it happened in, and nothing else:
// a reference left empty in the scene, an object destroyed under a handle, an index past the
// end of an array the scene gave. The engine catches it around every hook, counts it and writes
// it to the trace; the player sees nothing.
class Fault : public std::runtime_error {
public:
    Fault(std::string kind, const std::string& detail) : std::runtime_error(detail), kind_(std::move(kind)) { }
    const std::string& kind() const noexcept { return kind_; }

private:
    std::string kind_;
};

[[noreturn]] void missingReference(const std::string& what);
[[noreturn]] void indexOutOfRange(std::size_t index, std::size_t size);

// Element i of an array the scene gave; past its end is a fault, as a missing reference is.
template <class T> const T& at(const std::vector<T>& items, std::size_t i)
{
    if (i >= items.size()) indexOutOfRange(i, items.size());
    return items[i];
}

template <class T> T& at(std::vector<T>& items, std::size_t i)
{
    if (i >= items.size()) indexOutOfRange(i, items.size());
    return items[i];
}

// vector<bool> hands out proxies; the roster's flag arrays need writable elements too.
inline std::vector<bool>::reference at(std::vector<bool>& items, std::size_t i)
{
    if (i >= items.size()) indexOutOfRange(i, items.size());
    return items[i];
}

inline bool at(const std::vector<bool>& items, std::size_t i)
{
    if (i >= items.size()) indexOutOfRange(i, items.size());
    return items[i];
}

}  // namespace escort
