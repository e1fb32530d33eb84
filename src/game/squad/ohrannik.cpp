#include "squad/ohrannik.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<ohrannik>("ohrannik");
constexpr std::int32_t kBulletsAGuardTakes = 3;
}  // namespace

// Three tests, each on its own: one contact may match more than one.
void ohrannik::onTriggerContact(Collider& other)
{
    const SceneObject& what = other.object();
    if (what.name() == "proig") bs->loseGuard(slot, firstColumn);
    if (what.name() == "Sphere(Clone)") {
        if (bulletHits == kBulletsAGuardTakes) bs->loseGuard(slot, firstColumn);
        ++bulletHits;
    }
    if (what.tag() == "ymn") bs->spendGuard(slot, firstColumn);
}

}  // namespace escort
