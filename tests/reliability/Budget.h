#pragma once

// How many times the long tests repeat: the whole figure in the ordinary build, fewer under
// AddressSanitizer (ten times slower) so the sanitizer run still fits CI, or what the
// environment variable asks for.
#include <cstdlib>

namespace escort::test {

// GCC says so with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderSanitizers = true;
#elif defined(__has_feature)
inline constexpr bool kUnderSanitizers = __has_feature(address_sanitizer);
#else
inline constexpr bool kUnderSanitizers = false;
#endif

inline int repetitions(const char* variable, int ordinary, int underSanitizers)
{
    if (const char* env = std::getenv(variable); env != nullptr && std::atoi(env) > 0) return std::atoi(env);
    return kUnderSanitizers ? underSanitizers : ordinary;
}

}  // namespace escort::test
