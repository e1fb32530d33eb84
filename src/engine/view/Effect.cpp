#include "engine/view/Effect.h"

#include "engine/Engine.h"

namespace escort {

namespace {
const bool registered = registerComponent<Effect>("Effect");
}

void Effect::onFrameTick()
{
    // A gap in the frames it was ticked means it was switched off in between: start again.
    const std::uint64_t frame = engine().clock().frame();
    if (lastFrame_ + 1 != frame)
        age = 0.0f;
    else
        age += engine().clock().frameTime();
    lastFrame_ = frame;
}

}  // namespace escort
