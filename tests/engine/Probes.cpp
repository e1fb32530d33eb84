/*
 * Registers Probe during static initialisation, so scene files can name it as a component type.
 */
#include "Probes.h"

namespace escort::test {
namespace {
const bool registered = registerComponent<Probe>("Probe");
}
}  // namespace escort::test
