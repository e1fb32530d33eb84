#pragma once

#include <vector>

#include "engine/audio/Pulse.h"
#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"

namespace escort {

// A tower of the dome level: stands rigid until the dome touches it, then its pieces fall loose
// under gravity, the blast shows once, and its base and the bazooka on it are removed.
class Tower final : public Behaviour {
public:
    std::vector<ObjectRef> det;  // the pieces: entries 0 to 31 are released
    ObjectRef baz;  // the base
    ObjectRef vzrBash;  // the blast
    ObjectRef bazuka;  // the bazooka on top
    std::vector<Ref<RigidBody>> rg;
    bool blastShown = false;  // the blast has been shown
    SoundName blastSound;
    Pulse blastPulse = Pulse::None;

    static void describe(TypeBuilder<Tower>& t);

    void onFirstFrame() override;
    void onTriggerContact(Collider& other) override;

    static constexpr std::size_t kPieces = 32;
};

}  // namespace escort
