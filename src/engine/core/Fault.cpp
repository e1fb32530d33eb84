/*
 * Throws the two common faults, each with a fixed kind and the particulars in the message text.
 */
#include "engine/core/Fault.h"

namespace escort {

void missingReference(const std::string& what)
{
    throw Fault("missing reference", what);
}

void indexOutOfRange(std::size_t index, std::size_t size)
{
    throw Fault("index out of range", "index " + std::to_string(index) + " of an array of " + std::to_string(size));
}

}  // namespace escort
