#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// The money counter of the result screen: shows the saved money, read afresh every frame, so
// it climbs as the coins of the shower arrive.
class Money_text final : public Behaviour {
public:
    static void describe(TypeBuilder<Money_text>&) { }

    void onFirstFrame() override;
    void onFrameTick() override;

private:
    void show();
};

}  // namespace escort
