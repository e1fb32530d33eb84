/*
 * Flips the first child's own active flag, so a panel closed elsewhere opens on the next tap.
 */
#include "results/Settings_button.h"

#include "engine/core/SceneObject.h"

namespace escort {

namespace {
const bool registered = registerComponent<Settings_button>("Settings_button");
}

void Settings_button::onTap()
{
    SceneObject& panel = object().child(0);
    panel.setActive(!panel.activeSelf());
}

}  // namespace escort
