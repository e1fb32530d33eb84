/*
 * Lifts and fades a text label by the share of its time gone by, then destroys its object.
 */
#include "squad/Callout.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Widgets.h"

namespace escort {

namespace {
const bool registered = registerComponent<Callout>("Callout");
}

void Callout::describe(TypeBuilder<Callout>& t)
{
    t.field("rise", &Callout::rise).field("seconds", &Callout::seconds);
}

void Callout::onFirstFrame()
{
    from_ = object().position();
    opacity_ = object().component<TextLabel>().color.a;
}

void Callout::onFrameTick()
{
    shown_ += engine().clock().frameTime();
    // Zero or negative seconds end the sign on its first tick, without a division.
    const float t = seconds > 0.0f ? std::min(shown_ / seconds, 1.0f) : 1.0f;
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // quick off the mark, slowing
    object().setPosition(from_ + Vec3(0.0f, rise * eased, 0.0f));
    // Full until t = 2/3; at t = 5/6 the factor is 0.5.
    object().component<TextLabel>().color.a = opacity_ * std::clamp(3.0f * (1.0f - t), 0.0f, 1.0f);
    if (t >= 1.0f) engine().destroy(object());
}

}  // namespace escort
