/*
 * Writes where each named object it can find stands to the trace at each call, looking a name up
 * again while its reference is empty.
 */
#include "engine/app/WatchedObjects.h"

#include <cmath>

namespace escort {

WatchedObjects::WatchedObjects(std::vector<std::string> names) : names_(std::move(names)), found_(names_.size()) { }

void WatchedObjects::trace(Engine& engine)
{
    if (names_.empty() || !engine.trace().enabled()) return;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (!found_[i]) found_[i] = engine.findNamed(names_[i]);
        if (const SceneObject* object = found_[i].get()) {
            const Vec3 p = object->position();
            // Rounds to five decimals, in double: 1.234567 is written as 1.23457.
            const auto r = [](float v) { return std::round(double(v) * 1e5) / 1e5; };
            engine.trace().write("watch", {{"object", names_[i]}, {"position", {r(p.x), r(p.y), r(p.z)}}});
        }
    }
}

}  // namespace escort
