#pragma once
// A function of a library opened at run time, called through a definition of our own with the
// very name and type its header declares: the code that calls it reads as if the library were
// linked, and the program starts without it.

namespace escort::platform {

// The address a library gives for `name`; throws when it has none.
using FindFunction = void* (*)(const char* name);

// The function `Declared` names, found by `find` on its first call and kept for the rest of the
// process. `Declared` is the address of our own definition, which stands for the library's and
// gives its type.
template <auto Declared> auto& entryPoint(const char* name, FindFunction find)
{
    static const auto found = reinterpret_cast<decltype(Declared)>(find(name));
    return *found;
}

}  // namespace escort::platform
