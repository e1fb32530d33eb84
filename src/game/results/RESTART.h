#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A result-screen button: the continue button of a won level (takes the reward and advances
// "level") when `give_money` is set, else the retry button (reloads the level). A press
// squashes it and it acts as it springs back, a tenth of a second later. It can be pressed once.
class RESTART final : public Behaviour {
public:
    bool give_money = true;

    static void describe(TypeBuilder<RESTART>& t);

    void onTap() override;

    void Back();
};

}  // namespace escort
