#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// What a player sees of a figure joining the squad and being stopped, on the figure itself,
// read from its animator: the squad sets a guard running ("egle") once he is taken in, and
// switches his animator off when he is lost, as the end gate does the hero's. When he joins,
// `joinSign` (a "+1") shows over him; when he is stopped, `lossSign` (a "-1" and a burst)
// shows over him, he flashes `flashColor`, tips over backwards by `tip` degrees where he
// stands, and the camera is kicked by `kick`. Any of them may be left out.
class FigureCues final : public Behaviour {
public:
    ObjectRef joinSign;
    ObjectRef lossSign;
    Color flashColor{1.0f, 1.0f, 1.0f, 1.0f};
    float tip = 0.0f;
    float kick = 0.0f;

    static void describe(TypeBuilder<FigureCues>& t);

    void onFrameTick() override;

private:
    void show(const ObjectRef& sign);

    bool joined_ = false;
    bool stopped_ = false;
    float down_ = 0.0f;  // seconds since he was stopped
    Color color_;
    Quat standing_ = kNoRotation;
};

}  // namespace escort
