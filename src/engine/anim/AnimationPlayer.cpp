/*
 * Registers the clip player under the name "AnimationPlayer" during static initialization.
 */
#include "engine/anim/AnimationPlayer.h"

namespace escort {

namespace {
const bool registered = registerComponent<AnimationPlayer>("AnimationPlayer");
}  // namespace

}  // namespace escort
