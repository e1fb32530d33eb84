/*
 * A tap switches the linked panel off, never on; panel must be set.
 */
#include "results/Settings_close.h"

#include "engine/core/SceneObject.h"

namespace escort {

namespace {
const bool registered = registerComponent<Settings_close>("Settings_close");
}

void Settings_close::onTap()
{
    panel->setActive(false);
}

}  // namespace escort
