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
    if (what.name() == "proig") bs->Ynichtozhenie(num, ryd);
    if (what.name() == "Sphere(Clone)") {
        if (pul == kBulletsAGuardTakes) bs->Ynichtozhenie(num, ryd);
        ++pul;
    }
    if (what.tag() == "ymn") bs->Ynichtozhenie2(num, ryd);
}

}  // namespace escort
