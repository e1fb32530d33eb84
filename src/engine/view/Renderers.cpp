/*
 * Registers the mesh, figure and light components by name while this unit's constants are
 * initialised.
 */
#include "engine/view/Renderers.h"

namespace escort {
namespace {
const bool meshRenderer = registerComponent<MeshRenderer>("MeshRenderer");
const bool skinnedMeshRenderer = registerComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
const bool light = registerComponent<Light>("Light");
}  // namespace
}  // namespace escort
